#include "surface/shell/IconTheme.h"

#include <gtest/gtest.h>

#include "tests/surface/shell_test_files.h"

using shell_test::TempDir;

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

uint32_t At(const std::vector<uint32_t>& pixels, int size, int x, int y) {
  return pixels[size_t(y) * size_t(size) + size_t(x)];
}

// Two themes, the first inheriting from the second.
class IconTheme : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.Path().empty());
    auto solid = [](uint32_t c) { return [c](int, int) { return c; }; };
    dir.WritePng("first/16x16/places/alpha.png", 16, 16, solid(kRed));
    // Left half opaque blue, right half transparent.
    dir.WritePng("first/48x48/mimetypes/beta.png", 48, 48,
                 [](int x, int) { return x < 24 ? kBlue : 0x00000000u; });
    dir.WritePng("first/16x16/status/gamma.symbolic.png", 16, 16, solid(kRed));
    dir.Write("first/16x16/places/broken.png", "not a png");
    dir.Write("first/scalable/places/vector.svg", "<svg/>");
    dir.WritePng("second/16x16/apps/alpha.png", 16, 16, solid(kGreen));
    dir.WritePng("second/32x32/apps/alpha.png", 32, 32, solid(kGreen));
    dir.WritePng("second/32x32/apps/delta.png", 32, 32, solid(kGreen));
    dir.WritePng("second/8x8/apps/tiny.png", 8, 8,
                 [](int x, int y) { return (x + y) % 2 ? kRed : kBlue; });
  }
  TIconTheme Theme() { return TIconTheme({dir.Path() + "/first", dir.Path() + "/second"}); }
  TempDir dir;
};

}  // namespace

TEST_F(IconTheme, KnowsTheNamesOfItsFixedSizePngs) {
  TIconTheme theme = Theme();
  for (const char* name : {"alpha", "beta", "delta", "tiny", "broken"})
    EXPECT_TRUE(theme.HasIcon(name)) << name;
  for (const char* name : {"gamma", "gamma.symbolic", "vector", "missing", ""})
    EXPECT_FALSE(theme.HasIcon(name)) << name;
}

TEST_F(IconTheme, TheFirstThemeWithTheNameWinsAtAnySize) {
  TIconTheme theme = Theme();
  auto small = theme.LoadIcon("alpha", 16);
  ASSERT_TRUE(small);
  ASSERT_EQ(small->size(), 16u * 16u);
  EXPECT_EQ(At(*small, 16, 8, 8), kRed);
  // The second theme has alpha at 32, but the first theme's 16 is scaled up instead.
  auto large = theme.LoadIcon("alpha", 32);
  ASSERT_TRUE(large);
  ASSERT_EQ(large->size(), 32u * 32u);
  for (uint32_t p : *large) ASSERT_EQ(p, kRed);
}

TEST_F(IconTheme, OtherSizesAreScaled) {
  TIconTheme theme = Theme();
  auto beta = theme.LoadIcon("beta", 16);  // from 48, 3 x 3 pixels each
  ASSERT_TRUE(beta);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(At(*beta, 16, x, y) >> 24, x < 8 ? 0xFFu : 0u) << x << "," << y;
  EXPECT_EQ(At(*beta, 16, 7, 0), kBlue);
  auto delta = theme.LoadIcon("delta", 16);
  ASSERT_TRUE(delta);
  EXPECT_EQ(At(*delta, 16, 15, 15), kGreen);
  auto tiny = theme.LoadIcon("tiny", 16);  // grown: each source pixel becomes 2 x 2
  ASSERT_TRUE(tiny);
  EXPECT_EQ(At(*tiny, 16, 0, 0), kBlue);
  EXPECT_EQ(At(*tiny, 16, 1, 1), kBlue);
  EXPECT_EQ(At(*tiny, 16, 2, 0), kRed);
}

TEST_F(IconTheme, MissingOrBrokenIconsGiveNone) {
  TIconTheme theme = Theme();
  EXPECT_FALSE(theme.LoadIcon("missing", 16));
  EXPECT_FALSE(theme.LoadIcon("broken", 16));
  EXPECT_FALSE(theme.LoadIcon("alpha", 0));
  TIconTheme none({dir.Path() + "/no-such-theme"});
  EXPECT_FALSE(none.HasIcon("alpha"));
}

TEST(ScaleIconPixels, AveragesByAreaWithoutColourFromTransparentPixels) {
  // One opaque red and one transparent green pixel shrink to half-transparent pure red.
  auto one = ScaleIconPixels({0xFFFF0000u, 0x0000FF00u}, 2, 1, 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], 0x80FF0000u);
  // Four greys average to their mean.
  auto grey = ScaleIconPixels({0xFF000000u, 0xFF646464u, 0xFF646464u, 0xFFC8C8C8u}, 2, 2, 1);
  EXPECT_EQ(grey[0], 0xFF646464u);
  // All transparent stays transparent.
  EXPECT_EQ(ScaleIconPixels({0u, 0u, 0u, 0u}, 2, 2, 1)[0], 0u);
  // Too few pixels for the stated size: a transparent result, no read past the end.
  auto shortInput = ScaleIconPixels({kRed}, 4, 4, 2);
  EXPECT_EQ(shortInput, std::vector<uint32_t>(4, 0u));
}
