#pragma once
// Pixel maps for shape tests: a bitmap area as rows of one letter per colour, so a
// failing test prints what was drawn next to what was expected.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "surface/raster/Bitmap.h"

namespace shapestest {

using Legend = std::map<char, TColor>;

// Rows of the whole bitmap; colours missing from the legend show as '?'.
inline std::vector<std::string> Map(const TBitmap& bitmap, const Legend& legend) {
  std::vector<std::string> rows;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.Width(); ++x) {
      char c = '?';
      for (const auto& [letter, color] : legend)
        if (bitmap.Pixel(x, y) == color) c = letter;
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace shapestest
