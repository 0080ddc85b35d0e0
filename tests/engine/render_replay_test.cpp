// A hit test reads the sizes of a line's runs from its measuring pass instead of
// measuring them again. Here every output of hit tests at points all over tricky markup
// is compared with the same calls made while every run is measured again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "htmcombo/engine/RenderState.h"
#include "picture_fixture.h"
#include "render_fixture.h"

namespace {

// Each row is laid out under every entry of kConfigs, but the hits flag is compared for the first
// entry alone, since a narrower box or another face may move or wrap an anchor out of reach.
struct Case {
  const char* markup;
  bool hits;  // some point of the wide, wrapping TestBox layout lies on an anchor
};

// A new row needs its flag worked out for a 200 by 60 box with wrapping. Unclosed and malformed
// tags are deliberate input here: both ways of measuring must agree on them too.
const Case kCases[] = {
    {R"(Plain <A href="a">link text</A> after)", true},
    {R"(ab<FONT size="14">cd <A href="x">big link</A></FONT> ef<FONT face="Tahoma">gh</FONT> <A href="y">y</A>)", true},
    {R"(<B>bold <A href="b">bold link</A></B> thin <A href="c">thin link</A>)", true},
    {R"(<A href="long">a long anchor that wraps over several lines of the box</A> tail)", true},
    {R"(<Z>hidden text <A href="h">hidden</A></Z>shown <A href="s">shown</A>)", true},
    {R"(<A href="i"><IMG src="idx:0"> pic</A> text <IMG src="idx:1" align="middle"><A href="j">after</A>)", true},
    {R"(<A href="k"><IMG src="BIG" alt="SMALL">x</A> y <A href="l">zz</A> <IMG src="SMALL" align="top">w)", true},
    {R"(<A href="s"><IMG src="ssys:0"> <IMG src="lsys:test.doc" alt="ssys:1"></A> <IMG src="idx:2" width="9" height="30">)", true},
    {R"(<A href="w"><IMG src="BIG" width="12" height="40" alt="idx:0"><IMG src="idx:9"><IMG src="nowhere"></A>x)", true},
    {R"(<UL><LI>one <A href="1">first</A><LI>two <A href="2">second</A><UL><LI>deep <A href="3">third</A></UL></UL>)", true},
    {R"(<R a="90">up <A href="r">rot</A></R> flat <A href="f">flat</A><R a="45">tilt<BR>next line)", true},
    {R"(<P align="right"><A href="e">a very long right aligned anchor text beyond</A> end</P>)", true},
    {R"(<P align="center">centred <A href="c">link </A></P>next <A href="n">n </A>)", true},
    {R"(<P align="right"><A href="r">abc </A></P><P align="center"><A href="m">mid  </A></P>)", true},
    {"non&nbsp;breaking&nbsp;<A href=\"n\">link&nbsp;text</A> x&NBSP;y", true},
    {"a\tb <A href=\"t\">tab\tbed</A>\tz <A href=\"u\">\t</A>", true},
    {R"(R&amp;&amp;D &amp;x <A href="p">&amp;pre&amp;fix</A> &amp; end &x)", true},
    {R"(a<SUB>sub <A href="u">low</A></SUB> b<SUP>sup <A href="v">high</A></SUP> c)", true},
    {R"(Copper<IND x="60"><A href="cu">Cu 29</A> <IND x="30">back)", true},
    {R"(<A href="m">one<BR>two</A><P>para <A href="q">q</A></P><HR>after <A href="w">w</A>)", true},
    {R"(<A href="s">word </A>   <A href="t">next  </A><FONT size="20"> </FONT><A href="v">v</A>)", true},
    {R"(<SHAD>sh <A href="d">dw</A></SHAD><U>u</U><S>s</S><I>it <A href="i">alic</A></I>)", true},
    {R"(<FONT size="6">small <A href="a">tiny</A><FONT size="16"> big <A href="b">huge</A></FONT></FONT>z)", true},
    {R"(<A href="o">open anchor <B>bold <)", true},
    {R"(<P align="left right">lr <A href="a">a</A><BR>b <P align="nowhere">c <A href="c">c</A></P>)", true},
    {R"(<P align="center">one <A href="o">two</A> three four five six seven<P>x<P align="right">y</P>)", true},
    {R"(<IND x="25.5">a<IND x="abc"><A href="i">b</A><IND x="$3C">c<IND x=" 90">d<IND>e)", true},
    {R"(<FONT face="tahoma" size="x">t <A href="t">t</A></FONT><FONT face="" size="9">u<A href="u">u</A>)", true},
    {R"(<FONT FACE="Tahoma" SIZE="11" COLOR="#FF0000">mixed <A href="m">case</A><FONT size="7">s<FONT)", true},
    {R"(<P align="right">r <A href="r">r</A><P>same line<BR>next <A href="n">line</A>)", true},
    {R"(<FONT face="Courier">mono <A href="c">link</A></FONT> <FONT face="testbox">box <A href="b">b</A>)", true},
    {R"(<A>no target</A> <A href="x">after</A>)", true},
    // Lines without anchors before, between and after lines with them.
    {R"(plain words that wrap over a line or two<BR><A href="x">a link</A> then <FONT size="14">big plain text</FONT> and <IMG src="BIG"> more<BR><A href="y">y</A>)", true},
    {R"(<FONT size="14">big start that wraps</FONT><BR><I>no link</I> <A href="f">after the fonts</A>)", true},
    {R"(<P align="right">a right aligned line with no anchor that goes on</P><P align="center">centre<BR><A href="z">zz</A></P>)", true},
    {R"(<R a="90">turned<BR>line</R> plain<BR><A href="r">rr</A><UL><LI>item<LI>next <A href="l">ll</A></UL>)", true},
    {R"(<IMG src="BIG"><IMG src="BIG"><IMG src="BIG"><IMG src="BIG"><IMG src="BIG"> <A href="i">after images</A>)", true},
    // A MIDDLE image raises larger text after it above the line's top.
    {R"(<A href="m"><IMG src="BIG" align="middle"><FONT size="20">X</FONT></A> tail<BR>x<A href="t"><IMG src="SMALL" align="top"><FONT size="20">Y</FONT></A>)", true},
    {R"(<IMG src="BIG"><IMG src="BIG"><IMG src="BIG"><IMG src="BIG"><IMG src="BIG"><IMG src="BIG"><IMG src="BIG"><A href="k"><IMG src="BIG" alt="SMALL"><IMG src="SMALL" alt="BIG"></A>)", true},
    {R"(<BODY bgcolor="clLime"><P bgcolor="clred">para</P><FONT bgcolor="clblue" color="clred">c</FONT>)", false},
    {"", false},
};

// One layout to hit-test in: the font, the wrapping, the box in pixels and the image scale.
struct Config {
  const char* face;
  int height;  // font height in pixels, negative for the em
  bool wordWrap;
  int width, boxHeight;
  // The default lets rows leave the scale out. HitTest turns any value other than 0 into
  // scaleImages = true, so 1.5 scales the images and an omitted value leaves them alone.
  double imageScale = 0;  // 0: images not scaled
};

// The first entry has a role of its own: the hits flags of kCases are stated for it and the second
// test uses it alone. Put new layouts after it.
const Config kConfigs[] = {
    {"TestBox", -10, true, 200, 60},  {"TestBox", -10, false, 200, 60},
    {"TestBox", -10, true, 70, 90},   {"TestBox", -10, false, 70, 90},
    {"TestBox", -7, true, 130, 50},   {"MS Sans Serif", -11, true, 150, 60},
    {"MS Sans Serif", -11, false, 90, 60}, {"TestBox", -10, true, 120, 70, 1.5},
};

// The values a hit test hands back, copied out of the RenderCall so that two calls can be compared
// after both are gone. The numbers have no initial value, so an Outcome must be assigned before it
// is read.
struct Outcome {
  bool result;
  String hitAnchor, plainText, focusedAnchor;
  int maxLineWidth, totalHeight, anchorCount, hitAnchorIndex;
  TRect hitAnchorRect;
};

// Puts every field into one string, so a single comparison covers them all and a failure prints
// both sides in full. A field added to Outcome but not here would go uncompared. The brackets make
// empty texts and trailing blanks visible, as in "[link ]".
std::string Describe(const Outcome& o) {
  const TRect& r = o.hitAnchorRect;
  return std::string(o.result ? "hit" : "miss") + " [" + o.hitAnchor + "] [" + o.plainText +
         "] [" + o.focusedAnchor + "] w" + std::to_string(o.maxLineWidth) + " h" +
         std::to_string(o.totalHeight) + " a" + std::to_string(o.anchorCount) + " #" +
         std::to_string(o.hitAnchorIndex) + " rect " + std::to_string(r.Left) + "," +
         std::to_string(r.Top) + "," + std::to_string(r.Right) + "," + std::to_string(r.Bottom);
}

// Has every run measured again while it is in scope. The destructor switches replay on instead of
// restoring an earlier setting, so two of these must not be nested: the end of the inner one would
// end the effect of the outer one.
struct ReplayOff {
  ReplayOff() { SetRunSizeReplay(false); }
  ~ReplayOff() { SetRunSizeReplay(true); }
};

class RenderReplay : public ::testing::Test {
 protected:
  // The two pictures differ in both directions, 30 by 24 against 8 by 6, so markup that falls back
  // from one name to the other changes the layout visibly.
  RenderReplay() {
    picfix::AddNamed(container, "BIG", picfix::SolidBmp(30, 24, clNavy));
    picfix::AddNamed(container, "SMALL", picfix::SolidBmp(8, 6, clRed));
  }

  // Builds a new RenderCall with its own canvas for each point, so nothing carries over between
  // calls through the call object. The pictures are passed by pointer from the fixture, which
  // outlives the call.
  Outcome HitTest(const Config& c, const String& markup, int x, int y) {
    RenderCall t(c.width, c.boxHeight);
    t.canvas().Font().SetName(c.face);
    t.canvas().Font().SetHeight(c.height);
    t.hitTestOnly = true;
    t.selected = true;
    t.wordWrap = c.wordWrap;
    t.scaleImages = c.imageScale != 0;
    t.imageScale = c.imageScale;
    t.pointX = x;
    t.pointY = y;
    t.images = &images.list;
    t.container = &container;
    t.Run(markup);
    // The values are matched to the fields by position. Several neighbours share a type, so a
    // swapped pair would still compile; keep this list in the order of the struct.
    return Outcome{t.result,       t.hitAnchor,   t.plainText,      t.focusedAnchor, t.maxLineWidth,
                   t.totalHeight,  t.anchorCount, t.hitAnchorIndex, t.hitAnchorRect};
  }

  picfix::ThreeImages images;
  TPictureContainer container{nullptr};
};

TEST_F(RenderReplay, HitTestsGiveTheSameOutputsAsMeasuringEveryRunAgain) {
  for (const Case& k : kCases) {
    for (size_t ci = 0; ci < std::size(kConfigs); ++ci) {
      const Config& c = kConfigs[ci];
      bool anyHit = false;
      // The grid starts outside the box and runs past its far edges, so misses on all four sides
      // are covered. For the 200 by 60 box, y takes 33 values and x takes 69, which makes 2277
      // points with two calls each.
      for (int y = -2; y <= c.boxHeight + 2; y += 2) {
        for (int x = -3; x <= c.width + 3; x += 3) {
          const Outcome replayed = HitTest(c, k.markup, x, y);
          Outcome measured;
          {
            // The inner block ends the switch-off right after the second call, so the next point
            // is replayed again. Without it both calls of later points could end up measuring the
            // same way.
            ReplayOff off;
            measured = HitTest(c, k.markup, x, y);
          }
          anyHit = anyHit || replayed.result;
          // ASSERT leaves the test at the first difference, which keeps one layout error from
          // being reported for thousands of points.
          ASSERT_EQ(Describe(replayed), Describe(measured))
              << k.markup << " / config " << ci << " at (" << x << ", " << y << ")";
        }
      }
      // Two calls that both miss everywhere would agree as well. This check shows that the grid
      // really reached an anchor, or, for the rows marked false, that nothing was hit.
      if (ci == 0) {
        EXPECT_EQ(anyHit, k.hits) << k.markup;
      }
    }
  }
}

// The run sizes of one call must not leak into the next: a short markup after a long
// one, and a call on another canvas in between, give what a fresh call gives.
TEST_F(RenderReplay, CallsAfterOtherMarkupGiveTheSameOutputs) {
  const Config c = kConfigs[0];
  const String longMarkup = R"(<A href="a">one two three four five six seven eight nine</A>)";
  const String shortMarkup = R"(x <A href="b">bb</A>)";
  for (int x = -3; x <= c.width + 3; x += 3) {
    // The outcome is dropped on purpose. The call is there to leave the sizes of a long line's
    // runs behind just before the short markup is tested.
    HitTest(c, longMarkup, x, 5);
    const Outcome after = HitTest(c, shortMarkup, x, 5);
    Outcome fresh;
    {
      // The comparison value comes from measuring every run, so it cannot depend on sizes kept
      // from the call before.
      ReplayOff off;
      fresh = HitTest(c, shortMarkup, x, 5);
    }
    ASSERT_EQ(Describe(after), Describe(fresh)) << x;
  }
}

}  // namespace
