#pragma once
// Glyph blending: the text colour laid over target pixels under a glyph's coverage, by
// the widest vector path the processor has.
//
// Every path gives the same pixels: per channel round((ink * a + target * (255 - a)) / 255),
// made opaque, where the coverage a is not 0; a target pixel under no coverage stays as
// it is, alpha included.
#include <cstddef>
#include <cstdint>

#include "surface/core/Export.h"

enum class BlendPath : uint8_t {
  Portable,  // one pixel at a time, plain integer arithmetic
  Sse2,      // four pixels per step
  Avx2,      // eight pixels per step; rows of 5-7 pixels with masked loads and stores
};

// Whether this build and this processor can take the path.
HTM_API bool BlendPathAvailable(BlendPath path);
// The widest available path, found once.
HTM_API BlendPath ChosenBlendPath();

// Blends h rows of w pixels (rows `stride` pixels apart) under coverage rows
// `covStride` bytes apart, with the opaque pixel `ink`; `solid` when every coverage
// value is 0 or 255. Coverage bytes from cov up to covEnd may be read (a path may read
// past a row's end up to there). An unavailable path falls back to the portable one.
HTM_API void BlendGlyphRows(BlendPath path, uint32_t* row, ptrdiff_t stride, const uint8_t* cov,
                            ptrdiff_t covStride, const uint8_t* covEnd, int w, int h, uint32_t ink,
                            bool solid);

// The pixel side of kept runs of text (see DrawnRuns.h), on the same paths: whether h
// rows of w pixels (rows `stride` pixels apart) all hold `pixel`.
HTM_API bool PixelsAllAre(BlendPath path, const uint32_t* row, ptrdiff_t stride, int w, int h,
                          uint32_t pixel);
// Where they all hold `background`, the rows are replaced by h rows of w pixels packed at
// `from` and true is returned; else nothing changes.
HTM_API bool ReplaceBackground(BlendPath path, uint32_t* row, ptrdiff_t stride, const uint32_t* from,
                               int w, int h, uint32_t background);
