#pragma once
// A long list whose items name many faces and sizes, measured by the engine against the
// same list in one font: the cost of font instances made and looked up while a list is
// measured, which a font cache smaller than the list's variety turns into a cliff.
#include <vector>

#include "bench/engine/EngineSide.h"

// The list's faces (scalable ones that every side of the benchmark can open) and sizes.
constexpr int kVariedFaceCount = 5;
constexpr int kVariedSizeCount = 20;  // 6 to 36 points
extern const char* const kVariedFaces[kVariedFaceCount];
int VariedSize(int index);  // the index-th size in points, 6 to 36

// Item n of the list: a short row in the n-th face/size pair (cycling through all of
// them), or, with oneFont, the same row in the font of the first pair.
std::vector<String> VariedFontItems(int count, bool oneFont);

struct VariedFontResult {
  int items = 0;     // items of each list
  int measured = 0;  // of them measured before the time ran out
  int pairs = kVariedFaceCount * kVariedSizeCount;
  double variedNsPerItem = 0, oneFontNsPerItem = 0;  // over the whole lists
  double ratio = 0;                                  // of the two totals
  double chunkRatio = 0, chunkRatioLow = 0, chunkRatioHigh = 0;  // median and quartiles
};

// Measures both lists in alternating chunks of `chunk` items, the order swapped at every
// chunk, as the combo box measures a list it is given; stops after the chunk that passes
// `seconds` (a slow font cache would otherwise take many minutes).
VariedFontResult MeasureVariedFontList(EngineSide& engine, int items, int chunk, double seconds);
