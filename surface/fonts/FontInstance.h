#pragma once
// The rasterising side of a font: GDI-style metrics, a flat table of advances for the
// 256 Windows-1252 bytes (measuring is a table sum) and the glyph images, rendered on
// first use and kept for the life of the instance. An instance is made for one whole
// LOGFONTA (face, height, weight, italic, escapement, ...) and shared between equal ones
// (see FontInstanceFor for how long it is kept); rotated fonts (lfEscapement) are
// separate instances with their own rotated glyphs.
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

#include "surface/core/Clamped.h"
#include "surface/core/Geometry.h"
#include <vector>

#include "surface/gdi/GdiObjects.h"

struct FontMetrics {
  int height = 0;  // cell height = ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;  // cell height - em
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  // Decoration lines in text space, relative to the baseline (y down, so negative is
  // above it): rows [pos, pos + thickness).
  int underlinePos = 1;
  int underlineThickness = 1;
  int strikeOutPos = -3;
  int strikeOutThickness = 1;
};

// One glyph's coverage image (0 = nothing, 255 = full), placed relative to the pen
// position on the baseline: column 0 lies at pen.x + left, row 0 at pen.y + top (y down).
// For a rotated font the image is already rotated.
struct GlyphImage {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;  // width * height bytes, rows top-down
  bool solid = false;             // every coverage value is 0 or 255 (no anti-aliasing)
  bool Empty() const { return width <= 0 || height <= 0; }
};

// Sets g.solid from its coverage.
void MarkSolid(GlyphImage& g);

class FontInstance {
 public:
  virtual ~FontInstance() = default;
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;

  const FontMetrics& Metrics() const { return metrics_; }
  // Advance of one byte in pixels, along the text direction.
  int Advance(uint8_t byte) const { return advances_[byte]; }
  // Sum of the advances of `count` bytes; the highest width when that does not fit.
  int Width(const char* text, int count) const {
    int64_t w = 0;
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    for (int i = 0; i < count; ++i) w += advances_[p[i]];
    return ClampToInt32(w);
  }
  // The image of a byte's glyph, rendered on first use.
  const GlyphImage& Glyph(uint8_t byte) const {
    if (!rendered_[byte]) {
      RenderGlyph(byte, glyphs_[byte]);
      // A glyph its font made solid (the test face's boxes) needs no scan.
      if (!glyphs_[byte].solid) MarkSolid(glyphs_[byte]);
      rendered_[byte] = true;
      glyphBytes_ += glyphs_[byte].coverage.size();
    }
    return glyphs_[byte];
  }
  // Bytes of coverage held by the glyph images rendered so far.
  size_t GlyphBytes() const { return glyphBytes_; }
  // A box, relative to the pen position (device space, rotation included), that holds
  // the image of every glyph: a glyph whose box meets nothing that may be drawn need not
  // be rendered. Generous rather than tight; the whole range when the face gives no bound.
  const TRect& GlyphReach() const { return glyphReach_; }

  // Text direction: tenths of a degree counter-clockwise, and its cosine and sine.
  int Escapement() const { return escapement_; }
  bool Rotated() const { return escapement_ != 0; }
  double Cos() const { return cos_; }
  double Sin() const { return sin_; }
  // A name for tests and tools: "TestBox" or the file of the face rasterised.
  const std::string& Source() const { return source_; }

 protected:
  explicit FontInstance(const LOGFONTA& lf);
  virtual void RenderGlyph(uint8_t byte, GlyphImage& out) const = 0;

  // Sets GlyphReach from a box around every upright glyph (text space, relative to the
  // pen position), turned by the escapement and grown by `margin` pixels.
  void SetUprightGlyphReach(double left, double top, double right, double bottom, int margin);

  FontMetrics metrics_;
  std::array<int32_t, 256> advances_{};
  std::string source_;
  TRect glyphReach_{kInt32Min / 2, kInt32Min / 2, kInt32Max / 2, kInt32Max / 2};

 private:
  int escapement_ = 0;
  double cos_ = 1.0;
  double sin_ = 0.0;
  mutable std::array<GlyphImage, 256> glyphs_;
  mutable std::bitset<256> rendered_;
  mutable size_t glyphBytes_ = 0;
};

// Rotates an upright glyph image (text space) by the instance direction into device
// space, sampling pixel centres (exact for multiples of 90 degrees).
GlyphImage RotateGlyph(const GlyphImage& upright, double cos, double sin);

// The instance of a font handle, resolved on first use and cached on the handle.
const FontInstance& ResolveFont(HFONT font);
// The shared instance for a logical font (the font cache is keyed by the whole LOGFONTA).
// The cache keeps the instances that font handles hold, and of the others the most
// recently looked up, as long as they are at most kFontCacheInstances in all and their
// glyph images take at most kFontCacheGlyphBytes.
std::shared_ptr<const FontInstance> FontInstanceFor(const LOGFONTA& lf);
constexpr size_t kFontCacheInstances = 64;
constexpr size_t kFontCacheGlyphBytes = size_t(32) << 20;
// Number of distinct instances the cache holds, and the bytes of their glyph images
// (for tests).
size_t FontCacheSize();
size_t FontCacheGlyphBytes();
