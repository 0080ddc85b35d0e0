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
#include "surface/gdi/Text.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "surface/fonts/FontInstance.h"
#include "surface/raster/Bitmap.h"

namespace {

inline uint32_t Blend(uint32_t dst, uint32_t src, unsigned a) {
  if (a >= 255) return src;
  unsigned na = 255 - a;
  unsigned r = (((src >> 16) & 0xFF) * a + ((dst >> 16) & 0xFF) * na + 127) / 255;
  unsigned g = (((src >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * na + 127) / 255;
  unsigned b = ((src & 0xFF) * a + (dst & 0xFF) * na + 127) / 255;
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Paints cells of text of one font on a device context, clipped to the DC and
// optionally to a logical rectangle.
class TextPainter {
 public:
  TextPainter(HDC dc, const FontInstance& font, const TRect* clip)
      : dc_(dc), font_(font), clipped_(clip != nullptr), clip_(clip ? *clip : TRect{}) {
    textPixel_ = TBitmap::ToPixel(dc->textColor & 0xFFFFFF);
    bkPixel_ = TBitmap::ToPixel(dc->bkColor & 0xFFFFFF);
  }

  // Draws `bytes` whose glyphs start at the text-space offsets `offsets` (same count)
  // in a cell of width `width` with its reference point at (x, y). `underlines` are
  // [from, to) text-space ranges to underline (prefix characters).
  void Piece(int x, int y, const std::string& bytes, const std::vector<int>& offsets, int width,
             const std::vector<std::pair<int, int>>& underlines, bool opaque, bool skipTabs) {
    if (!dc_->target) return;
    const FontMetrics& m = font_.Metrics();
    double c = font_.Cos(), s = font_.Sin();
    double ox = x + m.ascent * s, oy = y + m.ascent * c;
    if (opaque) TextRect(ox, oy, 0, -m.ascent, width, m.descent, bkPixel_);
    for (size_t i = 0; i < bytes.size(); ++i) {
      uint8_t b = uint8_t(bytes[i]);
      if (skipTabs && b == '\t') continue;
      const GlyphImage& g = font_.Glyph(b);
      if (g.Empty()) continue;
      int px = int(std::lround(ox + offsets[i] * c)), py = int(std::lround(oy - offsets[i] * s));
      Glyph(g, px, py);
    }
    if (m.underline)
      TextRect(ox, oy, 0, m.underlinePos, width, m.underlinePos + m.underlineThickness, textPixel_);
    if (m.strikeOut)
      TextRect(ox, oy, 0, m.strikeOutPos, width, m.strikeOutPos + m.strikeOutThickness, textPixel_);
    for (auto [from, to] : underlines)
      TextRect(ox, oy, from, m.underlinePos, to, m.underlinePos + m.underlineThickness, textPixel_);
  }

 private:
  template <typename Fn>
  void ForEachPart(TRect r, Fn&& fn) const {
    if (clipped_) {
      r = IntersectRect(r, clip_);
      if (r.IsEmpty()) return;
    }
    dc_->ForEachClipped(r, fn);
  }

  // Blends a glyph image whose pen position is the logical point (px, py).
  void Glyph(const GlyphImage& g, int px, int py) {
    TRect r{px + g.left, py + g.top, px + g.left + g.width, py + g.top + g.height};
    TBitmap& bm = *dc_->target;
    int gx = r.Left + dc_->origin.x, gy = r.Top + dc_->origin.y;  // glyph origin, target space
    ForEachPart(r, [&](const TRect& part) {
      for (int ty = part.Top; ty < part.Bottom; ++ty) {
        uint32_t* row = bm.Scanline(ty);
        const uint8_t* cov = g.coverage.data() + size_t(ty - gy) * size_t(g.width);
        for (int tx = part.Left; tx < part.Right; ++tx) {
          unsigned a = cov[tx - gx];
          if (a) row[tx] = Blend(row[tx], textPixel_, a);
        }
      }
    });
  }

  // Fills the text-space rectangle [x0, x1) x [y0, y1) relative to the baseline origin
  // (ox, oy), rotated along the escapement.
  void TextRect(double ox, double oy, int x0, int y0, int x1, int y1, uint32_t pixel) {
    if (x1 <= x0 || y1 <= y0) return;
    TBitmap& bm = *dc_->target;
    if (!font_.Rotated()) {
      int bx = int(std::lround(ox)), by = int(std::lround(oy));
      ForEachPart(TRect{bx + x0, by + y0, bx + x1, by + y1}, [&](const TRect& part) {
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
    TRect box{int(std::floor(minX)), int(std::floor(minY)), int(std::ceil(maxX)),
              int(std::ceil(maxY))};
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
  const FontInstance& font_;
  bool clipped_;
  TRect clip_;
  uint32_t textPixel_ = 0;
  uint32_t bkPixel_ = 0;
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
    if (b == '\t' && (format_ & DT_EXPANDTABS)) return (x / tab_ + 1) * tab_;
    return x + font_.Advance(b);
  }

  void Measure(Line& line) const {
    line.offsets.resize(line.bytes.size());
    int x = 0;
    for (size_t i = 0; i < line.bytes.size(); ++i) {
      line.offsets[i] = x;
      x = Next(x, uint8_t(line.bytes[i]));
    }
    line.width = x;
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
            size_t to, int maxWidth, std::vector<Line>& out) const {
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
  void Ellipsis(Line& line, int maxWidth) const {
    if (line.width <= maxWidth) return;
    int dots = 3 * font_.Advance('.');
    size_t keep = 0;
    for (size_t k = line.bytes.size(); k > 0; --k) {
      int end = Next(line.offsets[k - 1], uint8_t(line.bytes[k - 1]));
      if (end + dots <= maxWidth) {
        keep = k;
        break;
      }
    }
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

// Removes the "&" prefixes: "&&" is one "&", "&x" is an underlined x, a lone "&" at
// the end is dropped.
void StripPrefixes(const char* text, int count, uint32_t format, std::string& out,
                   std::vector<uint8_t>& prefixed) {
  out.clear();
  prefixed.clear();
  out.reserve(size_t(count));
  prefixed.reserve(size_t(count));
  if (format & DT_NOPREFIX) {
    out.assign(text, size_t(count));
    prefixed.assign(size_t(count), 0);
    return;
  }
  bool show = !(format & DT_HIDEPREFIX);
  for (int i = 0; i < count; ++i) {
    if (text[i] != '&') {
      out.push_back(text[i]);
      prefixed.push_back(0);
      continue;
    }
    if (i + 1 >= count) break;
    ++i;
    out.push_back(text[i]);
    prefixed.push_back(text[i] != '&' && show ? 1 : 0);
  }
}

}  // namespace

int DrawTextExA(HDC dc, const char* text, int count, TRect* rect, uint32_t format, void*) {
  if (!dc || !rect) return 0;
  if (!text) count = 0;
  if (count < 0) count = int(std::strlen(text));
  const FontInstance& font = ResolveFont(dc->font);
  const FontMetrics& m = font.Metrics();

  std::string shown;
  std::vector<uint8_t> prefixed;
  StripPrefixes(text, count, format, shown, prefixed);

  Layout layout(font, format);
  int maxWidth = rect->Right - rect->Left;
  std::vector<Line> lines;
  bool single = (format & DT_SINGLELINE) != 0;
  if (single) {
    lines.push_back(layout.Make(shown, prefixed, 0, shown.size()));
  } else {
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
  }
  if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
    for (Line& line : lines) layout.Ellipsis(line, maxWidth);

  int lineHeight = m.height + (!single && (format & DT_EXTERNALLEADING) ? m.externalLeading : 0);
  int total = single ? m.height : lineHeight * int(lines.size());
  int widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.width);

  if (format & DT_CALCRECT) {
    rect->Right = rect->Left + widest;
    rect->Bottom = rect->Top + total;
    return total;
  }

  int y = rect->Top;
  if (single) {
    if (format & DT_BOTTOM)
      y = rect->Bottom - m.height;
    else if (format & DT_VCENTER)
      y = rect->Top + (rect->Bottom - rect->Top - m.height) / 2;
  }
  TextPainter painter(dc, font, (format & DT_NOCLIP) ? nullptr : rect);
  bool opaque = dc->bkMode == OPAQUE;
  std::vector<std::pair<int, int>> underlines;
  for (const Line& line : lines) {
    int x = rect->Left;
    if (format & DT_CENTER)
      x = rect->Left + (maxWidth - line.width) / 2;
    else if (format & DT_RIGHT)
      x = rect->Right - line.width;
    underlines.clear();
    for (size_t i = 0; i < line.bytes.size(); ++i)
      if (line.prefixed[i])
        underlines.emplace_back(line.offsets[i], layout.Next(line.offsets[i], uint8_t(line.bytes[i])));
    painter.Piece(x, y, line.bytes, line.offsets, line.width, underlines, opaque,
                  (format & DT_EXPANDTABS) != 0);
    y += lineHeight;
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
    x += font.Advance(uint8_t(text[i]));
    if (dx) dx[i] = x;
    if (x <= maxExtent && fitted == i) fitted = i + 1;
  }
  if (fit) *fit = fitted;
  if (size) *size = TSize{x, font.Metrics().height};
  return true;
}

bool GetTextMetricsA(HDC dc, TEXTMETRICA* tm) {
  if (!dc || !tm) return false;
  const FontMetrics& m = ResolveFont(dc->font).Metrics();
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
  std::string bytes(text ? text : "", size_t(count));
  std::vector<int> offsets(bytes.size());
  int w = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    offsets[i] = w;
    w += font.Advance(uint8_t(bytes[i]));
  }
  TextPainter painter(dc, font, nullptr);
  painter.Piece(x, y, bytes, offsets, w, {}, dc->bkMode == OPAQUE, false);
  return true;
}
