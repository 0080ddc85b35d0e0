// A picture whose header claims a size beyond the limit, or more pixels than its data
// could hold, is refused before any pixel memory is asked for, in every format and in
// every entry of an icon; so is a JPEG with endless scans. The reason names the claim.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "surface/raster/PictureImage.h"
#include "tests/support/PictureFiles.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutBE16(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)}); }
void PutBE32(Bytes& b, uint32_t v) {
  PutBE16(b, v >> 16);
  PutBE16(b, v & 0xFFFF);
}

// A PNG signature and header chunk (its CRC left 0), then `idat` bytes of image data.
Bytes Png(uint32_t w, uint32_t h, size_t idat = 0) {
  Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  PutBE32(b, 13);
  b.insert(b.end(), {'I', 'H', 'D', 'R'});
  PutBE32(b, w);
  PutBE32(b, h);
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // RGBA, 8 bits; CRC
  if (idat) {
    PutBE32(b, uint32_t(idat));
    b.insert(b.end(), {'I', 'D', 'A', 'T'});
    b.insert(b.end(), idat + 4, 0);
  }
  return b;
}

// A start of image and a baseline frame header of three components, then `data` bytes.
Bytes Jpeg(uint32_t w, uint32_t h, size_t data = 0) {
  Bytes b = {0xFF, 0xD8, 0xFF, 0xC0};
  PutBE16(b, 17);
  b.push_back(8);
  PutBE16(b, h);
  PutBE16(b, w);
  b.insert(b.end(), {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
  b.insert(b.end(), data, 0);
  return b;
}

// A BMP file header and 40-byte info header of 24 bits, then `pixels` bytes.
Bytes Bmp(int32_t w, int32_t h, size_t pixels = 4) {
  Bytes b = {'B', 'M'};
  Put32(b, uint32_t(54 + pixels));
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, uint32_t(w));
  Put32(b, uint32_t(h));
  Put16(b, 1);
  Put16(b, 24);
  b.insert(b.end(), 24, 0);
  b.insert(b.end(), pixels, 0);
  return b;
}

// An icon directory of one entry holding `entry`.
Bytes Icon(const Bytes& entry, uint16_t count = 1) {
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, count);
  b.insert(b.end(), {32, 32, 0, 0});
  Put16(b, 1);
  Put16(b, 32);
  Put32(b, uint32_t(entry.size()));
  Put32(b, 22);
  b.insert(b.end(), entry.begin(), entry.end());
  return b;
}

Bytes IconDib(int32_t w, int32_t h) {
  Bytes b = Bmp(w, 2 * h, 0);
  b.erase(b.begin(), b.begin() + 14);  // no file header inside an icon
  b[14] = 32;
  return b;
}

// A GIF with a global table of 2 colours and one image descriptor of w x h.
Bytes Gif(uint16_t w, uint16_t h, size_t lzw = 1) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  Put16(b, w);
  Put16(b, h);
  b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255, 0x2C});
  Put32(b, 0);
  Put16(b, w);
  Put16(b, h);
  b.push_back(0);
  b.push_back(2);
  for (size_t left = lzw; left > 0;) {
    const size_t n = std::min<size_t>(left, 255);
    b.push_back(uint8_t(n));
    b.insert(b.end(), n, 0);
    left -= n;
  }
  b.insert(b.end(), {0, 0x3B});
  return b;
}

struct Case {
  const char* what;
  std::function<Bytes()> bytes;
  const char* why;
};

TEST(PictureHeaders, ClaimsBeyondTheLimitOrTheDataAreRefusedWithTheirReason) {
  const Case cases[] = {
      // The product of these sizes overflows 64 signed bits.
      {"PNG of 2^32-1 squared", [] { return Png(0xFFFFFFFF, 0xFFFFFFFF); },
       "PNG: the header claims 4294967295 x 4294967295 pixels, more than the 67108864"},
      {"PNG of 8193 x 8192", [] { return Png(8193, 8192); }, "PNG: the header claims 8193 x 8192"},
      {"PNG of no width", [] { return Png(0, 5); }, "PNG: the header claims a size of 0 x 5"},
      {"PNG of 8000 x 8000 in 100 bytes", [] { return Png(8000, 8000, 100); },
       "PNG: the image data is far too short for the 8000 x 8000 pixels"},
      {"JPEG of 65535 x 65535", [] { return Jpeg(65535, 65535); }, "JPEG: the header claims 65535 x 65535"},
      {"JPEG of 8000 x 8000 in 100 bytes", [] { return Jpeg(8000, 8000, 100); },
       "JPEG: the image data is far too short for the 8000 x 8000 pixels"},
      {"JPEG of height 0", [] { return Jpeg(16, 0, 100); }, "JPEG: the frame header leaves the height"},
      {"JPEG with image data first", [] { return Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0, 2}; },
       "JPEG: the image data begins before any frame header"},
      {"BMP of 2^31-1 x 1", [] { return Bmp(0x7FFFFFFF, 1); }, "BMP: the header claims 2147483647 x 1"},
      {"BMP of the lowest height", [] { return Bmp(1, INT32_MIN); }, "BMP: the header claims 1 x 2147483648"},
      {"BMP of 2 x 23 million rows in 4 bytes", [] { return Bmp(2, 23000000); },
       "BMP: the pixel rows end before the picture does"},
      {"icon entry of 60000 x 60000", [] { return Icon(IconDib(60000, 60000)); },
       "ICO: the header claims 60000 x 60000"},
      {"icon PNG entry of 100000 x 100000", [] { return Icon(Png(100000, 100000)); },
       "PNG: the header claims 100000 x 100000"},
      {"icon of 1000 entries in 30 bytes", [] { return Icon({1, 2, 3, 4, 5, 6, 7, 8}, 1000); },
       "ICO: the file ends inside the directory of 1000 entries"},
      {"GIF image of 9000 x 8000", [] { return Gif(9000, 8000); }, "GIF: the header claims 9000 x 8000"},
      {"GIF image of 8000 x 8000 in 40 bytes", [] { return Gif(8000, 8000); },
       "GIF: the image data is far too short for the 8000 x 8000 pixels"},
  };
  for (const Case& c : cases) {
    const Bytes bytes = c.bytes();
    std::string why;
    EXPECT_FALSE(TPictureImage::Decode(bytes.data(), bytes.size(), &why)) << c.what;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
  }
}

TEST(PictureHeaders, DataThatCanHoldTheClaimIsDecoded) {
  // 4000 x 4000 GIF pixels of one colour need about 8 KB of codes at the least; with
  // 16 KB of zero codes the first image decodes (mostly transparent, as damaged GIFs do).
  const Bytes gif = Gif(4000, 4000, 16 * 1024);
  std::string why;
  auto picture = TPictureImage::Decode(gif.data(), gif.size(), &why);
  ASSERT_TRUE(picture) << why;
  EXPECT_EQ(picture->Width(), 4000);
}

// The progressive fixture with its last scan repeated until there are far more scans
// than any encoder writes.
TEST(PictureHeaders, JpegWithEndlessScansIsRefused) {
  Bytes file;
  for (const auto& f : testsupport::PictureFixtures())
    if (f.file == "jpeg_progressive.jpg") file = testsupport::FixtureBytes(f);
  ASSERT_GT(file.size(), 100u);
  size_t lastScan = 0;
  for (size_t i = 0; i + 1 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == 0xDA) lastScan = i;
  const size_t end = file.size() - 2;  // the end-of-image marker
  ASSERT_EQ(file[end + 1], 0xD9);
  const Bytes scan(file.begin() + long(lastScan), file.begin() + long(end));
  Bytes many(file.begin(), file.begin() + long(end));
  for (int i = 0; i < 600; ++i) many.insert(many.end(), scan.begin(), scan.end());
  many.insert(many.end(), {0xFF, 0xD9});

  std::string why;
  EXPECT_TRUE(TPictureImage::Decode(file.data(), file.size(), &why)) << why;
  EXPECT_FALSE(TPictureImage::Decode(many.data(), many.size(), &why));
  EXPECT_NE(why.find("JPEG: 501 scans are more than"), std::string::npos) << why;
}

}  // namespace
