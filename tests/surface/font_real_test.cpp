// The real font path: fontconfig finds faces for the classic desktop names, FreeType
// draws them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "surface/fonts/FontInstance.h"
#include "tests/surface/text_testbox.h"

namespace {
bool HaveWineFonts() {
  struct stat st;
  return stat("/usr/share/wine/fonts/ms_sans_serif.ttf", &st) == 0;
}

struct RealFontBitmap : TestBoxBitmap {
  RealFontBitmap(const char* face, int height, int w = 120, int h = 40) : TestBoxBitmap(w, h) {
    canvas().Font().SetName(face);
    canvas().Font().SetHeight(height);
    canvas().Brush().SetStyle(bsClear);
  }
  const FontInstance& Instance() { return ResolveFont(dc()->font); }
};
}  // namespace

TEST(FontReal, MsSansSerifAtEightPoints) {
  RealFontBitmap t("MS Sans Serif", -11);
  EXPECT_EQ(t.canvas().Font().Size(), 8);
  int h = t.canvas().TextHeight("gh");
  EXPECT_GE(h, 12);
  EXPECT_LE(h, 14);
  EXPECT_GT(t.canvas().TextWidth("Hello"), 10);
  t.Draw("Hello, world", {2, 2, 120, 30}, kRunFormat);
  EXPECT_GT(t.Inked(), 20);
  if (HaveWineFonts()) {
    // The 13-pixel strike of the bitmap face: em 11, cell 13.
    EXPECT_NE(t.Instance().Source().find("ms_sans_serif"), std::string::npos) << t.Instance().Source();
    EXPECT_EQ(h, 13);
  }
}

TEST(FontReal, BitmapFaceWithoutAFittingStrikeFallsBackToAnOutlineFace) {
  RealFontBitmap t("MS Sans Serif", -30);
  EXPECT_EQ(t.Instance().Source().find("ms_sans_serif"), std::string::npos);
  TEXTMETRICA tm;
  GetTextMetricsA(t.dc(), &tm);
  EXPECT_GE(tm.tmHeight, 30);
  EXPECT_LE(tm.tmHeight, 40);
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 30);
}

TEST(FontReal, NamesFindTheirNearestFaces) {
  if (!HaveWineFonts()) GTEST_SKIP() << "fonts-wine is not installed";
  EXPECT_NE(RealFontBitmap("Tahoma", -11).Instance().Source().find("tahoma.ttf"), std::string::npos);
  RealFontBitmap bold("Tahoma", -11);
  bold.canvas().Font().SetStyle(fsBold);
  EXPECT_NE(bold.Instance().Source().find("tahomabd.ttf"), std::string::npos);
  EXPECT_NE(RealFontBitmap("Symbol", -11).Instance().Source().find("symbol.ttf"), std::string::npos);
  std::string arial = RealFontBitmap("Arial", -11).Instance().Source();
  EXPECT_NE(arial.find("Liberation"), std::string::npos) << arial;
  std::string unknown = RealFontBitmap("No Such Face At All", -11).Instance().Source();
  EXPECT_FALSE(unknown.empty());
}

TEST(FontReal, SymbolBulletDrawsSomething) {
  RealFontBitmap t("Symbol", -16, 40, 40);
  t.Draw(" ", {0, 0, 40, 30}, kRunFormat);
  EXPECT_EQ(t.Inked(), 0);
  t.Draw("\xB7", {0, 0, 40, 30}, kRunFormat);
  int bullet = t.Inked();
  EXPECT_GT(bullet, 4);
  // A bullet is a round blob: it has no ink at the top and bottom of the cell.
  TEXTMETRICA tm;
  GetTextMetricsA(t.dc(), &tm);
  EXPECT_TRUE(t.All({0, 30 - tm.tmHeight, 40, 30 - tm.tmHeight + 2}, clWhite));
}

TEST(FontReal, TheSymbolFacesBulletIsAFilledRoundDot) {
  // Byte 0xB7 of the symbol encoding is the bullet; the set-up's "Symbol" face (from
  // fonts-wine) lists its infinity sign under U+2022 BULLET in its Unicode table.
  for (int height : {-10, -12, -16, -24, -40}) {
    RealFontBitmap t("Symbol", height, 60, 60);
    t.Draw("\xB7", {0, 0, 60, 60}, 0);
    EXPECT_EQ(testsupport::NotARoundDot(t.bmp, {0, 0, 60, 60}), "") << height;
  }
  // The infinity sign is a byte of its own.
  RealFontBitmap t("Symbol", -24, 60, 60);
  t.Draw("\xA5", {0, 0, 60, 60}, 0);
  EXPECT_NE(testsupport::NotARoundDot(t.bmp, {0, 0, 60, 60}), "");
  EXPECT_GT(t.Inked(), 10);
}

TEST(FontReal, MetricsAreGdiLike) {
  RealFontBitmap t("Arial", -20);
  TEXTMETRICA tm;
  GetTextMetricsA(t.dc(), &tm);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
  EXPECT_GT(tm.tmAveCharWidth, 5);
  // A positive height is the cell height.
  t.canvas().Font().SetHeight(20);
  GetTextMetricsA(t.dc(), &tm);
  EXPECT_EQ(tm.tmHeight, 20);
}

TEST(FontReal, SyntheticBoldAddsAPixelPerCharacter) {
  RealFontBitmap t("MS Sans Serif", -11);
  if (t.Instance().Source().find("ms_sans_serif") == std::string::npos)
    GTEST_SKIP() << "no bitmap MS Sans Serif";
  int normal = t.canvas().TextWidth("abc");
  t.canvas().Font().SetStyle(fsBold);
  EXPECT_EQ(t.canvas().TextWidth("abc"), normal + 3);
  t.Draw("abc", {0, 0, 100, 30}, kRunFormat);
  EXPECT_GT(t.Inked(), 10);
}

TEST(FontReal, StylesAndRotationDraw) {
  for (TFontStyles style : {TFontStyles(fsBold), TFontStyles(fsItalic), fsUnderline + fsStrikeOut}) {
    RealFontBitmap t("Tahoma", -13);
    t.canvas().Font().SetStyle(style);
    t.Draw("Style", {0, 0, 120, 30}, kRunFormat);
    EXPECT_GT(t.Inked(), 10);
  }
  RealFontBitmap t("Arial", -14, 60, 80);
  LOGFONTA lf = t.canvas().Font().LogFont();
  lf.lfEscapement = 900;
  HFONT f = CreateFontIndirectA(&lf);
  HGDIOBJ saved = SelectObject(t.dc(), f);
  TextOutA(t.dc(), 10, 70, "Up", 2);
  SelectObject(t.dc(), saved);
  DeleteObject(f);
  // Upward text stays in a column right of x 10 and above y 70.
  int inked = t.Inked();
  EXPECT_GT(inked, 10);
  EXPECT_TRUE(t.All({0, 0, 10, 80}, clWhite));
  EXPECT_TRUE(t.All({0, 71, 60, 80}, clWhite));
  EXPECT_TRUE(t.All({10 + 20, 0, 60, 80}, clWhite));
}

TEST(FontReal, AntiAliasedGlyphsBlendWithTheBackground) {
  RealFontBitmap t("Arial", -20);
  t.Draw("O", {0, 0, 120, 30}, kRunFormat);
  int partial = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      TColor c = t.bmp.Pixel(x, y);
      if (c != clWhite && c != clBlack) ++partial;
    }
  EXPECT_GT(partial, 0);
}
