/*
 * Pins the edges of the string routines: 1-based positions with 0 for not found, out-of-range
 * arguments clamped or ignored without an error, and case and UTF-8 conversion of Windows-1252
 * bytes.
 */
#include <gtest/gtest.h>

#include "surface/core/Strings.h"

TEST(Strings, PositionsCountFromOne) {
  EXPECT_EQ(Pos("b", "abc"), 2);
  EXPECT_EQ(Pos("x", "abc"), 0);
  EXPECT_EQ(Pos("", "abc"), 0);
  EXPECT_EQ(PosFrom("a", "abca", 2), 4);
  EXPECT_EQ(PosFrom("a", "abca", 5), 0);
}

TEST(Strings, CopyClampsLikeTheClassicRoutine) {
  struct Case { const char* s; int index, count; const char* want; };
  // Index 5 with count 10 stops at the end; index 0 acts as 1 and still gives two characters.
  const Case cases[] = {
      {"abcdef", 2, 3, "bcd"}, {"abcdef", 5, 10, "ef"}, {"abcdef", 7, 1, ""},
      {"abcdef", 0, 2, "ab"},  {"abcdef", 2, 0, ""},    {"abcdef", 2, -1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Copy(c.s, c.index, c.count), c.want) << c.s << " " << c.index;
  EXPECT_EQ(CopyFrom("abcdef", 3), "cdef");
}

TEST(Strings, DeleteAndInsertIgnoreOutOfRangeParts) {
  String s = "abcdef";
  Delete(s, 2, 2);
  EXPECT_EQ(s, "adef");
  Delete(s, 9, 2);
  EXPECT_EQ(s, "adef");
  Delete(s, 3, 100);
  EXPECT_EQ(s, "ad");
  Insert("XY", s, 2);
  EXPECT_EQ(s, "aXYd");
  Insert("!", s, 50);
  EXPECT_EQ(s, "aXYd!");
}

TEST(Strings, CasingTouchesOnlyTheLettersItShould) {
  EXPECT_EQ(UpperCase("abz\xe9{"), "ABZ\xe9{");  // e-acute stays: ASCII only
  EXPECT_EQ(LowerCase("ABZ\xc9"), "abz\xc9");
  // The distance differs by range: C9 to E9 is 0x20, 8A to 9A is 0x10.
  EXPECT_EQ(AnsiLowerCase("ABZ\xc9\xd7\x8a"), "abz\xe9\xd7\x9a");  // multiply sign stays
}

TEST(Strings, Cp1252MapsTheHighBytes) {
  EXPECT_EQ(Cp1252ToUnicode(0x80), U'\u20AC');
  EXPECT_EQ(Cp1252ToUnicode(0x99), U'\u2122');
  EXPECT_EQ(Cp1252ToUnicode(0xB7), U'\u00B7');
  EXPECT_EQ(Cp1252ToUnicode(0x81), U'\u0081');  // undefined byte maps to itself
  EXPECT_EQ(Cp1252ToUtf8("\x80 \xe9"), "\xE2\x82\xAC \xC3\xA9");
  // U+2603 has no Windows-1252 byte, so its three UTF-8 bytes become one question mark.
  EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC \xC3\xA9 \xE2\x98\x83"), "\x80 \xe9 ?");
}
