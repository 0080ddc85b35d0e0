// Anchor hit tests and what they report, in the cases the other anchor tests leave open:
// the text band on raised and lowered lines, aligned lines, hidden text, anchors that
// never close, several hits, the target and hover colours of selected items.
#include <gtest/gtest.h>

#include "tests/engine/picture_fixture.h"
#include "tests/engine/render_fixture.h"

namespace {

struct Probe {
  int x, y;
  bool hit;
};

bool HitTest(RenderCall& t, int x, int y, const String& markup) {
  t.hitTestOnly = true;
  t.pointX = x;
  t.pointY = y;
  return t.Run(markup);
}

TEST(ConformanceHits, TextBandFollowsTheBaselineShiftOfTheLine) {
  picfix::ThreeImages il;
  struct Case {
    const char* align;
    int y;
    bool hit;
  };
  // A 16-high line: TOP raises the text by 6 (band 0..10), MIDDLE by 3 (band 3..13),
  // without ALIGN it stays on the bottom (band 6..16); the band's ends are never hits.
  for (const Case& c : {Case{"top", 1, true}, Case{"top", 9, true}, Case{"top", 0, false},
                        Case{"top", 10, false}, Case{"middle", 3, false}, Case{"middle", 4, true},
                        Case{"middle", 12, true}, Case{"middle", 13, false}, Case{"bottom", 6, false},
                        Case{"bottom", 7, true}, Case{"bottom", 15, true}, Case{"bottom", 16, false}}) {
    for (bool textFirst : {true, false}) {
      RenderCall t(100, 40);
      t.images = &il.list;
      const String image = String(R"(<IMG src="idx:0" align=")") + c.align + "\">";
      const String anchor = R"(<A href="x">ab</A>)";
      const int x = textFirst ? 5 : 25;
      EXPECT_EQ(HitTest(t, x, c.y, textFirst ? anchor + image : image + anchor), c.hit)
          << c.align << " y " << c.y << (textFirst ? " before" : " after");
    }
  }
}

TEST(ConformanceHits, TextBandEndsAtTheBottomOfASubscriptLine) {
  // The subscript adds 2 rows below the line; the band of every run on it ends there.
  for (const Probe& p : {Probe{5, 2, false}, Probe{5, 3, true}, Probe{5, 11, true}, Probe{5, 12, false}}) {
    RenderCall t(100, 40);
    EXPECT_EQ(HitTest(t, p.x, p.y, R"(<A href="x">a</A><SUB>b</SUB>)"), p.hit) << p.y;
  }
}

TEST(ConformanceHits, RightAlignedAnchorIsHitWhereItIsDrawn) {
  for (const Probe& p : {Probe{79, 5, false}, Probe{80, 5, true}, Probe{100, 5, true}, Probe{101, 5, false}}) {
    RenderCall t(100, 40);
    EXPECT_EQ(HitTest(t, p.x, p.y, R"(<P align="right"><A href="x">ab</A>)"), p.hit) << p.x;
    if (p.hit) {
      EXPECT_EQ(t.hitAnchorRect, (TRect{80, 0, 100, 10})) << p.x;
    }
  }
}

TEST(ConformanceHits, HiddenTextOfAnAnchorIsNotHit) {
  const String markup = R"(<A href="x">a<Z>hid</Z></A>)";
  RenderCall hidden(100, 40);
  EXPECT_FALSE(HitTest(hidden, 15, 5, markup));
  EXPECT_EQ(hidden.hitAnchor, "untouched");

  RenderCall shown(100, 40);
  EXPECT_TRUE(HitTest(shown, 5, 5, markup));
  EXPECT_EQ(shown.hitAnchorRect, (TRect{1, 0, 11, 10}));
  EXPECT_EQ(shown.hitAnchorIndex, 1);
}

TEST(ConformanceHits, AnAnchorThatNeverClosesGivesItsTargetButNoNumberOrRectangle) {
  RenderCall t(100, 40);
  EXPECT_TRUE(HitTest(t, 5, 5, R"(<A href="x">ab)"));
  EXPECT_EQ(t.hitAnchor, "x");
  EXPECT_EQ(t.hitAnchorIndex, -1);
  EXPECT_EQ(t.hitAnchorRect, (TRect{1, 2, 3, 4}));
}

TEST(ConformanceHits, EachLineReportsTheAnchorUnderThePoint) {
  const String markup = R"(<A href="one">a</A><BR><A href="two">b</A>)";
  struct Case {
    int y;
    const char* target;
    int index;
    TRect rect;
  };
  for (const Case& c : {Case{5, "one", 1, {1, 0, 11, 10}}, Case{15, "two", 2, {1, 10, 11, 20}}}) {
    RenderCall t(100, 40);
    EXPECT_TRUE(HitTest(t, 5, c.y, markup)) << c.y;
    EXPECT_EQ(t.hitAnchor, c.target) << c.y;
    EXPECT_EQ(t.hitAnchorIndex, c.index) << c.y;
    EXPECT_EQ(t.hitAnchorRect, c.rect) << c.y;
    EXPECT_EQ(t.anchorCount, 2) << c.y;
  }
}

TEST(ConformanceHits, TargetIsTheFirstQuotedValueOfTheTagWithItsCase) {
  RenderCall t(100, 40);
  EXPECT_TRUE(HitTest(t, 5, 5, R"(<A title="Tip" href="Http://X/Y">ab</A>)"));
  EXPECT_EQ(t.hitAnchor, "Tip");
}

TEST(ConformanceHits, MeasuringOnlyNeverHits) {
  RenderCall t(100, 40);
  t.measureOnly = true;
  EXPECT_FALSE(HitTest(t, 5, 5, R"(<A href="x">a</A>)"));
  EXPECT_EQ(t.hitAnchor, "untouched");
  EXPECT_EQ(t.hitAnchorIndex, -1);
}

TEST(ConformanceHits, SelectedAnchorKeepsTheHoverTextColour) {
  RenderCall t(100, 40);
  t.selected = true;
  t.hoverTextColor = clRed;
  t.Run(R"(<A href="x">a</A>b)");
  EXPECT_EQ(t.At(5, 5), clRed);
  EXPECT_EQ(t.At(15, 5), clBlack);
}

TEST(ConformanceHits, FocusFrameIsOneGhHighAboveTheRaisedBaseline) {
  picfix::ThreeImages il;
  RenderCall t(100, 40);
  t.images = &il.list;
  t.focusAnchorIndex = 0;
  t.Run(R"(<IMG src="idx:0" align="top"><A href="x">  </A>)");
  // The frame (16, 0, 38, 10): dotted top edge (its first column lies on the image and
  // inverts it), right edge on column 37, nothing lower.
  EXPECT_NE(t.At(16, 0), picfix::Colors[0]);
  EXPECT_EQ(t.Row(0, 18, 26), "#.#.#.#.");
  EXPECT_EQ(t.At(37, 1), clBlack);
  EXPECT_EQ(t.At(37, 9), clBlack);
  EXPECT_TRUE(t.All({17, 10, 100, 17}, clWhite));
  EXPECT_EQ(t.focusedAnchor, "x");
}

// A text hit on the first line of an anchor that closes on the second: the rectangle is
// the closing line's part of the anchor where the positioning pass places it.
TEST(ConformanceHits, HitAnchorRectOfAnAnchorClosingOnALaterLine) {
  struct Case {
    const char* markup;
    int x;
    TRect rect;
  };
  for (const Case& c : {Case{R"(<A href="x">aaa bbb</A>)", 5, {1, 10, 31, 20}},
                        Case{R"(<P align="right"><A href="x">aaa bbb</A>)", 45, {20, 10, 50, 20}}}) {
    RenderCall t(50, 40);
    t.hitTestOnly = true;
    t.pointX = c.x;
    t.pointY = 5;
    EXPECT_TRUE(t.Run(c.markup));
    EXPECT_EQ(t.hitAnchorIndex, 1);
    EXPECT_EQ(t.hitAnchorRect, c.rect) << c.markup;
  }
}

}  // namespace
