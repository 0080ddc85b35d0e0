/*
 * Checks clip regions on a device context and the lifetime of GDI handles. The clip tests compare
 * the DC's own rectangles, in device pixels, with the box the API reports in logical coordinates;
 * the handle tests compare live counts and read a font description back.
 */
#include <gtest/gtest.h>

#include "surface/gdi/DeviceContext.h"
#include "surface/raster/Bitmap.h"

namespace {
// Overlapping rectangles would count twice, so the sums below also need the clip's rectangles to
// be disjoint.
int Area(const std::vector<TRect>& rects) {
  int a = 0;
  for (const TRect& r : rects) a += r.Width() * r.Height();
  return a;
}
}  // namespace

TEST(Clip, ExcludeCutsAHoleAndSelectNoneRemovesIt) {
  TBitmap bmp(20, 10);
  HDC dc = CreateBitmapDC(&bmp);
  EXPECT_EQ(ExcludeClipRect(dc, 5, 2, 10, 6), COMPLEXREGION);
  // The hole is 5 wide and 4 high: 20 of the 200 pixels.
  EXPECT_EQ(Area(dc->ClipRects()), 200 - 20);
  for (const TRect& r : dc->ClipRects()) EXPECT_TRUE(IntersectRect(r, {5, 2, 10, 6}).IsEmpty());
  EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
  EXPECT_EQ(Area(dc->ClipRects()), 200);
  DeleteDC(dc);
}

TEST(Clip, RegionsAreInLogicalCoordinatesOfTheDC) {
  TBitmap bmp(40, 40);
  auto* dc = new DeviceContext(&bmp, TPoint{10, 10}, TRect{10, 10, 30, 30});
  HRGN rgn = CreateRectRgn(0, 0, 5, 5);
  SelectClipRgn(dc, rgn);
  DeleteObject(rgn);  // the DC keeps its own copy
  ASSERT_EQ(dc->ClipRects().size(), 1u);
  // Logical (0, 0) lies at device (10, 10), so 0..5 becomes 10..15.
  EXPECT_EQ(dc->ClipRects()[0], (TRect{10, 10, 15, 15}));
  TRect box;
  GetClipBox(dc, &box);
  EXPECT_EQ(box, (TRect{0, 0, 5, 5}));
  // Intersecting can only shrink the clip: right and bottom stay at 5, not 50.
  IntersectClipRect(dc, 2, 2, 50, 50);
  GetClipBox(dc, &box);
  EXPECT_EQ(box, (TRect{2, 2, 5, 5}));
  DeleteDC(dc);
}

TEST(Handles, EveryKindIsCountedWhileAlive) {
  HandleCounts before = LiveHandles();
  HBRUSH b = CreateSolidBrush(clRed);
  HPEN p = CreatePen(PS_SOLID, 1, clBlue);
  HRGN r = CreateRectRgn(0, 0, 1, 1);
  LOGFONTA lf;
  HFONT f = CreateFontIndirectA(&lf);
  HandleCounts during = LiveHandles();
  EXPECT_EQ(during.brushes, before.brushes + 1);
  EXPECT_EQ(during.pens, before.pens + 1);
  EXPECT_EQ(during.regions, before.regions + 1);
  EXPECT_EQ(during.fonts, before.fonts + 1);
  for (HGDIOBJ h : {HGDIOBJ(b), HGDIOBJ(p), HGDIOBJ(r), HGDIOBJ(f)}) EXPECT_TRUE(DeleteObject(h));
  EXPECT_EQ(LiveHandles(), before);
  EXPECT_FALSE(DeleteObject(GetStockObject(NULL_BRUSH)));  // stock objects stay
}

TEST(Handles, GetObjectRoundTripsTheFontDescription) {
  LOGFONTA lf;
  lf.lfHeight = -13;
  lf.lfEscapement = 900;
  lf.lfWeight = FW_BOLD;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Tahoma");
  HFONT f = CreateFontIndirectA(&lf);
  LOGFONTA back;
  // Five 4-byte numbers, eight single bytes and a 32-byte face name make 60.
  EXPECT_EQ(GetObjectA(f, sizeof back, &back), 60);
  EXPECT_TRUE(back == lf);
  DeleteObject(f);
}
