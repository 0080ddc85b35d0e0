// The built-in test face "TestBox": no file, exact metrics, box glyphs.
//
//   em          -lfHeight for a negative height, lfHeight for a positive one (the cell
//               height is the em: no internal leading), 11 for 0
//   ascent      round(0.8 em) (halves up); descent = em - ascent
//   leading     internal 0, external 0; cell height = em
//   advances    every byte, the blank included, advances by em
//   glyphs      every byte except the blanks (0x20, 0xA0) and the control bytes (< 0x20)
//               is a solid box from the top of the ascent to the bottom of the descent,
//               filling its whole advance, without anti-aliasing
//   underline   one row, the second row below the ascent: baseline + 1 (the cell row
//               top + ascent + 1), moved up to the last row when the descent is shorter
//   strike-out  one row, ascent / 2 rows above the baseline (cell row top + ascent -
//               ascent / 2, integer division)
//   bold, italic change nothing, neither metrics nor glyphs.
#include <cstring>
#include <strings.h>

#include "surface/fonts/FontSources.h"

bool IsTestBoxName(const char* faceName) { return strcasecmp(faceName, "TestBox") == 0; }

namespace {
class TestBoxInstance : public FontInstance {
 public:
  explicit TestBoxInstance(const LOGFONTA& lf) : FontInstance(lf) {
    int64_t h = lf.lfHeight;
    int em = int(std::clamp<int64_t>(h < 0 ? -h : h > 0 ? h : kDefaultEm, 1, kMaxEm));
    em_ = em;
    FontMetrics& m = metrics_;
    m.ascent = (8 * em + 5) / 10;
    m.descent = em - m.ascent;
    m.height = em;
    m.internalLeading = 0;
    m.externalLeading = 0;
    m.aveCharWidth = em;
    m.maxCharWidth = em;
    m.weight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    m.italic = lf.lfItalic != 0;
    m.underline = lf.lfUnderline != 0;
    m.strikeOut = lf.lfStrikeOut != 0;
    m.underlinePos = std::min(1, m.descent - 1);
    m.underlineThickness = 1;
    m.strikeOutPos = -(m.ascent / 2);
    m.strikeOutThickness = 1;
    SetAllAdvances(em);
    source_ = "TestBox";
    SetUprightGlyphReach(0, -m.ascent, em, m.descent, 1);
  }

 protected:
  void RenderGlyph(uint8_t byte, GlyphImage& out) const override {
    if (byte <= 0x20 || byte == 0xA0) return;
    GlyphImage box;
    box.left = 0;
    box.top = -metrics_.ascent;
    box.width = em_;
    box.height = em_;
    box.coverage.assign(size_t(em_) * size_t(em_), 255);
    out = Rotated() ? RotateGlyph(box, Cos(), Sin()) : std::move(box);
    // Rotated by taking the nearest pixel, the box stays without anti-aliasing.
    out.solid = !out.Empty();
  }
  int32_t LoadAdvance(uint8_t) const override { return em_; }
  // Every advance is the em, set up front with maxCharWidth and GlyphReach.
  void FinishMetrics(int) const override {}
  size_t SelfBytes() const override { return sizeof *this; }

 private:
  int em_ = kDefaultEm;
};
}  // namespace

std::unique_ptr<FontInstance> MakeTestBoxInstance(const LOGFONTA& lf) {
  return std::make_unique<TestBoxInstance>(lf);
}
