#pragma once
// A RenderHTML call on a white bitmap whose canvas uses the test face "TestBox" at em
// 10 (ascent 8, descent 2, every glyph 10 pixels wide, "gh" 10 high) in black. The
// settings are those of the combo box; the outputs are kept for the assertions.
#include <string>

#include "htmcombo/engine/RenderHtml.h"
#include "surface/canvas/Canvas.h"
#include "surface/raster/Bitmap.h"
#include "tests/support/Pixels.h"

class TImageList;
class THTMLPictureCache;
class TPictureContainer;

struct RenderCall {
  explicit RenderCall(int width = 200, int height = 60, int em = 10) : bmp(width, height) {
    TCanvas& c = bmp.Canvas();
    c.Font().SetName("TestBox");
    c.Font().SetHeight(-em);
    c.Font().SetColor(clBlack);
    c.Brush().SetColor(clWhite);
    bounds = {0, 0, width, height};
  }
  TCanvas& canvas() { return bmp.Canvas(); }

  // Inputs.
  TRect bounds;
  int pointX = 0, pointY = 0;
  int shadowOffset = 0;
  bool hitTestOnly = false, measureOnly = false, selected = false, blinkOn = true;
  bool wordWrap = true;
  TColor shadowColor = clBlack;
  int focusAnchorIndex = -1, hoverAnchorIndex = -1;
  bool scaleImages = false, hoverOnlyStyle = false;
  double imageScale = 1.0;
  TColor urlColor = clBlue, hoverBackColor = clNone, hoverTextColor = clNone;
  TImageList* images = nullptr;
  THTMLPictureCache* cache = nullptr;
  TPictureContainer* container = nullptr;

  // Outputs, with values that show whether the call touched them.
  String hitAnchor = "untouched";
  String plainText = "stale";
  String focusedAnchor = "stale";
  int maxLineWidth = -1, totalHeight = -1, anchorCount = -1, hitAnchorIndex = 7;
  TRect hitAnchorRect{1, 2, 3, 4};
  bool result = false;

  bool Run(const String& markup) {
    result = RenderHTML(canvas(), markup, bounds, images, pointX, pointY, focusAnchorIndex,
                        hoverAnchorIndex, shadowOffset, hitTestOnly, measureOnly, scaleImages,
                        selected, blinkOn, hoverOnlyStyle, wordWrap, imageScale, urlColor,
                        hoverBackColor, hoverTextColor, shadowColor, hitAnchor, plainText,
                        focusedAnchor, maxLineWidth, totalHeight, anchorCount, hitAnchorIndex,
                        hitAnchorRect, cache, container);
    return result;
  }

  TColor At(int x, int y) const { return bmp.Pixel(x, y); }
  bool All(const TRect& r, TColor c) const { return testsupport::AllPixels(bmp, r, c); }
  int Inked() const { return testsupport::InkedPixels(bmp); }
  // Columns [left, right) of row y that are black, as a string of '#' and '.'.
  std::string Row(int y, int left, int right) const {
    std::string s;
    for (int x = left; x < right; ++x) s += bmp.Pixel(x, y) == clBlack ? '#' : '.';
    return s;
  }

  // One character per 10-pixel cell from x = left on row y: '#' black, '.' white, 'o'
  // any other colour (sampled at the cell's middle column).
  std::string Cells(int y, int left, int count) const {
    std::string s;
    for (int i = 0; i < count; ++i) {
      TColor c = bmp.Pixel(left + 10 * i + 5, y);
      s += c == clBlack ? '#' : c == clWhite ? '.' : 'o';
    }
    return s;
  }

  TBitmap bmp;
};
