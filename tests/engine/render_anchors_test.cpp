// Anchors: colours and underline, hover styling, the focus rectangle, and the hit
// tests of text runs and images with what they report.
#include <gtest/gtest.h>

#include "PictureContainer/PictureContainer.h"
#include "tests/engine/picture_fixture.h"
#include "tests/engine/render_fixture.h"

namespace {

// The test face draws the underline on row 9 of a blank's cell.
TEST(RenderAnchors, UrlColourAndUnderlineUnlessSelected) {
  for (bool selected : {false, true}) {
    RenderCall t(100, 40);
    t.selected = selected;
    t.Run(R"(<A href="x">l </A>b )");
    const TColor url = selected ? clBlack : clBlue;
    EXPECT_EQ(t.At(5, 5), url) << selected;
    EXPECT_EQ(t.At(15, 9), url) << selected;    // the underline under the anchor's blank
    EXPECT_EQ(t.At(25, 5), clBlack) << selected;
    EXPECT_EQ(t.At(35, 9), clWhite) << selected;  // no underline after "</A"
    EXPECT_EQ(t.anchorCount, 1) << selected;
  }
}

TEST(RenderAnchors, HoverOnlyStyleStylesTheHoveredAnchorAlone) {
  RenderCall t(100, 40);
  t.hoverOnlyStyle = true;
  t.hoverAnchorIndex = 2;
  t.Run(R"(<A href="1"> </A><A href="2"> </A>)");
  EXPECT_EQ(t.anchorCount, 2);
  EXPECT_EQ(t.Cells(9, 1, 2), ".o");
  EXPECT_EQ(t.At(15, 9), clBlue);
}

TEST(RenderAnchors, HoverColours) {
  struct Case {
    bool hoverOnly;
    TColor firstText, firstBack, secondText, secondBack;
  };
  // Without HoverOnlyStyle every anchor is styled and the URL colour wins over the hover
  // text colour.
  for (const Case& c : {Case{true, clBlue, clWhite, clRed, clYellow},
                        Case{false, clBlue, clYellow, clBlue, clYellow}}) {
    RenderCall t(100, 40);
    t.hoverOnlyStyle = c.hoverOnly;
    t.hoverAnchorIndex = 2;
    t.hoverTextColor = clRed;
    t.hoverBackColor = clYellow;
    t.Run(R"(<A href="1">a </A><A href="2">b </A> )");
    EXPECT_EQ(t.At(5, 5), c.firstText) << c.hoverOnly;
    EXPECT_EQ(t.At(15, 5), c.firstBack) << c.hoverOnly;
    EXPECT_EQ(t.At(25, 5), c.secondText) << c.hoverOnly;
    EXPECT_EQ(t.At(35, 5), c.secondBack) << c.hoverOnly;
    EXPECT_EQ(t.At(45, 5), clWhite) << c.hoverOnly;  // the brush is clear again
  }
}

struct Hit {
  int x, y;
  bool hit;
};

TEST(RenderAnchors, TextHitsAcrossTheRunsAdvanceInsideTheGhBand) {
  // "link" covers columns 21 to 60 of the line 0 to 10.
  for (const Hit& h : {Hit{30, 5, true}, Hit{21, 5, true}, Hit{61, 5, true}, Hit{20, 5, false},
                       Hit{62, 5, false}, Hit{30, 1, true}, Hit{30, 9, true}, Hit{30, 0, false},
                       Hit{30, 10, false}, Hit{150, 5, false}, Hit{30, 15, false}}) {
    RenderCall t(200, 40);
    t.hitTestOnly = true;
    t.pointX = h.x;
    t.pointY = h.y;
    EXPECT_EQ(t.Run(R"(ab<A href="x">link</A> cd)"), h.hit) << h.x << "," << h.y;
    if (h.hit) {
      EXPECT_EQ(t.hitAnchor, "x");
      EXPECT_EQ(t.hitAnchorIndex, 1);
      EXPECT_EQ(t.hitAnchorRect, (TRect{21, 0, 61, 10}));
    } else {
      EXPECT_EQ(t.hitAnchor, "untouched") << h.x << "," << h.y;
      EXPECT_EQ(t.hitAnchorIndex, -1);
      EXPECT_EQ(t.hitAnchorRect, (TRect{1, 2, 3, 4}));
    }
  }
}

TEST(RenderAnchors, OnlyAPassThatDoesNotDrawTestsText) {
  RenderCall t(200, 40);
  t.pointX = 5;
  t.pointY = 5;
  EXPECT_FALSE(t.Run(R"(<A href="x">link</A>)"));
  EXPECT_EQ(t.hitAnchor, "untouched");
}

TEST(RenderAnchors, SecondAnchorAndOneStartedOnAnEarlierLine) {
  RenderCall t(50, 40);
  t.hitTestOnly = true;
  t.pointX = 5;
  t.pointY = 15;
  EXPECT_TRUE(t.Run(R"(<A href="x">aaa bbb</A>)"));
  EXPECT_EQ(t.hitAnchor, "x");
  EXPECT_EQ(t.hitAnchorRect, (TRect{1, 10, 31, 20}));  // from the start of the second line

  RenderCall u(200, 40);
  u.hitTestOnly = true;
  u.pointX = 35;
  u.pointY = 5;
  EXPECT_TRUE(u.Run(R"(<A href="one">ab</A> <A href="two">cd</A>)"));
  EXPECT_EQ(u.hitAnchor, "two");
  EXPECT_EQ(u.hitAnchorIndex, 2);
  EXPECT_EQ(u.hitAnchorRect, (TRect{31, 0, 51, 10}));
}

TEST(RenderAnchors, BandUnderATallLineLeavesItsUpperPartUnhit) {
  TPictureContainer container(nullptr);
  picfix::AddNamed(container, "BOX", picfix::SolidBmp(4, 4, clRed));
  // A 40-high line: text is hit only within the 10 rows above its bottom.
  for (const Hit& h : {Hit{5, 20, false}, Hit{5, 30, false}, Hit{5, 31, true}, Hit{5, 39, true}}) {
    RenderCall t(200, 60);
    t.container = &container;
    t.hitTestOnly = true;
    t.pointX = h.x;
    t.pointY = h.y;
    EXPECT_EQ(t.Run(R"(<A href="x">ab</A><IMG src="box" width="10" height="40">)"), h.hit) << h.y;
  }
}

TEST(RenderAnchors, ImageHitsStrictlyInsideTheImage) {
  picfix::ThreeImages il;
  // The image covers columns 1 to 16 and rows 0 to 15.
  for (const Hit& h : {Hit{2, 1, true}, Hit{16, 15, true}, Hit{8, 8, true}, Hit{1, 8, false},
                       Hit{17, 8, false}, Hit{8, 0, false}, Hit{8, 16, false}}) {
    for (bool hitTestOnly : {true, false}) {
      RenderCall t(100, 40);
      t.images = &il.list;
      t.hitTestOnly = hitTestOnly;
      t.pointX = h.x;
      t.pointY = h.y;
      EXPECT_EQ(t.Run(R"(<A href="u"><IMG src="idx:0"></A>)"), h.hit) << h.x << "," << h.y;
      EXPECT_EQ(t.hitAnchor, h.hit ? "u" : "untouched");
      // Only text hits give the anchor's number and rectangle.
      EXPECT_EQ(t.hitAnchorIndex, -1);
      EXPECT_EQ(t.hitAnchorRect, (TRect{1, 2, 3, 4}));
    }
  }
  // An image outside any anchor is never a hit.
  RenderCall t(100, 40);
  t.images = &il.list;
  t.hitTestOnly = true;
  t.pointX = t.pointY = 8;
  EXPECT_FALSE(t.Run(R"(<IMG src="idx:0">)"));
}

TEST(RenderAnchors, AnchorWithoutAQuotedValueHasAnEmptyTarget) {
  for (const char* markup : {"<A>x</A>", "<A href=x>x</A>", R"(<A href="x>x</A>)"}) {
    RenderCall t(100, 40);
    t.hitTestOnly = true;
    t.pointX = t.pointY = 5;
    EXPECT_TRUE(t.Run(markup)) << markup;
    EXPECT_EQ(t.hitAnchor, "") << markup;
  }
}

TEST(RenderAnchors, FocusRectangleAndFocusedAnchorOnlyWhenDrawing) {
  const String markup = R"(<A href="x">  </A>)";
  RenderCall t(100, 40);
  t.focusAnchorIndex = 0;
  t.Run(markup);
  EXPECT_EQ(t.focusedAnchor, "x");
  // The dotted frame (0, 0, 22, 10) inverts every other pixel of its edges.
  EXPECT_EQ(t.At(0, 0), clBlack);
  EXPECT_EQ(t.At(1, 0), clWhite);
  EXPECT_EQ(t.At(2, 0), clBlack);
  EXPECT_EQ(t.At(0, 2), clBlack);
  EXPECT_EQ(t.At(21, 1), clBlack);
  EXPECT_EQ(t.At(22, 2), clWhite);
  EXPECT_EQ(t.At(10, 4), clWhite);

  for (int mode = 0; mode < 2; ++mode) {
    RenderCall u(100, 40);
    u.focusAnchorIndex = 0;
    (mode == 0 ? u.hitTestOnly : u.measureOnly) = true;
    u.Run(markup);
    EXPECT_EQ(u.focusedAnchor, "") << mode;
    EXPECT_EQ(u.Inked(), 0) << mode;
  }

  // Another anchor has the focus: no frame, no target.
  RenderCall v(100, 40);
  v.focusAnchorIndex = 1;
  v.Run(markup);
  EXPECT_EQ(v.focusedAnchor, "");
  EXPECT_EQ(v.At(0, 0), clWhite);
}

TEST(RenderAnchors, FocusRectangleContinuesOnTheNextLine) {
  RenderCall t(50, 40);
  t.focusAnchorIndex = 0;
  t.Run(R"(<A href="x">aaa bbb</A>)");
  EXPECT_EQ(t.focusedAnchor, "x");
  EXPECT_EQ(t.At(41, 1), clBlack);  // first line's frame ends behind "aaa "
  EXPECT_EQ(t.At(43, 1), clWhite);
  EXPECT_EQ(t.At(1, 11), clYellow);  // second line's frame over the blue "bbb" inverts it
  EXPECT_EQ(t.At(1, 12), clBlue);
  EXPECT_EQ(t.At(31, 11), clBlack);
  EXPECT_EQ(t.At(33, 11), clWhite);
}

}  // namespace
