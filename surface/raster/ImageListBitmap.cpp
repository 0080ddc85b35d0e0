/*
 * Turns an image list into two consecutive bitmap files, colours and then mask, and back. Writing
 * builds both in one buffer, each row running across all images, and sends it to the stream in one
 * call. Reading takes the rest of the stream, checks each bitmap with ParseBitmap and cuts the
 * strip into images by the list's current size. The list is changed only after all checks and
 * decoding have succeeded.
 */
#include "surface/raster/ImageListBitmap.h"

#include <string>

namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kMaskPaletteBytes = 8;  // black, white

// Bytes per row, rounded up to whole 32-bit units: 17 pixels at 24 bits are 408 bits, so (408 +
// 31) / 32 * 4 = 52 bytes, one of them padding. A width of 0 gives 0.
int64_t Stride(int64_t width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
uint32_t Get16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Get32(const uint8_t* p) { return Get16(p) | Get16(p + 2) << 16; }

// File and info header of an uncompressed bottom-up bitmap whose rows start after
// `paletteBytes` of colour table.
void PutHeaders(std::vector<uint8_t>& out, uint32_t width, uint32_t height, int bitsPerPixel,
                uint32_t paletteBytes) {
  // The rows start at byte 54 without a colour table and at 62 with the mask's 8 bytes, counted
  // from the start of this bitmap and not of the whole buffer.
  const uint32_t offBits = kFileHeaderBytes + kInfoHeaderBytes + paletteBytes;
  const uint32_t imageBytes = uint32_t(Stride(width, bitsPerPixel)) * height;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offBits + imageBytes);  // file size
  Put32(out, 0);                     // reserved
  Put32(out, offBits);
  Put32(out, kInfoHeaderBytes);
  Put32(out, width);
  Put32(out, height);  // positive: rows bottom-up
  Put16(out, 1);       // planes
  Put16(out, uint32_t(bitsPerPixel));
  Put32(out, 0);  // BI_RGB
  Put32(out, imageBytes);
  Put32(out, 0);  // horizontal and vertical resolution: none given
  Put32(out, 0);
  Put32(out, paletteBytes / 4);  // colours used
  Put32(out, 0);                 // colours important: all
}

// One stored bitmap as found in the data: its size and where its rows are.
struct TStoredBitmap {
  int64_t width = 0, height = 0;
  const uint8_t* rows = nullptr;  // bottom row first
  int64_t stride = 0;
  size_t fileBytes = 0;
};

[[noreturn]] void Refuse(const std::string& what) { throw EReadError("Image list bitmap: " + what); }

// Checks one bitmap at d, where size is all the data left and may include a following bitmap. The
// result points into d, so the caller's buffer must outlive it; its fileBytes tells where the next
// bitmap begins.
TStoredBitmap ParseBitmap(const uint8_t* d, size_t size, int bitsPerPixel, const char* which) {
  const std::string name = which;
  if (size < kFileHeaderBytes + kInfoHeaderBytes) Refuse("the " + name + " is cut short");
  if (d[0] != 'B' || d[1] != 'M') Refuse("the " + name + " is no Windows bitmap");
  TStoredBitmap b;
  const uint32_t fileBytes = Get32(d + 2);
  const uint32_t offBits = Get32(d + 10);
  if (Get32(d + 14) != kInfoHeaderBytes) Refuse("the " + name + " has no 40-byte info header");
  const int32_t width = int32_t(Get32(d + 18)), height = int32_t(Get32(d + 22));
  if (Get16(d + 26) != 1 || Get16(d + 28) != uint32_t(bitsPerPixel) || Get32(d + 30) != 0)
    Refuse("the " + name + " is not an uncompressed bitmap of " + std::to_string(bitsPerPixel) +
           (bitsPerPixel == 1 ? " bit" : " bits") + " per pixel");
  // Width 0 is accepted because a list without images is stored that way.
  if (width < 0 || height <= 0) Refuse("the " + name + " has a negative size or is stored top-down");
  b.width = width;
  b.height = height;
  b.stride = Stride(width, bitsPerPixel);
  // Also keeps the caller's subtraction of fileBytes from the data size from wrapping around.
  if (fileBytes > size) Refuse("the " + name + " is cut short");
  // Divided, not multiplied: a damaged header may claim 2^31 rows of 2^31 pixels.
  const int64_t rowBytes = int64_t(fileBytes) - int64_t(offBits);
  // Two 16 x 16 images at 24 bits have a stride of 96; with 1590 file bytes and rows at 54, 1536 /
  // 96 = 16 rows fit. A zero stride skips the division.
  if (offBits < kFileHeaderBytes + kInfoHeaderBytes || rowBytes < 0 ||
      (b.stride > 0 && b.height > rowBytes / b.stride))
    Refuse("the rows of the " + name + " do not fit in it");
  b.rows = d + offBits;
  b.fileBytes = fileBytes;
  return b;
}

}  // namespace

void WriteImageListBitmap(const TImageList& list, TStream& out) {
  const int w = list.Width(), h = list.Height(), count = list.Count();
  const uint32_t stripWidth = uint32_t(w) * uint32_t(count);
  std::vector<uint8_t> bytes;
  PutHeaders(bytes, stripWidth, uint32_t(h), 24, 0);
  const int64_t colourStride = Stride(stripWidth, 24);
  for (int y = h - 1; y >= 0; --y) {
    const size_t rowStart = bytes.size();
    for (int i = 0; i < count; ++i) {
      const uint32_t* row = list.ImagePixels(i).data() + size_t(y) * size_t(w);
      for (int x = 0; x < w; ++x) {
        bytes.push_back(uint8_t(row[x]));        // blue
        bytes.push_back(uint8_t(row[x] >> 8));   // green
        bytes.push_back(uint8_t(row[x] >> 16));  // red
      }
    }
    // Pads the row with zeros up to the stride, measured from where this row began.
    bytes.resize(rowStart + size_t(colourStride), 0);
  }
  PutHeaders(bytes, stripWidth, uint32_t(h), 1, kMaskPaletteBytes);
  Put32(bytes, 0x00000000);  // black: drawn
  Put32(bytes, 0x00FFFFFF);  // white: transparent
  const int64_t maskStride = Stride(stripWidth, 1);
  for (int y = h - 1; y >= 0; --y) {
    std::vector<uint8_t> row(size_t(maskStride), 0);
    for (int i = 0; i < count; ++i) {
      const uint32_t* pixels = list.ImagePixels(i).data() + size_t(y) * size_t(w);
      for (int x = 0; x < w; ++x) {
        // The column counts across the whole strip: pixel 3 of image 1 at width 16 is column 19,
        // which is bit 0x10 of byte 2.
        const size_t column = size_t(i) * size_t(w) + size_t(x);
        if ((pixels[x] >> 24) < 128) row[column / 8] |= uint8_t(0x80u >> (column % 8));
      }
    }
    bytes.insert(bytes.end(), row.begin(), row.end());
  }
  out.WriteBuffer(bytes.data(), bytes.size());
}

void ReadImageListBitmap(TImageList& list, TStream& in) {
  // With nothing left to read the buffer is empty, and ParseBitmap then refuses it as cut short.
  const int64_t available = in.Size() - in.Position();
  std::vector<uint8_t> data(size_t(available > 0 ? available : 0));
  in.ReadBuffer(data.data(), data.size());

  const TStoredBitmap colours = ParseBitmap(data.data(), data.size(), 24, "colour bitmap");
  const TStoredBitmap mask =
      ParseBitmap(data.data() + colours.fileBytes, data.size() - colours.fileBytes, 1, "mask bitmap");
  if (colours.fileBytes + mask.fileBytes != data.size()) Refuse("more bytes follow the mask bitmap");
  if (mask.width != colours.width || mask.height != colours.height)
    Refuse("the mask is not the size of the colour bitmap");
  const int w = list.Width(), h = list.Height();
  // The list's setters refuse sizes below 1, so the remainder has a nonzero divisor. A strip 0
  // pixels wide passes when its height matches.
  if (colours.height != h || colours.width % w != 0)
    Refuse("a bitmap of " + std::to_string(colours.width) + " x " + std::to_string(colours.height) +
           " pixels holds no images of " + std::to_string(w) + " x " + std::to_string(h));

  const int64_t count = colours.width / w;
  std::vector<std::vector<uint32_t>> images(size_t(count), std::vector<uint32_t>(size_t(w) * size_t(h)));
  for (int y = 0; y < h; ++y) {
    // Rows are stored bottom-up while images are top-down, so y = 0 reads stored row h - 1.
    const uint8_t* colourRow = colours.rows + (h - 1 - y) * colours.stride;
    const uint8_t* maskRow = mask.rows + (h - 1 - y) * mask.stride;
    for (int64_t column = 0; column < colours.width; ++column) {
      const uint8_t* bgr = colourRow + column * 3;
      const bool transparent = (maskRow[column / 8] & (0x80u >> (column % 8))) != 0;
      const uint32_t pixel = (transparent ? 0u : 0xFF000000u) | uint32_t(bgr[2]) << 16 |
                             uint32_t(bgr[1]) << 8 | uint32_t(bgr[0]);
      // Undoes the writer's column: at width 16, column 19 goes to image 1, x = 3.
      images[size_t(column / w)][size_t(y) * size_t(w) + size_t(column % w)] = pixel;
    }
  }
  // Nothing is refused from here on: each image was built as w * h pixels, the length AddPixels
  // requires. A count of 0 just leaves the list empty.
  list.Clear();
  for (const std::vector<uint32_t>& image : images) list.AddPixels(image);
}
