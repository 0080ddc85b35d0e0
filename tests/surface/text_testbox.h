#pragma once
// Helpers of the text tests: a white bitmap whose canvas uses the test face "TestBox"
// at em 10 (ascent 8, descent 2), black text.
#include <string>

#include "surface/canvas/Canvas.h"
#include "surface/raster/Bitmap.h"
#include "tests/support/Pixels.h"

struct TestBoxBitmap {
  explicit TestBoxBitmap(int w = 100, int h = 40, int em = 10) : bmp(w, h) {
    TCanvas& c = bmp.Canvas();
    c.Font().SetName("TestBox");
    c.Font().SetHeight(-em);
    c.Font().SetColor(clBlack);
  }
  TCanvas& canvas() { return bmp.Canvas(); }
  HDC dc() { return bmp.Canvas().Handle(); }
  bool Black(int x, int y) const { return bmp.Pixel(x, y) == clBlack; }
  bool White(int x, int y) const { return bmp.Pixel(x, y) == clWhite; }
  bool All(const TRect& r, TColor c) const { return testsupport::AllPixels(bmp, r, c); }
  int Inked() const { return testsupport::InkedPixels(bmp); }
  int Draw(const std::string& text, TRect r, uint32_t format) {
    return DrawTextExA(dc(), text.data(), int(text.size()), &r, format, nullptr);
  }
  TRect Calc(const std::string& text, TRect r, uint32_t format) {
    DrawTextExA(dc(), text.data(), int(text.size()), &r, format | DT_CALCRECT, nullptr);
    return r;
  }
  TBitmap bmp;
};

// The engine's flags for a text run.
constexpr uint32_t kRunFormat = DT_BOTTOM | DT_SINGLELINE | DT_EXPANDTABS | DT_EXTERNALLEADING;
