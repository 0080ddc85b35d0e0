// Layout of RenderHTML with the test face: line breaking, widths, heights and
// positions to the pixel, the stop below the rectangle and measuring only.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/render_fixture.h"

namespace {

TEST(RenderLayout, EmptyMarkupGivesTheGhHeightAndTouchesOnlyTheResetOutputs) {
  for (int em : {10, 20}) {
    RenderCall t(100, 40, em);
    EXPECT_FALSE(t.Run(""));
    EXPECT_EQ(t.totalHeight, em);
    EXPECT_EQ(t.maxLineWidth, 0);
    EXPECT_EQ(t.anchorCount, 0);
    EXPECT_EQ(t.hitAnchorIndex, -1);
    EXPECT_EQ(t.plainText, "");
    EXPECT_EQ(t.focusedAnchor, "");
    EXPECT_EQ(t.hitAnchor, "untouched");
    EXPECT_EQ(t.hitAnchorRect, (TRect{1, 2, 3, 4}));
    EXPECT_EQ(t.Inked(), 0);
  }
}

TEST(RenderLayout, TextStartsOnePixelInsideTheRectangleOnTheLineBottom) {
  RenderCall t(100, 40);
  t.bounds = {20, 5, 100, 40};
  t.Run("ab");
  EXPECT_TRUE(t.All({21, 5, 41, 15}, clBlack));
  EXPECT_EQ(t.Inked(), 200);
  EXPECT_EQ(t.maxLineWidth, 20);
  EXPECT_EQ(t.totalHeight, 10);
  EXPECT_EQ(t.plainText, "ab");
}

TEST(RenderLayout, WrapsAtBlanksAndLeavesTheTrailingBlankOutOfTheWidth) {
  RenderCall t(200, 60);
  t.bounds = {0, 0, 60, 60};  // 59 pixels for the line: "aaa " fits, "aaa bbb" does not
  t.Run("aaa bbb");
  EXPECT_EQ(t.totalHeight, 20);
  EXPECT_EQ(t.maxLineWidth, 30);
  EXPECT_EQ(t.plainText, "aaa bbb");  // each run once
  EXPECT_EQ(t.Cells(5, 1, 4), "###.");
  EXPECT_EQ(t.Cells(15, 1, 4), "###.");
  EXPECT_TRUE(t.All({41, 0, 200, 60}, clWhite));
  EXPECT_TRUE(t.All({0, 20, 200, 60}, clWhite));
}

TEST(RenderLayout, AWordWiderThanTheLineStaysAndTheNextWordStartsANewLine) {
  RenderCall t(200, 60);
  t.bounds = {0, 0, 31, 60};
  t.Run("aaaaaa bb");
  EXPECT_EQ(t.maxLineWidth, 60);
  EXPECT_EQ(t.totalHeight, 20);
  EXPECT_EQ(t.plainText, "aaaaaa bb");
  // Drawing is clipped to the rectangle's right edge.
  EXPECT_TRUE(t.All({1, 0, 31, 10}, clBlack));
  EXPECT_TRUE(t.All({31, 0, 200, 10}, clWhite));
  EXPECT_EQ(t.Cells(15, 1, 3), "##.");
}

TEST(RenderLayout, WidestLineAndHeightsAddUpOverExplicitBreaks) {
  RenderCall t(200, 60);
  t.Run("aaa<BR>bbbbb<BR>c");
  EXPECT_EQ(t.maxLineWidth, 50);
  EXPECT_EQ(t.totalHeight, 30);
  EXPECT_EQ(t.plainText, "aaa\rbbbbb\rc");
  EXPECT_EQ(t.Cells(25, 1, 2), "#.");
}

TEST(RenderLayout, WithoutWordWrapTheRunThatDoesNotFitEndsTheLayoutWithAnEllipsis) {
  // 150 pixels for the line: " a long text" (120) is narrower than the line but does
  // not fit behind "short" (50).
  RenderCall t(200, 40);
  t.bounds = {0, 0, 151, 40};
  t.wordWrap = false;
  t.Run("<B>short</B> a long text<BR>next");
  EXPECT_EQ(t.totalHeight, 10);
  EXPECT_EQ(t.plainText, "short a long text");
  // "short", then " a long" and "..." in the 100 pixels left (the dots are boxes too);
  // cut without the ellipsis, the blank after "long" would show at cell 12.
  EXPECT_EQ(t.Cells(5, 1, 15), "#####.#.#######");
  EXPECT_TRUE(t.All({151, 0, 200, 40}, clWhite));
  EXPECT_TRUE(t.All({0, 10, 200, 40}, clWhite));
}

TEST(RenderLayout, WithoutWordWrapARunAtLeastAsWideAsTheLineFitsAndTheLayoutGoesOn) {
  // Its own width counts, not the width it has once the ellipsis has cut it to the
  // line: cut, no run would ever be as wide as the line. It is still drawn cut.
  struct Case {
    const char* markup;
    int boxWidth;
    const char* plainText;
    const char* cells;  // the first line from x = 1, one character per 10 pixels
  };
  for (const Case& c : {
           // Cut to the 105 pixels of the line, the run would be "abcdefg..." (100).
           Case{"x<B>abcdefghijklmnopqrstuvwxyz<BR>next", 106, "xabcdefghijklmnopqrstuvwxyz\rnext",
                "##########."},
           // Cut, " a long text that does not fit" is 200 at both widths, which is the
           // line's width only at 201.
           Case{"<B>short</B> a long text that does not fit<BR>next", 206,
                "short a long text that does not fit\rnext", "#####.#.####.####"},
           Case{"<B>short</B> a long text that does not fit<BR>next", 201,
                "short a long text that does not fit\rnext", "#####.#.####.####"},
           // A single run wider than the whole line.
           Case{"aaaaaaaaaaaaaaa<BR>b", 101, "aaaaaaaaaaaaaaa\rb", "##########"},
       }) {
    RenderCall t(240, 40);
    t.bounds = {0, 0, c.boxWidth, 40};
    t.wordWrap = false;
    t.Run(c.markup);
    EXPECT_EQ(t.totalHeight, 20) << c.markup << " in " << c.boxWidth;
    EXPECT_EQ(t.plainText, c.plainText) << c.markup << " in " << c.boxWidth;
    EXPECT_EQ(t.Cells(5, 1, int(strlen(c.cells))), c.cells) << c.markup << " in " << c.boxWidth;
    // Cut at the box's right edge, and the second line is laid out.
    EXPECT_TRUE(t.All({c.boxWidth, 0, 240, 10}, clWhite)) << c.markup << " in " << c.boxWidth;
    EXPECT_EQ(t.Cells(15, 1, 1), "#") << c.markup << " in " << c.boxWidth;
  }
}

TEST(RenderLayout, NbspKeepsOneRun) {
  // 25 pixels for the line: "x " would fit alone, so a run cut at the blank would wrap "y".
  RenderCall t(100, 40);
  t.bounds = {0, 0, 26, 40};
  t.Run("x&nbsp;y");
  EXPECT_EQ(t.totalHeight, 10);
  EXPECT_EQ(t.maxLineWidth, 30);
  EXPECT_EQ(t.plainText, "x y");
  EXPECT_EQ(t.Cells(5, 1, 2), "#.");
  EXPECT_EQ(t.At(23, 5), clBlack);

  RenderCall blank(100, 40);
  blank.bounds = {0, 0, 26, 40};
  blank.Run("x y");
  EXPECT_EQ(blank.totalHeight, 20);
}

TEST(RenderLayout, SubscriptAndSuperscriptGrowTheLineByAQuarterOfTheRunHeight) {
  RenderCall sub(100, 40);
  sub.Run("a<SUB>b</SUB>c<BR>d");
  EXPECT_EQ(sub.totalHeight, 12 + 10);
  EXPECT_TRUE(sub.All({1, 0, 11, 10}, clBlack));    // "a" on the line's bottom
  EXPECT_TRUE(sub.All({1, 10, 11, 12}, clWhite));
  EXPECT_TRUE(sub.All({11, 0, 21, 2}, clWhite));    // "b" 2 pixels lower
  EXPECT_TRUE(sub.All({11, 2, 21, 12}, clBlack));
  EXPECT_TRUE(sub.All({21, 0, 31, 10}, clBlack));   // "c" back on the bottom
  EXPECT_TRUE(sub.All({1, 12, 11, 22}, clBlack));   // the next line starts below the shift

  RenderCall sup(100, 40);
  sup.Run("a<SUP>b</SUP>c");
  EXPECT_EQ(sup.totalHeight, 12);
  EXPECT_TRUE(sup.All({1, 2, 11, 12}, clBlack));    // "a" below the extra space
  EXPECT_TRUE(sup.All({1, 0, 11, 2}, clWhite));
  EXPECT_TRUE(sup.All({11, 0, 21, 10}, clBlack));   // "b" 2 pixels higher
  EXPECT_TRUE(sup.All({11, 10, 21, 12}, clWhite));

  // The modes end with the line.
  RenderCall next(100, 40);
  next.Run("<SUB>a<BR>b");
  EXPECT_EQ(next.totalHeight, 12 + 10);
}

TEST(RenderLayout, HiddenTextTakesNoWidthButIsPlainText) {
  RenderCall t(100, 40);
  t.Run("a<Z>hid</Z>b");
  EXPECT_EQ(t.Cells(5, 1, 3), "##.");
  EXPECT_EQ(t.maxLineWidth, 20);
  EXPECT_EQ(t.plainText, "ahidb");
}

TEST(RenderLayout, FontSizeTwentyMeasuresTheLineAndTheClosingTagRestoresTheEntrySize) {
  RenderCall t(200, 60);
  t.Run(R"(<FONT size="20">big</FONT> small)");
  // 20 points are 27 pixels; "small" is back at 10 pixels a glyph on the line's bottom.
  EXPECT_EQ(t.totalHeight, 27);
  EXPECT_EQ(t.maxLineWidth, 81 + 10 + 50);
  EXPECT_TRUE(t.All({1, 0, 82, 27}, clBlack));
  EXPECT_TRUE(t.All({82, 0, 92, 27}, clWhite));
  EXPECT_TRUE(t.All({92, 17, 142, 27}, clBlack));
  EXPECT_TRUE(t.All({92, 0, 142, 17}, clWhite));
  EXPECT_TRUE(t.All({142, 0, 200, 60}, clWhite));
}

TEST(RenderLayout, RightAlignmentHoldsForTheFollowingLines) {
  RenderCall t(100, 40);
  t.Run(R"(<P align="right">x</P>y)");
  EXPECT_TRUE(t.All({90, 0, 100, 20}, clBlack));
  EXPECT_TRUE(t.All({0, 0, 90, 20}, clWhite));
  EXPECT_EQ(t.totalHeight, 20);
}

TEST(RenderLayout, CentredLinesAndALineWiderThanTheRectangle) {
  RenderCall t(100, 40);
  t.Run(R"(<P align="center">abc)");
  // 99 pixels from x = 1, 30 wide: (99 - 30) / 2 = 34 rounded down.
  EXPECT_TRUE(t.All({35, 0, 65, 10}, clBlack));
  EXPECT_EQ(t.Inked(), 300);

  RenderCall wide(200, 40);
  wide.bounds = {50, 0, 150, 40};
  wide.Run(R"(<P align="center">abcdefghijkl)");
  // 120 pixels in 99: floor(-21 / 2) = -11, so the line spans 40..160 around 51..150.
  EXPECT_EQ(wide.maxLineWidth, 120);
  EXPECT_EQ(wide.At(39, 5), clWhite);
  EXPECT_EQ(wide.At(40, 5), clBlack);
  EXPECT_EQ(wide.At(149, 5), clBlack);
  EXPECT_EQ(wide.At(150, 5), clWhite);  // clipped at the rectangle's right edge
}

TEST(RenderLayout, MeasureOnlyLaysOutBelowTheRectangleAndDrawsNothing) {
  RenderCall m(100, 40);
  m.bounds = {0, 0, 100, 15};
  m.measureOnly = true;
  m.Run("a<BR>b<BR>c<BR>d");
  EXPECT_EQ(m.totalHeight, 40);
  EXPECT_EQ(m.plainText, "a\rb\rc\rd");
  EXPECT_EQ(m.Inked(), 0);

  // Drawing stops after the line that crosses the bottom; that line is drawn whole.
  RenderCall d(100, 40);
  d.bounds = {0, 0, 100, 15};
  d.Run("a<BR>b<BR>c<BR>d");
  EXPECT_EQ(d.totalHeight, 20);
  EXPECT_EQ(d.plainText, "a\rb\r");
  EXPECT_TRUE(d.All({1, 10, 11, 20}, clBlack));
  EXPECT_TRUE(d.All({0, 20, 100, 40}, clWhite));
}

TEST(RenderLayout, HitTestOnlyMeasuresAndCollectsTextWithoutDrawing) {
  RenderCall t(100, 40);
  t.hitTestOnly = true;
  t.pointX = 5;
  t.pointY = 5;
  EXPECT_FALSE(t.Run("aaa<BR>bb"));
  EXPECT_EQ(t.Inked(), 0);
  EXPECT_EQ(t.totalHeight, 20);
  EXPECT_EQ(t.maxLineWidth, 30);
  EXPECT_EQ(t.plainText, "aaa\rbb");
  EXPECT_EQ(t.hitAnchor, "untouched");
}

TEST(RenderLayout, TagEdgeCases) {
  struct Case { const char* markup; const char* plain; int width; } cases[] = {
      {"a < b", "a ", 10},              // no ">" after the "<": the rest goes
      {"a < b > c", "a  c", 40},        // "< b >" is one unrecognised tag
      {"ab<c", "ab", 20},               // a "<" among the last two characters
      {"ab<", "ab", 20},
      {"ab<#cd>ef", "ab#cdef", 70},
      {"a&amp;b", "a&&b", 30},          // drawn as one "&"
      {"&lt;B&gt;x", "x", 10},          // entities become tag delimiters
      {"<b>x</B><BX>y", "xy", 20},
      {"<FONT color=red>x", "x", 10},
      {"x<", "x", 10},
  };
  for (const Case& c : cases) {
    RenderCall t(200, 40);
    t.Run(c.markup);
    EXPECT_EQ(t.plainText, c.plain) << c.markup;
    EXPECT_EQ(t.maxLineWidth, c.width) << c.markup;
    EXPECT_EQ(t.totalHeight, 10) << c.markup;
  }
}

TEST(RenderLayout, AmpersandIsDrawnOnce) {
  RenderCall t(100, 40);
  t.Run("a&amp;b");
  EXPECT_EQ(t.Cells(5, 1, 4), "###.");
}

}  // namespace
