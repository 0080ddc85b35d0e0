// Drawing under a clip region: runs that fall outside it are not laid out for drawing,
// yet they still move the pen, set the focused anchor's frame and change colours and
// fonts for what follows. Whatever the clip, the pixels inside it and every output are
// those of the same call drawn without a clip.
#include <gtest/gtest.h>

#include <string>

#include "surface/gdi/DeviceContext.h"
#include "tests/engine/render_fixture.h"

namespace {


void Draw(RenderCall& t, const char* markup, const TRect* clip) {
  t.focusAnchorIndex = 0;
  t.shadowOffset = 1;
  HDC dc = t.canvas().Handle();
  if (clip) IntersectClipRect(dc, clip->Left, clip->Top, clip->Right, clip->Bottom);
  t.Run(markup);
  if (clip) SelectClipRgn(dc, nullptr);
}

std::string Outputs(const RenderCall& t) {
  return std::to_string(t.result) + " [" + t.focusedAnchor + "] [" + t.plainText + "] w" +
         std::to_string(t.maxLineWidth) + " h" + std::to_string(t.totalHeight) + " a" +
         std::to_string(t.anchorCount);
}

TEST(RenderClip, PixelsInsideTheClipAndAllOutputsAreThoseOfAnUnclippedDrawing) {
  const char* kMarkups[] = {
      R"(left <FONT color="clred" bgcolor="clyellow">red</FONT> <A href="a">anchor</A> <B>bold</B> tail)",
      R"(<SHAD>shadow <A href="s">shadowed link</A></SHAD> <U>under</U> <S>struck</S> end)",
      R"(one two three<BR><FONT size="14">big</FONT> four <A href="f">five</A><BR>six seven)",
      R"(<P align="right">right <A href="r">aligned</A></P><P align="center">centred <I>text</I></P>)",
      R"(<FONT face="MS Sans Serif">other face <A href="m">link</A></FONT> back a&nbsp;b R&amp;D)",
  };
  // A strip on the left, one on the right, the middle lines, a corner, and nothing.
  const TRect kClips[] = {{0, 0, 30, 60}, {120, 0, 200, 60}, {0, 12, 200, 24},
                          {150, 40, 200, 60}, {50, 70, 60, 80}};
  for (const char* markup : kMarkups) {
    RenderCall whole(200, 60);
    Draw(whole, markup, nullptr);
    ASSERT_GT(whole.Inked(), 0) << markup;
    for (const TRect& clip : kClips) {
      RenderCall clipped(200, 60);
      Draw(clipped, markup, &clip);
      EXPECT_EQ(Outputs(clipped), Outputs(whole)) << markup;
      for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
          const bool inside = clip.Contains(TPoint{x, y});
          ASSERT_EQ(clipped.At(x, y), inside ? whole.At(x, y) : clWhite)
              << markup << " at (" << x << ", " << y << ") clip " << clip.Left << "," << clip.Top;
        }
      }
    }
  }
}

}  // namespace
