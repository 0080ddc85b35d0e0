// What the text tags draw: colours, blink, shadow, text background, paragraph
// background, the rule, underline and strike-out lines.
#include <gtest/gtest.h>

#include "tests/engine/render_fixture.h"

namespace {

TEST(RenderTextTags, FontColourAndItsEndsUnlessSelected) {
  for (bool selected : {false, true}) {
    RenderCall t(100, 40);
    t.selected = selected;
    t.Run(R"(<FONT color="clRed">a</FONT>b<FONT color="#0000FF">c</BX>d)");
    const TColor red = selected ? clBlack : clRed, blue = selected ? clBlack : clBlue;
    EXPECT_EQ(t.At(5, 5), red) << selected;
    EXPECT_EQ(t.At(15, 5), clBlack) << selected;  // "</FONT" restores the entry colour
    EXPECT_EQ(t.At(25, 5), blue) << selected;
    EXPECT_EQ(t.At(35, 5), clBlack) << selected;  // so does "</B" with another character
  }
}

TEST(RenderTextTags, BlinkOffDrawsInTheBackgroundColour) {
  RenderCall on(100, 40);
  on.Run("a<BL>b");
  EXPECT_EQ(on.Cells(5, 1, 2), "##");

  RenderCall off(100, 40);
  off.blinkOn = false;
  off.canvas().Brush().SetColor(clYellow);  // the background colour of the call
  off.Run("a<BL>b</BL>c");
  EXPECT_EQ(off.Cells(5, 1, 3), "#o#");
  EXPECT_EQ(off.At(15, 5), clYellow);
}

TEST(RenderTextTags, ShadowIsDrawnFirstAtTheOffset) {
  RenderCall t(100, 40);
  t.shadowOffset = 2;
  t.shadowColor = clRed;
  t.Run("<SH>a</SH>b");
  EXPECT_TRUE(t.All({1, 0, 11, 10}, clBlack));
  EXPECT_TRUE(t.All({3, 10, 13, 12}, clRed));   // below "a"
  EXPECT_EQ(t.At(12, 5), clBlack);              // "b" covers the shadow's right part
  EXPECT_EQ(t.At(22, 11), clWhite);             // "b" has none
  EXPECT_EQ(t.At(2, 1), clBlack);
}

TEST(RenderTextTags, FontBackgroundWhileDrawingAndNotSelected) {
  for (bool selected : {false, true}) {
    RenderCall t(100, 40);
    t.selected = selected;
    t.Run(R"(<FONT bgcolor="clblue"> </FONT> x)");
    EXPECT_EQ(t.At(5, 5), selected ? clWhite : clBlue) << selected;
    EXPECT_EQ(t.At(15, 5), clWhite) << selected;  // "</FONT" makes the brush clear again
    EXPECT_EQ(t.At(25, 5), clBlack) << selected;
  }
}

TEST(RenderTextTags, ParagraphBackgroundFillsEachLineAcrossTheRectangle) {
  RenderCall t(100, 40);
  t.Run(R"(<P bgcolor="clYellow">ab<BR>cd</P>ef)");
  for (int x : {0, 25, 50, 99}) {
    EXPECT_EQ(t.At(x, 5), clYellow) << x;   // the tag's own line
    EXPECT_EQ(t.At(x, 15), clYellow) << x;  // filled at the start of the next line
    EXPECT_EQ(t.At(x, 25), clWhite) << x;   // after "</P"
  }
  EXPECT_EQ(t.Cells(5, 1, 3), "##o");
  EXPECT_EQ(t.Cells(15, 1, 3), "##o");
  EXPECT_EQ(t.Cells(25, 1, 3), "##.");

  // An empty colour paints nothing.
  RenderCall empty(100, 40);
  empty.Run(R"(<P bgcolor="">ab</P>)");
  EXPECT_EQ(empty.Inked(), 200);
}

TEST(RenderTextTags, RuleLiesOnePixelBelowTheLineAndKeepsThePen) {
  RenderCall t(100, 40);
  t.canvas().Pen().SetColor(clRed);
  t.Run("ab<H>cd");
  EXPECT_EQ(t.totalHeight, 20);
  EXPECT_TRUE(t.All({21, 11, 100, 12}, clBlack));  // from the line's left edge to the right
  EXPECT_TRUE(t.All({21, 10, 100, 11}, clWhite));
  EXPECT_TRUE(t.All({21, 12, 100, 20}, clWhite));
  EXPECT_EQ(t.At(0, 11), clWhite);
  EXPECT_EQ(t.Cells(15, 1, 3), "##.");  // "cd" on the next line
  EXPECT_EQ(t.canvas().Pen().Color(), clRed);

  // A right-aligned line's rule starts at the line's left edge.
  RenderCall r(100, 40);
  r.Run(R"(<P align="right">ab<H>)");
  EXPECT_EQ(r.At(79, 11), clWhite);
  EXPECT_EQ(r.At(80, 11), clBlack);
}

TEST(RenderTextTags, UnderlineAndStrikeOutLinesUnderBlanks) {
  // The test face draws the underline on row 9 and the strike-out on row 4 of a cell.
  RenderCall t(100, 40);
  t.Run("<U> </U> <S> </S> ");
  EXPECT_EQ(t.Cells(9, 1, 4), "#...");
  EXPECT_EQ(t.Cells(4, 1, 4), "..#.");
}

TEST(RenderTextTags, RotatedTextLeavesTheTextAfterItUpright) {
  RenderCall t(100, 60);
  t.Run(R"(<R a="315">ab</R>cd)");
  // "cd" follows the rotated run's advance on the line's bottom, upright.
  EXPECT_EQ(t.maxLineWidth, 40);
  EXPECT_TRUE(t.All({21, 0, 41, 10}, clBlack));
  EXPECT_GT(t.Inked(), 200);  // the rotated run drew something as well
}

}  // namespace
