/*
 * Turns a bitmap into a header plus raw 32-bit pixels, and draws such pixels scaled onto a device
 * context. Callers take the buffer sizes from GetDIBSizes before GetDIB fills both buffers. GetDIB
 * writes a negative height to mark top-down rows, and StretchDIBits takes these as well as
 * bottom-up ones.
 */
#include "surface/gdi/Dib.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "surface/raster/Bitmap.h"
#include "surface/raster/Blit.h"

void GetDIBSizes(const TBitmap& bitmap, uint32_t& infoHeaderSize, uint32_t& imageSize) {
  // 32-bit pixels need no colour table.
  infoHeaderSize = sizeof(BITMAPINFOHEADER);
  // Rows need no padding at four bytes a pixel: 3 by 2 pixels take 24 bytes.
  imageSize = uint32_t(bitmap.Width()) * uint32_t(bitmap.Height()) * 4u;
}

bool GetDIB(const TBitmap& bitmap, void* /*palette*/, void* bitmapInfo, void* bits) {
  if (!bitmapInfo || !bits) return false;
  BITMAPINFOHEADER header;
  header.biWidth = bitmap.Width();
  header.biHeight = -bitmap.Height();
  uint32_t headerSize = 0;
  GetDIBSizes(bitmap, headerSize, header.biSizeImage);
  std::memcpy(bitmapInfo, &header, sizeof header);
  if (header.biSizeImage) std::memcpy(bits, bitmap.Bits(), header.biSizeImage);
  return true;
}

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                  int ySrc, int srcWidth, int srcHeight, const void* bits,
                  const void* bitmapInfo, unsigned usage, uint32_t rop) {
  if (!dc || !bits || !bitmapInfo || usage != DIB_RGB_COLORS || rop != SRCCOPY) return 0;
  BITMAPINFOHEADER header;
  // Copied out because the caller's pointer may not be aligned for the struct.
  std::memcpy(&header, bitmapInfo, sizeof header);
  // INT32_MIN is refused because its absolute value does not fit in an int.
  if (header.biSize < sizeof header || header.biBitCount != 32 || header.biCompression != 0 ||
      header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN)
    return 0;
  const bool bottomUp = header.biHeight > 0;
  PixelSource src{static_cast<const uint32_t*>(bits), header.biWidth, std::abs(header.biHeight),
                  header.biWidth};
  // Rows of a bottom-up form are counted from the bottom, as is ySrc; copying them in
  // memory order onto a vertically mirrored destination shows them upright.
  TRect dest{xDest, yDest, AddClamped(xDest, destWidth), AddClamped(yDest, destHeight)};
  // A destination from row 10 to 14 becomes 14 to 10.
  if (bottomUp) std::swap(dest.Top, dest.Bottom);
  StretchBlit(dc, dest, src, xSrc, ySrc, srcWidth, srcHeight, BlitMode::Opaque);
  // Counts the source rows asked for, even when clipping hides some of them.
  return std::abs(srcHeight);
}
