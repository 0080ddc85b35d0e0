/*
 * Checks the built-in icons, which arrive as a flat vector of 32-bit pixels with alpha in the top
 * byte. Each listed name must give a different picture at 16 and at 32, while an unlisted name, an
 * empty one or size 0 gives an empty result.
 */
#include "surface/shell/BuiltinIcons.h"

#include <gtest/gtest.h>

namespace {
const char* const kNames[] = {"application-x-generic", "x-office-document",
                              "x-office-spreadsheet", "folder", "folder-open"};
}

TEST(BuiltinIcons, EachIsAShapeOnATransparentSquare) {
  for (int size : {16, 32}) {
    for (const char* name : kNames) {
      auto icon = BuiltinIcon(name, size);
      ASSERT_TRUE(icon) << name;
      ASSERT_EQ(icon->size(), size_t(size) * size_t(size)) << name;
      // Rows follow one another, so at size 16 the middle pixel (8, 8) is element 8 * 16 + 8 =
      // 136.
      auto alpha = [&](int x, int y) { return (*icon)[size_t(y) * size_t(size) + size_t(x)] >> 24; };
      EXPECT_EQ(alpha(0, 0), 0u) << name << " " << size;  // a transparent corner
      EXPECT_EQ(alpha(size / 2, size / 2), 0xFFu) << name << " " << size;  // opaque middle
      for (uint32_t p : *icon) ASSERT_TRUE((p >> 24) == 0 || (p >> 24) == 0xFF) << name;
    }
  }
}

TEST(BuiltinIcons, TheIconsDifferFromEachOther) {
  for (int size : {16, 32})
    for (size_t i = 0; i < std::size(kNames); ++i)
      for (size_t j = i + 1; j < std::size(kNames); ++j)
        EXPECT_NE(*BuiltinIcon(kNames[i], size), *BuiltinIcon(kNames[j], size))
            << kNames[i] << " " << kNames[j] << " " << size;
}

TEST(BuiltinIcons, OtherNamesAndSizesHaveNone) {
  EXPECT_FALSE(BuiltinIcon("audio-x-generic", 16));
  EXPECT_FALSE(BuiltinIcon("", 16));
  EXPECT_FALSE(BuiltinIcon("folder", 0));
}
