// Glyph blending, pixel by pixel: every drawn pixel is the rounded mix of the text colour
// and the target pixel weighted by the glyph's coverage, made opaque; pixels without
// coverage and pixels outside the clipping keep their colour and alpha. The expected
// image is built here from the glyph images and advances of the instance, one glyph after
// the other, over a background whose every pixel differs (translucent ones included).
#include <gtest/gtest.h>

#include <string>

#include "surface/fonts/FontInstance.h"
#include "tests/surface/text_testbox.h"

namespace {

constexpr int kW = 180, kH = 40;

uint32_t Mix(uint32_t dst, uint32_t ink, unsigned a) {
  auto channel = [&](int shift) {
    unsigned s = (ink >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    return uint32_t((s * a + d * (255 - a) + 127) / 255) << shift;
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

void PaintBackground(TBitmap& bmp) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint32_t v = uint32_t(x * 7919 + y * 104729) * 2654435761u;
      bmp.Scanline(y)[x] = (y % 3 == 0 ? 0x60000000u : 0xFF000000u) | (v & 0xFFFFFF);
    }
}

struct BlendCase {
  const char* face;
  int height;
  TFontStyles style;
  bool clipped;
};

class TextBlend : public testing::TestWithParam<BlendCase> {};

TEST_P(TextBlend, EveryPixelIsTheCoverageMixOfTextAndTarget) {
  const BlendCase& param = GetParam();
  TestBoxBitmap t(kW, kH);
  TCanvas& c = t.canvas();
  c.Font().SetName(param.face);
  c.Font().SetHeight(param.height);
  c.Font().SetStyle(param.style);
  c.Font().SetColor(TColor(0x2F6BD4));
  c.Brush().SetStyle(bsClear);
  PaintBackground(t.bmp);
  HDC dc = t.dc();
  // A clip region of several rectangles whose edges cut glyphs at odd columns and rows.
  const TRect keep{5, 0, 157, kH}, cut1{61, 0, 66, kH}, cut2{100, 33, 157, kH};
  if (param.clipped) {
    IntersectClipRect(dc, keep.Left, keep.Top, keep.Right, keep.Bottom);
    ExcludeClipRect(dc, cut1.Left, cut1.Top, cut1.Right, cut1.Bottom);
    ExcludeClipRect(dc, cut2.Left, cut2.Top, cut2.Right, cut2.Bottom);
  }

  const FontInstance& font = ResolveFont(dc->font);
  const std::string text = "Wavy jigsaw, quirky fox: 0123 @#%~ lll iii MMM";
  TBitmap expected(kW, kH);
  PaintBackground(expected);
  const TRect r{3, 2, kW - 4, 36};
  const uint32_t ink = TBitmap::ToPixel(0x2F6BD4);
  auto visible = [&](int x, int y) {
    if (x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom) return false;
    if (!param.clipped) return true;
    auto in = [&](const TRect& k) { return x >= k.Left && x < k.Right && y >= k.Top && y < k.Bottom; };
    return in(keep) && !in(cut1) && !in(cut2);
  };
  int pen = r.Left, partial = 0;
  const int baseline = r.Bottom - font.Metrics().height + font.Metrics().ascent;
  for (char ch : text) {
    const GlyphImage& g = font.Glyph(uint8_t(ch));
    for (int gy = 0; gy < g.height; ++gy)
      for (int gx = 0; gx < g.width; ++gx) {
        unsigned a = g.coverage[size_t(gy) * size_t(g.width) + size_t(gx)];
        int x = pen + g.left + gx, y = baseline + g.top + gy;
        if (a == 0 || !visible(x, y)) continue;
        if (a != 255) ++partial;
        expected.Scanline(y)[x] = Mix(expected.Scanline(y)[x], ink, a);
      }
    pen += font.Advance(uint8_t(ch));
  }
  TRect cur = r;
  DrawTextExA(dc, text.data(), int(text.size()), &cur, kRunFormat, nullptr);

  const testsupport::PixelDifferences d = testsupport::ComparePixels(t.bmp, expected, TRect{0, 0, kW, kH});
  EXPECT_EQ(d.count, 0) << font.Source() << ": " << d.first;
  // The real faces here are anti-aliased, so the mixed path is the one under test.
  if (std::string(param.face) == "Arial") {
    EXPECT_GT(partial, 0) << font.Source();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faces, TextBlend,
    testing::Values(BlendCase{"Arial", -13, {}, false}, BlendCase{"Arial", -13, {}, true},
                    BlendCase{"Arial", -17, fsItalic + fsBold, true},
                    BlendCase{"Arial", -9, {}, false},
                    BlendCase{"MS Sans Serif", -11, {}, true},
                    BlendCase{"MS Sans Serif", -11, fsBold, false},
                    BlendCase{"TestBox", -7, {}, true}));

}  // namespace
