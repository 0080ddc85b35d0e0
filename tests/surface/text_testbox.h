#pragma once
// Helpers of the text tests: a white bitmap whose canvas uses the test face "TestBox"
// at em 10 (ascent 8, descent 2), black text.
#include <string>

#include "surface/canvas/Canvas.h"
#include "surface/raster/Bitmap.h"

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
  // True when every pixel of the rectangle has colour c.
  bool All(const TRect& r, TColor c) const {
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (bmp.Pixel(x, y) != c) return false;
    return true;
  }
  // Number of pixels that are not white.
  int Inked() const {
    int n = 0;
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x)
        if (bmp.Pixel(x, y) != clWhite) ++n;
    return n;
  }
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
