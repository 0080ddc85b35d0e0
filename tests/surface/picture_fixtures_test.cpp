// Every fixture written by a common encoder decodes to the picture it was made from:
// exactly, or within the fixture's tolerance for JPEG. A pixel meant to be fully
// transparent is compared on its alpha only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "surface/raster/PictureImage.h"
#include "tests/support/PictureFiles.h"

namespace {

using testsupport::PictureFixture;

// Gives the largest gap in any of the four 8-bit channels, alpha included: 0xFF102030 against
// 0xFF132033 gives 3. The casts to int come before the subtraction, which would otherwise wrap
// around when b's channel is the larger.
int ChannelDifference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8)
    most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return most;
}

TEST(PictureFixtures, ManifestListsEveryKindOfFile) {
  const std::vector<PictureFixture> fixtures = testsupport::PictureFixtures();
  ASSERT_GE(fixtures.size(), 50u);
  for (const char* kind : {"png_", "jpeg_", "bmp_", "ico_", "gif_"}) {
    int n = 0;
    // With a start position of 0, rfind can match only at the very beginning, so this counts names
    // with that prefix.
    for (const PictureFixture& f : fixtures) n += f.file.rfind(kind, 0) == 0;
    EXPECT_GE(n, 3) << kind;
  }
}

TEST(PictureFixtures, EachDecodesToItsSourcePicture) {
  for (const PictureFixture& f : testsupport::PictureFixtures()) {
    SCOPED_TRACE(f.file);
    const std::vector<uint8_t> bytes = testsupport::FixtureBytes(f);
    const std::vector<uint32_t> expected = testsupport::FixtureReference(f);
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(expected.size(), size_t(f.width) * size_t(f.height));
    std::string why;
    auto picture = TPictureImage::Decode(bytes.data(), bytes.size(), &why);
    ASSERT_TRUE(picture) << why;
    // Both sides must match before the loop, since its index runs over the reference's pixel
    // count.
    ASSERT_EQ(picture->Width(), f.width);
    ASSERT_EQ(picture->Height(), f.height);
    int wrong = 0, worst = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      const uint32_t got = picture->Pixels()[i], want = expected[i];
      // A clear pixel may carry any colour: got 0x00FFFFFF for want 0 is a difference of 0.
      const int difference = (want >> 24) == 0 ? int(got >> 24) : ChannelDifference(got, want);
      worst = std::max(worst, difference);
      // The count goes up for each pixel over the tolerance, but only the first three are printed.
      if (difference > f.tolerance && ++wrong <= 3)
        ADD_FAILURE() << "pixel " << i % size_t(f.width) << "," << i / size_t(f.width) << ": got "
                      << std::hex << got << ", want " << want;
    }
    EXPECT_EQ(wrong, 0) << "worst difference " << worst << ", tolerance " << f.tolerance;
  }
}

}  // namespace
