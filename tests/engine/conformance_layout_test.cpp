// Layout and drawing rules that the other engine tests leave open: what a line's height
// and width are made of, where alignment, indentation, the rule and paragraph fills land,
// and which modes carry over a line end.
#include <gtest/gtest.h>

#include "PictureContainer/PictureContainer.h"
#include "tests/engine/picture_fixture.h"
#include "tests/engine/render_fixture.h"

namespace {

TEST(ConformanceLayout, WidthOfALineAndItsTrailingBlank) {
  struct Case {
    const char* markup;
    int width;
  };
  for (const Case& c : {Case{"ab <B>", 20},        // a tag after the blank keeps it trailing
                        Case{"ab <B>c", 40},       // a later run ends the trailing blank
                        Case{"ab <Z>x</Z>", 20},   // hidden runs do not count as the last run
                        Case{"ab&nbsp;", 20},      // a hard blank at the end is trailing too
                        Case{"ab  ", 30},          // only one blank is taken off
                        Case{"x&NBSP;y", 30}}) {   // the entity is found in any case
    RenderCall t(200, 40);
    t.Run(c.markup);
    EXPECT_EQ(t.maxLineWidth, c.width) << c.markup;
    EXPECT_EQ(t.totalHeight, 10) << c.markup;
  }
}

TEST(ConformanceLayout, ARunThatExactlyFillsTheLineWraps) {
  struct Case {
    int right;  // the line is right - 1 pixels wide
    int height;
  };
  // "aaa bbb" is 70 pixels: it needs a line wider than that.
  for (const Case& c : {Case{71, 20}, Case{72, 10}}) {
    RenderCall t(100, 40);
    t.bounds = {0, 0, c.right, 40};
    t.Run("aaa bbb");
    EXPECT_EQ(t.totalHeight, c.height) << c.right;
    EXPECT_EQ(t.plainText, "aaa bbb") << c.right;
  }
}

TEST(ConformanceLayout, ARunMovedToTheNextLineStillMakesThisLineTall) {
  RenderCall t(200, 80);
  t.bounds = {0, 0, 100, 80};
  t.Run(R"(aaaaaaa <FONT size="20">bbb</FONT>)");
  // 20 points are 27 pixels: the first line takes that height from "bbb", which then
  // starts the second line in the same font.
  EXPECT_EQ(t.totalHeight, 27 + 27);
  EXPECT_EQ(t.plainText, "aaaaaaa bbb");
  EXPECT_TRUE(t.All({1, 17, 71, 27}, clBlack));
  EXPECT_TRUE(t.All({1, 0, 71, 17}, clWhite));
  EXPECT_TRUE(t.All({1, 27, 82, 54}, clBlack));
}

TEST(ConformanceLayout, AlignmentFromLaterInTheLineMovesTheWholeLine) {
  RenderCall t(100, 40);
  t.Run(R"(ab<P align="right">c)");
  EXPECT_TRUE(t.All({70, 0, 100, 10}, clBlack));
  EXPECT_TRUE(t.All({0, 0, 70, 10}, clWhite));
}

TEST(ConformanceLayout, IndentationCountsFromTheBoundsOnAnAlignedLine) {
  RenderCall t(200, 40);
  t.Run(R"(<P align="right">a<IND x="100">b)");
  // The line is 110 wide and starts at 90; the column is 100 from the rectangle's left
  // edge, so "b" lands right behind "a".
  EXPECT_TRUE(t.All({90, 0, 110, 10}, clBlack));
  EXPECT_EQ(t.Inked(), 200);
}

TEST(ConformanceLayout, RuleRunsFromTheLineStartToTheRightEdgeBelowTheShiftedLine) {
  struct Case {
    const char* markup;
    int ruleY;
  };
  // Superscript room lies above the text and moves the rule down; subscript room lies
  // below the line's bottom and does not.
  for (const Case& c : {Case{"ab<H>", 11}, Case{"a<SUP>b</SUP><H>", 13}, Case{"a<SUB>b</SUB><H>", 11}}) {
    RenderCall t(100, 40);
    t.Run(c.markup);
    EXPECT_EQ(t.Row(c.ruleY, 0, 100), "." + std::string(99, '#')) << c.markup;
    EXPECT_EQ(t.Row(c.ruleY + 1, 22, 100), std::string(78, '.')) << c.markup;
    EXPECT_EQ(t.Row(c.ruleY - 1, 22, 100), std::string(78, '.')) << c.markup;
  }
}

TEST(ConformanceLayout, ParagraphFillCoversTheLineSoFarAndLaterLinesToTheirHeight) {
  RenderCall t(100, 40);
  t.Run(R"(ab<P bgcolor="clYellow"><SUP>c</SUP>d<BR>e</P>f)");
  EXPECT_EQ(t.totalHeight, 12 + 10 + 10);
  // The tag's own line is filled at once down to its bottom, over "ab" drawn before it.
  EXPECT_EQ(t.Cells(7, 1, 5), "oo##o");
  EXPECT_EQ(t.At(50, 0), clYellow);
  EXPECT_EQ(t.At(50, 11), clYellow);
  // The next line is filled before its text, then the paragraph ends.
  EXPECT_EQ(t.At(50, 12), clYellow);
  EXPECT_EQ(t.At(50, 21), clYellow);
  EXPECT_TRUE(t.All({1, 12, 11, 22}, clBlack));
  EXPECT_EQ(t.At(50, 22), clWhite);
  EXPECT_EQ(t.Cells(27, 1, 2), "#.");

  // A selected item keeps the paragraph colour.
  RenderCall s(100, 40);
  s.selected = true;
  s.Run(R"(<P bgcolor="clYellow">a)");
  EXPECT_EQ(s.At(50, 5), clYellow);
}

TEST(ConformanceLayout, FontBackgroundWithAnEmptyValueKeepsTheBrush) {
  RenderCall t(100, 40);
  t.Run(R"(<FONT bgcolor="#00FF00"> </FONT> <FONT bgcolor="">x</FONT>)");
  EXPECT_EQ(t.At(5, 5), clLime);
  EXPECT_EQ(t.At(15, 5), clWhite);
  EXPECT_EQ(t.At(25, 5), clBlack);
}

TEST(ConformanceLayout, HiddenTextAndShadowCarryOverALineEnd) {
  RenderCall hidden(100, 40);
  hidden.Run("<Z>a<BR>b</Z>c");
  EXPECT_EQ(hidden.plainText, "a\rbc");
  EXPECT_EQ(hidden.maxLineWidth, 10);
  EXPECT_TRUE(hidden.All({1, 10, 11, 20}, clBlack));
  EXPECT_EQ(hidden.Inked(), 100);

  RenderCall shadow(100, 40);
  shadow.shadowOffset = 1;
  shadow.shadowColor = clRed;
  shadow.Run("<SH>a<BR>b");
  EXPECT_EQ(shadow.At(11, 20), clRed);
  EXPECT_TRUE(shadow.All({1, 10, 11, 20}, clBlack));
}

TEST(ConformanceLayout, ListLevelHoldsForTheItemOnlyOnItsLine) {
  RenderCall t(100, 40);
  t.Run("<UL><LI>a<BR>b</UL>");
  // The item indents its own line; the next line without an item starts at the left.
  EXPECT_TRUE(t.All({13, 0, 23, 10}, clBlack));
  EXPECT_TRUE(t.All({1, 10, 11, 20}, clBlack));
  EXPECT_EQ(t.maxLineWidth, 22);
}

TEST(ConformanceLayout, ImageListPicturesAreNeverStretched) {
  picfix::ThreeImages il;
  RenderCall t(100, 40);
  t.images = &il.list;
  t.Run(R"(<IMG src="idx:0" width="30" height="30">x)");
  EXPECT_EQ(t.maxLineWidth, 16 + 10);
  EXPECT_EQ(t.totalHeight, 16);
  EXPECT_TRUE(t.All({1, 0, 17, 16}, picfix::Colors[0]));
}

TEST(ConformanceLayout, BodyColourCoversTheTiledPicture) {
  TPictureContainer container(nullptr);
  picfix::AddNamed(container, "TILE", picfix::SolidBmp(8, 6, clRed));
  RenderCall t(60, 40);
  t.container = &container;
  t.Run(R"(<BODY background="tile" bgcolor="clLime">)");
  EXPECT_TRUE(t.All({0, 0, 60, 40}, clLime));
}

}  // namespace
