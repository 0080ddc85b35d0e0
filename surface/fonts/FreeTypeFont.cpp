// Font instances rasterised by FreeType.
//
// Metrics follow the classic desktop: a negative lfHeight is the em in pixels, a positive
// one the cell height; ascent and descent come from the OS/2 win metrics (hhea when there
// are none); cell height = ascent + descent; internal leading = cell - em; external
// leading = the part of the hhea line gap that the win metrics do not already cover.
//
// A bitmap-only face is drawn from a strike only when one fits: for a negative lfHeight
// a strike whose ascent is the em (the classic raster faces keep their accents in the
// internal leading, so -11 picks the 13-pixel strike of "MS Sans Serif"), for a positive
// one a strike whose cell height is lfHeight.
//
// Bytes are Windows-1252 and looked up as Unicode, except on symbol-encoded faces, where
// byte b is U+F000 + b of the MS symbol cmap; a symbol face without one is read through
// its Macintosh cmap, which holds the symbol encoding byte for byte, and only then
// through its Unicode cmap with the Unicode character of the symbol encoding (0xB7 is
// the bullet). The Unicode cmap comes last because it can be wrong: the "Symbol" face
// of fonts-wine maps U+2022 BULLET to its infinity sign.
//
// Synthetic styles where the face has none: bold widens the strokes by one pixel and
// each advance by one pixel; italic shears by about 12 degrees. Escapement rotates the
// glyphs (outline transform; strikes are rotated as images).
#include <cmath>
#include <cstring>

#include "surface/core/Strings.h"
#include "surface/fonts/FontSources.h"

#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

FtLibrary::FtLibrary() {
  if (FT_Init_FreeType(&library) != 0) library = nullptr;
}
FtLibrary::~FtLibrary() {
  if (library) FT_Done_FreeType(library);
}

double RequestedEm(int lfHeight, double cellUnits, double unitsPerEm) {
  if (lfHeight < 0) return -double(lfHeight);
  if (lfHeight == 0) return kDefaultEm;
  if (cellUnits <= 0) return lfHeight;
  return lfHeight * unitsPerEm / cellUnits;
}

namespace {
// The symbol encoding (as of the classic "Symbol" face) in Unicode, bytes 0x20..0xFF;
// 0 where the byte has no character.
constexpr char16_t kSymbolToUnicode[224] = {
    // 0x20
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217,
    0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
    // 0x30
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A,
    0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    // 0x40
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1,
    0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    // 0x50
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396,
    0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
    // 0x60
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5,
    0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
    // 0x70
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6,
    0x007B, 0x007C, 0x007D, 0x223C, 0,
    // 0x80
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x90
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660,
    0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    // 0xB0
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261,
    0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287,
    0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    // 0xD0
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228,
    0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2,
    0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
    // 0xF0
    0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5,
    0x23A6, 0x23AB, 0x23AC, 0x23AD, 0,
};

constexpr FT_Fixed kItalicShear = 0x0366A;  // tan(12 degrees) in 16.16

int RoundScaled(double units, double scale) { return int(std::lround(units * scale)); }

// Copies a rendered FreeType bitmap into a coverage image.
void CopyBitmap(const FT_Bitmap& bm, int left, int top, GlyphImage& out) {
  out = GlyphImage{};
  if (bm.width == 0 || bm.rows == 0) return;
  out.left = left;
  out.top = top;
  out.width = int(bm.width);
  out.height = int(bm.rows);
  out.coverage.assign(size_t(out.width) * size_t(out.height), 0);
  for (int y = 0; y < out.height; ++y) {
    const uint8_t* src = bm.buffer + ptrdiff_t(y) * bm.pitch;
    uint8_t* dst = out.coverage.data() + size_t(y) * size_t(out.width);
    switch (bm.pixel_mode) {
      case FT_PIXEL_MODE_MONO:
        for (int x = 0; x < out.width; ++x) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        break;
      case FT_PIXEL_MODE_GRAY: {
        int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
        for (int x = 0; x < out.width; ++x)
          dst[x] = levels == 255 ? src[x] : uint8_t(src[x] * 255 / levels);
        break;
      }
      case FT_PIXEL_MODE_BGRA:
        for (int x = 0; x < out.width; ++x) dst[x] = src[4 * x + 3];
        break;
      default:
        break;
    }
  }
}

// Bold by smearing one pixel to the right.
void EmboldenImage(GlyphImage& g) {
  if (g.Empty()) return;
  int w = g.width + 1;
  std::vector<uint8_t> cov(size_t(w) * size_t(g.height), 0);
  for (int y = 0; y < g.height; ++y) {
    const uint8_t* src = g.coverage.data() + size_t(y) * size_t(g.width);
    uint8_t* dst = cov.data() + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) {
      uint8_t a = x < g.width ? src[x] : 0, b = x > 0 ? src[x - 1] : 0;
      dst[x] = std::max(a, b);
    }
  }
  g.width = w;
  g.coverage.swap(cov);
}

// Italic by shifting each row right by its height above the baseline times the shear.
void ShearImage(GlyphImage& g) {
  if (g.Empty()) return;
  const double shear = kItalicShear / 65536.0;
  auto shift = [&](int row) { return int(std::floor(-(g.top + row + 0.5) * shear + 0.5)); };
  int lo = std::min(shift(0), shift(g.height - 1)), hi = std::max(shift(0), shift(g.height - 1));
  int w = g.width + hi - lo;
  std::vector<uint8_t> cov(size_t(w) * size_t(g.height), 0);
  for (int y = 0; y < g.height; ++y) {
    int dx = shift(y) - lo;
    std::memcpy(cov.data() + size_t(y) * size_t(w) + size_t(dx),
                g.coverage.data() + size_t(y) * size_t(g.width), size_t(g.width));
  }
  g.left += lo;
  g.width = w;
  g.coverage.swap(cov);
}

// Where a byte's glyph lies in the face: the symbol encoding on symbol faces,
// Windows-1252 read as Unicode on the others.
FT_UInt LookUp(FT_Face face, bool symbol, uint8_t byte) {
  if (symbol) {
    if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0) {
      if (FT_UInt g = FT_Get_Char_Index(face, 0xF000u + byte)) return g;
      if (FT_UInt g = FT_Get_Char_Index(face, byte)) return g;
    }
    if (FT_Select_Charmap(face, FT_ENCODING_APPLE_ROMAN) == 0)
      if (FT_UInt g = FT_Get_Char_Index(face, byte)) return g;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
      if (FT_UInt g = FT_Get_Char_Index(face, 0xF000u + byte)) return g;
      char32_t u = byte >= 0x20 ? kSymbolToUnicode[byte - 0x20] : 0;
      if (u)
        if (FT_UInt g = FT_Get_Char_Index(face, u)) return g;
      return FT_Get_Char_Index(face, byte);
    }
    return 0;
  }
  if (face->charmap && face->charmap->encoding == FT_ENCODING_UNICODE)
    return FT_Get_Char_Index(face, Cp1252ToUnicode(byte));
  return FT_Get_Char_Index(face, byte);
}

// An instance is one size of a shared face: its own FreeType size object, made active
// before each glyph is loaded, since the face's other instances use the face too.
class FreeTypeInstance : public FontInstance {
 public:
  FreeTypeInstance(const LOGFONTA& lf, std::shared_ptr<const FtFace> face)
      : FontInstance(lf), face_(std::move(face)) {}
  ~FreeTypeInstance() override {
    if (size_) FT_Done_Size(size_);
  }

  bool Setup(const LOGFONTA& lf);

 protected:
  void RenderGlyph(uint8_t byte, GlyphImage& out) const override;
  int32_t LoadAdvance(uint8_t byte) const override;
  void FinishMetrics(int maxAdvance) const override;
  size_t SelfBytes() const override { return sizeof *this + kSizeStateBytes; }

 private:
  // What FreeType keeps for a size of a TrueType face (its copy of the control values,
  // storage, function tables, twilight points and the interpreter's context), about
  // 12.5 KB for the faces here; a generous figure for the cache's memory bound.
  static constexpr size_t kSizeStateBytes = 16 << 10;

  FT_Int32 LoadFlags() const {
    FT_Int32 flags = FT_LOAD_DEFAULT;
    if (face_->scalable) flags |= FT_LOAD_NO_BITMAP;
    if (mono_) flags |= FT_LOAD_TARGET_MONO;
    return flags;
  }
  // Loads a byte's glyph at this instance's size into the face's glyph slot.
  bool Load(uint8_t byte) const {
    if (face_->face->size != size_) FT_Activate_Size(size_);
    return FT_Load_Glyph(face_->face, face_->index[byte], LoadFlags()) == 0;
  }

  std::shared_ptr<const FtFace> face_;
  FT_Size size_ = nullptr;
  double scale_ = 1;  // pixels per font unit
  bool synthBold_ = false;
  bool synthItalic_ = false;
  bool mono_ = false;
};

bool FreeTypeInstance::Setup(const LOGFONTA& lf) {
  const FtFace& f = *face_;
  FT_Face face = f.face;
  source_ = f.path;
  mono_ = lf.lfQuality == 3;  // NONANTIALIASED_QUALITY
  if (FT_New_Size(face, &size_) != 0) {
    size_ = nullptr;
    return false;
  }
  if (FT_Activate_Size(size_) != 0) return false;
  const TT_OS2* os2 = f.os2;
  const TT_HoriHeader* hhea = f.hhea;

  FontMetrics& m = metrics_;
  double upem = face->units_per_EM ? face->units_per_EM : 2048;
  if (!f.scalable) {
    const FtFace::Strike* found = nullptr;
    for (const FtFace::Strike& s : f.strikes) {
      if ((lf.lfHeight < 0 && s.ascent == -int64_t(lf.lfHeight)) ||
          (lf.lfHeight > 0 && s.ascent + s.descent == lf.lfHeight) ||
          (lf.lfHeight == 0 && s.ascent == kDefaultEm)) {
        found = &s;
        break;
      }
    }
    if (!found || FT_Select_Size(face, found->index) != 0) return false;
    m.ascent = found->ascent;
    m.descent = found->descent;
    m.height = m.ascent + m.descent;
    m.internalLeading = m.descent;
    m.externalLeading = std::max(0, found->lineHeight - m.height);
    scale_ = found->yPpem / upem;
  } else {
    double winA = 0, winD = 0;
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
      winA = os2->usWinAscent;
      winD = os2->usWinDescent;
    } else {
      winA = face->ascender;
      winD = -face->descender;
    }
    double em = std::clamp(RequestedEm(lf.lfHeight, winA + winD, upem), 1.0, double(kMaxEm));
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(em * 64)), 72, 72) != 0) return false;
    scale_ = em / upem;
    m.ascent = RoundScaled(winA, scale_);
    m.descent = lf.lfHeight > 0 && lf.lfHeight <= kMaxEm ? lf.lfHeight - m.ascent
                                                         : RoundScaled(winD, scale_);
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - int(std::lround(em)));
    double gap = hhea ? hhea->Line_Gap : 0;
    double hheaCell = hhea ? hhea->Ascender - hhea->Descender : winA + winD;
    m.externalLeading = std::max(0, RoundScaled(gap - ((winA + winD) - hheaCell), scale_));
  }

  // Styles.
  int weight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  bool faceBold = (face->style_flags & FT_STYLE_FLAG_BOLD) || (os2 && os2->usWeightClass >= 600);
  bool faceItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  synthBold_ = weight >= 600 && !faceBold;
  synthItalic_ = lf.lfItalic && !faceItalic;
  m.weight = weight;
  m.italic = lf.lfItalic != 0;
  m.underline = lf.lfUnderline != 0;
  m.strikeOut = lf.lfStrikeOut != 0;

  // Decoration lines.
  m.underlineThickness = std::max(1, RoundScaled(face->underline_thickness, scale_));
  int under = face->underline_position ? RoundScaled(-face->underline_position, scale_) : 1;
  m.underlinePos = std::max(1, under - m.underlineThickness / 2);
  if (m.underlinePos + m.underlineThickness > m.descent)
    m.underlinePos = std::max(0, m.descent - m.underlineThickness);
  if (os2 && os2->yStrikeoutSize > 0) {
    m.strikeOutThickness = std::max(1, RoundScaled(os2->yStrikeoutSize, scale_));
    m.strikeOutPos = -std::max(1, RoundScaled(os2->yStrikeoutPosition, scale_));
  } else {
    m.strikeOutThickness = m.underlineThickness;
    m.strikeOutPos = -std::max(1, m.ascent / 3);
  }

  // The advances are learnt on use; maxCharWidth and GlyphReach once all are known.
  if (f.scalable && os2 && os2->xAvgCharWidth > 0)
    m.aveCharWidth = std::max(1, RoundScaled(os2->xAvgCharWidth, scale_) + (synthBold_ ? 1 : 0));
  else
    m.aveCharWidth = std::max(1, Advance('x'));
  return true;
}

// Hinted, whole pixels, along the unrotated text: the advance of the glyph as it is
// loaded for drawing.
int32_t FreeTypeInstance::LoadAdvance(uint8_t byte) const {
  int adv = 0;
  if (Load(byte)) adv = int((face_->face->glyph->advance.x + 32) >> 6);
  if (synthBold_) adv += 1;
  return std::max(0, adv);
}

void FreeTypeInstance::FinishMetrics(int maxW) const {
  FontMetrics& m = metrics_;
  m.maxCharWidth = maxW;
  // Where glyphs can lie: the face's bounding box (scalable faces) and the cell, grown by
  // a whole cell on every side, which covers hinting, synthetic styles and a bounding
  // box that a face states too small.
  FT_Face face = face_->face;
  double left = 0, top = -m.ascent, right = maxW, bottom = m.descent;
  if (face_->scalable) {
    left = std::min(left, face->bbox.xMin * scale_);
    right = std::max(right, face->bbox.xMax * scale_);
    top = std::min(top, -face->bbox.yMax * scale_);
    bottom = std::max(bottom, -face->bbox.yMin * scale_);
  }
  SetUprightGlyphReach(left, top, right, bottom, std::max(m.height, maxW) + 2);
}

void FreeTypeInstance::RenderGlyph(uint8_t byte, GlyphImage& out) const {
  out = GlyphImage{};
  if (byte < 0x20) return;  // control bytes draw nothing
  if (!Load(byte)) return;
  FT_GlyphSlot slot = face_->face->glyph;
  FT_Render_Mode mode = mono_ ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (synthItalic_) {
      FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (synthBold_) {
      FT_Outline_EmboldenXY(&slot->outline, 64, 0);
    }
    if (Rotated()) {
      FT_Matrix rot{FT_Fixed(std::lround(Cos() * 65536)), FT_Fixed(std::lround(-Sin() * 65536)),
                    FT_Fixed(std::lround(Sin() * 65536)), FT_Fixed(std::lround(Cos() * 65536))};
      FT_Outline_Transform(&slot->outline, &rot);
    }
    if (FT_Render_Glyph(slot, mode) != 0) return;
    CopyBitmap(slot->bitmap, slot->bitmap_left, -slot->bitmap_top, out);
    return;
  }
  if (slot->format != FT_GLYPH_FORMAT_BITMAP) return;
  CopyBitmap(slot->bitmap, slot->bitmap_left, -slot->bitmap_top, out);
  if (synthItalic_) ShearImage(out);
  if (synthBold_) EmboldenImage(out);
  if (Rotated()) out = RotateGlyph(out, Cos(), Sin());
}
}  // namespace

FtFace::~FtFace() {
  if (face) FT_Done_Face(face);
}

std::shared_ptr<const FtFace> OpenFtFace(const std::string& path, int index,
                                         std::shared_ptr<FtLibrary> library) {
  if (!library || !library->library) return nullptr;
  auto f = std::make_shared<FtFace>();
  f->library = std::move(library);
  if (FT_New_Face(f->library->library, path.c_str(), index, &f->face) != 0) {
    f->face = nullptr;
    return nullptr;
  }
  FT_Face face = f->face;
  f->path = path;
  f->scalable = FT_IS_SCALABLE(face);
  f->os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  f->hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  if (f->os2 && f->os2->version == 0xFFFF) f->os2 = nullptr;

  // The strikes of a bitmap-only face, as the face's own size object selects them.
  if (!f->scalable) {
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
      if (FT_Select_Size(face, i) != 0) continue;
      const FT_Size_Metrics& sm = face->size->metrics;
      f->strikes.push_back(FtFace::Strike{i, int((sm.ascender + 32) >> 6),
                                          int((-sm.descender + 32) >> 6),
                                          int((sm.height + 32) >> 6), double(sm.y_ppem)});
    }
  }

  // Character mapping.
  bool symbolCmap = false;
  for (int i = 0; i < face->num_charmaps; ++i)
    if (face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) symbolCmap = true;
  const TT_OS2* os2 = f->os2;
  f->symbol = symbolCmap || (os2 && (os2->ulCodePageRange1 & 0x80000000u) &&
                             !(os2->ulCodePageRange1 & 1u));
  if (!f->symbol) FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  for (int b = 0; b < 256; ++b) f->index[size_t(b)] = LookUp(face, f->symbol, uint8_t(b));
  return f;
}

std::unique_ptr<FontInstance> MakeFreeTypeInstance(const LOGFONTA& lf,
                                                   std::shared_ptr<const FtFace> face) {
  if (!face) return nullptr;
  auto instance = std::make_unique<FreeTypeInstance>(lf, std::move(face));
  if (!instance->Setup(lf)) return nullptr;
  return instance;
}
