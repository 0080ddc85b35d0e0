#pragma once
// What every picture decoder shares: the pixels it gives back, the error it raises
// with a reason a person can read, and the one limit on the size a header may claim.
//
// Each decoder reads the width and height from its format's header with its own code
// and passes them through CheckPictureSize before a decoding library sees the file or
// any pixel memory is asked for; a claimed size beyond the limit is refused at once.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A decoded picture: 0xAARRGGBB (alpha not premultiplied), rows top-down.
struct TDecodedPixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// Why a picture file cannot be decoded, e.g. "PNG: the image data is cut short".
class EPictureDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raises EPictureDecodeError with "<format>: <why>".
[[noreturn]] void RefusePicture(const char* format, const std::string& why);

// The most pixels a picture may have. A few header bytes can claim gigapixels (a GIF
// of 41 bytes saying 33641 x 17922, a JPEG of 311 saying 65500 x 65500); no control
// could show such a picture, and converting it would exhaust memory.
constexpr uint64_t kMaxPicturePixels = uint64_t(8192) * 8192;

// Whether width x height pixels are within kMaxPicturePixels; no product is formed
// that could overflow.
bool WithinPictureLimit(uint64_t width, uint64_t height);

// Refuses a width or height of 0 and a size beyond the limit, naming the claimed size.
void CheckPictureSize(const char* format, uint64_t width, uint64_t height);

// Pixels of width x height, all transparent black; the limit has been checked.
TDecodedPixels AllocatePixels(int width, int height);

// Byte readers for headers; the caller has checked that the bytes are there.
inline uint16_t ReadLE16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t ReadLE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t ReadBE16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
inline uint32_t ReadBE32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
