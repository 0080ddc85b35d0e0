#pragma once
// Copying pixels onto a device context, clipped: at their own size or scaled
// (nearest neighbour), opaque or blended by their alpha.
#include <cstdint>

#include "surface/gdi/DeviceContext.h"

struct PixelSource {
  const uint32_t* pixels = nullptr;  // 0xAARRGGBB, rows top-down
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels per row
  // Every pixel has alpha 255, so that blending them is copying them.
  bool opaque = false;
};

enum class BlitMode { Opaque, Alpha };

// Copies the source rectangle (sx, sy, sw, sh) of src scaled onto the logical destination
// rectangle dest of dc. A negative destination width or height mirrors the copy.
void StretchBlit(HDC dc, const TRect& dest, const PixelSource& src, int sx, int sy, int sw, int sh,
                 BlitMode mode);
