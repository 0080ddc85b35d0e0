// Markup whose numbers reach the ends of the coordinate range: indentation, alignment,
// rules, font sizes, long runs, tall images, anchors and focus frames. Each call returns
// (the sanitized build reports any overflow), with the layout's results wherever they
// fit and the ends of the range where they do not.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/engine/picture_fixture.h"
#include "tests/engine/render_fixture.h"

namespace {

TEST(RenderBounds, IndentationToTheEndOfTheRangeStopsTheWidthThere) {
  // With word wrap what follows a huge indentation does not fit and starts the next
  // line (where it shows); without, it is taken and the line's width goes past the range.
  // An image that does not fit moves to the next line either way.
  picfix::ThreeImages images;
  const std::string letters70(70, 'q');
  struct Case {
    std::string markup;
    bool wordWrap;
    int maxLineWidth, totalHeight, inked;
  } cases[] = {
      {R"(<IND x="2147483647">)", true, INT_MAX, 10, 0},  // fits exactly
      {R"(<IND x="2147483647">a)", true, INT_MAX, 20, 100},
      {R"(<IND x="2147483647">a)", false, INT_MAX, 10, 0},
      {R"(<IND x="2147483647"><IMG src="idx:0">)", true, INT_MAX, 26, 256},
      {R"(<IND x="2147483647"><IMG src="idx:0">)", false, INT_MAX, 26, 256},
      {R"(<IND x="2147483647">a<IND x="-2147483648">b<IND x="100">c<IND x="-5">d)", true, INT_MAX, 20, 400},
      {R"(<IND x="2147483647">a<IND x="-2147483648">b<IND x="100">c<IND x="-5">d)", false, INT_MAX, 10, 0},
      // A run alone wider than the line is taken behind the indentation.
      {R"(<IND x="2147483000">)" + letters70, true, INT_MAX, 10, 0},
      {R"(<IND x="2147483000">)" + letters70.substr(0, 60), true, 2147483600, 10, 0},  // fits: exact
      {R"(<IND x="2147483000">abc)", false, 2147483030, 10, 0},
      {R"(<UL><UL><IND x="2147483640"><LI>x)", false, INT_MAX, 10, 0},
  };
  for (const Case& c : cases) {
    RenderCall t(200, 40);
    t.images = &images.list;
    t.wordWrap = c.wordWrap;
    t.Run(c.markup);
    const std::string what = c.markup + (c.wordWrap ? " wrapped" : " unwrapped");
    EXPECT_EQ(t.maxLineWidth, c.maxLineWidth) << what;
    EXPECT_EQ(t.totalHeight, c.totalHeight) << what;
    EXPECT_EQ(t.Inked(), c.inked) << what;
  }
}

TEST(RenderBounds, ARuleFromFarLeftIsDrawnAcrossTheVisibleRow) {
  // Right-aligned or centred behind a huge indentation, the line starts far left of the
  // bitmap; its rule runs from there to the box's right edge, one row below the line
  // (row 11).
  for (const char* x : {"1000000000", "1100000000", "2147483647"}) {
    for (const char* align : {"right", "center"}) {
      RenderCall t(200, 40);
      const std::string markup = std::string(R"(<P align=")") + align + R"("><IND x=")" + x + R"("><H>)";
      t.Run(markup);
      EXPECT_EQ(t.maxLineWidth, std::stoll(x) > INT_MAX ? INT_MAX : std::stoi(x)) << markup;
      EXPECT_TRUE(t.All({0, 11, 200, 12}, clBlack)) << markup;
      EXPECT_TRUE(t.All({0, 0, 200, 11}, clWhite)) << markup;
      EXPECT_TRUE(t.All({0, 12, 200, 40}, clWhite)) << markup;
    }
  }
}

TEST(RenderBounds, FontSizesBeyondTheRangeGiveAFontOfSomeHeight) {
  // The size in points becomes a height through MulDiv(size, 96, 72), which gives -1
  // when the result does not fit: the height is then 1 pixel. The one size whose height
  // would be the lowest integer takes the highest, drawn at the largest em (2048).
  struct Case { const char* size; int maxLineWidth, totalHeight; } cases[] = {
      {"1610612736", 2, 10}, {"2147483647", 2, 10}, {"-2147483648", 2, 10},
      {"-1610612736", 4096, 2048}, {"1536", 4096, 2048}, {"12", 32, 16},
  };
  for (const Case& c : cases) {
    RenderCall t(200, 40);
    const std::string markup = std::string(R"(<FONT size=")") + c.size + R"(">ab)";
    t.Run(markup);
    EXPECT_EQ(t.maxLineWidth, c.maxLineWidth) << markup;
    EXPECT_EQ(t.totalHeight, c.totalHeight) << markup;
    EXPECT_EQ(t.plainText, "ab") << markup;
  }
}

TEST(RenderBounds, ARunWiderThanTheRangeEndsThere) {
  // 1 100 000 glyphs of 2048 pixels: 2.25 * 10^9 pixels. The run is measured and drawn
  // (its start shows); its rectangle, from the line's left edge at 1, ends at the end of
  // the range.
  const String run(1100000, 'x');
  RenderCall t(200, 40);
  t.Run(R"(<FONT size="1536">)" + run);
  EXPECT_EQ(t.maxLineWidth, INT_MAX - 1);
  EXPECT_EQ(t.totalHeight, 2048);
  EXPECT_EQ(t.plainText.size(), run.size());
  EXPECT_TRUE(t.All({1, 0, 200, 40}, clBlack));
}

TEST(RenderBounds, LineHeightsAddUpToTheEndOfTheRange) {
  // 3000 lines of a picture 2^20 pixels high (the largest side an image takes) need
  // 3.1 * 10^9 pixels; measuring lays out every line.
  TPictureContainer container(nullptr);
  picfix::AddNamed(container, "TALL", picfix::SolidBmp(2, 2, clRed));
  String markup;
  for (int i = 0; i < 3000; ++i) markup += R"(<IMG src="TALL" width="1" height="1048576"><BR>)";
  RenderCall t(200, 40);
  t.container = &container;
  t.measureOnly = true;
  t.Run(markup);
  EXPECT_EQ(t.totalHeight, INT_MAX);
  EXPECT_EQ(t.maxLineWidth, 1);
  // Drawn, the first line fills the box; the others are not laid out.
  RenderCall d(200, 40);
  d.container = &container;
  d.Run(markup);
  EXPECT_EQ(d.totalHeight, 1048576);
  EXPECT_TRUE(d.All({1, 0, 2, 40}, clRed));
}

TEST(RenderBounds, AnchorsAndFocusFramesFarOutsideTheRangeAreNotHit) {
  // The anchored text does not fit behind an indentation and goes to the next line.
  struct Case { const char* markup; int maxLineWidth; } cases[] = {
      {R"(<IND x="2147483647"><A href="x">abc</A>)", INT_MAX},
      {R"(<P align="right"><IND x="2147483647"><A href="x">abc</A><BR>def)", INT_MAX},
      {R"(<A href="y"><IND x="2147483000">abc<BR>d<IND x="2147483600">ef</A>)", 2147483600},
  };
  for (const auto& [markup, maxLineWidth] : cases) {
    RenderCall hit(200, 40);
    hit.hitTestOnly = true;
    hit.pointX = 5;
    hit.pointY = 5;
    EXPECT_FALSE(hit.Run(markup)) << markup;
    EXPECT_EQ(hit.hitAnchor, "untouched") << markup;

    RenderCall focus(200, 40);
    focus.focusAnchorIndex = 0;
    focus.Run(markup);
    EXPECT_EQ(focus.anchorCount, 1) << markup;
    EXPECT_EQ(focus.maxLineWidth, maxLineWidth) << markup;
  }
}

}  // namespace
