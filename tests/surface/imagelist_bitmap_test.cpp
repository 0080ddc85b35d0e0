// The stored form of an image list's pictures: a 24-bit colour strip and a 1-bit
// mask, both plain Windows bitmaps; read back to the same pixels and bytes; damaged
// data refused with the list left as it was.
#include <gtest/gtest.h>

#include "surface/raster/ImageListBitmap.h"
#include "surface/raster/PictureImage.h"

namespace {

std::vector<uint8_t> Stored(const TImageList& list) {
  TMemoryStream out;
  WriteImageListBitmap(list, out);
  return out.Buffer();
}

void Load(TImageList& list, const std::vector<uint8_t>& bytes) {
  TMemoryStream in;
  in.LoadFromBuffer(bytes.data(), bytes.size());
  ReadImageListBitmap(list, in);
}

// Two 3 x 2 images: the first opaque, the second with two transparent pixels whose
// colour is kept.
void FillSmall(TImageList& list) {
  list.SetWidth(3);
  list.SetHeight(2);
  list.AddPixels({0xFF112233, 0xFF445566, 0xFF778899,  //
                  0xFFAABBCC, 0xFFDDEEFF, 0xFF010203});
  list.AddPixels({0x00FF0000, 0xFF00FF00, 0xFF0000FF,  //
                  0xFF000000, 0xFFFFFFFF, 0x7F808080});  // alpha below 128: transparent
}

void Append(std::vector<uint8_t>& out, std::initializer_list<int> bytes) {
  for (int b : bytes) out.push_back(uint8_t(b));
}

TEST(ImageListBitmap, IsAColourStripThenAMaskBothBottomUpWithPaddedRows) {
  TImageList list;
  FillSmall(list);
  std::vector<uint8_t> expected;
  // Colour bitmap: 6 x 2 at 24 bits, rows of 18 bytes padded to 20; 54 + 40 bytes.
  Append(expected, {'B', 'M', 94, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0});
  Append(expected, {40, 0, 0, 0, 6, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 40, 0, 0, 0,
                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Bottom row first: image 0 then image 1, blue-green-red.
  Append(expected, {0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0x03, 0x02, 0x01,
                    0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x80, 0x80, 0x80, 0, 0});
  Append(expected, {0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77,
                    0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0, 0});
  // Mask bitmap: 6 x 2 at 1 bit, colour table black, white; rows of 4 bytes; 62 + 8 bytes.
  Append(expected, {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0});
  Append(expected, {40, 0, 0, 0, 6, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 8, 0, 0, 0,
                    0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0});
  Append(expected, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0});
  Append(expected, {0b00000100, 0, 0, 0});  // bottom row: image 1, column 2 (alpha 0x7F)
  Append(expected, {0b00010000, 0, 0, 0});  // top row: image 1, column 0
  EXPECT_EQ(Stored(list), expected);
}

TEST(ImageListBitmap, BothPartsAreBitmapsThatThePictureDecoderReads) {
  TImageList list;
  FillSmall(list);
  const std::vector<uint8_t> bytes = Stored(list);
  const size_t colourBytes = size_t(bytes[2]) | size_t(bytes[3]) << 8;
  auto colours = TPictureImage::Decode(bytes.data(), colourBytes);
  ASSERT_TRUE(colours);
  ASSERT_EQ(colours->Width(), 6);
  ASSERT_EQ(colours->Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(colours->Pixels()[size_t(y * 6 + x)] & 0xFFFFFF,
                list.ImagePixels(x / 3)[size_t(y * 3 + x % 3)] & 0xFFFFFF) << x << "," << y;
  auto mask = TPictureImage::Decode(bytes.data() + colourBytes, bytes.size() - colourBytes);
  ASSERT_TRUE(mask);
  ASSERT_EQ(mask->Width(), 6);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool transparent = (list.ImagePixels(x / 3)[size_t(y * 3 + x % 3)] >> 24) < 128;
      EXPECT_EQ(mask->Pixels()[size_t(y * 6 + x)] & 0xFFFFFF, transparent ? 0xFFFFFFu : 0u) << x << "," << y;
    }
}

TEST(ImageListBitmap, ReadingGivesTheImagesBackAndWritingThemTheSameBytes) {
  TImageList source;
  FillSmall(source);
  const std::vector<uint8_t> bytes = Stored(source);
  TImageList copy;
  copy.SetWidth(3);
  copy.SetHeight(2);
  copy.AddPixels(std::vector<uint32_t>(6, 0xFF123456));  // replaced, not kept
  Load(copy, bytes);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.ImagePixels(0), source.ImagePixels(0));
  // Transparency is a mask: the half-transparent pixel comes back fully transparent.
  std::vector<uint32_t> second = source.ImagePixels(1);
  second[5] = 0x00808080;
  EXPECT_EQ(copy.ImagePixels(1), second);
  EXPECT_EQ(Stored(copy), bytes);
}

TEST(ImageListBitmap, AListWithoutImagesReadsBackEmpty) {
  TImageList empty;
  const std::vector<uint8_t> bytes = Stored(empty);
  TImageList copy;
  copy.AddPixels(std::vector<uint32_t>(16 * 16, 0xFF000000));
  Load(copy, bytes);
  EXPECT_EQ(copy.Count(), 0);
}

TEST(ImageListBitmap, DamagedDataIsRefusedAndTheListKeepsItsImages) {
  TImageList source;
  FillSmall(source);
  const std::vector<uint8_t> good = Stored(source);
  auto with = [&](size_t at, std::initializer_list<int> bytes) {
    std::vector<uint8_t> d = good;
    for (int b : bytes) d[at++] = uint8_t(b);
    return d;
  };
  std::vector<uint8_t> extra = good;
  extra.push_back(0);
  // Both bitmaps one pixel narrower: 5 columns are no whole number of images (rows still fit).
  std::vector<uint8_t> narrower = good;
  narrower[18] = 5;
  narrower[94 + 18] = 5;
  struct Case {
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {{}, "the colour bitmap is cut short"},
      {std::vector<uint8_t>(good.begin(), good.begin() + 60), "the colour bitmap is cut short"},
      {std::vector<uint8_t>(good.begin(), good.end() - 1), "the mask bitmap is cut short"},
      {extra, "more bytes follow the mask bitmap"},
      {with(0, {'P'}), "the colour bitmap is no Windows bitmap"},
      {with(14, {12}), "the colour bitmap has no 40-byte info header"},
      {with(28, {32}), "the colour bitmap is not an uncompressed bitmap of 24 bits per pixel"},
      {with(30, {1}), "the colour bitmap is not an uncompressed bitmap of 24 bits per pixel"},
      {with(94 + 28, {8}), "the mask bitmap is not an uncompressed bitmap of 1 bit per pixel"},
      {with(22, {0xFE, 0xFF, 0xFF, 0xFF}), "the colour bitmap has a negative size or is stored top-down"},
      // Rows claimed beyond the file: 2^31 - 1 rows of 2^31 - 1 pixels.
      {with(18, {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F}), "the rows of the colour bitmap do not fit in it"},
      {with(10, {100}), "the rows of the colour bitmap do not fit in it"},
      {with(2, {0xFF, 0xFF, 0, 0}), "the colour bitmap is cut short"},
      {with(94 + 18, {5}), "the mask is not the size of the colour bitmap"},
      {with(18, {5}), "the mask is not the size of the colour bitmap"},
      {narrower, "a bitmap of 5 x 2 pixels holds no images of 3 x 2"},
  };
  for (const Case& c : cases) {
    TImageList target;
    FillSmall(target);
    try {
      Load(target, c.bytes);
      ADD_FAILURE() << "no error: " << c.message;
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), std::string("Image list bitmap: ") + c.message);
    }
    EXPECT_EQ(target.Count(), 2) << c.message;
    EXPECT_EQ(target.ImagePixels(1), source.ImagePixels(1)) << c.message;
  }
}

TEST(ImageListBitmap, ImagesOfAnotherSizeAreRefused) {
  TImageList source;
  FillSmall(source);
  const std::vector<uint8_t> bytes = Stored(source);
  struct Case {
    int width, height;
    const char* message;
  } cases[] = {
      {4, 2, "Image list bitmap: a bitmap of 6 x 2 pixels holds no images of 4 x 2"},
      {3, 3, "Image list bitmap: a bitmap of 6 x 2 pixels holds no images of 3 x 3"},
  };
  for (const Case& c : cases) {
    TImageList target;
    target.SetWidth(c.width);
    target.SetHeight(c.height);
    try {
      Load(target, bytes);
      ADD_FAILURE() << c.message;
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // Six one-pixel-wide images fit as well as two three-pixel-wide ones.
  TImageList narrow;
  narrow.SetWidth(1);
  narrow.SetHeight(2);
  Load(narrow, bytes);
  EXPECT_EQ(narrow.Count(), 6);
}

}  // namespace
