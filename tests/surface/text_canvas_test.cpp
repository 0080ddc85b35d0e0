// Drawing text on a canvas with the test face: pixel rows, clipping, rotation, the
// text background, decoration lines, handles and logical fonts.
#include <gtest/gtest.h>

#include <cstring>

#include "surface/fonts/FontInstance.h"
#include "surface/gdi/Shapes.h"
#include "tests/surface/text_testbox.h"

TEST(TextCanvas, BottomAlignedRunDrawsABoxFromAscentTopToDescentBottom) {
  TestBoxBitmap t(60, 30);
  t.canvas().Brush().SetStyle(bsClear);
  EXPECT_EQ(t.Draw("x", {5, 0, 60, 20}, kRunFormat), 10);
  // Cell rows 10..19 (bottom of the rectangle is 20), columns 5..14.
  EXPECT_TRUE(t.All({5, 10, 15, 20}, clBlack));
  EXPECT_TRUE(t.All({0, 0, 60, 10}, clWhite));    // above the ascent
  EXPECT_TRUE(t.All({0, 20, 60, 30}, clWhite));   // below the descent
  EXPECT_TRUE(t.All({15, 0, 60, 30}, clWhite));   // right of the advance
  EXPECT_TRUE(t.All({0, 0, 5, 30}, clWhite));
  EXPECT_EQ(t.Inked(), 100);
}

TEST(TextCanvas, BlanksDrawNothingButAdvance) {
  TestBoxBitmap t(60, 20);
  t.canvas().Brush().SetStyle(bsClear);
  t.Draw("a b", {0, 0, 60, 10}, kRunFormat);
  EXPECT_TRUE(t.All({0, 0, 10, 10}, clBlack));
  EXPECT_TRUE(t.All({10, 0, 20, 10}, clWhite));
  EXPECT_TRUE(t.All({20, 0, 30, 10}, clBlack));
}

TEST(TextCanvas, TextIsClippedToTheRectangleUnlessNoClip) {
  TestBoxBitmap t(100, 20);
  t.canvas().Brush().SetStyle(bsClear);
  t.Draw("abcdef", {0, 0, 25, 10}, DT_SINGLELINE);
  EXPECT_TRUE(t.All({0, 0, 25, 10}, clBlack));
  EXPECT_TRUE(t.All({25, 0, 100, 20}, clWhite));
  // A rectangle lower than the cell cuts the bottom-aligned text's top.
  t.bmp.Fill(clWhite);
  t.Draw("a", {0, 5, 20, 10}, kRunFormat);
  EXPECT_TRUE(t.All({0, 5, 10, 10}, clBlack));
  EXPECT_TRUE(t.All({0, 0, 100, 5}, clWhite));
  EXPECT_EQ(t.Inked(), 50);
  t.bmp.Fill(clWhite);
  t.Draw("abcdef", {0, 0, 25, 10}, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_TRUE(t.All({0, 0, 60, 10}, clBlack));
  EXPECT_TRUE(t.All({60, 0, 100, 20}, clWhite));
}

TEST(TextCanvas, TextIsClippedToTheClipRegion) {
  TestBoxBitmap t(100, 20);
  TCanvas& c = t.canvas();
  c.Brush().SetStyle(bsClear);
  HRGN rgn = CreateRectRgn(0, 0, 15, 20);
  SelectClipRgn(c.Handle(), rgn);
  t.Draw("abcdef", {0, 0, 100, 10}, DT_SINGLELINE | DT_NOCLIP);
  SelectClipRgn(c.Handle(), nullptr);
  DeleteObject(rgn);
  EXPECT_TRUE(t.All({0, 0, 15, 10}, clBlack));
  EXPECT_TRUE(t.All({15, 0, 100, 20}, clWhite));
  // An excluded rectangle in the middle of the text.
  t.bmp.Fill(clWhite);
  ExcludeClipRect(c.Handle(), 20, 0, 30, 20);
  c.TextOut(0, 0, "abcd");
  SelectClipRgn(c.Handle(), nullptr);
  EXPECT_TRUE(t.All({0, 0, 20, 10}, clBlack));
  EXPECT_TRUE(t.All({20, 0, 30, 10}, clWhite));
  EXPECT_TRUE(t.All({30, 0, 40, 10}, clBlack));
}

TEST(TextCanvas, TextOutPutsTheCellTopLeftAtThePoint) {
  TestBoxBitmap t(60, 30);
  t.canvas().Brush().SetStyle(bsClear);
  t.canvas().TextOut(7, 3, "ab");
  EXPECT_TRUE(t.All({7, 3, 27, 13}, clBlack));
  EXPECT_EQ(t.Inked(), 200);
  EXPECT_EQ(t.canvas().PenPos(), (TPoint{27, 3}));
}

TEST(TextCanvas, RotatedTextAt900RunsUpwards) {
  TestBoxBitmap t(60, 60);
  TCanvas& c = t.canvas();
  c.Brush().SetStyle(bsClear);
  LOGFONTA lf;
  ASSERT_EQ(GetObjectA(c.Font().Handle(), sizeof lf, &lf), int(sizeof lf));
  lf.lfEscapement = lf.lfOrientation = 900;
  HFONT rotated = CreateFontIndirectA(&lf);
  HDC dc = c.Handle();
  HGDIOBJ saved = SelectObject(dc, rotated);
  // Measuring is along the text, unrotated.
  TSize size;
  GetTextExtentPoint32A(dc, "ab", 2, &size);
  EXPECT_EQ(size, (TSize{20, 10}));
  // The reference point (10, 50) is the cell's top-left corner in the rotated frame:
  // the text goes up from y 50, its top to the left at x 10.
  TextOutA(dc, 10, 50, "ab", 2);
  EXPECT_TRUE(t.All({10, 30, 20, 50}, clBlack));
  EXPECT_EQ(t.Inked(), 200);
  // The first glyph is the lower one: "a " leaves the upper box empty.
  t.bmp.Fill(clWhite);
  TextOutA(dc, 10, 50, "a ", 2);
  EXPECT_TRUE(t.All({10, 40, 20, 50}, clBlack));
  EXPECT_EQ(t.Inked(), 100);
  SelectObject(dc, saved);
  DeleteObject(rotated);
}

TEST(TextCanvas, RotatedTextAt2700RunsDownwards) {
  TestBoxBitmap t(60, 60);
  TCanvas& c = t.canvas();
  c.Brush().SetStyle(bsClear);
  LOGFONTA lf = c.Font().LogFont();
  lf.lfEscapement = 2700;
  HFONT rotated = CreateFontIndirectA(&lf);
  HDC dc = c.Handle();
  HGDIOBJ saved = SelectObject(dc, rotated);
  TextOutA(dc, 30, 10, "ab", 2);
  EXPECT_TRUE(t.All({20, 10, 30, 30}, clBlack));
  EXPECT_EQ(t.Inked(), 200);
  SelectObject(dc, saved);
  DeleteObject(rotated);
}

TEST(TextCanvas, SolidBrushMakesTextOpaqueOnTheBrushColour) {
  TestBoxBitmap t(60, 20);
  TCanvas& c = t.canvas();
  c.Brush().SetColor(clRed);
  t.Draw("a b", {0, 0, 60, 10}, kRunFormat);
  EXPECT_TRUE(t.All({0, 0, 10, 10}, clBlack));
  EXPECT_TRUE(t.All({10, 0, 20, 10}, clRed));  // the blank's cell is filled
  EXPECT_TRUE(t.All({30, 0, 60, 20}, clWhite));  // only the text cell
}

TEST(TextCanvas, ClearBrushMakesTextTransparent) {
  TestBoxBitmap t(60, 20);
  TCanvas& c = t.canvas();
  c.Brush().SetColor(clRed);
  c.Brush().SetStyle(bsClear);
  t.Draw("a b", {0, 0, 60, 10}, kRunFormat);
  EXPECT_TRUE(t.All({10, 0, 20, 10}, clWhite));
}

TEST(TextCanvas, SetBkModeTransparentHoldsUntilTheBrushChanges) {
  TestBoxBitmap t(60, 20);
  TCanvas& c = t.canvas();
  c.Brush().SetColor(clRed);
  SetBkMode(c.Handle(), TRANSPARENT);
  t.Draw(" ", {0, 0, 60, 10}, kRunFormat);
  EXPECT_TRUE(t.All({0, 0, 10, 10}, clWhite));
  c.Font().SetStyle(fsBold);  // a font change does not touch the background mode
  t.Draw(" ", {0, 0, 60, 10}, kRunFormat);
  EXPECT_TRUE(t.All({0, 0, 10, 10}, clWhite));
  c.Brush().SetColor(clLime);
  t.Draw(" ", {0, 0, 60, 10}, kRunFormat);
  EXPECT_TRUE(t.All({0, 0, 10, 10}, clLime));
}

TEST(TextCanvas, TextColourIsTheFontColour) {
  TestBoxBitmap t(60, 20);
  TCanvas& c = t.canvas();
  c.Brush().SetStyle(bsClear);
  c.Font().SetColor(clBlue);
  t.Draw("a", {0, 0, 60, 10}, kRunFormat);
  EXPECT_TRUE(t.All({0, 0, 10, 10}, clBlue));
}

TEST(TextCanvas, UnderlineAndStrikeOutRows) {
  // em 10: ascent 8, descent 2; underline row = baseline + 1 = cell row 9; strike-out
  // row = ascent - ascent / 2 = cell row 4. Lines run across the whole text, blanks too.
  TestBoxBitmap t(60, 30);
  TCanvas& c = t.canvas();
  c.Brush().SetStyle(bsClear);
  c.Font().SetStyle(fsUnderline);
  t.Draw("  ", {0, 0, 60, 20}, kRunFormat);  // cell rows 10..19
  EXPECT_TRUE(t.All({0, 19, 20, 20}, clBlack));
  EXPECT_EQ(t.Inked(), 20);
  t.bmp.Fill(clWhite);
  c.Font().SetStyle(fsStrikeOut);
  t.Draw("  ", {0, 0, 60, 20}, kRunFormat);
  EXPECT_TRUE(t.All({0, 14, 20, 15}, clBlack));
  EXPECT_EQ(t.Inked(), 20);
  TEXTMETRICA tm;
  GetTextMetricsA(c.Handle(), &tm);
  EXPECT_EQ(tm.tmStruckOut, 1);
  // em 20: ascent 16, descent 4: underline row 17, strike-out row 8.
  t.bmp.Fill(clWhite);
  c.Font().SetHeight(-20);
  c.Font().SetStyle(fsUnderline + fsStrikeOut);
  t.canvas().TextOut(0, 0, " ");
  EXPECT_TRUE(t.All({0, 17, 20, 18}, clBlack));
  EXPECT_TRUE(t.All({0, 8, 20, 9}, clBlack));
  EXPECT_EQ(t.Inked(), 40);
}

TEST(TextCanvas, EveryHandleIsGivenBack) {
  HandleCounts before = LiveHandles();
  {
    TestBoxBitmap t(80, 40);
    TCanvas& c = t.canvas();
    t.Draw("a&b\tc", {0, 0, 80, 20}, kRunFormat | DT_END_ELLIPSIS);
    c.Font().SetStyle(fsBold);
    c.Brush().SetColor(clYellow);
    t.Calc("abc", {0, 0, 80, 20}, kRunFormat);
    LOGFONTA lf;
    GetObjectA(c.Font().Handle(), sizeof lf, &lf);
    lf.lfEscapement = 450;
    HFONT f = CreateFontIndirectA(&lf);
    HGDIOBJ saved = SelectObject(c.Handle(), f);
    t.Draw("rotated", {0, 0, 80, 40}, kRunFormat);
    SelectObject(c.Handle(), saved);
    DeleteObject(f);
    c.TextOut(0, 0, "x");
    EXPECT_GT(t.Inked(), 0);
  }
  EXPECT_EQ(LiveHandles(), before);
}

TEST(TextCanvas, GetObjectAndCreateFontIndirectRoundTrip) {
  TFont font;
  font.SetName("TestBox");
  font.SetHeight(-13);
  font.SetStyle(fsItalic + fsUnderline);
  LOGFONTA lf;
  ASSERT_EQ(GetObjectA(font.Handle(), sizeof lf, &lf), 60);
  EXPECT_EQ(lf.lfHeight, -13);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfUnderline, 1);
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  EXPECT_STREQ(lf.lfFaceName, "TestBox");
  lf.lfEscapement = lf.lfOrientation = 900;
  HFONT made = CreateFontIndirectA(&lf);
  LOGFONTA back;
  ASSERT_EQ(GetObjectA(made, sizeof back, &back), 60);
  EXPECT_TRUE(back == lf);
  // Equal logical fonts share one instance; the escapement makes another one.
  HFONT twin = CreateFontIndirectA(&lf);
  EXPECT_EQ(&ResolveFont(made), &ResolveFont(twin));
  EXPECT_NE(&ResolveFont(made), &ResolveFont(font.Handle()));
  EXPECT_EQ(ResolveFont(made).Escapement(), 900);
  DeleteObject(twin);
  DeleteObject(made);
}
