#pragma once
// The first image of a GIF file, decoded here rather than by SDL_image, whose GIF
// reader frees a wild pointer on some damaged LZW data.
#include <cstddef>
#include <cstdint>
#include <vector>

struct GifImage {
  int width = 0;   // the image's own size, not the logical screen's
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, top-down; the transparent index has alpha 0
};

// True for bytes starting with the GIF signature.
bool IsGif(const uint8_t* data, size_t size);

// Decodes the first image; false when there is none or it has more than maxPixels
// pixels. Image data that ends early or holds an impossible code leaves the pixels not
// yet decoded transparent, as viewers show a damaged GIF.
bool DecodeGifFirstImage(const uint8_t* data, size_t size, int64_t maxPixels, GifImage& out);
