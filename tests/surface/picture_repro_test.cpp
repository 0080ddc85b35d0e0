// Picture files that once broke the decoding, each with what it must give now. The
// expected colours are those of a reference decoder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "surface/raster/PictureImage.h"
#include "tests/support/PictureFiles.h"

namespace {

struct Spot {
  int x, y;
  uint32_t argb;
};

struct Case {
  const char* file;
  const char* why;  // part of the reason when refused; null when a picture comes out
  int width = 0, height = 0;
  int tolerance = 0;
  std::vector<Spot> spots = {};
};

bool Near(uint32_t a, uint32_t b, int tolerance) {
  if ((a >> 24) == 0 && (b >> 24) == 0) return true;  // clear: the colour does not show
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

// A 32-bit icon with a half-transparent red ring around an opaque blue disc, clear
// outside: as alpha with a mask, alpha with an all-zero mask, alpha without any mask
// (its entry ends after the pixels), and as a PNG entry.
const std::vector<Spot> kRing = {{0, 0, 0}, {4, 4, 0x80DC2828}, {2, 8, 0x80DC2828}, {8, 8, 0xFF285ADC}, {15, 15, 0}};

const Case kCases[] = {
    {"picture_decode-oom-ico-60000x60000.ico", "ICO: the header claims 60000 x 60000 pixels"},
    {"picture_decode-oom-jpeg-65500x65500.jpg", "JPEG: the header claims 65500 x 65500 pixels"},
    // Was read as a PNG header whose size product overflowed; it has no PNG signature.
    {"picture_decode-ubsan-png-size-overflow-PictureImage63.bin", "no icon, BMP, GIF, JPEG or PNG"},
    // Found by fuzzing: 145 bytes of run-length data for 54 million pixels took seconds.
    {"picture_decode-slow-bmp-rle4-13x4194315.bmp",
     "BMP: the run-length data is far too short for the 13 x 4194315 pixels"},
    // Cut inside an ancillary chunk, and a chunk length past the end: once endless.
    {"picture_real-png_truncated_hang.png", "PNG: "},
    {"picture_real-png_chunk_length_hang.png", "PNG: "},
    // 8-bit grey with one transparent level, once read as 16-bit colour.
    {"picture_real-png_grey_trns.png", nullptr, 16, 16, 0,
     {{0, 0, 0}, {4, 4, 0xFF484848}, {8, 8, 0xFF888888}, {15, 15, 0xFFF7F7F7}}},
    // CMYK (stored as YCCK) and Adobe CMYK, once read as blue, green, red, alpha.
    {"picture_real-jpeg_cmyk.jpg", nullptr, 16, 16, 3,
     {{0, 0, 0xFFFEA500}, {4, 4, 0xFFBB7921}, {8, 8, 0xFF754C42}, {15, 15, 0xFF000180}}},
    {"picture_real-jpeg_cmyk_adobe.jpg", nullptr, 16, 16, 3,
     {{0, 0, 0xFFFEA400}, {4, 4, 0xFFB97921}, {8, 8, 0xFF764B42}, {15, 15, 0xFF000180}}},
    {"picture_real-ico_32bpp_alpha.ico", nullptr, 16, 16, 0, kRing},
    {"picture_real-ico_32bpp_alpha_zero_mask.ico", nullptr, 16, 16, 0, kRing},
    {"picture_real-ico_32bpp_nomask.ico", nullptr, 16, 16, 0, kRing},
    {"picture_real-ico_png_entry.ico", nullptr, 16, 16, 0, kRing},
};

TEST(PictureRepro, EachInputGivesItsPictureOrItsReason) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const std::vector<uint8_t> bytes = testsupport::ReproBytes(c.file);
    ASSERT_FALSE(bytes.empty());
    std::string why;
    auto picture = TPictureImage::Decode(bytes.data(), bytes.size(), &why);
    if (c.why) {
      EXPECT_FALSE(picture);
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
      continue;
    }
    ASSERT_TRUE(picture) << why;
    ASSERT_EQ(picture->Width(), c.width);
    ASSERT_EQ(picture->Height(), c.height);
    for (const Spot& s : c.spots) {
      const uint32_t got = picture->Pixels()[size_t(s.y * c.width + s.x)];
      EXPECT_TRUE(Near(got, s.argb, c.tolerance))
          << s.x << "," << s.y << ": " << std::hex << got << ", want " << s.argb;
    }
  }
}

}  // namespace
