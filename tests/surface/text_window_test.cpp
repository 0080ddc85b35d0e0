// Text drawn where only part of it can show: glyphs that cannot reach what may be drawn
// are not rendered, which must change no pixel, and keeps the glyph images of a huge font
// to those that show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "surface/fonts/FontInstance.h"
#include "surface/gdi/GdiObjects.h"
#include "tests/surface/text_testbox.h"

namespace {

struct Style {
  const char* face;
  int height;
  int escapement;  // tenths of a degree
  bool bold, italic;
};

// Draws text in a font of the style at (x, y) through a device context whose origin is
// moved by (dx, dy), with a clip rectangle (target space) when one is given.
void DrawText(TBitmap& target, const Style& s, const std::string& text, int x, int y, int dx,
              int dy, const TRect* clip) {
  target.Fill(clWhite);
  HDC dc = CreateBitmapDC(&target);
  dc->origin = TPoint{dx, dy};
  if (clip) IntersectClipRect(dc, clip->Left - dx, clip->Top - dy, clip->Right - dx, clip->Bottom - dy);
  LOGFONTA lf;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", s.face);
  lf.lfHeight = s.height;
  lf.lfEscapement = s.escapement;
  lf.lfWeight = s.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = s.italic;
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, clBlack);
  TextOutA(dc, x, y, text.data(), int(text.size()));
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
}

TEST(TextWindow, APartOfTheTextShowsExactlyAsInTheWholeDrawing) {
  // The whole drawing on a large bitmap, where every glyph shows; then the same drawing
  // seen through a small bitmap (a moved origin) and through a clip rectangle: each
  // pixel as in the whole one.
  const Style styles[] = {
      {"TestBox", -20, 0, false, false},     {"TestBox", -31, 450, false, false},
      {"Liberation Sans", -40, 0, false, false}, {"Liberation Sans", -36, 900, true, false},
      {"DejaVu Sans", -28, 1800, false, true},   {"DejaVu Sans", -44, 3150, true, true},
      {"MS Sans Serif", -11, 0, true, true},     {"Tahoma", -60, 2700, false, false},
      {"Liberation Serif", -52, 600, false, true},
  };
  const std::string text = "Wjg(fQ)_|y\xC5@%&W";
  std::mt19937 random(5);
  std::uniform_int_distribution<int> at(0, 300), near(-40, 400), jitter(-25, 25), size(1, 60);
  TBitmap whole(700, 600), part(60, 45);
  int showing = 0;
  for (int round = 0; round < 120; ++round) {
    const Style& s = styles[round % std::size(styles)];
    const int x = 150 + at(random), y = 150 + at(random) / 2;
    DrawText(whole, s, text, x, y, 0, 0, nullptr);
    // Through a small bitmap whose (0, 0) is the whole one's (left, top), somewhere along
    // the text.
    const double angle = s.escapement * M_PI / 1800, along = near(random);
    const int left = std::clamp(int(x + along * std::cos(angle)) - 30 + jitter(random), 0, 640);
    const int top = std::clamp(int(y - along * std::sin(angle)) - 10 + jitter(random), 0, 555);
    DrawText(part, s, text, x, y, -left, -top, nullptr);
    for (int py = 0; py < part.Height(); ++py)
      for (int px = 0; px < part.Width(); ++px)
        ASSERT_EQ(part.Pixel(px, py), whole.Pixel(left + px, top + py))
            << s.face << " " << s.height << " at " << s.escapement << ", round " << round;
    showing += testsupport::InkedPixels(part) > 0;
    // Through a clip rectangle of the large bitmap.
    TBitmap clipped(700, 600);
    const TRect clip{left, top, left + size(random), top + size(random)};
    DrawText(clipped, s, text, x, y, 0, 0, &clip);
    for (int py = clip.Top; py < clip.Bottom; ++py)
      for (int px = clip.Left; px < clip.Right; ++px)
        ASSERT_EQ(clipped.Pixel(px, py), whole.Pixel(px, py))
            << s.face << " " << s.height << " at " << s.escapement << ", round " << round;
  }
  EXPECT_GT(showing, 60);  // most windows show part of the text
}

TEST(TextWindow, AHugeFontRendersOnlyTheGlyphsThatShow) {
  // Every printable byte at the largest size (em 2048), upright and turned, in a small
  // bitmap: a glyph image takes up to 4 MB, all of them 900 MB; only the few whose cell
  // can reach the bitmap are rendered.
  for (const char* face : {"TestBox", "Liberation Sans"}) {
    for (int escapement : {0, 450}) {
      std::string text;
      for (int b = 0x21; b < 0x100; ++b) text += char(b);
      LOGFONTA lf;
      std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
      lf.lfHeight = -2048;
      lf.lfEscapement = escapement;
      HFONT font = CreateFontIndirectA(&lf);
      TestBoxBitmap t(200, 120);
      HGDIOBJ old = SelectObject(t.dc(), font);
      TextOutA(t.dc(), -3000, -100, text.data(), int(text.size()));
      const FontInstance& instance = ResolveFont(font);
      EXPECT_LE(instance.GlyphBytes(), size_t(6) * 2048 * 2048) << face << " " << escapement;
      SelectObject(t.dc(), old);
      DeleteObject(font);
    }
  }
}

}  // namespace
