// The demonstration form's pictures as kept in demo/pictures/: what the drawing
// code makes, byte for byte; icon files of the stored layout that the picture
// decoder and THTMLPicture read as 32 x 32 with a transparent background; an image
// list of three masked 16 x 16 images; and pictures that differ from each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "PictureContainer/HTMLPicture.h"
#include "surface/raster/ImageList.h"
#include "surface/raster/ImageListBitmap.h"
#include "surface/raster/PictureImage.h"
#include "tools/demopictures/DemoPictures.h"

namespace {

const char* const kIconNames[] = {"BOX", "BLOCKS", "FLOPPY", "SCREEN"};

std::vector<uint8_t> Committed(const std::string& name) {
  std::ifstream in(std::string(HTM_DEMO_PICTURES_DIR) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint32_t> Decoded(const std::vector<uint8_t>& file) {
  auto image = TPictureImage::Decode(file.data(), file.size());
  if (!image || image->Width() != 32 || image->Height() != 32) return {};
  return image->Pixels();
}

bool Transparent(uint32_t pixel) { return (pixel >> 24) == 0; }

TEST(DemoPictures, TheCommittedFilesAreWhatTheDrawingCodeMakes) {
  const std::vector<TNamedPicture> icons = DrawIcons();
  ASSERT_EQ(icons.size(), 4u);
  for (size_t i = 0; i < icons.size(); ++i) {
    EXPECT_EQ(icons[i].name, kIconNames[i]);
    EXPECT_EQ(Committed(icons[i].name + ".ico"), IconFile(icons[i].art))
        << icons[i].name << ".ico is stale: run demopictures demo/pictures";
  }
  EXPECT_EQ(Committed("ImageList1-Bitmap.bin"), ImageListBitmap(DrawListImages()))
      << "ImageList1-Bitmap.bin is stale: run demopictures demo/pictures";
}

TEST(DemoPictures, EachIconIsOneImageOf32By32At24BitsIn3262Bytes) {
  // Directory, entry (32 x 32, no palette, 1 plane, 24 bits, 3240 bytes at offset
  // 22) and the bitmap header's size, width and doubled height.
  const std::vector<uint8_t> head = {0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x20, 0x20, 0x00, 0x00, 0x01,
                                     0x00, 0x18, 0x00, 0xA8, 0x0C, 0x00, 0x00, 0x16, 0x00, 0x00, 0x00,
                                     0x28, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00};
  for (const char* name : kIconNames) {
    const std::vector<uint8_t> file = Committed(std::string(name) + ".ico");
    ASSERT_EQ(file.size(), 3262u) << name;
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + long(head.size())), head) << name;

    const std::vector<uint32_t> pixels = Decoded(file);
    ASSERT_EQ(pixels.size(), 32u * 32u) << name << " does not decode to 32 x 32";
    // The corners show what is behind; the middle is the picture.
    for (int at : {0, 31, 31 * 32, 32 * 32 - 1}) EXPECT_TRUE(Transparent(pixels[size_t(at)])) << name << " " << at;
    EXPECT_FALSE(Transparent(pixels[16 * 32 + 16])) << name;
    const auto opaque = std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return !Transparent(p); });
    EXPECT_GT(opaque, 32 * 32 / 2) << name << " is mostly empty";
    EXPECT_LT(opaque, 32 * 32) << name << " has no transparent background";

    // The picture class reads the same bytes as 32 x 32 pixels.
    THTMLPicture picture;
    TMemoryStream stream;
    stream.LoadFromBuffer(file.data(), file.size());
    picture.LoadFromStream(&stream);
    EXPECT_FALSE(picture.Empty()) << name;
    EXPECT_EQ(picture.Width(), 32) << name;
    EXPECT_EQ(picture.Height(), 32) << name;
    EXPECT_EQ(picture.ImageWidth(), 32) << name;
    EXPECT_EQ(picture.ImageHeight(), 32) << name;
  }
}

TEST(DemoPictures, TheIconsCanBeToldApart) {
  std::vector<std::vector<uint32_t>> pixels;
  for (const char* name : kIconNames) pixels.push_back(Decoded(Committed(std::string(name) + ".ico")));
  for (const auto& p : pixels) ASSERT_EQ(p.size(), 32u * 32u);
  // Every two differ in at least a third of their pixels.
  for (size_t a = 0; a < pixels.size(); ++a)
    for (size_t b = a + 1; b < pixels.size(); ++b) {
      int differing = 0;
      for (size_t i = 0; i < pixels[a].size(); ++i) differing += pixels[a][i] != pixels[b][i];
      EXPECT_GT(differing, 32 * 32 / 3) << kIconNames[a] << " and " << kIconNames[b];
    }
  // And by their colours: the box is brown (red over green over blue), the floppy
  // disk blue; the blocks hold red, blue and green faces.
  auto mean = [](const std::vector<uint32_t>& p, int shift) {
    long sum = 0, n = 0;
    for (uint32_t v : p)
      if (!Transparent(v)) sum += (v >> shift) & 0xFF, ++n;
    return sum / n;
  };
  const auto& box = pixels[0];
  EXPECT_GT(mean(box, 16), mean(box, 8) + 20);
  EXPECT_GT(mean(box, 8), mean(box, 0) + 20);
  const auto& floppy = pixels[2];
  EXPECT_GT(mean(floppy, 0), mean(floppy, 16) + 40);
  const auto& blocks = pixels[1];
  for (uint32_t face : {0xD83030u, 0x2F5FD0u, 0x2FA040u})
    EXPECT_GT(std::count(blocks.begin(), blocks.end(), 0xFF000000u | face), 40) << std::hex << face;
}

TEST(DemoPictures, TheImageListHoldsThreeMaskedImagesOf16By16) {
  const std::vector<uint8_t> stored = Committed("ImageList1-Bitmap.bin");
  TImageList list;  // the default size, as on the form
  TMemoryStream in;
  in.LoadFromBuffer(stored.data(), stored.size());
  ReadImageListBitmap(list, in);
  ASSERT_EQ(list.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    const std::vector<uint32_t>& p = list.ImagePixels(i);
    EXPECT_TRUE(Transparent(p[0])) << i;
    EXPECT_TRUE(Transparent(p[15])) << i;
    const auto opaque = std::count_if(p.begin(), p.end(), [](uint32_t v) { return !Transparent(v); });
    EXPECT_GT(opaque, 16 * 16 / 4) << i;
    for (int j = 0; j < i; ++j) EXPECT_NE(p, list.ImagePixels(j)) << i << " " << j;
  }
  // The star is yellow, the check mark green, the heart red, each in its middle.
  EXPECT_EQ(list.ImagePixels(0)[9 * 16 + 8] & 0xFFFFFF, 0xFFD21Fu);
  EXPECT_EQ(list.ImagePixels(1)[12 * 16 + 6] & 0xFFFFFF, 0x28B428u);
  EXPECT_EQ(list.ImagePixels(2)[8 * 16 + 8] & 0xFFFFFF, 0xE0282Eu);
  TMemoryStream out;
  WriteImageListBitmap(list, out);
  EXPECT_EQ(out.Buffer(), stored);
}

}  // namespace
