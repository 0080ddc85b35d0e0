// The font cache keeps what font handles hold and a bounded set of the rest.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <memory>
#include <vector>

#include "surface/fonts/FontInstance.h"
#include "tests/surface/text_testbox.h"

namespace {
LOGFONTA Logical(const char* face, int height, int escapement = 0) {
  LOGFONTA lf;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
  lf.lfHeight = height;
  lf.lfEscapement = escapement;
  return lf;
}

// Makes a font handle, resolves it and renders a glyph, then gives the handle back.
// Returns the bytes of the instance's glyph images.
size_t UseOnce(const LOGFONTA& lf) {
  HFONT font = CreateFontIndirectA(&lf);
  const FontInstance& instance = ResolveFont(font);
  instance.Glyph('A');
  size_t bytes = instance.GlyphBytes();
  DeleteObject(font);
  return bytes;
}
}  // namespace

TEST(FontCache, ThousandsOfDistinctFontsKeepTheCacheBounded) {
  struct Sweep {
    const char* face;
    int count;
    int escapementStep;  // 0: sizes only
  };
  for (const Sweep& sweep : {Sweep{"TestBox", 3000, 0}, Sweep{"TestBox", 2000, 7},
                             Sweep{"Arial", 120, 0}, Sweep{"Arial", 120, 13}}) {
    size_t last = 0;
    for (int i = 0; i < sweep.count; ++i)
      last = UseOnce(Logical(sweep.face, -(4 + i % 60), sweep.escapementStep * i));
    EXPECT_LE(FontCacheSize(), kFontCacheInstances) << sweep.face;
    EXPECT_LE(FontCacheGlyphBytes(), kFontCacheGlyphBytes + last) << sweep.face;
  }
}

TEST(FontCache, LargeGlyphImagesKeepTheCacheWithinItsByteBudget) {
  // A TestBox glyph at em 1500 takes 2.25 MB; forty of them would be far over the budget. The budget holds at every lookup; the glyphs rendered since
  // then are those of the last font.
  size_t last = 0;
  for (int i = 0; i < 40; ++i) last = UseOnce(Logical("TestBox", -(1500 + i)));
  EXPECT_GT(last, size_t(1500 * 1500));
  EXPECT_LE(FontCacheGlyphBytes(), kFontCacheGlyphBytes + last);
}

TEST(FontCache, InstancesThatHandlesHoldAreNeverGivenBack) {
  LOGFONTA kept = Logical("TestBox", -23, 450);
  HFONT held = CreateFontIndirectA(&kept);
  const FontInstance* instance = &ResolveFont(held);
  std::vector<HFONT> more;
  for (int i = 0; i < int(kFontCacheInstances) + 20; ++i) {
    LOGFONTA lf = Logical("TestBox", -(5 + i));
    more.push_back(CreateFontIndirectA(&lf));
    ResolveFont(more.back());
  }
  for (int i = 0; i < 2000; ++i) UseOnce(Logical("TestBox", -(100 + i % 50), i));
  // Every held instance is still there, besides at most the bound of others.
  EXPECT_LE(FontCacheSize(), more.size() + 1 + kFontCacheInstances);
  EXPECT_GE(FontCacheSize(), more.size() + 1);
  // An equal font made now shares the held instance, which still draws.
  HFONT twin = CreateFontIndirectA(&kept);
  EXPECT_EQ(&ResolveFont(twin), instance);
  EXPECT_FALSE(ResolveFont(twin).Glyph('x').Empty());
  DeleteObject(twin);
  DeleteObject(held);
  for (HFONT f : more) DeleteObject(f);
}

TEST(FontCache, AFontWhoseInstanceWasGivenBackIsMadeAgainAlike) {
  LOGFONTA lf = Logical("Arial", -15);
  TEXTMETRICA before{}, after{};
  int widthBefore = 0, widthAfter = 0;
  {
    TestBoxBitmap t;
    HFONT f = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(t.dc(), f);
    GetTextMetricsA(t.dc(), &before);
    widthBefore = t.canvas().TextWidth("Glyphs");
    SelectObject(t.dc(), old);
    DeleteObject(f);
  }
  for (int i = 0; i < 3 * int(kFontCacheInstances); ++i) UseOnce(Logical("TestBox", -(7 + i)));
  {
    TestBoxBitmap t;
    HFONT f = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(t.dc(), f);
    GetTextMetricsA(t.dc(), &after);
    widthAfter = t.canvas().TextWidth("Glyphs");
    SelectObject(t.dc(), old);
    DeleteObject(f);
  }
  EXPECT_EQ(after.tmHeight, before.tmHeight);
  EXPECT_EQ(after.tmAscent, before.tmAscent);
  EXPECT_EQ(widthAfter, widthBefore);
}

// Another part of the process (a text stack such as Pango's) may use fontconfig's own
// configuration and still hold fonts of it when the program ends; the cache's clean-up at
// exit must leave fontconfig to it.
namespace {
struct OtherFontconfigUser {
  FcConfig* config = nullptr;
  FcFontSet* fonts = nullptr;  // fonts of fontconfig's caches
};
OtherFontconfigUser* otherUser = nullptr;  // reachable, as from that part's globals

void StartOtherFontconfigUser() {
#if defined(__SANITIZE_ADDRESS__)
  // The other user's allocations are its own (and fontconfig keeps some of its pointers
  // as offsets, which the leak checker cannot follow); ours stay checked.
  __lsan::ScopedDisabler otherUsersAllocations;
#endif
  FcInit();
  otherUser = new OtherFontconfigUser;
  otherUser->config = FcConfigReference(nullptr);
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  FcConfigSubstitute(otherUser->config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  otherUser->fonts = FcFontSort(otherUser->config, pattern, FcTrue, nullptr, &result);
  FcPatternDestroy(pattern);
}
}  // namespace

TEST(FontCacheDeathTest, ExitIsCleanWhileOthersStillHoldFontconfigFonts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        StartOtherFontconfigUser();
        TestBoxBitmap t;
        t.canvas().Font().SetName("Arial");
        t.Draw("Text", {0, 0, 100, 30}, kRunFormat);
        std::exit(otherUser->fonts && t.Inked() > 0 ? 0 : 3);
      },
      testing::ExitedWithCode(0), "");
}

// Fontconfig keeps the parts of its patterns by offsets, which the leak checker cannot
// follow; a check made while the program runs (as the fuzzer makes after an input) must
// still find nothing once fonts have gone through fontconfig, whichever font came first.
TEST(FontCacheDeathTest, ALeakCheckWhileFontconfigIsInUseFindsNothing) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "needs LeakSanitizer";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* first : {"Symbol", "MS Sans Serif"}) {
    EXPECT_EXIT(
        {
          TestBoxBitmap t;
          t.canvas().Font().SetName(first);
          t.Draw("\xB7x", {0, 0, 100, 30}, kRunFormat);
          t.canvas().Font().SetName("Tahoma");
          t.Draw("y", {0, 0, 100, 30}, kRunFormat);
          std::exit(__lsan_do_recoverable_leak_check() == 0 && t.Inked() > 0 ? 0 : 3);
        },
        testing::ExitedWithCode(0), "")
        << first;
  }
#endif
}
