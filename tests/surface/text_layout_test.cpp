// Layout of DrawTextEx with the test face: measuring, alignment, lines, ellipsis,
// prefixes, tabs.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/surface/text_testbox.h"

TEST(TextLayout, TestBoxMetricsAreExact) {
  TestBoxBitmap t;
  TEXTMETRICA tm;
  ASSERT_TRUE(GetTextMetricsA(t.dc(), &tm));
  EXPECT_EQ(tm.tmHeight, 10);
  EXPECT_EQ(tm.tmAscent, 8);
  EXPECT_EQ(tm.tmDescent, 2);
  EXPECT_EQ(tm.tmInternalLeading, 0);
  EXPECT_EQ(tm.tmExternalLeading, 0);
  EXPECT_EQ(tm.tmAveCharWidth, 10);
  EXPECT_EQ(tm.tmMaxCharWidth, 10);
}

TEST(TextLayout, TextWidthAndHeight) {
  TestBoxBitmap t;
  TCanvas& c = t.canvas();
  EXPECT_EQ(c.TextWidth("abc"), 30);
  EXPECT_EQ(c.TextWidth("a b"), 30);  // the blank advances by the em too
  EXPECT_EQ(c.TextWidth(""), 0);
  EXPECT_EQ(c.TextHeight("gh"), 10);
  c.Font().SetStyle(fsBold + fsItalic);  // styles change nothing
  EXPECT_EQ(c.TextWidth("abc"), 30);
  EXPECT_EQ(c.TextHeight("gh"), 10);
  c.Font().SetHeight(12);  // a positive height is the cell height, which is the em
  EXPECT_EQ(c.TextWidth("ab"), 24);
  EXPECT_EQ(c.TextHeight("gh"), 12);
  c.Font().SetSize(15);  // 15 points = 20 pixels
  EXPECT_EQ(c.TextHeight("x"), 20);
  TEXTMETRICA tm;
  GetTextMetricsA(c.Handle(), &tm);
  EXPECT_EQ(tm.tmAscent, 16);
  EXPECT_EQ(tm.tmDescent, 4);
}

TEST(TextLayout, ExtentExPoint) {
  TestBoxBitmap t;
  int fit = -1;
  int dx[4] = {};
  TSize size;
  ASSERT_TRUE(GetTextExtentExPointA(t.dc(), "abcd", 4, 25, &fit, dx, &size));
  EXPECT_EQ(fit, 2);
  EXPECT_EQ(dx[0], 10);
  EXPECT_EQ(dx[3], 40);
  EXPECT_EQ(size, (TSize{40, 10}));
}

TEST(TextLayout, CalcRectGivesTheNeededRectangleAndDrawsNothing) {
  TestBoxBitmap t;
  TRect r{3, 4, 3, 4};
  EXPECT_EQ(DrawTextExA(t.dc(), "abc", 3, &r, kRunFormat | DT_CALCRECT, nullptr), 10);
  EXPECT_EQ(r, (TRect{3, 4, 33, 14}));
  EXPECT_EQ(t.Inked(), 0);
  // count -1: up to the terminating zero
  r = TRect{0, 0, 100, 100};
  DrawTextA(t.dc(), "abcd", -1, &r, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(r, (TRect{0, 0, 40, 10}));
}

TEST(TextLayout, EndEllipsisCutsTheEndSoThatTheTextFits) {
  TestBoxBitmap t;
  // 55 pixels: "ab" (20) + "..." (30) fits, "abc..." does not.
  TRect r = t.Calc("abcdefgh", {0, 0, 55, 20}, kRunFormat | DT_END_ELLIPSIS);
  EXPECT_EQ(r, (TRect{0, 0, 50, 10}));
  // Text that fits is left alone.
  r = t.Calc("abc", {0, 0, 55, 20}, kRunFormat | DT_END_ELLIPSIS);
  EXPECT_EQ(r.Right, 30);
  // Without the flag the full width is measured.
  r = t.Calc("abcdefgh", {0, 0, 55, 20}, kRunFormat);
  EXPECT_EQ(r.Right, 80);
  // Drawn: boxes up to 50, the rest of the rectangle untouched.
  t.canvas().Brush().SetStyle(bsClear);
  t.Draw("abcdefgh", {0, 0, 55, 20}, kRunFormat | DT_END_ELLIPSIS);
  EXPECT_TRUE(t.All({0, 10, 50, 20}, clBlack));
  EXPECT_TRUE(t.All({50, 0, 100, 20}, clWhite));
}

TEST(TextLayout, PrefixesAmpersands) {
  TestBoxBitmap t;
  const TRect wide{0, 0, 200, 20};
  EXPECT_EQ(t.Calc("&&", wide, kRunFormat).Right, 10);    // "&&" shows one "&"
  EXPECT_EQ(t.Calc("a&bc", wide, kRunFormat).Right, 30);  // "&b": underlined b
  EXPECT_EQ(t.Calc("ab&", wide, kRunFormat).Right, 20);   // a lone trailing "&" is dropped
  EXPECT_EQ(t.Calc("a&&b", wide, kRunFormat).Right, 30);
  EXPECT_EQ(t.Calc("a&b", wide, kRunFormat | DT_NOPREFIX).Right, 30);
  EXPECT_EQ(t.Calc("a&&b", wide, kRunFormat | DT_NOPREFIX).Right, 40);
}

TEST(TextLayout, PrefixUnderlinesItsCharacter) {
  TestBoxBitmap t;
  t.canvas().Brush().SetStyle(bsClear);
  // The prefixed character is a blank so that its underline shows: row baseline + 1.
  t.Draw("a& b", {0, 0, 100, 10}, kRunFormat);
  EXPECT_TRUE(t.All({0, 0, 10, 10}, clBlack));   // a
  EXPECT_TRUE(t.All({10, 0, 20, 9}, clWhite));   // the blank...
  EXPECT_TRUE(t.All({10, 9, 20, 10}, clBlack));  // ...underlined in row 8 + 1
  EXPECT_TRUE(t.All({20, 0, 30, 10}, clBlack));  // b
  EXPECT_TRUE(t.All({30, 0, 100, 10}, clWhite));
}

TEST(TextLayout, TabsExpandToEightAverageWidths) {
  TestBoxBitmap t;
  const TRect wide{0, 0, 300, 20};
  EXPECT_EQ(t.Calc("a\tb", wide, kRunFormat).Right, 90);  // tab stop at 80
  EXPECT_EQ(t.Calc("\t", wide, kRunFormat).Right, 80);
  EXPECT_EQ(t.Calc("abcdefghi\tb", wide, kRunFormat).Right, 170);  // next stop at 160
  EXPECT_EQ(t.Calc("a\tb", wide, DT_SINGLELINE).Right, 30);  // not expanded: one advance
  // The tab itself draws nothing.
  t.canvas().Brush().SetStyle(bsClear);
  t.Draw("a\tb", {0, 0, 300, 10}, kRunFormat);
  EXPECT_TRUE(t.All({10, 0, 80, 10}, clWhite));
  EXPECT_TRUE(t.All({80, 0, 90, 10}, clBlack));
}

TEST(TextLayout, AlignmentInTheRectangle) {
  TestBoxBitmap t(100, 40);
  t.canvas().Brush().SetStyle(bsClear);
  t.Draw("ab", {0, 0, 60, 30}, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  EXPECT_TRUE(t.All({20, 10, 40, 20}, clBlack));
  EXPECT_EQ(t.Inked(), 200);
  t.bmp.Fill(clWhite);
  t.Draw("ab", {0, 0, 60, 30}, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
  EXPECT_TRUE(t.All({40, 20, 60, 30}, clBlack));
  EXPECT_EQ(t.Inked(), 200);
  t.bmp.Fill(clWhite);
  t.Draw("ab", {5, 3, 60, 30}, DT_SINGLELINE);  // left, top
  EXPECT_TRUE(t.All({5, 3, 25, 13}, clBlack));
  EXPECT_EQ(t.Inked(), 200);
}

TEST(TextLayout, LinesAndWordBreaking) {
  TestBoxBitmap t;
  // "aaa bbb" in a rectangle wide enough only for "aaa ": two lines.
  TRect r = t.Calc("aaa bbb", {0, 0, 45, 0}, DT_WORDBREAK);
  EXPECT_EQ(r, (TRect{0, 0, 30, 20}));
  EXPECT_EQ(t.Draw("aaa bbb", {0, 0, 45, 40}, DT_WORDBREAK), 20);
  // A word wider than the line stays whole.
  r = t.Calc("abcdef gh", {0, 0, 35, 0}, DT_WORDBREAK);
  EXPECT_EQ(r, (TRect{0, 0, 60, 20}));
  // Line breaks.
  EXPECT_EQ(t.Calc("ab\r\ncde\nf", {0, 0, 200, 0}, 0), (TRect{0, 0, 30, 30}));
  // Single-line ignores them and wrapping.
  EXPECT_EQ(t.Calc("aaa bbb", {0, 0, 45, 0}, DT_WORDBREAK | DT_SINGLELINE).Bottom, 10);
  // Each line is aligned on its own.
  t.bmp.Fill(clWhite);
  t.canvas().Brush().SetStyle(bsClear);
  t.Draw("a\nbbb", {0, 0, 50, 40}, DT_CENTER);
  EXPECT_TRUE(t.All({20, 0, 30, 10}, clBlack));
  EXPECT_TRUE(t.All({10, 10, 40, 20}, clBlack));
  EXPECT_EQ(t.Inked(), 400);
}

TEST(TextLayout, RealFontExternalLeadingOnlyInMultiLineLayout) {
  TBitmap bmp(10, 10);
  TCanvas& c = bmp.Canvas();
  c.Font().SetName("Tahoma");
  c.Font().SetHeight(-11);
  TEXTMETRICA tm;
  GetTextMetricsA(c.Handle(), &tm);
  TRect r{0, 0, 100, 0};
  DrawTextA(c.Handle(), "a\nb", 3, &r, DT_CALCRECT | DT_EXTERNALLEADING);
  EXPECT_EQ(r.Bottom, 2 * (tm.tmHeight + tm.tmExternalLeading));
  r = TRect{0, 0, 100, 0};
  DrawTextA(c.Handle(), "a", 1, &r, DT_CALCRECT | DT_SINGLELINE | DT_EXTERNALLEADING);
  EXPECT_EQ(r.Bottom, tm.tmHeight);
}

TEST(TextLayout, ExtremeFontHeightsAreClamped) {
  for (int h : {INT32_MIN, -100000, 100000, INT32_MAX}) {
    for (const char* face : {"TestBox", "Tahoma"}) {
      TestBoxBitmap t(20, 20);
      t.canvas().Font().SetName(face);
      t.canvas().Font().SetHeight(h);
      int height = t.canvas().TextHeight("x");
      EXPECT_GT(height, 0);
      EXPECT_LE(height, 4096);
      t.Draw("x", {0, 0, 20, 20}, kRunFormat);
    }
  }
}
