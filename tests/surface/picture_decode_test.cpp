// Decoding picture files from memory and drawing them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "surface/canvas/Canvas.h"
#include "surface/raster/Bitmap.h"
#include "surface/raster/PictureImage.h"
#include "tests/support/IconFile.h"

namespace {

uint32_t At(const TPictureImage& p, int x, int y) { return p.Pixels()[size_t(y * p.Width() + x)]; }

// ---- GIF building -------------------------------------------------------------

// Variable-width little-endian bit packing of LZW codes.
class BitWriter {
 public:
  void Write(int code, int width) {
    acc_ |= uint32_t(code) << bits_;
    bits_ += width;
    while (bits_ >= 8) {
      bytes_.push_back(uint8_t(acc_));
      acc_ >>= 8;
      bits_ -= 8;
    }
  }
  std::vector<uint8_t> Finish() {
    if (bits_ > 0) bytes_.push_back(uint8_t(acc_));
    return bytes_;
  }

 private:
  uint32_t acc_ = 0;
  int bits_ = 0;
  std::vector<uint8_t> bytes_;
};

// A real LZW encoder with a dictionary, so repeated runs produce multi-pixel codes and
// the code width grows the way a decoder expects.
std::vector<uint8_t> LzwEncode(const std::vector<uint8_t>& indexes, int minCodeSize) {
  const int clear = 1 << minCodeSize, end = clear + 1;
  int next = end + 1, width = minCodeSize + 1;
  std::map<std::pair<int, uint8_t>, int> dict;
  BitWriter out;
  out.Write(clear, width);
  int prefix = indexes[0];
  for (size_t i = 1; i < indexes.size(); ++i) {
    auto key = std::make_pair(prefix, indexes[i]);
    auto it = dict.find(key);
    if (it != dict.end()) {
      prefix = it->second;
      continue;
    }
    out.Write(prefix, width);
    dict[key] = next++;
    if (next - 1 == (1 << width) && width < 12) ++width;
    prefix = indexes[i];
  }
  out.Write(prefix, width);
  out.Write(end, width);
  return out.Finish();
}

// A GIF89a of one image with a 4-colour global table; `transparentIndex` >= 0 adds a
// graphic control extension naming it. An interlaced image stores its rows in the four
// passes of interlacing.
std::vector<uint8_t> MakeGif(int w, int h, const std::vector<uint8_t>& indexes,
                             const uint32_t (&palette)[4], int transparentIndex,
                             bool interlaced = false) {
  std::vector<uint8_t> g = {'G', 'I', 'F', '8', '9', 'a'};
  auto put16 = [&](int v) {
    g.push_back(uint8_t(v));
    g.push_back(uint8_t(v >> 8));
  };
  put16(w);
  put16(h);
  g.push_back(0x81);  // global table of 2^(1+1) colours
  g.push_back(0);
  g.push_back(0);
  for (uint32_t c : palette) {
    g.push_back(uint8_t(c >> 16));
    g.push_back(uint8_t(c >> 8));
    g.push_back(uint8_t(c));
  }
  if (transparentIndex >= 0) {
    for (int b : {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00}) g.push_back(uint8_t(b));
    g.push_back(uint8_t(transparentIndex));
    g.push_back(0);
  }
  g.push_back(0x2C);
  put16(0);
  put16(0);
  put16(w);
  put16(h);
  g.push_back(interlaced ? 0x40 : 0);
  g.push_back(2);  // LZW minimum code size
  std::vector<uint8_t> stored;
  if (interlaced) {
    for (auto [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
      for (int y = start; y < h; y += step)
        stored.insert(stored.end(), indexes.begin() + y * w, indexes.begin() + (y + 1) * w);
  } else {
    stored = indexes;
  }
  std::vector<uint8_t> data = LzwEncode(stored, 2);
  for (size_t i = 0; i < data.size(); i += 255) {
    size_t n = std::min<size_t>(255, data.size() - i);
    g.push_back(uint8_t(n));
    g.insert(g.end(), data.begin() + long(i), data.begin() + long(i + n));
  }
  g.push_back(0);
  g.push_back(0x3B);
  return g;
}

constexpr uint32_t kPalette[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// ---- Icons --------------------------------------------------------------------

TEST(PictureDecode, IconHas24BitColoursAndTheMasksTransparency) {
  auto rgb = [](int x, int y) { return uint32_t((x * 8) << 16 | (y * 8) << 8 | 0x40); };
  auto masked = [](int x, int y) { return x < 4 || y >= 28; };
  std::vector<uint8_t> file = testsupport::MakeIcon32x24(rgb, masked);
  ASSERT_EQ(file.size(), 3262u);
  const uint8_t head[22] = {0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x20, 0x20, 0x00, 0x00, 0x01,
                            0x00, 0x18, 0x00, 0xA8, 0x0C, 0x00, 0x00, 0x16, 0x00, 0x00, 0x00};
  ASSERT_TRUE(std::equal(std::begin(head), std::end(head), file.begin()));

  auto picture = TPictureImage::Decode(file.data(), file.size());
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->Width(), 32);
  ASSERT_EQ(picture->Height(), 32);
  EXPECT_EQ(picture->HimetricWidth(), 847);
  EXPECT_EQ(picture->HimetricHeight(), 847);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      uint32_t p = At(*picture, x, y);
      if (masked(x, y)) {
        EXPECT_EQ(p >> 24, 0u) << x << "," << y;
      } else {
        EXPECT_EQ(p, 0xFF000000u | rgb(x, y)) << x << "," << y;
      }
    }
}

TEST(PictureDecode, MaskedIconDrawsOnlyItsOpaquePixels) {
  auto picture = TPictureImage::Decode(
      testsupport::MakeIcon32x24([](int, int) { return 0x0000FFu; },
                                 [](int x, int) { return x >= 16; })
          .data(),
      3262);
  ASSERT_TRUE(picture);
  TBitmap target(32, 32);
  target.Fill(clRed);
  HDC dc = CreateBitmapDC(&target);
  picture->Draw(dc, TRect{0, 0, 32, 32});
  DeleteDC(dc);
  EXPECT_EQ(target.Pixel(0, 0), clBlue);
  EXPECT_EQ(target.Pixel(15, 31), clBlue);
  EXPECT_EQ(target.Pixel(16, 0), clRed);
  EXPECT_EQ(target.Pixel(31, 31), clRed);
}

// ---- GIF ----------------------------------------------------------------------

TEST(PictureDecode, TinyGifWithTransparentIndex) {
  auto gif = MakeGif(2, 2, {0, 1, 2, 3}, kPalette, 3);
  auto picture = TPictureImage::Decode(gif.data(), gif.size());
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->Width(), 2);
  ASSERT_EQ(picture->Height(), 2);
  EXPECT_EQ(At(*picture, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(At(*picture, 1, 0), 0xFF00FF00u);
  EXPECT_EQ(At(*picture, 0, 1), 0xFF0000FFu);
  EXPECT_EQ(At(*picture, 1, 1) >> 24, 0u);
}

TEST(PictureDecode, GifWhoseCodesSpanRunsAndWidenTheCodeSize) {
  // Stripes and repeats make the encoder emit dictionary codes and grow past 3 bits.
  const int w = 9, h = 7;
  std::vector<uint8_t> indexes;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) indexes.push_back(uint8_t(((x / 3) + y) % 4));
  auto gif = MakeGif(w, h, indexes, kPalette, -1);
  auto picture = TPictureImage::Decode(gif.data(), gif.size());
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->Width(), w);
  ASSERT_EQ(picture->Height(), h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      EXPECT_EQ(At(*picture, x, y), 0xFF000000u | kPalette[indexes[size_t(y * w + x)]])
          << x << "," << y;
}

// ---- BMP ----------------------------------------------------------------------

// 2 x 2 at 24 bits: rows padded to 8 bytes, the first stored row is the bottom one.
std::vector<uint8_t> TinyBmp() {
  std::vector<uint8_t> bmp = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
                              40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,
                              0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              0, 0, 0, 0, 0, 0, 0, 0};
  // Bottom row: blue, white. Top row: red, green (bytes are blue, green, red).
  for (int b : {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0})
    bmp.push_back(uint8_t(b));
  return bmp;
}

TEST(PictureDecode, BottomUpBmpComesOutUpright) {
  std::vector<uint8_t> bmp = TinyBmp();
  ASSERT_EQ(bmp.size(), 70u);
  auto picture = TPictureImage::Decode(bmp.data(), bmp.size());
  ASSERT_TRUE(picture);
  EXPECT_EQ(At(*picture, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(At(*picture, 1, 0), 0xFF00FF00u);
  EXPECT_EQ(At(*picture, 0, 1), 0xFF0000FFu);
  EXPECT_EQ(At(*picture, 1, 1), 0xFFFFFFFFu);
}

// ---- Rejection ----------------------------------------------------------------

TEST(PictureDecode, BytesThatAreNoPictureGiveNull) {
  const std::string text = "this is not a picture at all";
  EXPECT_FALSE(TPictureImage::Decode(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  EXPECT_FALSE(TPictureImage::Decode(nullptr, 10));
  const uint8_t one = 0;
  EXPECT_FALSE(TPictureImage::Decode(&one, 0));
  // A GIF cut off inside its header, and an icon cut off inside its image.
  auto gif = MakeGif(2, 2, {0, 1, 2, 3}, kPalette, -1);
  EXPECT_FALSE(TPictureImage::Decode(gif.data(), 8));
  auto icon = testsupport::MakeIcon32x24([](int, int) { return 0u; }, [](int, int) { return false; });
  EXPECT_FALSE(TPictureImage::Decode(icon.data(), 30));
}

TEST(PictureDecode, InterlacedGifRowsComeBackInOrder) {
  const int w = 3, h = 11;
  std::vector<uint8_t> indexes;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) indexes.push_back(uint8_t((y + x * (y % 3)) % 4));
  auto gif = MakeGif(w, h, indexes, kPalette, -1, true);
  auto picture = TPictureImage::Decode(gif.data(), gif.size());
  ASSERT_TRUE(picture);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      EXPECT_EQ(At(*picture, x, y), 0xFF000000u | kPalette[indexes[size_t(y * w + x)]])
          << x << "," << y;
}

TEST(PictureDecode, DamagedGifDataKeepsWhatDecodedAndNeverReadsPastIt) {
  // Image data cut after its first sub-block byte: the first pixels survive, the rest
  // stay transparent.
  const int w = 4, h = 4;
  std::vector<uint8_t> indexes(16, 1);
  auto gif = MakeGif(w, h, indexes, kPalette, -1);
  const size_t dataAt = gif.size() - 2;  // before the block terminator and the trailer
  const size_t blockAt = 25 + 11;        // the first sub-block's length byte
  ASSERT_EQ(gif[blockAt - 1], 2);        // the minimum code size
  ASSERT_LT(blockAt + 2, dataAt);
  std::vector<uint8_t> cut(gif.begin(), gif.begin() + long(blockAt + 2));
  auto partial = TPictureImage::Decode(cut.data(), cut.size());
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->Width(), 4);
  EXPECT_EQ(At(*partial, 0, 0), 0xFF00FF00u);
  EXPECT_EQ(At(*partial, 3, 3) >> 24, 0u);

  // An impossible first code (not a literal) in an otherwise well-formed file.
  std::vector<uint8_t> bad = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x81, 0, 0,
                              255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255,
                              0x2C, 0, 0, 0, 0, 2, 0, 35, 0, 0, 2, 2, 0xF7, 0x01, 0, 0x3B};
  auto damaged = TPictureImage::Decode(bad.data(), bad.size());
  ASSERT_TRUE(damaged);
  EXPECT_EQ(damaged->Height(), 35);
  for (uint32_t p : damaged->Pixels()) EXPECT_EQ(p >> 24, 0u);

  // A GIF that ends before any image is no picture.
  std::vector<uint8_t> headerOnly(gif.begin(), gif.begin() + 25);
  headerOnly.push_back(0x3B);
  EXPECT_FALSE(TPictureImage::Decode(headerOnly.data(), headerOnly.size()));
}

TEST(PictureDecode, TinyFilesClaimingHugePicturesGiveNull) {
  // A BMP whose rows cannot all be in the file (2 x 23 million), and one whose size
  // alone is too large.
  for (uint32_t height : {23000000u, 0x7FFFFFFFu}) {
    std::vector<uint8_t> bmp = TinyBmp();
    for (int i = 0; i < 4; ++i) bmp[size_t(22 + i)] = uint8_t(height >> (8 * i));
    EXPECT_FALSE(TPictureImage::Decode(bmp.data(), bmp.size())) << height;
  }

  // 42 bytes whose header and image descriptor claim 9000 x 8000 pixels.
  auto gif = MakeGif(2, 2, {0, 1, 2, 3}, kPalette, -1);
  ASSERT_EQ(gif[25], 0x2C);
  for (size_t at : {size_t(6), size_t(30)}) {
    gif[at] = uint8_t(9000 & 0xFF);
    gif[at + 1] = uint8_t(9000 >> 8);
    gif[at + 2] = uint8_t(8000 & 0xFF);
    gif[at + 3] = uint8_t(8000 >> 8);
  }
  EXPECT_FALSE(TPictureImage::Decode(gif.data(), gif.size()));
}

// ---- PNG round trip -----------------------------------------------------------

TEST(PictureDecode, SavedPngDecodesToTheSamePixels) {
  TBitmap bitmap(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) bitmap.SetPixel(x, y, RGB(uint8_t(x * 50), uint8_t(y * 100), 7));
  char path[] = "/tmp/htmcombo_png_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_TRUE(bitmap.SaveToPNG(path));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path);

  auto picture = TPictureImage::Decode(bytes.data(), bytes.size());
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->Width(), 5);
  ASSERT_EQ(picture->Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(At(*picture, x, y), bitmap.Scanline(y)[x]) << x << "," << y;
}

// ---- Render -------------------------------------------------------------------

// A 2 x 2 picture: red, green over blue, half-transparent black.
TPictureImage Quad() { return TPictureImage(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80000000}); }

TEST(PictureRender, DrawFillsTheRectangleUprightAndBlends) {
  TPictureImage p = Quad();
  TBitmap target(6, 6);
  HDC dc = CreateBitmapDC(&target);
  p.Draw(dc, TRect{1, 1, 5, 5});
  DeleteDC(dc);
  EXPECT_EQ(target.Pixel(0, 0), clWhite);
  EXPECT_EQ(target.Pixel(1, 1), clRed);
  EXPECT_EQ(target.Pixel(2, 2), clRed);
  EXPECT_EQ(target.Pixel(4, 1), clLime);
  EXPECT_EQ(target.Pixel(1, 4), clBlue);
  // 0x80 of black over white: 255 * 127 / 255.
  EXPECT_EQ(target.Pixel(4, 4), RGB(127, 127, 127));
  EXPECT_EQ(target.Pixel(5, 5), clWhite);
}

TEST(PictureRender, PositiveHeightWithTopOriginShowsThePictureUpsideDown) {
  TPictureImage p = Quad();
  TBitmap target(2, 2);
  HDC dc = CreateBitmapDC(&target);
  p.Render(dc, 0, 0, 2, 2, 0, 0, p.HimetricWidth(), p.HimetricHeight());
  DeleteDC(dc);
  EXPECT_EQ(target.Pixel(0, 0), clBlue);
  EXPECT_EQ(target.Pixel(0, 1), clRed);
  EXPECT_EQ(target.Pixel(1, 1), clLime);
}

TEST(PictureRender, SourceRectangleSelectsPartOfThePicture) {
  TPictureImage p = Quad();
  TBitmap target(4, 4);
  HDC dc = CreateBitmapDC(&target);
  // The right half in HIMETRIC, y from the bottom: the upper-right pixel is green.
  const int hw = p.HimetricWidth() / 2, hh = p.HimetricHeight() / 2;
  p.Render(dc, 0, 4, 4, -4, hw, hh, p.HimetricWidth() - hw, p.HimetricHeight() - hh);
  DeleteDC(dc);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(target.Pixel(x, y), clLime) << x << "," << y;
}

}  // namespace
