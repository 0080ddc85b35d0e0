// The engine measures plain runs from their extent instead of laying them out; the
// rectangle must be the one DrawTextEx(DT_CALCRECT) gives, for every kind of run.
#include <gtest/gtest.h>

#include <string>

#include "htmcombo/engine/LinePass.h"
#include "surface/gdi/Text.h"
#include "surface/raster/Bitmap.h"

namespace {

// Checks MeasureRun against GDI's own DT_CALCRECT answer for each combination of font, format,
// rectangle and run, both starting from the same rectangle and canvas font.
constexpr uint32_t kFormat = DT_BOTTOM | DT_SINGLELINE | DT_EXPANDTABS | DT_EXTERNALLEADING;

TEST(MeasureRun, GivesTheRectangleOfDrawTextEx) {
  // Without DT_NOPREFIX in the format, "a&&b" shows one ampersand and "&x" none, so their drawn
  // width is not that of the raw characters.
  const std::string runs[] = {"a",         "word ",      "two words",  "a&&b",  "&x",
                              "tab\there", "trailing&", "",           " ",     "\xE9t\xE9",
                              "a much longer run of text than the rectangle is wide"};
  struct Font { const char* name; int height; TFontStyles style; } fonts[] = {
      {"TestBox", -10, {}}, {"MS Sans Serif", -11, {}}, {"MS Sans Serif", -11, fsBold},
      {"Tahoma", -16, fsItalic}};
  // Widths of 199, 35 and 0; the first two start off the origin, which exposes a result that
  // ignores Left or Top.
  const TRect rects[] = {{1, 0, 200, 40}, {5, 3, 40, 20}, {0, 0, 0, 10}};
  TBitmap bitmap(10, 10);
  TCanvas& canvas = bitmap.Canvas();
  for (const Font& f : fonts) {
    canvas.Font().SetName(f.name);
    canvas.Font().SetHeight(f.height);
    canvas.Font().SetStyle(f.style);
    for (uint32_t format : {kFormat, kFormat | DT_END_ELLIPSIS}) {
      for (const TRect& r : rects) {
        for (const std::string& run : runs) {
          TRect expected = r;
          // DT_CALCRECT overwrites the rectangle instead of drawing, hence the copy of r; the
          // empty run is passed as length 0.
          DrawTextExA(canvas.Handle(), run.data(), int(run.size()), &expected, format | DT_CALCRECT);
          const TRect got = MeasureRun(canvas, run, r, format, canvas.TextExtent(run));
          EXPECT_EQ(got, expected) << f.name << " '" << run << "' format " << format << " in "
                                   << r.Left << "," << r.Right;
        }
      }
    }
  }
}

}  // namespace
