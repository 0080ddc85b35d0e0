#pragma once
// The rasterising side of a font: GDI-style metrics, a flat table of advances for the
// 256 Windows-1252 bytes (measuring is a table sum; each advance is learnt on its first
// use, so a new instance loads no glyph) and the glyph images, rendered on first use and
// kept for the life of the instance. An instance is made for one whole
// LOGFONTA (face, height, weight, italic, escapement, ...) and shared between equal ones
// (see FontInstanceFor for how long it is kept); rotated fonts (lfEscapement) are
// separate instances with their own rotated glyphs.
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

#include <vector>

#include "surface/core/Clamped.h"
#include "surface/core/Geometry.h"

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

  // Every metric but maxCharWidth, which needs every advance (see FullMetrics).
  const FontMetrics& Metrics() const { return metrics_; }
  // The metrics with maxCharWidth, loading every advance not yet known.
  const FontMetrics& FullMetrics() const {
    if (!complete_) CompleteAdvances();
    return metrics_;
  }
  // Advance of one byte in pixels, along the text direction; learnt on first use.
  int Advance(uint8_t byte) const {
    const int32_t a = advances_[byte];
    return a != kUnknownAdvance ? a : LearnAdvance(byte);
  }
  // Sum of the advances of `count` bytes; the highest width when that does not fit.
  int Width(const char* text, int count) const {
    int width;
    return KnownWidth(text, count, width) ? width
                                          : WidthLearning(reinterpret_cast<const uint8_t*>(text), count);
  }
  // The same where every advance is known already; false, with nothing learnt, where one
  // is not. Inline code of other libraries measures with it.
  bool KnownWidth(const char* text, int count, int& width) const {
    int64_t w = 0;
    int32_t unknown = 0;
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    for (int i = 0; i < count; ++i) {
      const int32_t a = advances_[p[i]];
      w += a;
      unknown |= a;
    }
    // Known advances are never negative, so a sign bit here is an unknown one.
    if (unknown < 0) return false;
    width = ClampToInt32(w);
    return true;
  }
  // The image of a byte's glyph, rendered on first use.
  const GlyphImage& Glyph(uint8_t byte) const {
    if (!glyphs_) glyphs_ = std::make_unique<GlyphTable>();
    GlyphTable& t = *glyphs_;
    if (!t.rendered[byte]) {
      RenderGlyph(byte, t.images[byte]);
      // A glyph its font made solid (the test face's boxes) needs no scan.
      if (!t.images[byte].solid) MarkSolid(t.images[byte]);
      t.rendered[byte] = true;
      glyphBytes_ += t.images[byte].coverage.size();
    }
    return t.images[byte];
  }
  // Bytes of coverage held by the glyph images rendered so far.
  size_t GlyphBytes() const { return glyphBytes_; }
  // Bytes the instance holds besides the glyphs' coverage: itself, its table of glyph
  // images once one is drawn, and what its rasteriser keeps for the size.
  size_t FixedBytes() const {
    return SelfBytes() + (glyphs_ ? sizeof(GlyphTable) : 0);
  }
  // A box, relative to the pen position (device space, rotation included), that holds
  // the image of every glyph: a glyph whose box meets nothing that may be drawn need not
  // be rendered. Generous rather than tight; the whole range when the face gives no bound.
  // It depends on the widest advance, so the first call learns every advance.
  const TRect& GlyphReach() const {
    if (!complete_) CompleteAdvances();
    return glyphReach_;
  }

  // Text direction: tenths of a degree counter-clockwise, and its cosine and sine.
  int Escapement() const { return escapement_; }
  bool Rotated() const { return escapement_ != 0; }
  double Cos() const { return cos_; }
  double Sin() const { return sin_; }
  // A name for tests and tools: "TestBox" or the file of the face rasterised.
  const std::string& Source() const { return source_; }
  // Tells instances apart for the life of the process, unlike their addresses, which a
  // later instance may take over once this one is gone.
  uint64_t Serial() const { return serial_; }

 protected:
  explicit FontInstance(const LOGFONTA& lf);
  virtual void RenderGlyph(uint8_t byte, GlyphImage& out) const = 0;
  // The advance of a byte, found the way its glyph is loaded for drawing; never negative.
  virtual int32_t LoadAdvance(uint8_t byte) const = 0;
  // Sets maxCharWidth and GlyphReach once every advance is known.
  virtual void FinishMetrics(int maxAdvance) const = 0;
  virtual size_t SelfBytes() const = 0;

  // Sets GlyphReach from a box around every upright glyph (text space, relative to the
  // pen position), turned by the escapement and grown by `margin` pixels.
  void SetUprightGlyphReach(double left, double top, double right, double bottom, int margin) const;
  // Gives every byte the same advance (a face that knows them all up front).
  void SetAllAdvances(int32_t advance);

  mutable FontMetrics metrics_;
  std::string source_;
  mutable TRect glyphReach_{kInt32Min / 2, kInt32Min / 2, kInt32Max / 2, kInt32Max / 2};

 private:
  // Marks an advance not learnt yet; LoadAdvance never gives it.
  static constexpr int32_t kUnknownAdvance = -1;
  struct GlyphTable {
    std::array<GlyphImage, 256> images;
    std::bitset<256> rendered;
  };

  int LearnAdvance(uint8_t byte) const;
  int WidthLearning(const uint8_t* text, int count) const;
  void CompleteAdvances() const;

  uint64_t serial_;
  int escapement_ = 0;
  double cos_ = 1.0;
  double sin_ = 0.0;
  mutable std::array<int32_t, 256> advances_;
  mutable bool complete_ = false;  // every advance known, maxCharWidth and GlyphReach set
  mutable std::unique_ptr<GlyphTable> glyphs_;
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
//
// Memory: an instance holds about 1.2 KB of its own, FreeType's state for its size
// (about 12.5 KB for the TrueType faces here, counted as 16 KB) and, once it has drawn,
// its table of glyph images (12 KB): at most kFontInstanceFixedBytes. So the instances
// that no handle holds take at most kFontCacheInstances * kFontInstanceFixedBytes
// (8 MB) besides the glyph images' kFontCacheGlyphBytes (32 MB). A face file stays open
// while an instance uses it.
std::shared_ptr<const FontInstance> FontInstanceFor(const LOGFONTA& lf);
constexpr size_t kFontCacheInstances = 256;
constexpr size_t kFontCacheGlyphBytes = size_t(32) << 20;
constexpr size_t kFontInstanceFixedBytes = size_t(32) << 10;
// Number of distinct instances the cache holds, the bytes of their glyph images and of
// the rest of them (FontInstance::FixedBytes), and the face files open (for tests).
size_t FontCacheSize();
size_t FontCacheGlyphBytes();
size_t FontCacheFixedBytes();
size_t FontCacheOpenFaces();
// Face names matched through fontconfig whose answers are kept, at most kFontMatchesKept.
size_t FontCacheMatchesKept();
constexpr size_t kFontMatchesKept = 1024;

// An instance made outside the cache, on face files opened for it alone: what an instance
// of the cache must equal (for checks).
std::shared_ptr<const FontInstance> FreshFontInstance(const LOGFONTA& lf);
