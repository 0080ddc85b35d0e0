// What a RenderHTML call leaves behind: the canvas font and brush colour of the entry,
// no handle more or less, the caller's strings as they were; also when drawing throws.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "surface/gdi/GdiObjects.h"
#include "tests/engine/render_fixture.h"

namespace {

// Renders 13 awkward markups under five sets of flags and compares the canvas font, brush and live
// handle counts with those taken before the call. Two further tests make drawing throw halfway and
// pass an output string in as the markup. Handle counts are comparable only when the canvas handle
// is requested just before each count, because that selects the canvas tools both times.
const char* const kMarkups[] = {
    "",
    "plain text that wraps at some point of its length",
    "<B><I><U><S>all styles on<BR>and still on",
    R"(<FONT face="Other" size="30" color="clred" bgcolor="clblue">x)",
    R"(<FONT size="12">a</FONT><FONT size="14">b)",
    R"(<P align="center" bgcolor="cllime">y<BR>z)",
    R"(<R a="90">rotated and never closed)",
    R"(<R a="90">a</R>b</R>c)",
    R"(<R a="45">a<B>b<R a="90">c<BR>d</R>)",
    R"(<R a="2147483647">huge angle)",
    "<BL>blink <SH>shadow</SH> <SUB>s</SUB><SUP>p</SUP><Z>hidden",
    "a<BR>b<BR>c<BR>d<BR>e<BR>f<BR>g<BR>h",
    "<H><H></P></F></R></SU></Z></BX>",
};

struct Flags {
  bool measureOnly, hitTestOnly, selected, wordWrap;
};
// The first two rows draw, the third hit-tests, and the last two only measure.
const Flags kFlags[] = {
    {false, false, false, true}, {false, false, true, false}, {false, true, true, true},
    {true, true, true, true},    {true, false, false, false},
};

TEST(RenderState, CanvasFontBrushAndHandlesAreAsBeforeAfterEveryCall) {
  for (const char* text : kMarkups) {
    for (const Flags& f : kFlags) {
      RenderCall t(120, 40);
      // Narrower and lower than the canvas, so the long plain text must wrap where wrapping is on,
      // and the eight lines, 80 pixels in all, overrun the 30 available.
      t.bounds = {0, 0, 60, 30};
      t.measureOnly = f.measureOnly;
      t.hitTestOnly = f.hitTestOnly;
      t.selected = f.selected;
      t.wordWrap = f.wordWrap;
      // Not the white a RenderCall starts with, so a brush merely reset to its default would be
      // noticed.
      t.canvas().Brush().SetColor(clSilver);
      const TFont entry = t.canvas().Font();
      t.canvas().Handle();  // every tool selected, so both counts see the same
      const HandleCounts before = LiveHandles();

      const String markup = text;
      const String copy = markup;
      t.Run(markup);

      EXPECT_TRUE(t.canvas().Font().SameAs(entry)) << markup;
      EXPECT_EQ(t.canvas().Brush().Color(), clSilver) << markup;
      EXPECT_EQ(t.canvas().Brush().Style(), bsSolid) << markup;
      t.canvas().Handle();
      EXPECT_EQ(LiveHandles(), before) << markup;
      EXPECT_EQ(markup, copy);
      EXPECT_GT(t.totalHeight, 0) << markup;
    }
  }
}

TEST(RenderState, RotatedFontIsReleasedWhenDrawingThrows) {
  RenderCall t(120, 40);
  const TFont entry = t.canvas().Font();
  t.canvas().Handle();
  const HandleCounts before = LiveHandles();

  // The second bold is met while drawing, with a rotated font selected.
  TFont& font = t.canvas().Font();
  // The canvas's own handler is still called from the replacement, so the canvas keeps learning of
  // font changes.
  auto canvasHandler = font.OnChange;
  int bolds = 0;
  font.OnChange = [&] {
    // Bold changes are counted and only the second throws, so notifications sent while the call
    // restores the font get through.
    if (font.Style().Has(fsBold) && ++bolds == 2) throw std::runtime_error("drawing failed");
    canvasHandler();
  };
  EXPECT_THROW(t.Run(R"(<R a="90">ab<B>cd)"), std::runtime_error);
  // The replacement refers to local variables, so it must not stay on the font.
  font.OnChange = canvasHandler;

  EXPECT_EQ(bolds, 2);
  EXPECT_TRUE(t.canvas().Font().SameAs(entry));
  EXPECT_EQ(t.canvas().Brush().Color(), clWhite);
  t.canvas().Handle();
  EXPECT_EQ(LiveHandles(), before);
}

// Writing an output too early would destroy markup still being read. In the first call "&amp;"
// comes out as "&&" and the break as a carriage return, giving two lines of 10 pixels. The second
// text has 44 characters, 440 pixels, and so fits the 600 without wrapping.
TEST(RenderState, AnOutputStringMayBeTheMarkupItself) {
  RenderCall t(120, 40);
  t.plainText = "a&amp;b<BR>c";
  t.Run(t.plainText);
  EXPECT_EQ(t.plainText, "a&&b\rc");
  EXPECT_EQ(t.totalHeight, 20);

  RenderCall u(600, 40);
  u.hitAnchor = "<B>some longer markup than a short string holds</B>";
  const String before = u.hitAnchor;
  u.Run(u.hitAnchor);
  EXPECT_EQ(u.hitAnchor, before);  // not hit, so left as passed
  EXPECT_EQ(u.plainText, "some longer markup than a short string holds");
}

}  // namespace
