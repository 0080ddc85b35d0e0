#include "surface/raster/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Channels per colour type: grey, -, RGB, palette, grey + alpha, -, RGBA.
int Channels(int colourType) {
  switch (colourType) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
  }
}

bool ValidDepth(int colourType, int depth) {
  switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2: case 4: case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

// The bytes of image data (IDAT chunks) present in the file; a chunk cut by the end of
// the file counts with what is there. Each step passes a whole chunk header, so the
// walk is linear in the number of chunks.
uint64_t ImageDataBytes(const uint8_t* data, size_t size) {
  uint64_t total = 0;
  size_t pos = sizeof kSignature;
  while (size - pos >= 8) {
    const uint32_t length = ReadBE32(data + pos);
    const bool idat = std::memcmp(data + pos + 4, "IDAT", 4) == 0;
    if (idat) total += std::min<uint64_t>(length, size - pos - 8);
    if (std::memcmp(data + pos + 4, "IEND", 4) == 0) break;
    const uint64_t next = uint64_t(pos) + 12 + length;
    if (next > size) break;
    pos = size_t(next);
  }
  return total;
}

// Deflate writes at most 258 bytes per 2 bits: image data of n bytes inflates to at
// most 1032 n bytes (a little more for the stream's own header, hence the slack).
constexpr uint64_t kMaxInflation = 1032;
constexpr uint64_t kStreamSlack = 64;

// libpng's read and info structures, released on every way out.
struct TPngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  TPngReader() = default;
  ~TPngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
  TPngReader(const TPngReader&) = delete;
  TPngReader& operator=(const TPngReader&) = delete;
};

// The file being read and the text of libpng's error.
struct TPngSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
  char message[160];
};

void OnError(png_structp png, png_const_charp message) {
  auto* source = static_cast<TPngSource*>(png_get_error_ptr(png));
  std::snprintf(source->message, sizeof source->message, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}  // nothing is printed

void OnRead(png_structp png, png_bytep to, size_t count) {
  auto* source = static_cast<TPngSource*>(png_get_io_ptr(png));
  if (source->size - source->pos < count) png_error(png, "the file ends early");
  std::memcpy(to, source->data + source->pos, count);
  source->pos += count;
}

// Everything libpng does, between its setjmp and its possible longjmp; no object with a
// destructor lives in this frame while libpng runs. False with libpng's message in
// source.message when it reported an error.
bool ReadRows(TPngReader& reader, TPngSource& source, const TPngHeader& header, TDecodedPixels& out) {
  reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnError, OnWarning);
  if (!reader.png) return false;
  reader.info = png_create_info_struct(reader.png);
  if (!reader.info) return false;
  png_structp png = reader.png;
  if (setjmp(png_jmpbuf(png))) return false;

  png_set_read_fn(png, &source, OnRead);
  png_set_benign_errors(png, 1);  // a damaged ancillary chunk is dropped, not fatal
  png_read_info(png, reader.info);
  if (png_get_image_width(png, reader.info) != header.width ||
      png_get_image_height(png, reader.info) != header.height) {
    std::snprintf(source.message, sizeof source.message, "the header was read in two ways");
    return false;
  }
  // Every colour type and depth to 8-bit RGBA: palettes, grey below 8 bits and tRNS
  // expanded, 16 bits rounded to 8, grey to RGB, an opaque alpha where there is none.
  // The stored values are kept as they are: gamma chunks are not applied.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  // Bytes B, G, R, A make 0xAARRGGBB on a little-endian machine, A, R, G, B on a big one.
  if (std::endian::native == std::endian::little)
    png_set_bgr(png);
  else
    png_set_swap_alpha(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, reader.info);
  if (png_get_rowbytes(png, reader.info) != size_t(header.width) * 4) {
    std::snprintf(source.message, sizeof source.message, "the rows do not come out as 32-bit pixels");
    return false;
  }

  out = AllocatePixels(int(header.width), int(header.height));
  for (int pass = 0; pass < passes; ++pass)
    for (uint32_t y = 0; y < header.height; ++y)
      png_read_row(png, reinterpret_cast<png_bytep>(out.pixels.data() + size_t(y) * header.width), nullptr);
  // What follows the image data (text, the end chunk) is not needed.
  return true;
}
}  // namespace

bool IsPng(const uint8_t* data, size_t size) {
  return data && size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

TPngHeader ReadPngHeader(const uint8_t* data, size_t size) {
  if (!IsPng(data, size)) RefusePicture("PNG", "the signature is missing");
  // The signature, then IHDR: length 13, type, width, height, depth, colour type, ...
  if (size < 8 + 8 + 13) RefusePicture("PNG", "the file ends inside its header");
  const uint8_t* ihdr = data + 8;
  if (ReadBE32(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0)
    RefusePicture("PNG", "the file does not begin with its header chunk");
  TPngHeader h;
  h.width = ReadBE32(ihdr + 8);
  h.height = ReadBE32(ihdr + 12);
  h.bitDepth = ihdr[16];
  h.colourType = ihdr[17];
  if (!ValidDepth(h.colourType, h.bitDepth))
    RefusePicture("PNG", "colour type " + std::to_string(h.colourType) + " at " +
                             std::to_string(h.bitDepth) + " bits is no PNG format");
  h.bitsPerPixel = Channels(h.colourType) * h.bitDepth;
  CheckPictureSize("PNG", h.width, h.height);
  return h;
}

TDecodedPixels DecodePng(const uint8_t* data, size_t size) {
  const TPngHeader header = ReadPngHeader(data, size);
  const uint64_t pixelBits = uint64_t(header.width) * header.height * uint64_t(header.bitsPerPixel);
  if ((ImageDataBytes(data, size) + kStreamSlack) * kMaxInflation * 8 < pixelBits)
    RefusePicture("PNG", "the image data is far too short for the " + std::to_string(header.width) +
                             " x " + std::to_string(header.height) + " pixels the header claims");

  TPngReader reader;
  TPngSource source{data, size, 0, "libpng could not start"};
  TDecodedPixels out;
  if (!ReadRows(reader, source, header, out)) RefusePicture("PNG", source.message);
  return out;
}
