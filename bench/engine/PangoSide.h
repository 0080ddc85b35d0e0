#pragma once
// Pango's side of the benchmark: the items laid out by Pango and painted by cairo as the
// engine lays them out and paints them. Every item has its own layout, set up once with
// what the engine reads from its markup but Pango takes beside it (the font, the box
// width with word wrapping, tab stops, the alignment); each call parses the item's
// Pango markup, puts the pictures in as inline shapes and lays the text out, as the
// engine reads its markup at every call.
#include <memory>
#include <string>
#include <vector>

#include "bench/engine/BenchItems.h"
#include "surface/gdi/Text.h"

// A picture of an item as Pango gets it: an inline shape of the engine's picture size.
struct ShapePicture {
  TSize size{};
  bool middle = false;  // centred on the text, else standing on the baseline
};

class PangoSide {
 public:
  // The face at an absolute pixel size, for every item.
  PangoSide(const char* family, int pixelSize);
  ~PangoSide();
  PangoSide(const PangoSide&) = delete;
  PangoSide& operator=(const PangoSide&) = delete;

  // Sets up an item; returns its number for the calls below.
  int Add(const BenchItem& item, std::vector<ShapePicture> pictures);

  // Layout and its size; the height in pixels (-1 when the markup does not parse).
  int Measure(int item);
  // The item's rectangle (kPaintWidth x height) filled in white with `fill`, the body
  // colour filled over the box, and the layout painted 2 pixels in from the left.
  void Paint(int item, int height, bool fill);

  // What the font gives: the size of one line of plain text, and the description of the
  // font Pango really loaded.
  TSize TextSize(const std::string& text);
  std::string LoadedFont();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Pango's version, for the tables.
std::string PangoVersion();
