#include "surface/raster/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <bit>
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

// Frees what libpng holds for the image on every way out; harmless once freed.
struct PngImage {
  png_image image{};
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};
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

  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, data, size))
    RefusePicture("PNG", png.image.message);
  if (png.image.width != header.width || png.image.height != header.height)
    RefusePicture("PNG", "the header was read in two ways");
  // Bytes B, G, R, A make 0xAARRGGBB on a little-endian machine.
  png.image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  // 16-bit channels without gamma information are taken as they are written, like
  // 8-bit ones, rather than as linear light.
  png.image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;

  TDecodedPixels out = AllocatePixels(int(header.width), int(header.height));
  const png_int_32 rowStride = png_int_32(header.width) * 4;  // in channel values
  if (!png_image_finish_read(&png.image, nullptr, out.pixels.data(), rowStride, nullptr))
    RefusePicture("PNG", png.image.message);
  return out;
}
