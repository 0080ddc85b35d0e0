// Text measuring and drawing with the font selected into a device context.
//
// A drawn piece of text is a cell: its top-left corner is the reference point, its
// baseline lies `ascent` below it (along the escapement's normal for rotated fonts), its
// glyphs follow each other along the escapement. With the OPAQUE background mode the
// cell is filled with the background colour first; then the glyphs are blended over
// the target with their coverage; then the underline, strike-out and prefix lines.
//
// DrawTextEx lays the text out as the classic desktop does: lines (split at CR, LF or
// CR LF unless single-line, wrapped at blanks with DT_WORDBREAK), tabs every eight
// average character widths (DT_EXPANDTABS), "&" prefixes (unless DT_NOPREFIX), "..."
// at the end of a line that does not fit (DT_END_ELLIPSIS), horizontal alignment per
// line, vertical alignment of a single line, clipping to the rectangle (unless
// DT_NOCLIP). Rotated fonts are laid out unrotated; each line is then drawn from its
// reference point along the escapement.
//
// Positions and widths stop at the ends of the coordinate range (a run of a million
// wide glyphs does not wrap round); a glyph placed beyond them is not drawn.
#include "surface/gdi/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "surface/fonts/FontInstance.h"
#include "surface/gdi/DrawnRuns.h"
#include "surface/gdi/GlyphBlend.h"
#include "surface/raster/Bitmap.h"

namespace {

// Room for `n` elements: on the stack up to N, on the heap beyond.
template <typename T, size_t N>
class SmallBuffer {
 public:
  explicit SmallBuffer(size_t n) {
    if (n > N) {
      heap_ = std::make_unique<T[]>(n);
      data_ = heap_.get();
    }
  }
  SmallBuffer(const SmallBuffer&) = delete;
  SmallBuffer& operator=(const SmallBuffer&) = delete;
  T* data() { return data_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }

 private:
  T local_[N];
  std::unique_ptr<T[]> heap_;
  T* data_ = local_;
};

// One line of text ready to paint: `count` bytes, the text-space start of each, its
// width, and optionally which characters are underlined as prefixes.
struct LineView {
  const char* bytes = nullptr;
  const int* offsets = nullptr;
  const uint8_t* prefixed = nullptr;  // null when none is
  size_t count = 0;
  int width = 0;
  // End of character i: the start of the next one, the width for the last.
  int End(size_t i) const { return i + 1 < count ? offsets[i + 1] : width; }
};

// Top of a single line's cell in the rectangle.
int SingleLineTop(const TRect& rect, uint32_t format, int height) {
  if (format & DT_BOTTOM) return SubClamped(rect.Bottom, height);
  if (format & DT_VCENTER)
    return ClampToInt32(rect.Top + (int64_t(rect.Bottom) - rect.Top - height) / 2);
  return rect.Top;
}

// Left end of a line of the given width in the rectangle.
int LineLeft(const TRect& rect, uint32_t format, int width) {
  if (format & DT_CENTER)
    return ClampToInt32(rect.Left + (int64_t(rect.Right) - rect.Left - width) / 2);
  if (format & DT_RIGHT) return SubClamped(rect.Right, width);
  return rect.Left;
}

// Paints cells of text of one font on a device context, clipped to the DC and
// optionally to a logical rectangle.
class TextPainter {
 public:
  TextPainter(HDC dc, const FontInstance& font, const TRect* clip)
      : dc_(dc),
        font_(font),
        ink_(TBitmap::ToPixel(dc->textColor & 0xFFFFFF)),
        blend_(ChosenBlendPath()),
        bkPixel_(TBitmap::ToPixel(dc->bkColor & 0xFFFFFF)),
        clips_(dc->ClipRects().size()) {
    // What may be drawn, in target space, worked out once for all the glyphs.
    TRect limit{};
    if (clip) {
      limit = *clip;
      OffsetRect(limit, dc->origin.x, dc->origin.y);
    }
    if (!dc->target) return;  // nothing to draw on: no part may be drawn
    bits_ = dc->target->Bits();
    stride_ = dc->target->Width();
    for (const TRect& c : dc->ClipRects()) {
      TRect part = clip ? IntersectRect(c, limit) : c;
      if (part.IsEmpty()) continue;
      clips_[clipCount_++] = part;
      visible_.Left = std::min(visible_.Left, part.Left);
      visible_.Top = std::min(visible_.Top, part.Top);
      visible_.Right = std::max(visible_.Right, part.Right);
      visible_.Bottom = std::max(visible_.Bottom, part.Bottom);
    }
  }

  // Whether no part may be drawn at all.
  bool DrawsNothing() const { return clipCount_ == 0; }

  // Whether a line of `count` bytes may come from the drawn runs (see DrawnRuns.h).
  bool MayKeep(int count) const {
    return clipCount_ == 1 && !font_.Rotated() && count > 0 && size_t(count) <= kDrawnRunMaxBytes;
  }
  uint32_t Ink() const { return ink_; }

  // A single line without prefixes whose run is `kept`, placed in rect by the kept width
  // as a single line is: copied, with its decorations, where the target under it holds
  // the kept background. False, with nothing drawn, elsewhere.
  bool KeptLine(const DrawnRun& kept, const char* bytes, int count, const TRect& rect,
                uint32_t format) {
    const FontMetrics& m = font_.Metrics();
    const int bx = LineLeft(rect, format, kept.width);
    const int by = AddClamped(SingleLineTop(rect, format, m.height), m.ascent);
    uint32_t* const first = BoxInPart(bx, by, kept.box);
    if (!first || !CopyKept(first, kept)) return false;
    Decorations(bx, by, LineView{bytes, nullptr, nullptr, size_t(count), kept.width});
    return true;
  }

  // Draws a line whose cell has its reference point at (x, y). `kept` is the drawn run
  // of its bytes when it was looked up already.
  void Piece(int x, int y, const LineView& line, bool opaque, bool skipTabs,
             std::optional<const DrawnRun*> kept = std::nullopt) {
    if (clipCount_ == 0) return;
    const FontMetrics& m = font_.Metrics();
    double ox, oy;
    if (!font_.Rotated()) {
      // Upright: whole-pixel pen positions along the baseline.
      const int bx = x, by = AddClamped(y, m.ascent);
      ox = bx;
      oy = by;
      if (opaque) TextRect(ox, oy, 0, -m.ascent, line.width, m.descent, bkPixel_);
      if (!GlyphsAsDrawnRun(bx, by, line, skipTabs, kept)) BlendGlyphs(bx, by, line, skipTabs);
    } else {
      double c = font_.Cos(), s = font_.Sin();
      ox = x + m.ascent * s;
      oy = y + m.ascent * c;
      if (opaque) TextRect(ox, oy, 0, -m.ascent, line.width, m.descent, bkPixel_);
      for (size_t i = 0; i < line.count; ++i) {
        uint8_t b = uint8_t(line.bytes[i]);
        if (skipTabs && b == '\t') continue;
        const int px = ClampToInt32(std::round(ox + line.offsets[i] * c));
        const int py = ClampToInt32(std::round(oy - line.offsets[i] * s));
        if (!MayShow(px, py)) continue;
        const GlyphImage& g = font_.Glyph(b);
        if (!g.Empty()) Glyph(g, px, py);
      }
    }
    Decorations(ox, oy, line);
  }

 private:
  // The underline, strike-out and prefix lines of a line whose baseline starts at
  // (ox, oy), over its glyphs.
  void Decorations(double ox, double oy, const LineView& line) {
    const FontMetrics& m = font_.Metrics();
    const uint32_t ink = ink_;
    if (m.underline)
      TextRect(ox, oy, 0, m.underlinePos, line.width, m.underlinePos + m.underlineThickness, ink);
    if (m.strikeOut)
      TextRect(ox, oy, 0, m.strikeOutPos, line.width, m.strikeOutPos + m.strikeOutThickness, ink);
    if (line.prefixed)
      for (size_t i = 0; i < line.count; ++i)
        if (line.prefixed[i])
          TextRect(ox, oy, line.offsets[i], m.underlinePos, line.End(i),
                   m.underlinePos + m.underlineThickness, ink);
  }

  // Calls fn for each target-space part of the logical rectangle r that may be drawn.
  template <typename Fn>
  void ForEachPart(TRect r, Fn&& fn) {
    OffsetRect(r, dc_->origin.x, dc_->origin.y);
    for (size_t k = 0; k < clipCount_; ++k) {
      TRect part = IntersectRect(r, clips_[k]);
      if (!part.IsEmpty()) fn(part);
    }
  }

  // Blends the glyphs of an upright line, pen on the baseline at (bx, by), one by one.
  void BlendGlyphs(int bx, int by, const LineView& line, bool skipTabs) {
    for (size_t i = 0; i < line.count; ++i) {
      const uint8_t b = uint8_t(line.bytes[i]);
      if (skipTabs && b == '\t') continue;
      const int px = AddClamped(bx, line.offsets[i]);
      if (!MayShow(px, by)) continue;
      const GlyphImage& g = font_.Glyph(b);
      if (!g.Empty()) Glyph(g, px, by);
    }
  }

  // The target pixel of the top-left corner of a box relative to the pen at (bx, by),
  // where the box lies inside the one part that may be drawn; null elsewhere.
  uint32_t* BoxInPart(int bx, int by, const TRect& box) const {
    const int64_t ox = int64_t(bx) + dc_->origin.x, oy = int64_t(by) + dc_->origin.y;
    const TRect& part = clips_[0];
    if (ox + box.Left < part.Left || oy + box.Top < part.Top || ox + box.Right > part.Right ||
        oy + box.Bottom > part.Bottom)
      return nullptr;
    return bits_ + (oy + box.Top) * stride_ + (ox + box.Left);
  }

  // The target pixel under the kept run's inked one, its box starting at `first`.
  const uint32_t* InkedUnder(const uint32_t* first, const DrawnRun& kept) const {
    const size_t w = size_t(kept.box.Width());
    return first + ptrdiff_t(kept.inked / w) * stride_ + ptrdiff_t(kept.inked % w);
  }

  // Copies the kept run whose box starts at the target pixel `first` where every target
  // pixel under it holds its background; false, with nothing drawn, elsewhere.
  bool CopyKept(uint32_t* first, const DrawnRun& kept) {
    return *InkedUnder(first, kept) == kept.background &&
           ReplaceBackground(blend_, first, stride_, kept.pixels, kept.box.Width(), kept.box.Height(),
                             kept.background);
  }

  // The glyphs of an upright line as a drawn run (see DrawnRuns.h), where all of them
  // lie inside the one part that may be drawn over target pixels of one colour: copied
  // when the run is kept for that colour, else blended and kept. False, with nothing
  // drawn, elsewhere. `known` is what looking the run up gave, when that was done.
  bool GlyphsAsDrawnRun(int bx, int by, const LineView& line, bool skipTabs,
                        std::optional<const DrawnRun*> known) {
    if (clipCount_ != 1 || line.count == 0 || line.count > kDrawnRunMaxBytes) return false;
    const DrawnRunKey key{font_.Serial(), ink_, skipTabs, {line.bytes, line.count}};
    if (const DrawnRun* kept = known ? *known : FindDrawnRun(key)) {
      // The glyphs cover the kept box wherever the run is drawn.
      const TRect box = kept->box;  // a copy: keeping the run again drops this one
      uint32_t* const first = BoxInPart(bx, by, box);
      if (!first) return false;
      if (CopyKept(first, *kept)) return true;
      // Over another background the run is blended and kept for that one instead.
      const uint32_t background = *first;
      if (*InkedUnder(first, *kept) != background ||
          !PixelsAllAre(blend_, first, stride_, box.Width(), box.Height(), background))
        return false;
      BlendGlyphs(bx, by, line, skipTabs);
      KeepDrawnRun(key, box, line.width, background, first, stride_);
      return true;
    }

    // The box of every glyph image, relative to the pen. A glyph that cannot show is not
    // rendered, as BlendGlyphs would not; its line is blended there.
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (size_t i = 0; i < line.count; ++i) {
      const uint8_t b = uint8_t(line.bytes[i]);
      if (skipTabs && b == '\t') continue;
      if (!MayShow(AddClamped(bx, line.offsets[i]), by)) return false;
      const GlyphImage& g = font_.Glyph(b);
      if (g.Empty()) continue;
      const int64_t x = int64_t(line.offsets[i]) + g.left;
      left = std::min(left, x);
      right = std::max(right, x + g.width);
      top = std::min(top, int64_t(g.top));
      bottom = std::max(bottom, int64_t(g.top) + g.height);
    }
    if (left >= right) return true;  // blanks only: nothing to blend
    if (left < kInt32Min || right > kInt32Max) return false;
    const TRect box{int(left), int(top), int(right), int(bottom)};
    uint32_t* const first = BoxInPart(bx, by, box);
    if (!first) return false;
    const uint32_t background = *first;
    if (!PixelsAllAre(blend_, first, stride_, box.Width(), box.Height(), background)) return false;
    BlendGlyphs(bx, by, line, skipTabs);
    KeepDrawnRun(key, box, line.width, background, first, stride_);
    return true;
  }

  // Whether a glyph whose pen position is the logical point (px, py) can show: its
  // font's reach around the pen meets what may be drawn. Glyphs that cannot are not even
  // rendered, so a run far longer than what shows costs no glyph images.
  bool MayShow(int px, int py) const {
    const TRect& reach = font_.GlyphReach();
    const int64_t tx = int64_t(px) + dc_->origin.x, ty = int64_t(py) + dc_->origin.y;
    return tx + reach.Right > visible_.Left && tx + reach.Left < visible_.Right &&
           ty + reach.Bottom > visible_.Top && ty + reach.Top < visible_.Bottom;
  }

  // Blends a glyph image whose pen position is the logical point (px, py): clipped as a
  // whole, then row by row without further tests.
  void Glyph(const GlyphImage& g, int px, int py) {
    const int64_t gx = int64_t(px) + g.left + dc_->origin.x, gy = int64_t(py) + g.top + dc_->origin.y;
    // Clamped, the box still meets no clip part (all inside the target) unless it did.
    const TRect box{ClampToInt32(gx), ClampToInt32(gy), ClampToInt32(gx + g.width),
                    ClampToInt32(gy + g.height)};
    // Locals, since the pixel stores might otherwise alias them.
    const ptrdiff_t stride = stride_, covStride = g.width;
    uint32_t* const bits = bits_;
    const uint32_t ink = ink_;
    const bool solid = g.solid;
    const BlendPath path = blend_;
    const uint8_t* const covEnd = g.coverage.data() + g.coverage.size();
    for (size_t k = 0; k < clipCount_; ++k) {
      const TRect part = IntersectRect(box, clips_[k]);
      if (part.IsEmpty()) continue;
      const int w = part.Right - part.Left;
      const uint8_t* cov = g.coverage.data() + (part.Top - gy) * covStride + (part.Left - gx);
      uint32_t* row = bits + part.Top * stride + part.Left;
      BlendGlyphRows(path, row, stride, cov, covStride, covEnd, w, part.Bottom - part.Top, ink, solid);
    }
  }

  // Fills the text-space rectangle [x0, x1) x [y0, y1) relative to the baseline origin
  // (ox, oy), rotated along the escapement.
  void TextRect(double ox, double oy, int x0, int y0, int x1, int y1, uint32_t pixel) {
    if (x1 <= x0 || y1 <= y0) return;
    TBitmap& bm = *dc_->target;
    if (!font_.Rotated()) {
      int bx = ClampToInt32(std::round(ox)), by = ClampToInt32(std::round(oy));
      ForEachPart(TRect{AddClamped(bx, x0), AddClamped(by, y0), AddClamped(bx, x1), AddClamped(by, y1)},
                  [&](const TRect& part) {
        for (int ty = part.Top; ty < part.Bottom; ++ty) {
          uint32_t* row = bm.Scanline(ty);
          std::fill(row + part.Left, row + part.Right, pixel);
        }
      });
      return;
    }
    double c = font_.Cos(), s = font_.Sin();
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (int i = 0; i < 4; ++i) {
      double x = (i & 1) ? x1 : x0, y = (i & 2) ? y1 : y0;
      double X = ox + x * c + y * s, Y = oy - x * s + y * c;
      minX = std::min(minX, X);
      maxX = std::max(maxX, X);
      minY = std::min(minY, Y);
      maxY = std::max(maxY, Y);
    }
    TRect box{ClampToInt32(std::floor(minX)), ClampToInt32(std::floor(minY)),
              ClampToInt32(std::ceil(maxX)), ClampToInt32(std::ceil(maxY))};
    ForEachPart(box, [&](const TRect& part) {
      for (int ty = part.Top; ty < part.Bottom; ++ty) {
        uint32_t* row = bm.Scanline(ty);
        double Y = ty - dc_->origin.y + 0.5 - oy;
        for (int tx = part.Left; tx < part.Right; ++tx) {
          double X = tx - dc_->origin.x + 0.5 - ox;
          double x = X * c - Y * s, y = X * s + Y * c;
          if (x >= x0 && x < x1 && y >= y0 && y < y1) row[tx] = pixel;
        }
      }
    });
  }

  HDC dc_;
  uint32_t* bits_ = nullptr;
  ptrdiff_t stride_ = 0;
  const FontInstance& font_;
  uint32_t ink_;
  BlendPath blend_;
  uint32_t bkPixel_ = 0;
  SmallBuffer<TRect, 4> clips_;
  size_t clipCount_ = 0;
  TRect visible_{kInt32Max, kInt32Max, kInt32Min, kInt32Min};  // around the clip parts
};

// One laid-out line of DrawTextEx.
struct Line {
  std::string bytes;
  std::vector<uint8_t> prefixed;  // 1 where the character is underlined as a prefix
  std::vector<int> offsets;       // text-space start of each character
  int width = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

class Layout {
 public:
  Layout(const FontInstance& font, uint32_t format) : font_(font), format_(format) {
    tab_ = 8 * std::max(1, font.Metrics().aveCharWidth);
  }

  // Advance of byte b at text-space position x of its line.
  int Next(int x, uint8_t b) const {
    if (b == '\t' && (format_ & DT_EXPANDTABS)) return ClampToInt32((int64_t(x) / tab_ + 1) * tab_);
    return AddClamped(x, font_.Advance(b));
  }

  // Sets the text-space start of bytes [from, to), the first at x; returns where the
  // last one ends.
  int Measure(const char* bytes, size_t from, size_t to, int x, int* offsets) const {
    for (size_t i = from; i < to; ++i) {
      offsets[i] = x;
      x = Next(x, uint8_t(bytes[i]));
    }
    return x;
  }

  void Measure(Line& line) const {
    line.offsets.resize(line.bytes.size());
    line.width = Measure(line.bytes.data(), 0, line.bytes.size(), 0, line.offsets.data());
  }

  // How many leading characters of a line (`count` of them starting at `offsets`,
  // `width` wide in all) fit into maxWidth with "..." after them.
  size_t EllipsisKeep(const int* offsets, size_t count, int width, int64_t maxWidth) const {
    const int64_t dots = 3 * int64_t(font_.Advance('.'));
    for (size_t k = count; k > 0; --k)
      if ((k < count ? offsets[k] : width) + dots <= maxWidth) return k;
    return 0;
  }

  Line Make(const std::string& text, const std::vector<uint8_t>& prefixed, size_t from,
            size_t to) const {
    Line line;
    line.bytes = text.substr(from, to - from);
    line.prefixed.assign(prefixed.begin() + ptrdiff_t(from), prefixed.begin() + ptrdiff_t(to));
    Measure(line);
    return line;
  }

  // Wraps the paragraph [from, to) at blanks into lines no wider than maxWidth; a word
  // wider than the line stays whole on a line of its own. Blanks at a wrap are dropped.
  void Wrap(const std::string& text, const std::vector<uint8_t>& prefixed, size_t from,
            size_t to, int64_t maxWidth, std::vector<Line>& out) const {
    size_t start = from;
    do {
      size_t i = start, fitEnd = start, next = to;
      int x = 0;
      bool any = false;
      while (i < to) {
        size_t j = i;
        int xj = x;
        if (i == start)
          while (j < to && IsBlank(text[j])) xj = Next(xj, uint8_t(text[j++]));
        while (j < to && !IsBlank(text[j])) xj = Next(xj, uint8_t(text[j++]));
        if (any && xj > maxWidth) {
          next = i;
          break;
        }
        any = true;
        fitEnd = j;
        size_t k = j;
        int xk = xj;
        while (k < to && IsBlank(text[k])) xk = Next(xk, uint8_t(text[k++]));
        i = k;
        x = xk;
        next = k;
        if (xj > maxWidth) break;
      }
      out.push_back(Make(text, prefixed, start, fitEnd));
      start = next;
    } while (start < to);
  }

  // Cuts the line so that it and "..." fit into maxWidth.
  void Ellipsis(Line& line, int64_t maxWidth) const {
    if (line.width <= maxWidth) return;
    const size_t keep = EllipsisKeep(line.offsets.data(), line.bytes.size(), line.width, maxWidth);
    line.bytes.resize(keep);
    line.prefixed.resize(keep);
    line.bytes += "...";
    line.prefixed.insert(line.prefixed.end(), 3, 0);
    Measure(line);
  }

 private:
  const FontInstance& font_;
  uint32_t format_;
  int tab_;
};

// Removes the "&" prefixes of `count` bytes into `out`, marking in `prefixed` the
// characters underlined: "&&" is one "&", "&x" is an underlined x, a lone "&" at the
// end is dropped. Both outputs have room for `count`; returns how many were written.
size_t StripPrefixes(const char* text, int count, uint32_t format, char* out, uint8_t* prefixed) {
  if (count <= 0) return 0;
  if (format & DT_NOPREFIX) {
    std::memcpy(out, text, size_t(count));
    std::memset(prefixed, 0, size_t(count));
    return size_t(count);
  }
  bool show = !(format & DT_HIDEPREFIX);
  size_t n = 0;
  for (int i = 0; i < count; ++i) {
    if (text[i] != '&') {
      out[n] = text[i];
      prefixed[n++] = 0;
      continue;
    }
    if (i + 1 >= count) break;
    ++i;
    out[n] = text[i];
    prefixed[n++] = text[i] != '&' && show ? 1 : 0;
  }
  return n;
}

bool AnyEllipsis(uint32_t format) {
  return (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) != 0;
}

// DrawTextEx of one line (DT_SINGLELINE), the way the engine draws and measures every
// run: laid out in buffers on the stack (on the heap only for very long runs), with
// the bytes copied as they are when there is no prefix to strip.
int DrawSingleLine(HDC dc, const FontInstance& font, const char* text, int count, TRect* rect,
                   uint32_t format) {
  const FontMetrics& m = font.Metrics();
  // The painter knows what may be drawn: where that is nothing, nothing is laid out.
  const bool measuring = (format & DT_CALCRECT) != 0;
  std::optional<TextPainter> painter;
  if (!measuring) {
    painter.emplace(dc, font, (format & DT_NOCLIP) ? nullptr : rect);
    if (painter->DrawsNothing()) return m.height;
  }
  const int64_t maxWidth = int64_t(rect->Right) - rect->Left;
  const bool prefixes = count > 0 && !(format & DT_NOPREFIX) && std::memchr(text, '&', size_t(count));
  // A line kept among the drawn runs is copied without being laid out; the run found
  // serves the blending below when it cannot be copied.
  std::optional<const DrawnRun*> kept;
  if (!measuring && !prefixes && dc->bkMode != OPAQUE && painter->MayKeep(count)) {
    kept = FindDrawnRun(DrawnRunKey{font.Serial(), painter->Ink(), (format & DT_EXPANDTABS) != 0,
                                    {text, size_t(count)}});
    const DrawnRun* run = *kept;
    if (run && !(AnyEllipsis(format) && run->width > maxWidth) &&
        painter->KeptLine(*run, text, count, *rect, format))
      return m.height;
  }

  const Layout layout(font, format);
  const size_t room = size_t(count) + 3;  // the text and an ellipsis
  SmallBuffer<char, 256> bytes(room);
  SmallBuffer<uint8_t, 256> prefixed(room);
  SmallBuffer<int, 256> offsets(room);
  size_t n = 0;
  bool anyPrefix = false;
  if (prefixes) {
    n = StripPrefixes(text, count, format, bytes.data(), prefixed.data());
    for (size_t i = 0; i < n && !anyPrefix; ++i) anyPrefix = prefixed[i] != 0;
  } else if (count > 0) {
    std::memcpy(bytes.data(), text, size_t(count));
    n = size_t(count);
  }

  int width = layout.Measure(bytes.data(), 0, n, 0, offsets.data());
  if (AnyEllipsis(format) && width > maxWidth) {
    kept.reset();  // the line shown is another one
    // Keep the longest start that fits with "..." after it.
    const size_t keep = layout.EllipsisKeep(offsets.data(), n, width, maxWidth);
    const int x = keep < n ? offsets[keep] : width;
    for (size_t j = keep; j < keep + 3; ++j) {
      bytes[j] = '.';
      prefixed[j] = 0;
    }
    n = keep + 3;
    width = layout.Measure(bytes.data(), keep, n, x, offsets.data());
  }

  if (measuring) {
    rect->Right = AddClamped(rect->Left, width);
    rect->Bottom = AddClamped(rect->Top, m.height);
    return m.height;
  }
  painter->Piece(LineLeft(*rect, format, width), SingleLineTop(*rect, format, m.height),
                LineView{bytes.data(), offsets.data(), anyPrefix ? prefixed.data() : nullptr, n,
                         width},
                dc->bkMode == OPAQUE, (format & DT_EXPANDTABS) != 0, kept);
  return m.height;
}

}  // namespace

int DrawTextExA(HDC dc, const char* text, int count, TRect* rect, uint32_t format, void*) {
  if (!dc || !rect) return 0;
  if (!text) count = 0;
  if (count < 0) count = int(std::strlen(text));
  const FontInstance& font = ResolveFont(dc->font);
  if (format & DT_SINGLELINE) return DrawSingleLine(dc, font, text, count, rect, format);
  const FontMetrics& m = font.Metrics();

  std::string shown(size_t(count), '\0');
  std::vector<uint8_t> prefixed(static_cast<size_t>(count));
  shown.resize(StripPrefixes(text, count, format, shown.data(), prefixed.data()));
  prefixed.resize(shown.size());

  Layout layout(font, format);
  const int64_t maxWidth = int64_t(rect->Right) - rect->Left;
  std::vector<Line> lines;
  size_t from = 0;
  for (;;) {
    size_t to = from;
    while (to < shown.size() && shown[to] != '\r' && shown[to] != '\n') ++to;
    if (format & DT_WORDBREAK)
      layout.Wrap(shown, prefixed, from, to, maxWidth, lines);
    else
      lines.push_back(layout.Make(shown, prefixed, from, to));
    if (to >= shown.size()) break;
    from = to + 1;
    if (shown[to] == '\r' && from < shown.size() && shown[from] == '\n') ++from;
    if (from >= shown.size()) break;
  }
  if (AnyEllipsis(format))
    for (Line& line : lines) layout.Ellipsis(line, maxWidth);

  int lineHeight = m.height + (format & DT_EXTERNALLEADING ? m.externalLeading : 0);
  int total = ClampToInt32(int64_t(lineHeight) * int64_t(lines.size()));
  int widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.width);

  if (format & DT_CALCRECT) {
    rect->Right = AddClamped(rect->Left, widest);
    rect->Bottom = AddClamped(rect->Top, total);
    return total;
  }

  int y = rect->Top;
  TextPainter painter(dc, font, (format & DT_NOCLIP) ? nullptr : rect);
  bool opaque = dc->bkMode == OPAQUE;
  for (const Line& line : lines) {
    painter.Piece(LineLeft(*rect, format, line.width), y,
                  LineView{line.bytes.data(), line.offsets.data(), line.prefixed.data(),
                           line.bytes.size(), line.width},
                  opaque, (format & DT_EXPANDTABS) != 0);
    y = AddClamped(y, lineHeight);
  }
  return total;
}

int DrawTextA(HDC dc, const char* text, int count, TRect* rect, uint32_t format) {
  return DrawTextExA(dc, text, count, rect, format, nullptr);
}
bool GetTextExtentPoint32A(HDC dc, const char* text, int count, TSize* size) {
  if (!dc || !size) return false;
  const FontInstance& font = ResolveFont(dc->font);
  size->cx = text && count > 0 ? font.Width(text, count) : 0;
  size->cy = font.Metrics().height;
  return true;
}

bool GetTextExtentExPointA(HDC dc, const char* text, int count, int maxExtent, int* fit, int* dx,
                           TSize* size) {
  if (!dc) return false;
  if (!text || count < 0) count = 0;
  const FontInstance& font = ResolveFont(dc->font);
  int x = 0, fitted = 0;
  for (int i = 0; i < count; ++i) {
    x = AddClamped(x, font.Advance(uint8_t(text[i])));
    if (dx) dx[i] = x;
    if (x <= maxExtent && fitted == i) fitted = i + 1;
  }
  if (fit) *fit = fitted;
  if (size) *size = TSize{x, font.Metrics().height};
  return true;
}

bool GetTextMetricsA(HDC dc, TEXTMETRICA* tm) {
  if (!dc || !tm) return false;
  const FontMetrics& m = ResolveFont(dc->font).FullMetrics();
  tm->tmHeight = m.height;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmInternalLeading = m.internalLeading;
  tm->tmExternalLeading = m.externalLeading;
  tm->tmAveCharWidth = m.aveCharWidth;
  tm->tmMaxCharWidth = m.maxCharWidth;
  tm->tmWeight = m.weight;
  tm->tmItalic = m.italic;
  tm->tmUnderlined = m.underline;
  tm->tmStruckOut = m.strikeOut;
  return true;
}

bool TextOutA(HDC dc, int x, int y, const char* text, int count) {
  if (!dc) return false;
  if (!text || count < 0) count = 0;
  const FontInstance& font = ResolveFont(dc->font);
  SmallBuffer<int, 256> offsets(static_cast<size_t>(count));
  int w = 0;
  for (int i = 0; i < count; ++i) {
    offsets[size_t(i)] = w;
    w = AddClamped(w, font.Advance(uint8_t(text[i])));
  }
  TextPainter painter(dc, font, nullptr);
  painter.Piece(x, y, LineView{text, offsets.data(), nullptr, size_t(count), w},
                dc->bkMode == OPAQUE, false);
  return true;
}
