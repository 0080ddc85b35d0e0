// Scaled pixel copies and device-independent bits.
#include <gtest/gtest.h>

#include <cstring>

#include "surface/gdi/Dib.h"
#include "surface/raster/Bitmap.h"
#include "surface/raster/Blit.h"
#include "tests/surface/shapes_pixel_map.h"

namespace {

using shapestest::Map;
using Rows = std::vector<std::string>;

// The dot doubles as "untouched": the expected maps rely on a new bitmap being white.
const shapestest::Legend kLegend = {
    {'.', clWhite}, {'r', clRed}, {'g', clLime}, {'b', clBlue}, {'k', clBlack}};

// Red, green / blue, black.
const uint32_t kQuad[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000};
// Width, height and stride, all counted in pixels.
const PixelSource kQuadSource{kQuad, 2, 2, 2};

// Draws on a fresh w x h bitmap and returns it as rows of legend letters. The source is given by
// its edges, not its size: {1, 0, 3, 2} is 2 wide and starts at column 1.
Rows Blit(int w, int h, const TRect& dest, const PixelSource& src, TRect s,
          BlitMode mode = BlitMode::Opaque) {
  TBitmap target(w, h);
  HDC dc = CreateBitmapDC(&target);
  StretchBlit(dc, dest, src, s.Left, s.Top, s.Width(), s.Height(), mode);
  DeleteDC(dc);
  return Map(target, kLegend);
}

TEST(StretchBlit, ScalesUpAndDownByNearestNeighbour) {
  // The destination ends before column 4 and row 4, so the last of each stays untouched.
  EXPECT_EQ(Blit(5, 5, {0, 0, 4, 4}, kQuadSource, {0, 0, 2, 2}),
            (Rows{"rrgg.", "rrgg.", "bbkk.", "bbkk.", "....."}));
  // The middle column's centre falls exactly between the two source columns, 3 * 2 / 6 = 1, and
  // takes the right one.
  EXPECT_EQ(Blit(3, 2, {0, 0, 3, 2}, kQuadSource, {0, 0, 2, 2}), (Rows{"rgg", "bkk"}));
  // A 4 x 4 checker of 2 x 2 cells shown in 2 x 2 keeps one pixel of each cell.
  uint32_t big[16];
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) big[y * 4 + x] = kQuad[(y / 2) * 2 + x / 2];
  // The centres fall on source columns 4 / 4 = 1 and 12 / 4 = 3, and on the same rows.
  EXPECT_EQ(Blit(2, 2, {0, 0, 2, 2}, PixelSource{big, 4, 4, 4}, {0, 0, 4, 4}),
            (Rows{"rg", "bk"}));
}

TEST(StretchBlit, NegativeExtentsMirror) {
  // Right before Left mirrors the columns but still covers columns 0 and 1, the same pixels as {0,
  // 0, 2, 2}.
  EXPECT_EQ(Blit(2, 2, {2, 0, 0, 2}, kQuadSource, {0, 0, 2, 2}), (Rows{"gr", "kb"}));
  EXPECT_EQ(Blit(2, 2, {0, 2, 2, 0}, kQuadSource, {0, 0, 2, 2}), (Rows{"bk", "rg"}));
  // Both axes reversed turn the picture by half a circle, here stretched to double width as well.
  EXPECT_EQ(Blit(4, 2, {4, 2, 0, 0}, kQuadSource, {0, 0, 2, 2}), (Rows{"kkbb", "ggrr"}));
}

TEST(StretchBlit, SourceRectangleAndStrideSelectPixels) {
  // A 3-wide row stride with only 2 pixels used; copy the right column.
  const uint32_t padded[6] = {0xFFFF0000, 0xFF00FF00, 0, 0xFF0000FF, 0xFF000000, 0};
  // Row 1 starts at index 3, so the right column is indices 1 and 4, green and black. A stride
  // taken as 2 would read index 3, blue, in the second row.
  EXPECT_EQ(Blit(2, 2, {0, 0, 2, 2}, PixelSource{padded, 2, 2, 3}, {1, 0, 2, 2}),
            (Rows{"gg", "kk"}));
  // Parts of the source rectangle outside the pixels leave the target alone.
  EXPECT_EQ(Blit(4, 2, {0, 0, 4, 2}, kQuadSource, {1, 0, 3, 2}), (Rows{"gg..", "kk.."}));
}

TEST(StretchBlit, ClipsToRegionBitmapAndOrigin) {
  TBitmap target(4, 4);
  HDC dc = CreateBitmapDC(&target);
  // Takes the first two pixels of row 0 out of the clip.
  ExcludeClipRect(dc, 0, 0, 2, 1);
  // Half the destination lies off the bitmap on the left and top.
  StretchBlit(dc, TRect{-2, -2, 2, 2}, kQuadSource, 0, 0, 2, 2, BlitMode::Opaque);
  DeleteDC(dc);
  // Each source pixel covers 2 x 2, so only the black one reaches the bitmap, at columns and rows
  // 0 to 1. The excluded row 0 leaves just row 1 of it.
  EXPECT_EQ(Map(target, kLegend), (Rows{"....", "kk..", "....", "...."}));

  TBitmap shifted(4, 3);
  // With origin (1, 1) logical (0, 0) is target pixel (1, 1), so the picture moves one pixel right
  // and down.
  auto* odc = new DeviceContext(&shifted, TPoint{1, 1}, TRect{0, 0, 4, 3});
  StretchBlit(odc, TRect{0, 0, 2, 2}, kQuadSource, 0, 0, 2, 2, BlitMode::Opaque);
  DeleteDC(odc);
  EXPECT_EQ(Map(shifted, kLegend), (Rows{"....", ".rg.", ".bk."}));
}

TEST(StretchBlit, AlphaBlendsStraightAlphaOverTheTarget) {
  // The alphas are 128, 0, 255 and 64.
  const uint32_t px[4] = {0x80FF0000, 0x00000000, 0xFF0000FF, 0x40FFFFFF};
  TBitmap target(2, 2);
  // Over black the target adds nothing, so each result is the source channel times alpha / 255.
  target.Fill(clBlack);
  target.SetPixel(1, 1, clBlack);
  HDC dc = CreateBitmapDC(&target);
  StretchBlit(dc, TRect{0, 0, 2, 2}, PixelSource{px, 2, 2, 2}, 0, 0, 2, 2, BlitMode::Alpha);
  DeleteDC(dc);
  EXPECT_EQ(target.Pixel(0, 0), RGB(128, 0, 0));  // 255 * 128 / 255
  EXPECT_EQ(target.Pixel(1, 0), clBlack);         // fully transparent
  EXPECT_EQ(target.Pixel(0, 1), clBlue);          // fully opaque
  // 255 * 64 / 255 in each channel.
  EXPECT_EQ(target.Pixel(1, 1), RGB(64, 64, 64));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(target.Bits()[i] >> 24, 0xFFu);  // target stays opaque

  // Opaque copy ignores the alpha and leaves an opaque pixel.
  TBitmap opaque(1, 1);
  HDC odc = CreateBitmapDC(&opaque);
  // px + 1 is the fully transparent pixel, which Alpha mode would skip. Opaque mode must write its
  // black over the white target.
  StretchBlit(odc, TRect{0, 0, 1, 1}, PixelSource{px + 1, 1, 1, 1}, 0, 0, 1, 1, BlitMode::Opaque);
  DeleteDC(odc);
  EXPECT_EQ(opaque.Bits()[0], 0xFF000000u);
}

// A zero extent on either side, or a source without pixels, must leave the target white. The last
// case shows 2 source columns over 2000000000, where both visible columns still lie in the first,
// red one.
TEST(StretchBlit, DegenerateInputsDrawNothing) {
  const Rows white{"..", ".."};
  EXPECT_EQ(Blit(2, 2, {0, 0, 0, 2}, kQuadSource, {0, 0, 2, 2}), white);
  EXPECT_EQ(Blit(2, 2, {0, 0, 2, 2}, kQuadSource, {0, 0, 0, 2}), white);
  EXPECT_EQ(Blit(2, 2, {0, 0, 2, 2}, PixelSource{}, {0, 0, 2, 2}), white);
  // A destination far larger than any integer product stays exact where it is visible.
  EXPECT_EQ(Blit(2, 1, {0, 0, 2000000000, 1}, kQuadSource, {0, 0, 2, 1}), (Rows{"rr"}));
}

// ---- Device-independent bits ----------------------------------------------------

TEST(Dib, SixteenSquareBitmapStretchesIntoTwentyFour) {
  TBitmap source(16, 16);
  const TColor quadrant[4] = {clRed, clLime, clBlue, clBlack};
  // Four 8 x 8 blocks in the order red, lime / blue, black.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) source.SetPixel(x, y, quadrant[(y / 8) * 2 + x / 8]);

  uint32_t headerSize = 0, imageSize = 0;
  GetDIBSizes(source, headerSize, imageSize);
  EXPECT_EQ(headerSize, 40u);
  // 32 bits per pixel, so rows need no padding.
  EXPECT_EQ(imageSize, 16u * 16u * 4u);
  std::vector<uint8_t> header(headerSize), bits(imageSize);
  ASSERT_TRUE(GetDIB(source, nullptr, header.data(), bits.data()));
  BITMAPINFOHEADER info;
  // Copied out because a byte buffer promises no alignment for the struct.
  std::memcpy(&info, header.data(), sizeof info);
  EXPECT_EQ(info.biWidth, 16);
  // A negative height marks rows stored from the top down.
  EXPECT_EQ(info.biHeight, -16);
  EXPECT_EQ(info.biBitCount, 32);

  TBitmap target(30, 30);
  HDC dc = CreateBitmapDC(&target);
  // The result is the number of source rows, 16, not the 24 drawn.
  EXPECT_EQ(StretchDIBits(dc, 3, 2, 24, 24, 0, 0, 16, 16, bits.data(), header.data(),
                          DIB_RGB_COLORS, SRCCOPY),
            16);
  DeleteDC(dc);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      bool inside = x >= 3 && x < 27 && y >= 2 && y < 26;
      // At a scale of 1.5 each 8-pixel block covers 12: x 14 is offset 11, source column 23 * 16 /
      // 48 = 7, still the left block, and x 15 gives 25 * 16 / 48 = 8, the right one.
      TColor want = inside ? quadrant[((y - 2) / 12) * 2 + (x - 3) / 12] : clWhite;
      ASSERT_EQ(target.Pixel(x, y), want) << x << "," << y;
    }
}

TEST(Dib, BottomUpBitsAreShownUprightAndBadHeadersRefused) {
  // Two rows stored bottom row first.
  const uint32_t bits[2] = {0xFF0000FF, 0xFFFF0000};
  BITMAPINFOHEADER info;
  info.biWidth = 1;
  // A positive height means the first stored row, blue, is the bottom one.
  info.biHeight = 2;
  TBitmap target(1, 2);
  HDC dc = CreateBitmapDC(&target);
  StretchDIBits(dc, 0, 0, 1, 2, 0, 0, 1, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(target.Pixel(0, 0), clRed);
  EXPECT_EQ(target.Pixel(0, 1), clBlue);

  BITMAPINFOHEADER eight = info;
  eight.biBitCount = 8;
  // Wipes the picture drawn above, so the white pixel checked at the end proves that the refused
  // calls drew nothing.
  target.Fill(clWhite);
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 1, 2, 0, 0, 1, 2, bits, &eight, DIB_RGB_COLORS, SRCCOPY), 0);
  // The header is the one accepted before, so the 0 comes from the raster operation, which is not
  // SRCCOPY.
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 1, 2, 0, 0, 1, 2, bits, &info, DIB_RGB_COLORS, 0x00EE0086),
            0);
  EXPECT_EQ(target.Pixel(0, 0), clWhite);
  DeleteDC(dc);
}

}  // namespace
