// Drawn runs kept between paintings: a run painted again over the colour it was kept for
// copies its kept pixels, which must be exactly what blending its glyphs one after the
// other gives, wherever it lands. Over another colour, over a target not of one colour
// and where the clipping cuts it, the run is blended as before.
#include <gtest/gtest.h>

#include <string>

#include "surface/fonts/FontInstance.h"
#include "surface/gdi/DrawnRuns.h"
#include "tests/surface/text_testbox.h"

namespace {

constexpr int kW = 400, kH = 80;
constexpr TColor kInk = TColor(0x2F6BD4);
const std::string kText = "Wavy jigsaw, quirky fox: 0123 fff";

uint32_t Mix(uint32_t dst, uint32_t ink, unsigned a) {
  auto channel = [&](int shift) {
    unsigned s = (ink >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    return uint32_t((s * a + d * (255 - a) + 127) / 255) << shift;
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

void Fill(TBitmap& bmp, const TRect& r, uint32_t pixel) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) bmp.Scanline(y)[x] = pixel;
}

// A target whose every pixel differs from its neighbours.
void Vary(TBitmap& bmp, const TRect& r) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      bmp.Scanline(y)[x] = 0xFF000000u | ((uint32_t(x * 7919 + y * 104729) * 2654435761u) & 0xFFFFFF);
}

class DrawnRuns : public testing::Test {
 protected:
  void SetUp() override {
    ForgetDrawnRuns();
    TCanvas& c = t.canvas();
    // Italic and bold: anti-aliased glyphs whose images overlap their neighbours'.
    c.Font().SetName("Arial");
    c.Font().SetHeight(-17);
    c.Font().SetStyle(fsItalic + fsBold);
    c.Font().SetColor(kInk);
    SetBkMode(t.dc(), TRANSPARENT);  // as the engine draws its runs
    Fill(t.bmp, TRect{0, 0, kW, kH}, TBitmap::ToPixel(clWhite));
    Fill(expected, TRect{0, 0, kW, kH}, TBitmap::ToPixel(clWhite));
  }
  void TearDown() override { ForgetDrawnRuns(); }

  const FontInstance& Font() { return ResolveFont(t.dc()->font); }
  DrawnRunKey Key() {
    return DrawnRunKey{Font().Serial(), TBitmap::ToPixel(kInk), true, kText};
  }

  // Draws the text as the engine draws a run, into r; and blends it, glyph after glyph,
  // into the expected picture, where `visible` holds.
  template <typename Visible>
  void Draw(const TRect& r, Visible visible) {
    TRect cur = r;
    DrawTextExA(t.dc(), kText.data(), int(kText.size()), &cur, kRunFormat, nullptr);
    const FontInstance& font = Font();
    const int baseline = r.Bottom - font.Metrics().height + font.Metrics().ascent;
    int pen = r.Left;
    for (char ch : kText) {
      const GlyphImage& g = font.Glyph(uint8_t(ch));
      for (int gy = 0; gy < g.height; ++gy)
        for (int gx = 0; gx < g.width; ++gx) {
          const unsigned a = g.coverage[size_t(gy) * size_t(g.width) + size_t(gx)];
          const int x = pen + g.left + gx, y = baseline + g.top + gy;
          if (a != 0 && visible(x, y))
            expected.Scanline(y)[x] = Mix(expected.Scanline(y)[x], TBitmap::ToPixel(kInk), a);
        }
      pen += font.Advance(uint8_t(ch));
    }
  }
  void Draw(const TRect& r) {
    Draw(r, [&](int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; });
  }

  void ExpectThePicture() {
    const testsupport::PixelDifferences d = testsupport::ComparePixels(t.bmp, expected, TRect{0, 0, kW, kH});
    EXPECT_EQ(d.count, 0) << Font().Source() << ": " << d.first;
  }

  TestBoxBitmap t{kW, kH};
  TBitmap expected{kW, kH};
};

TEST_F(DrawnRuns, ARunDrawnAgainOverItsColourGivesTheBlendedPixelsWhereverItLands) {
  Draw(TRect{3, 0, kW, 22});
  ASSERT_EQ(DrawnRunCount(), 1u);
  const DrawnRun* kept = FindDrawnRun(Key());
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->background, TBitmap::ToPixel(clWhite));
  EXPECT_NE(kept->pixels[kept->inked], kept->background);

  Draw(TRect{17, 25, kW, 49});  // copied from the kept run
  EXPECT_EQ(DrawnRunCount(), 1u);
  ExpectThePicture();
}

TEST_F(DrawnRuns, AnotherColourUnderTheRunIsBlendedAndKeptInstead) {
  Draw(TRect{3, 0, kW, 22});
  const uint32_t grey = TBitmap::ToPixel(TColor(0x808080));
  Fill(t.bmp, TRect{0, 30, kW, kH}, grey);
  Fill(expected, TRect{0, 30, kW, kH}, grey);
  Draw(TRect{5, 30, kW, 52});
  ASSERT_NE(FindDrawnRun(Key()), nullptr);
  EXPECT_EQ(FindDrawnRun(Key())->background, grey);
  Draw(TRect{9, 55, kW, kH});  // copied, over grey
  EXPECT_EQ(DrawnRunCount(), 1u);
  ExpectThePicture();
}

TEST_F(DrawnRuns, ATargetNotOfOneColourIsBlendedOverAsItIs) {
  Draw(TRect{3, 0, kW, 22});
  // The kept run's box over varied pixels, and over white pixels with one that is not.
  Vary(t.bmp, TRect{0, 25, kW, 50});
  Vary(expected, TRect{0, 25, kW, 50});
  Draw(TRect{4, 25, kW, 48});
  t.bmp.Scanline(70)[60] = expected.Scanline(70)[60] = 0xFF00FF00u;
  Draw(TRect{3, 56, kW, 78});
  ExpectThePicture();
  EXPECT_EQ(FindDrawnRun(Key())->background, TBitmap::ToPixel(clWhite));
}

TEST_F(DrawnRuns, ARunCutByTheClippingIsBlendedInsideItOnly) {
  Draw(TRect{3, 0, kW, 22});
  const TRect clip{40, 25, 120, 44};
  IntersectClipRect(t.dc(), clip.Left, clip.Top, clip.Right, clip.Bottom);
  Draw(TRect{3, 25, kW, 49}, [&](int x, int y) {
    return x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
  });
  ExpectThePicture();
}

// A line drawn a second time, with its run kept by the first, looks as the same line
// drawn where nothing is kept: decorations, prefixes, tabs, an ellipsis, alignment.
struct AgainCase {
  const char* text;
  TFontStyles style;
  uint32_t format;
  int width;
};

TEST(DrawnRunsAgain, ALineDrawnFromItsKeptRunLooksAsOneDrawnAfresh) {
  const AgainCase cases[] = {
      {"plain words", {}, kRunFormat, 300},
      {"underlined and struck", TFontStyles(fsUnderline) + fsStrikeOut, kRunFormat, 300},
      {"pre&fix and &&", TFontStyles(fsUnderline), kRunFormat, 300},
      {"tab\tbed text", {}, kRunFormat, 300},
      {"cut with an ellipsis at the end", TFontStyles(fsItalic), kRunFormat | DT_END_ELLIPSIS, 90},
      {"right aligned", TFontStyles(fsBold), kRunFormat | DT_RIGHT, 200},
      {"centred", {}, kRunFormat | DT_CENTER, 200},
  };
  for (const AgainCase& c : cases) {
    auto draw = [&](TBitmap& bmp, int top) {
      TCanvas& canvas = bmp.Canvas();
      canvas.Font().SetName("Arial");
      canvas.Font().SetHeight(-15);
      canvas.Font().SetStyle(c.style);
      canvas.Font().SetColor(kInk);
      SetBkMode(canvas.Handle(), TRANSPARENT);
      TRect r{5, top, 5 + c.width, top + 22};
      const std::string text = c.text;
      DrawTextExA(canvas.Handle(), text.data(), int(text.size()), &r, c.format, nullptr);
    };
    ForgetDrawnRuns();
    TBitmap twice(320, 60);
    Fill(twice, TRect{0, 0, 320, 60}, TBitmap::ToPixel(clWhite));
    draw(twice, 0);
    draw(twice, 30);  // from the run the line above kept
    ForgetDrawnRuns();
    TBitmap alone(320, 60);
    Fill(alone, TRect{0, 0, 320, 60}, TBitmap::ToPixel(clWhite));
    draw(alone, 30);
    const testsupport::PixelDifferences d = testsupport::ComparePixels(twice, alone, TRect{0, 30, 320, 60});
    EXPECT_EQ(d.count, 0) << c.text << ": " << d.first;
  }
  ForgetDrawnRuns();
}

TEST(DrawnRunsKept, StayWithinTheirBoundsAndTheLeastRecentlyUsedGoFirst) {
  ForgetDrawnRuns();
  // Tiny runs first (em 2): the count's bound holds before the bytes'.
  TestBoxBitmap t(400, 40, 2);
  auto drawIn = [](TestBoxBitmap& b, const std::string& text) {
    TRect r{0, 0, 400, 30};
    DrawTextExA(b.dc(), text.data(), int(text.size()), &r, kRunFormat, nullptr);
  };
  auto draw = [&](const std::string& text) { drawIn(t, text); };
  const FontInstance& font = ResolveFont(t.dc()->font);
  auto kept = [&](const std::string& text) {
    return FindDrawnRun(DrawnRunKey{font.Serial(), TBitmap::ToPixel(clBlack), true, text}) != nullptr;
  };
  draw("first");
  for (size_t i = 0; i < kDrawnRuns + 100; ++i) {
    draw("run " + std::to_string(i));
    if (i % 512 == 0) {
      EXPECT_TRUE(kept("first")) << i;  // found, so used again
    }
  }
  EXPECT_EQ(DrawnRunCount(), kDrawnRuns);
  EXPECT_LE(DrawnRunPixelBytes(), kDrawnRunBytes);
  EXPECT_TRUE(kept("first"));
  EXPECT_FALSE(kept("run 0"));
  EXPECT_TRUE(kept("run " + std::to_string(kDrawnRuns + 99)));

  // Wide runs: the bytes bound holds before the count's.
  ForgetDrawnRuns();
  TestBoxBitmap wide(400, 40);
  for (int i = 0; i < 400; ++i) drawIn(wide, std::string(36, 'x') + std::to_string(i));
  EXPECT_LE(DrawnRunPixelBytes(), kDrawnRunBytes);
  EXPECT_LT(DrawnRunCount(), 400u);
  EXPECT_GT(DrawnRunCount(), 0u);

  // A run larger than a kept one may be is drawn and not kept.
  ForgetDrawnRuns();
  TestBoxBitmap big(4000, 200, 150);
  const std::string text(25, 'W');
  TRect r{0, 0, 4000, 190};
  DrawTextExA(big.dc(), text.data(), int(text.size()), &r, kRunFormat, nullptr);
  EXPECT_EQ(DrawnRunCount(), 0u);
  EXPECT_TRUE(big.Black(20, 100));
  ForgetDrawnRuns();
}

}  // namespace
