#include <gtest/gtest.h>

#include "surface/canvas/Canvas.h"
#include "surface/raster/Bitmap.h"

TEST(CanvasState, BrushDecidesTheTextBackgroundUntilItChanges) {
  TBitmap bmp(8, 8);
  TCanvas& c = bmp.Canvas();
  c.Brush().SetColor(clRed);
  EXPECT_EQ(GetBkMode(c.Handle()), OPAQUE);
  EXPECT_EQ(c.Handle()->bkColor, clRed);

  SetBkMode(c.Handle(), TRANSPARENT);
  EXPECT_EQ(GetBkMode(c.Handle()), TRANSPARENT);  // holds while the brush stays

  c.Brush().SetColor(clLime);  // a new brush colour makes text opaque again
  EXPECT_EQ(GetBkMode(c.Handle()), OPAQUE);
  EXPECT_EQ(c.Handle()->bkColor, clLime);

  c.Brush().SetStyle(bsClear);
  EXPECT_EQ(GetBkMode(c.Handle()), TRANSPARENT);
  c.Brush().SetColor(clBlue);  // setting a colour makes a clear brush solid
  EXPECT_EQ(c.Brush().Style(), bsSolid);
  EXPECT_EQ(GetBkMode(c.Handle()), OPAQUE);
}

TEST(CanvasState, FontChangesReachTheDeviceContextAtTheNextUse) {
  TBitmap bmp(8, 8);
  TCanvas& c = bmp.Canvas();
  EXPECT_EQ(c.Handle()->font->logfont.lfWeight, FW_NORMAL);
  c.Font().SetStyle(fsBold);
  EXPECT_EQ(c.Handle()->font->logfont.lfWeight, FW_BOLD);
  c.Font().SetColor(clRed);
  EXPECT_EQ(c.Handle()->textColor, clRed);
  c.Font().SetColor(clWindowText);  // system colours are resolved
  EXPECT_EQ(c.Handle()->textColor, ColorToRGB(clWindowText));
}

// Assigning a pen or a brush takes all of its settings, and the device context gets a
// handle made for them at the next use; assigning equal settings changes nothing.
TEST(CanvasState, AssignedPensAndBrushesReachTheDeviceContextAtTheNextUse) {
  TBitmap bmp(8, 8);
  TCanvas& c = bmp.Canvas();
  TPen pen;
  pen.SetColor(clRed);
  pen.SetWidth(3);
  pen.SetStyle(psDot);
  c.Pen().Assign(pen);
  EXPECT_EQ(c.Pen().Color(), clRed);
  EXPECT_EQ(c.Pen().Width(), 3);
  EXPECT_EQ(c.Pen().Style(), psDot);
  const HPEN made = c.Handle()->pen;
  EXPECT_EQ(made->width, 3);
  EXPECT_EQ(made->style, PS_DOT);
  c.Pen().Assign(pen);
  EXPECT_EQ(c.Handle()->pen, made);
  c.Pen().Assign(TPen());
  EXPECT_EQ(c.Handle()->pen->width, 1);
  EXPECT_EQ(c.Handle()->pen->style, PS_SOLID);

  TBrush brush;
  brush.SetStyle(bsClear);
  c.Brush().Assign(brush);
  EXPECT_EQ(c.Handle()->bkMode, TRANSPARENT);
  c.Brush().Assign(TBrush());
  EXPECT_EQ(c.Handle()->bkMode, OPAQUE);
}

TEST(CanvasState, FontSizeAndHeightFollowNinetySixPixelsPerInch) {
  TFont f;
  EXPECT_EQ(f.Name(), "MS Sans Serif");
  EXPECT_EQ(f.Height(), -11);
  EXPECT_EQ(f.Size(), 8);
  f.SetSize(12);
  EXPECT_EQ(f.Height(), -16);
  f.SetHeight(-13);
  EXPECT_EQ(f.Size(), 10);
}

TEST(CanvasState, MulDivRoundsHalvesAwayFromZero) {
  struct Case { int32_t a, b, c, result; } cases[] = {
      {847, 96, 2540, 32}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {5, -1, -2, 3},
      {1, 1, 0, -1},  // no divisor
      // A result outside 32 bits is -1, as on the classic desktop; one at the very ends fits.
      {1610612736, 96, 72, -1}, {-1610612736, 96, 72, INT32_MIN}, {INT32_MAX, INT32_MAX, 1, -1},
      {INT32_MIN, -1, 1, -1}, {INT32_MIN, 1, 1, INT32_MIN}, {INT32_MAX, 2, 2, INT32_MAX},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << " * " << c.b << " / " << c.c;
}

TEST(CanvasState, FontSizesAtTheEndsOfTheRangeGiveHeightsThatFit) {
  // The pixel height is -MulDiv(size, 96, 72): -1 from an overflow makes it 1; the one
  // size whose height would be the lowest integer, which has no negative, takes the highest.
  struct Case { int size, height; } cases[] = {
      {12, -16}, {1610612736, 1}, {INT32_MAX, 1}, {INT32_MIN, 1}, {-1610612736, INT32_MAX}, {-12, 16},
  };
  for (const Case& c : cases) {
    TFont f;
    f.SetSize(c.size);
    EXPECT_EQ(f.Height(), c.height) << c.size;
  }
}

TEST(CanvasState, ReleasingTheCanvasGivesBackEveryHandle) {
  HandleCounts before = LiveHandles();
  {
    TBitmap bmp(8, 8);
    TCanvas& c = bmp.Canvas();
    c.Brush().SetColor(clRed);
    c.Pen().SetColor(clBlue);
    c.Font().SetStyle(fsItalic);
    c.Handle();
    c.Font().SetStyle(fsBold);
    c.Handle();
  }
  EXPECT_EQ(LiveHandles(), before);
}

// Kept font handles come back for an equal description only, are never left selected
// while kept, and all go when keeping ends.
TEST(CanvasState, KeptFontHandlesReturnForEqualFontsAndGoWhenKeepingEnds) {
  TBitmap bmp(8, 8);
  TCanvas& c = bmp.Canvas();
  const HandleCounts before = LiveHandles();
  EXPECT_FALSE(c.KeepFontHandles(true));
  const HFONT plain = c.Handle()->font;
  EXPECT_EQ(plain->logfont.lfWeight, FW_NORMAL);

  c.Font().SetStyle(fsBold);
  const HFONT bold = c.Handle()->font;
  EXPECT_NE(bold, plain);
  EXPECT_EQ(bold->logfont.lfWeight, FW_BOLD);
  c.Font().SetStyle(TFontStyles());
  EXPECT_EQ(c.Handle()->font, plain);  // the kept handle of the same description
  c.Font().SetStyle(fsBold);
  EXPECT_EQ(c.Handle()->font, bold);

  // A description not kept gets a new handle of its own.
  c.Font().SetHeight(-20);
  const HFONT tall = c.Handle()->font;
  EXPECT_NE(tall, plain);
  EXPECT_NE(tall, bold);
  EXPECT_EQ(tall->logfont.lfHeight, -20);
  EXPECT_EQ(tall->logfont.lfWeight, FW_BOLD);

  // Many descriptions: only a few handles stay kept.
  for (int h = -30; h < -21; ++h) {
    c.Font().SetHeight(h);
    EXPECT_EQ(c.Handle()->font->logfont.lfHeight, h);
  }
  EXPECT_LE(LiveHandles().fonts, before.fonts + 4 + 1);  // four kept and the font's own

  EXPECT_TRUE(c.KeepFontHandles(false));
  c.Font().SetHeight(-11);
  c.Handle();
  c.Font().SetStyle(TFontStyles());
  EXPECT_EQ(LiveHandles().fonts, before.fonts);  // not kept any more: deleted
  c.Handle();
  EXPECT_EQ(LiveHandles().fonts, before.fonts + 1);
}
