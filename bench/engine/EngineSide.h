#pragma once
// The engine's side of the benchmark: the demo's pictures and the three calls the combo
// box makes on an item (MeasureItem, DrawItem, the mouse's hit test), on canvases in one
// face and size.
#include <memory>
#include <string>

#include "surface/core/Geometry.h"
#include "surface/core/Strings.h"
#include "surface/gdi/Text.h"
#include "surface/raster/Bitmap.h"

struct FaceChoice {
  const char* name;
  int height;  // the canvas font's height: negative for the em in pixels
};

// The demo's combo boxes are 209 pixels wide; items are drawn 2 pixels in from the left
// of a rectangle 4 pixels wider, as DrawItem does.
constexpr int kBoxWidth = 209;
constexpr int kPaintWidth = kBoxWidth + 4;
constexpr int kPaintMaxHeight = 200;
// Where the mouse stands for the hit test: in the first line, over most items' text.
inline const TPoint kHitPoint{100, 8};

class EngineSide {
 public:
  explicit EngineSide(FaceChoice face);
  ~EngineSide();

  // MeasureItem: layout only on a scratch canvas 1000 pixels high; the item's height.
  int Measure(const String& markup);
  // DrawItem: the item rectangle (kPaintWidth x height) filled in the window colour with
  // `fill`, then the markup drawn into it.
  void Paint(const String& markup, int height, bool fill);
  // The mouse over an item of that height: positioning at a point without drawing.
  bool HitTest(const String& markup, int height, TPoint point);
  // Measures, paints and hit-tests once without going through the three calls above, so
  // that a profiler watching those sees no font or picture made on first use.
  void WarmUp(const String& markup, int height);
  // The last painting's pixels.
  const TBitmap& Painted() const { return target_; }

  // What the face gives: the size of one line of plain text and the file drawn from.
  TSize TextSize(const std::string& text);
  std::string FaceSource();
  // The size the engine gives an IMG source alone on a line.
  TSize PictureSize(const std::string& source);

 private:
  struct Pictures;
  std::unique_ptr<Pictures> pictures_;
  TBitmap scratch_{1, 1};
  TBitmap target_{kPaintWidth, kPaintMaxHeight};
};
