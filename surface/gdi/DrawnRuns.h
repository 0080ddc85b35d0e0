#pragma once
// Drawn runs of text, kept between paintings. The glyphs of a run of one upright font,
// blended in one colour over a target of one colour, give the same pixels wherever the
// run lands; painted again over the same colour, the run copies them instead of blending
// every glyph. The items of a list are painted over and over (scrolling, hovering,
// selecting) in the same few colours, so most of their runs come from here.
//
// Memory: at most kDrawnRunBytes of pixels in at most kDrawnRuns runs; the runs used
// least recently go first. A run of more than kDrawnRunMaxPixels pixels or
// kDrawnRunMaxBytes characters is not kept. Like the font cache, the runs are not
// locked: they belong to the thread that paints.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "surface/core/Export.h"
#include "surface/core/Geometry.h"

// What the pixels of a drawn run depend on, besides the colour of the target under it.
// The pen positions of its glyphs follow from the font and the bytes (and whether tabs
// expand, which also skips their glyphs).
struct DrawnRunKey {
  uint64_t font = 0;  // FontInstance::Serial
  uint32_t ink = 0;   // the text colour's pixel
  bool expandTabs = false;
  std::string_view bytes;

  bool operator==(const DrawnRunKey&) const = default;
};

// The pixels of a run drawn with its pen at (0, 0) over target pixels that all were
// `background`: `box` relative to the pen, `pixels` its rows top-down, box.Width() each.
// The pixel at `inked` (an index into them) is one the glyphs changed, where there is
// one: a target that already shows the run there fails the check for the background at
// the first look. `width` is the run's advance, which places it in a line.
struct DrawnRun {
  TRect box;
  int width = 0;
  uint32_t background = 0;
  const uint32_t* pixels = nullptr;
  size_t inked = 0;
};

// The run kept for key, or null; a run found becomes the most recently used.
HTM_API const DrawnRun* FindDrawnRun(const DrawnRunKey& key);
// Keeps the pixels of a run `width` wide drawn over `background`: box.Height() rows of
// box.Width() pixels, `stride` pixels apart from `rows` on, in place of what the key had.
// A run too large to keep is left alone.
HTM_API void KeepDrawnRun(const DrawnRunKey& key, const TRect& box, int width, uint32_t background,
                          const uint32_t* rows, ptrdiff_t stride);

constexpr size_t kDrawnRunBytes = size_t(4) << 20;
constexpr size_t kDrawnRuns = 4096;
constexpr size_t kDrawnRunMaxPixels = 16384;
constexpr size_t kDrawnRunMaxBytes = 256;

// What is kept now: runs and bytes of pixels (for tests); Forget drops every run.
HTM_API size_t DrawnRunCount();
HTM_API size_t DrawnRunPixelBytes();
HTM_API void ForgetDrawnRuns();
