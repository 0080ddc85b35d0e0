// Instances share one open face per file and learn their advances on first use: what
// they measure and draw must equal an instance on a face opened for it alone that
// loads every glyph at once, whatever other sizes of the face were used in between.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "surface/fonts/FontInstance.h"

namespace {
LOGFONTA Logical(const char* face, int height, int weight = FW_NORMAL, bool italic = false,
                 int quality = 0) {
  LOGFONTA lf;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfQuality = uint8_t(quality);
  return lf;
}

std::string Describe(const LOGFONTA& lf) {
  return std::string(lf.lfFaceName) + " height " + std::to_string(lf.lfHeight) + " weight " +
         std::to_string(lf.lfWeight) + (lf.lfItalic ? " italic" : "") +
         (lf.lfQuality == 3 ? " mono" : "");
}

// Every size from 6 to 72 pixels upright; bold, italic and both, cell heights (positive
// lfHeight) and unsmoothed glyphs at every third one.
std::vector<LOGFONTA> FontsOf(const char* face) {
  std::vector<LOGFONTA> fonts;
  for (int px = 6; px <= 72; ++px) {
    fonts.push_back(Logical(face, -px));
    if (px % 3 != 0) continue;
    fonts.push_back(Logical(face, -px, FW_BOLD));
    fonts.push_back(Logical(face, -px, FW_NORMAL, true));
    fonts.push_back(Logical(face, -px, FW_BOLD, true));
    fonts.push_back(Logical(face, px + 2));
    fonts.push_back(Logical(face, -px, FW_NORMAL, false, 3));
  }
  return fonts;
}

void ExpectSameMetrics(const FontMetrics& a, const FontMetrics& b, const std::string& what) {
  EXPECT_EQ(a.height, b.height) << what;
  EXPECT_EQ(a.ascent, b.ascent) << what;
  EXPECT_EQ(a.descent, b.descent) << what;
  EXPECT_EQ(a.internalLeading, b.internalLeading) << what;
  EXPECT_EQ(a.externalLeading, b.externalLeading) << what;
  EXPECT_EQ(a.aveCharWidth, b.aveCharWidth) << what;
  EXPECT_EQ(a.maxCharWidth, b.maxCharWidth) << what;
  EXPECT_EQ(a.weight, b.weight) << what;
  EXPECT_EQ(a.italic, b.italic) << what;
  EXPECT_EQ(a.underlinePos, b.underlinePos) << what;
  EXPECT_EQ(a.underlineThickness, b.underlineThickness) << what;
  EXPECT_EQ(a.strikeOutPos, b.strikeOutPos) << what;
  EXPECT_EQ(a.strikeOutThickness, b.strikeOutThickness) << what;
}

void ExpectSameGlyph(const GlyphImage& a, const GlyphImage& b, const std::string& what) {
  EXPECT_EQ(a.left, b.left) << what;
  EXPECT_EQ(a.top, b.top) << what;
  EXPECT_EQ(a.width, b.width) << what;
  EXPECT_EQ(a.height, b.height) << what;
  EXPECT_TRUE(a.coverage == b.coverage) << what;
}

class FontSharedFace : public testing::TestWithParam<const char*> {};
}  // namespace

TEST_P(FontSharedFace, SizesLearntInTurnMeasureAndDrawAsAFaceOfTheirOwn) {
  const std::vector<LOGFONTA> fonts = FontsOf(GetParam());
  std::vector<std::shared_ptr<const FontInstance>> shared;  // held, so never given back
  for (const LOGFONTA& lf : fonts) shared.push_back(FontInstanceFor(lf));
  // Each byte learnt by every size in turn, so that the face changes size at every load;
  // every other byte through Width, which learns what it meets.
  for (int b = 0; b < 256; ++b)
    for (const auto& instance : shared) {
      const char c = char(b);
      if (b % 2) instance->Width(&c, 1);
      else instance->Advance(uint8_t(b));
    }
  const uint8_t drawn[] = {'g', 'W', '@', 0xB7, 0xE9};
  for (uint8_t b : drawn)
    for (const auto& instance : shared) instance->Glyph(b);

  const std::string sample = "Sample text, 1234 \xE9\xE8\xB7";
  for (size_t i = 0; i < fonts.size(); ++i) {
    const std::string what = Describe(fonts[i]);
    const FontInstance& mine = *shared[i];
    const std::shared_ptr<const FontInstance> own = FreshFontInstance(fonts[i]);
    ASSERT_TRUE(own) << what;
    // The instance on its own face learns every advance at once, in byte order.
    ExpectSameMetrics(mine.FullMetrics(), own->FullMetrics(), what);
    EXPECT_EQ(mine.Source(), own->Source()) << what;
    int widest = 0;
    for (int b = 0; b < 256; ++b) {
      EXPECT_EQ(mine.Advance(uint8_t(b)), own->Advance(uint8_t(b))) << what << " byte " << b;
      widest = std::max(widest, mine.Advance(uint8_t(b)));
    }
    EXPECT_EQ(mine.FullMetrics().maxCharWidth, widest) << what;
    EXPECT_EQ(mine.Width(sample.data(), int(sample.size())), own->Width(sample.data(), int(sample.size())))
        << what;
    const TRect a = mine.GlyphReach(), r = own->GlyphReach();
    EXPECT_TRUE(a.Left == r.Left && a.Top == r.Top && a.Right == r.Right && a.Bottom == r.Bottom) << what;
    for (uint8_t b : drawn) ExpectSameGlyph(mine.Glyph(b), own->Glyph(b), what + " glyph " + std::to_string(b));
  }
}

// The faces the classic desktop names (fontconfig maps some to the same file, and
// "MS Sans Serif" to its bitmap strikes where they fit, an outline face elsewhere).
INSTANTIATE_TEST_SUITE_P(Faces, FontSharedFace,
                         testing::Values("MS Sans Serif", "Tahoma", "DejaVu Sans", "Arial",
                                         "Times New Roman", "Courier New", "Symbol", "Verdana"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           std::erase(name, ' ');
                           return name;
                         });

TEST(FontSharedFace, ManySizesOfAFaceKeepOneFileOpen) {
  const size_t before = FontCacheOpenFaces();
  std::vector<std::shared_ptr<const FontInstance>> held;
  for (int px = 5; px < 60; ++px) held.push_back(FontInstanceFor(Logical("DejaVu Sans", -px)));
  EXPECT_LE(FontCacheOpenFaces(), before + 1);
  EXPECT_GE(FontCacheOpenFaces(), size_t(1));
}

// Markup can name any number of fonts: the cache's instances, what they hold besides
// their glyph images, the glyph images and the files open stay within their bounds, and
// so does the heap.
namespace {
// Uses the i-th of a sweep of real fonts: faces, sizes, styles, angles; returns the
// bytes of its glyph images.
size_t UseRealFont(int i) {
  const char* faces[] = {"Tahoma", "DejaVu Sans", "Arial", "Times New Roman", "Courier New", "Symbol"};
  LOGFONTA lf = Logical(faces[i % 6], -(6 + i % 67), i % 5 == 0 ? FW_BOLD : FW_NORMAL, i % 7 == 0);
  lf.lfEscapement = (i / 400) * 450;
  lf.lfUnderline = uint8_t(i / 67 % 2);
  std::shared_ptr<const FontInstance> instance = FontInstanceFor(lf);
  instance->Width("Some text", 9);
  instance->Glyph('A');
  instance->Glyph('g');
  return instance->GlyphBytes();
}
}  // namespace

TEST(FontCacheMemory, ThousandsOfRealFontsStayWithinTheStatedBound) {
  size_t last = 0;
  for (int i = 0; i < 3000; ++i) {
    last = UseRealFont(i);
    if (i % 250 != 0) continue;
    EXPECT_LE(FontCacheSize(), kFontCacheInstances) << i;
    EXPECT_LE(FontCacheFixedBytes(), kFontCacheInstances * kFontInstanceFixedBytes) << i;
    EXPECT_LE(FontCacheGlyphBytes(), kFontCacheGlyphBytes + last) << i;
    EXPECT_LE(FontCacheOpenFaces(), FontCacheSize()) << i;
  }
  EXPECT_EQ(FontCacheSize(), kFontCacheInstances);
  EXPECT_GT(FontCacheFixedBytes(), kFontCacheInstances * sizeof(FontInstance));
}

TEST(FontCacheMemory, TheHeapStaysWithinTheStatedBound) {
  for (int i = 0; i < 600; ++i) UseRealFont(i);  // the faces open, the cache full
  const size_t heapBefore = mallinfo2().uordblks;
  for (int i = 600; i < 3600; ++i) UseRealFont(i);
  const size_t heapAfter = mallinfo2().uordblks;
  if (heapBefore == 0 && heapAfter == 0) GTEST_SKIP() << "the allocator does not report its heap";
  // What 3000 more fonts left on the heap: at most the cache's bound with the glyph
  // images it holds, the faces being the same files as before.
  const size_t grown = heapAfter > heapBefore ? heapAfter - heapBefore : 0;
  EXPECT_LE(grown, kFontCacheInstances * kFontInstanceFixedBytes + FontCacheGlyphBytes())
      << "fixed " << FontCacheFixedBytes() << ", glyphs " << FontCacheGlyphBytes();
}

TEST(FontCacheMemory, FontconfigAnswersKeptStayBounded) {
  for (int i = 0; i < int(kFontMatchesKept) + 300; ++i) {
    const std::string name = "No Such Face " + std::to_string(i);
    std::shared_ptr<const FontInstance> instance = FontInstanceFor(Logical(name.c_str(), -11));
    ASSERT_FALSE(instance->Source().empty()) << name;
  }
  EXPECT_LE(FontCacheMatchesKept(), kFontMatchesKept);
  EXPECT_GT(FontCacheMatchesKept(), size_t(0));
}

TEST(FontCacheMemory, AFaceNameFillingItsWholeFieldEndsThere) {
  // No terminator within the field: the name is read up to the field's end and no
  // further, as a font handle would hold it.
  LOGFONTA full = Logical("", -13);
  std::memset(full.lfFaceName, 'Q', sizeof full.lfFaceName);
  LOGFONTA cut = Logical("", -13);
  std::memset(cut.lfFaceName, 'Q', sizeof cut.lfFaceName - 1);
  std::shared_ptr<const FontInstance> a = FontInstanceFor(full), b = FontInstanceFor(cut);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_GT(a->Width("Qq", 2), 0);
}
