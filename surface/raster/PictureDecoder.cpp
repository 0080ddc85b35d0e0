/*
 * Keeps a header's claimed size from turning into an oversized allocation. CheckPictureSize throws
 * through RefusePicture on a bad size; AllocatePixels does no check itself, so it must come after.
 */
#include "surface/raster/PictureDecoder.h"

void RefusePicture(const char* format, const std::string& why) {
  throw EPictureDecodeError(std::string(format) + ": " + why);
}

bool WithinPictureLimit(uint64_t width, uint64_t height) {
  if (width == 0 || height == 0) return true;
  // Dividing avoids overflow: at width 65500 the limit 67108864 leaves 1024 rows, so 65500 x 65500
  // fails.
  return width <= kMaxPicturePixels && height <= kMaxPicturePixels / width;
}

void CheckPictureSize(const char* format, uint64_t width, uint64_t height) {
  const std::string claimed = std::to_string(width) + " x " + std::to_string(height);
  // Zero needs its own refusal, because WithinPictureLimit accepts it.
  if (width == 0 || height == 0) RefusePicture(format, "the header claims a size of " + claimed);
  if (!WithinPictureLimit(width, height))
    RefusePicture(format, "the header claims " + claimed + " pixels, more than the " +
                              std::to_string(kMaxPicturePixels) + " a picture may have");
}

TDecodedPixels AllocatePixels(int width, int height) {
  TDecodedPixels out;
  out.width = width;
  out.height = height;
  out.pixels.assign(size_t(width) * size_t(height), 0);
  return out;
}
