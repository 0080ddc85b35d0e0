#include "surface/raster/JpegDecoder.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <string>

namespace {

// ---- The frame header, read before libjpeg sees the file ---------------------

struct TFrameHeader {
  uint32_t width = 0;
  uint32_t height = 0;
  bool huffman = true;  // Huffman rather than arithmetic coding
  uint64_t blocks = 0;  // 8 x 8 blocks of all components; 0 when not known
  size_t dataAfter = 0;  // bytes of the file after the frame header
};

bool IsFrameMarker(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

uint64_t CeilDiv(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

// The blocks that the components of a frame header cover; `segment` points at the
// header's length field. 0 when the sampling factors are not all there or not valid.
uint64_t FrameBlocks(const uint8_t* segment, size_t length, uint32_t width, uint32_t height) {
  // Length, precision, height, width, component count, then 3 bytes per component:
  // identifier, sampling factors (horizontal in the high nibble), quantisation table.
  const int count = segment[7];
  if (count == 0 || length < size_t(8 + 3 * count)) return 0;
  auto horizontal = [&](int i) { return segment[9 + 3 * i] >> 4; };
  auto vertical = [&](int i) { return segment[9 + 3 * i] & 15; };
  int hMax = 0, vMax = 0;
  for (int i = 0; i < count; ++i) {
    if (horizontal(i) == 0 || vertical(i) == 0) return 0;
    hMax = std::max(hMax, horizontal(i));
    vMax = std::max(vMax, vertical(i));
  }
  uint64_t blocks = 0;
  for (int i = 0; i < count; ++i)
    blocks += CeilDiv(CeilDiv(uint64_t(width) * uint64_t(horizontal(i)), uint64_t(hMax)), 8) *
              CeilDiv(CeilDiv(uint64_t(height) * uint64_t(vertical(i)), uint64_t(vMax)), 8);
  return blocks;
}

// Walks the markers from the start of the image to the first frame header. Bytes
// between markers are skipped, as libjpeg skips them.
TFrameHeader ReadFrameHeader(const uint8_t* data, size_t size) {
  size_t pos = 2;
  for (;;) {
    while (pos < size && data[pos] != 0xFF) ++pos;
    while (pos < size && data[pos] == 0xFF) ++pos;  // fill bytes
    if (pos >= size) RefusePicture("JPEG", "the file ends before its frame header");
    const uint8_t marker = data[pos++];
    if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
      continue;  // stuffed byte or a marker without a segment
    if (marker == 0xD9 || marker == 0xDA)
      RefusePicture("JPEG", "the image data begins before any frame header");
    if (size - pos < 2) RefusePicture("JPEG", "the file ends inside a marker segment");
    const size_t length = ReadBE16(data + pos);
    if (length < 2) RefusePicture("JPEG", "a marker segment has a length below 2");
    if (IsFrameMarker(marker)) {
      if (length < 8 || size - pos < length) RefusePicture("JPEG", "the file ends inside its frame header");
      const uint8_t* f = data + pos;  // length, precision, height, width, components
      TFrameHeader h;
      h.height = ReadBE16(f + 3);
      h.width = ReadBE16(f + 5);
      h.huffman = marker < 0xC8;
      if (h.height == 0) RefusePicture("JPEG", "the frame header leaves the height to a later marker");
      CheckPictureSize("JPEG", h.width, h.height);
      h.blocks = FrameBlocks(f, length, h.width, h.height);
      h.dataAfter = size - pos - length;
      return h;
    }
    if (size - pos < length) RefusePicture("JPEG", "the file ends inside a marker segment");
    pos += length;
  }
}

// ---- libjpeg, with errors turned into refusals ---------------------------------

// More scans than any encoder writes (ten or so for a progressive picture) make each
// scan pass over every coefficient again; a few hundred bytes of empty scans could keep
// the decoder busy for minutes. Scans times pixels is bounded as well.
constexpr int kMaxScans = 500;
constexpr uint64_t kMaxScanPixels = uint64_t(1) << 32;
// The coefficient memory of a progressive picture at the size limit, with room to spare.
constexpr long kMaxLibraryMemory = 768L << 20;

struct TErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpOut(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<TErrorManager*>(cinfo->err)->jump, 1);
}

[[noreturn]] void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<TErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  JumpOut(cinfo);
}

void OnMessage(j_common_ptr, int) {}  // warnings and traces: nothing is printed
void OnOutput(j_common_ptr) {}

struct TProgress {
  jpeg_progress_mgr pub;
  uint64_t pixels;
};

void OnProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  const auto* progress = reinterpret_cast<TProgress*>(cinfo->progress);
  const uint64_t scans = uint64_t(std::max(d->input_scan_number, 0));
  if (scans > uint64_t(kMaxScans) || scans * progress->pixels > kMaxScanPixels) {
    auto* err = reinterpret_cast<TErrorManager*>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "%d scans are more than a picture of this size may have",
                  int(scans));
    JumpOut(cinfo);
  }
}

// The decompressor and everything it allocated, released on every way out.
struct TDecompressor {
  jpeg_decompress_struct cinfo{};  // all zero: destroying it before creation is harmless
  TErrorManager err{};
  TProgress progress{};
  TDecompressor() = default;
  ~TDecompressor() { jpeg_destroy_decompress(&cinfo); }
  TDecompressor(const TDecompressor&) = delete;
  TDecompressor& operator=(const TDecompressor&) = delete;
};

// round(a * b / 255) for a, b in 0..255.
uint32_t MulDiv255(uint32_t a, uint32_t b) {
  const uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// CMYK ink amounts to an opaque pixel. Adobe's writers store 255 minus each amount.
void CmykRowToPixels(const uint8_t* cmyk, uint32_t* out, uint32_t width, bool inverted) {
  for (uint32_t x = 0; x < width; ++x, cmyk += 4) {
    const uint32_t flip = inverted ? 0 : 255;
    const uint32_t c = cmyk[0] ^ flip, m = cmyk[1] ^ flip, y = cmyk[2] ^ flip, k = cmyk[3] ^ flip;
    // Each value is now 255 minus its ink: the light the ink leaves.
    out[x] = 0xFF000000u | MulDiv255(c, k) << 16 | MulDiv255(m, k) << 8 | MulDiv255(y, k);
  }
}

// Everything libjpeg does, between its setjmp and its possible longjmp; no object with a
// destructor lives in this frame while libjpeg runs. False with the library's message
// in d.err.message when it reported an error.
bool Decompress(TDecompressor& d, const uint8_t* data, size_t size, const TFrameHeader& header,
                TDecodedPixels& out) {
  jpeg_decompress_struct& cinfo = d.cinfo;
  cinfo.err = jpeg_std_error(&d.err.pub);
  d.err.pub.error_exit = OnError;
  d.err.pub.emit_message = OnMessage;
  d.err.pub.output_message = OnOutput;
  if (setjmp(d.err.jump)) return false;

  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
  d.progress.pub.progress_monitor = OnProgress;
  d.progress.pixels = uint64_t(header.width) * header.height;
  cinfo.progress = &d.progress.pub;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width != header.width || cinfo.image_height != header.height) {
    std::snprintf(d.err.message, sizeof d.err.message, "the frame header was read in two ways");
    return false;
  }
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  if (cmyk) {
    cinfo.out_color_space = JCS_CMYK;  // YCCK is converted to CMYK by the library
  } else if (cinfo.jpeg_color_space == JCS_GRAYSCALE || cinfo.jpeg_color_space == JCS_RGB ||
             cinfo.jpeg_color_space == JCS_YCbCr) {
    // Bytes B, G, R, A make 0xAARRGGBB on a little-endian machine.
    cinfo.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  } else {
    std::snprintf(d.err.message, sizeof d.err.message, "a colour space of %d components is not supported",
                  cinfo.num_components);
    return false;
  }
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_width != header.width || cinfo.output_height != header.height ||
      cinfo.output_components != 4) {
    std::snprintf(d.err.message, sizeof d.err.message, "the decoder gives pixels of another size");
    return false;
  }

  out = AllocatePixels(int(header.width), int(header.height));
  JSAMPARRAY cmykRow =
      cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                        header.width * 4, 1)
           : nullptr;
  const bool inverted = cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    uint32_t* row = out.pixels.data() + size_t(cinfo.output_scanline) * header.width;
    if (cmyk) {
      if (jpeg_read_scanlines(&cinfo, cmykRow, 1) != 1) break;
      CmykRowToPixels(cmykRow[0], row, header.width, inverted);
    } else {
      JSAMPROW target = reinterpret_cast<JSAMPROW>(row);
      if (jpeg_read_scanlines(&cinfo, &target, 1) != 1) break;
    }
  }
  // The rest of the file (its end marker, anything after it) is not needed.
  return true;
}
}  // namespace

bool IsJpeg(const uint8_t* data, size_t size) {
  return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

TDecodedPixels DecodeJpeg(const uint8_t* data, size_t size) {
  if (!IsJpeg(data, size)) RefusePicture("JPEG", "the start-of-image marker is missing");
  const TFrameHeader header = ReadFrameHeader(data, size);
  // Every block of every component costs at least one bit of Huffman-coded data.
  if (header.huffman && header.blocks > 0 && uint64_t(header.dataAfter) * 8 < header.blocks)
    RefusePicture("JPEG", "the image data is far too short for the " + std::to_string(header.width) +
                              " x " + std::to_string(header.height) + " pixels the header claims");
  TDecompressor d;
  TDecodedPixels out;
  if (!Decompress(d, data, size, header, out)) RefusePicture("JPEG", d.err.message);
  return out;
}
