// Which entry of an icon is shown: the size closest to 32 x 32, then the most colours,
// then the larger, then the first; sizes and depths from each entry's own header.
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "surface/raster/IconDecoder.h"
#include "surface/raster/PictureImage.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low 16 bits, low byte first whatever the host's byte order: 0x0102 becomes 02 01.
void Put16(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// The cases fill this by position, so the order of the fields matters: {16, 16, 32, 32} is a 16 x
// 16 entry of 32 bits whose directory record claims a width of 32.
struct Entry {
  int width, height, bits;  // bits 0: a PNG entry
  int directoryWidth = -1;  // what the directory claims, when it differs
  bool outside = false;     // the directory points past the end of the file
};

// The entry's colour: its number in the directory, in the red channel.
uint32_t ColourOf(size_t index) { return 0xFF000000u | uint32_t(0x10 + index) << 16 | 0x4080; }

// A bitmap entry of one colour, with its AND mask all clear.
Bytes DibEntry(const Entry& e, uint32_t argb) {
  Bytes b;
  Put32(b, 40);
  Put32(b, uint32_t(e.width));
  // An icon's bitmap header counts the colour rows and the mask rows together, so a 16 x 16 entry
  // states a height of 32.
  Put32(b, uint32_t(2 * e.height));
  Put16(b, 1);
  Put16(b, uint16_t(e.bits));
  b.insert(b.end(), 24, 0);
  // The palette has 2^bits colours of 4 bytes each. At 4 bits, two are written here and the other
  // 14 are 56 zero bytes.
  if (e.bits <= 8) {  // palette: index 1 is the colour
    Put32(b, 0);
    Put32(b, argb & 0xFFFFFF);
    b.insert(b.end(), 4 * ((1u << e.bits) - 2), 0);
  }
  // Rows are padded to whole 4-byte units: 16 pixels of 4 bits are 64 bits, so 8 bytes.
  const size_t stride = (size_t(e.width) * size_t(e.bits) + 31) / 32 * 4;
  for (int y = 0; y < e.height; ++y) {
    Bytes row(stride, 0);
    for (int x = 0; x < e.width; ++x) {
      // Two pixels share a byte, the left one in the high half, so a full pair of index 1 is 0x11.
      if (e.bits == 4) row[size_t(x) / 2] |= uint8_t(x % 2 ? 0x01 : 0x10);
      if (e.bits == 8) row[size_t(x)] = 1;
      // Blue goes first, then green and red; alpha follows only at 32 bits.
      for (int c = 0; c < e.bits / 8 && e.bits >= 24; ++c) row[size_t(x * e.bits / 8 + c)] = uint8_t(argb >> (8 * c));
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  // The mask has one bit per pixel with the same row padding, so 16 x 16 takes 4 bytes a row, 64
  // in all.
  b.insert(b.end(), (size_t(e.width) + 31) / 32 * 4 * size_t(e.height), 0);
  return b;
}

Bytes PngEntry(const Entry& e, uint32_t argb) {
  std::vector<uint32_t> pixels(size_t(e.width) * size_t(e.height), argb);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(e.width);
  image.height = png_uint_32(e.height);
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // This libpng macro takes the image itself, not its address, and only measures: the size it
  // stores sets the buffer for the real write below.
  png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr);
  Bytes b(size);
  png_image_write_to_memory(&image, b.data(), &size, 0, pixels.data(), 0, nullptr);
  b.resize(size);
  return b;
}

// The images are built first because each directory record needs its image's length and offset.
Bytes MakeIcon(const std::vector<Entry>& entries) {
  std::vector<Bytes> images;
  for (size_t i = 0; i < entries.size(); ++i)
    images.push_back(entries[i].bits ? DibEntry(entries[i], ColourOf(i)) : PngEntry(entries[i], ColourOf(i)));
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, uint16_t(entries.size()));
  // The data starts after the 6-byte header and 16 bytes per record, at 38 for two entries.
  uint32_t offset = uint32_t(6 + 16 * entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const int shownWidth = e.directoryWidth >= 0 ? e.directoryWidth : e.width;
    // A side of 256 does not fit in a byte and becomes 0, which is how the icon format writes 256.
    b.insert(b.end(), {uint8_t(shownWidth), uint8_t(e.height), 0, 0});
    Put16(b, 1);
    Put16(b, uint16_t(e.bits ? e.bits : 32));
    Put32(b, uint32_t(images[i].size()));
    // Only the recorded offset is moved past the end. The image is still appended and counted, so
    // the offsets of later entries stay right.
    Put32(b, e.outside ? 0x7FFFFFF0u : offset);
    offset += uint32_t(images[i].size());
  }
  for (const Bytes& image : images) b.insert(b.end(), image.begin(), image.end());
  return b;
}

TEST(IconEntryChoice, ClosestToThirtyTwoThenMostColoursThenLargerThenFirst) {
  struct Case {
    const char* why;
    std::vector<Entry> entries;
    int chosen;
  } cases[] = {
      {"the 32 among 16, 32 and 48", {{16, 16, 32}, {32, 32, 32}, {48, 48, 32}}, 1},
      {"the 32 even when the 16 comes first with more colours", {{16, 16, 32}, {32, 32, 8}}, 1},
      {"among three 32s, the most colours", {{32, 32, 4}, {32, 32, 32}, {32, 32, 8}}, 1},
      {"16 and 48 are as close: the larger", {{16, 16, 32}, {48, 48, 32}}, 1},
      {"16 and 48 are as close: more colours before size", {{16, 16, 32}, {48, 48, 8}}, 0},
      {"the same size and colours: the first", {{32, 32, 24}, {32, 32, 24}}, 0},
      {"a PNG entry counts its bits per pixel", {{32, 32, 24}, {32, 32, 0}}, 1},
      {"256 as a PNG against 48", {{256, 256, 0}, {48, 48, 24}}, 1},
      {"24 is closer than 64", {{64, 64, 32}, {24, 24, 8}}, 1},
      {"not square: distance in both sides", {{32, 16, 32}, {16, 16, 32}}, 0},
      {"sizes from the entry's header, not the directory", {{16, 16, 32, 32}, {32, 32, 24, 16}}, 1},
      {"an entry outside the file is passed over", {{32, 32, 32, -1, true}, {16, 16, 24}}, 1},
  };
  for (const Case& c : cases) {
    const Bytes icon = MakeIcon(c.entries);
    std::string why;
    // The choice is checked on its own and then through the full decode, so both must settle on
    // the same entry.
    EXPECT_EQ(ChooseIconEntry(icon.data(), icon.size()), c.chosen) << c.why;
    auto picture = TPictureImage::Decode(icon.data(), icon.size(), &why);
    ASSERT_TRUE(picture) << c.why << ": " << why;
    const Entry& e = c.entries[size_t(c.chosen)];
    EXPECT_EQ(picture->Width(), e.width) << c.why;
    EXPECT_EQ(picture->Height(), e.height) << c.why;
    // The colour tells apart entries of equal size: index 1 is drawn in 0xFF114080, index 0 in
    // 0xFF104080.
    EXPECT_EQ(picture->Pixels()[0], ColourOf(size_t(c.chosen))) << c.why;
  }
}

TEST(IconEntryChoice, NoUsableEntryGivesTheFirstEntrysReason) {
  const Bytes icon = MakeIcon({{32, 32, 32, -1, true}, {16, 16, 24, -1, true}});
  std::string why;
  EXPECT_FALSE(TPictureImage::Decode(icon.data(), icon.size(), &why));
  // The reason counts entries from 1, so this is index 0. Both entries fail the same way, and the
  // exact match shows that the first one's reason is kept.
  EXPECT_EQ(why, "ICO: entry 1 lies outside the file");
}

}  // namespace
