#pragma once
// The device-independent form of a bitmap: a header and top-down 32-bit pixels,
// and scaled copying of such pixels onto a device context.
#include <cstdint>

#include "surface/core/Export.h"
#include "surface/gdi/DeviceContext.h"

class TBitmap;

struct BITMAPINFOHEADER {
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0;  // negative: rows stored top-down
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 32;
  uint32_t biCompression = 0;  // BI_RGB
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

constexpr unsigned DIB_RGB_COLORS = 0;
constexpr uint32_t SRCCOPY = 0x00CC0020;

// Sizes of the header and of the pixel data of the bitmap's device-independent form.
HTM_API void GetDIBSizes(const TBitmap& bitmap, uint32_t& infoHeaderSize, uint32_t& imageSize);
// Fills the header and pixel buffers (of the sizes above); palette is ignored (32-bit pixels).
HTM_API bool GetDIB(const TBitmap& bitmap, void* palette, void* bitmapInfo, void* bits);
// Copies the source rectangle of the pixels, scaled, into the destination rectangle.
HTM_API int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                  int ySrc, int srcWidth, int srcHeight, const void* bits,
                  const void* bitmapInfo, unsigned usage, uint32_t rop);
