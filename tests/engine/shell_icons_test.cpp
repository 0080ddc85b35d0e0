/*
 * Checks number parsing, folder lookup, bitmap stretching and, above all, which shell icon is
 * drawn for a name and at what size. Most icon tests draw a name with Drawn, draw the expected
 * list entry with Reference on an equal background, and compare the two with SamePixels. Where two
 * icons might look alike, a test first asserts that they differ, so that a match means something.
 * Tests of relative names enter a fresh TempDir through WorkingDirectory. That changes the whole
 * process, so the TempDir must be declared first and outlive it.
 */
#include "htmcombo/engine/ShellIcons.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "surface/raster/Bitmap.h"
#include "surface/raster/ImageList.h"
#include "surface/shell/SystemImageList.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
 public:
  // mkdtemp replaces the six X characters in place, so it needs the string's writable buffer, and
  // the pattern holds the real name afterwards. If it fails the path stays empty, which is why the
  // tests assert on Path() before using it.
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "htm-shell-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Makes `dir` the working directory for the life of the object.
class WorkingDirectory {
 public:
  // The old directory is saved in the initialiser list, before the body changes it.
  explicit WorkingDirectory(const std::string& dir) : saved_(fs::current_path()) {
    fs::current_path(dir);
  }
  // Objects are destroyed in reverse order, so a WorkingDirectory declared after its TempDir
  // leaves the folder before the folder is deleted.
  ~WorkingDirectory() { fs::current_path(saved_); }

 private:
  fs::path saved_;
};

// Neither black nor white, so an icon's opaque white can be told from background that was left
// alone.
constexpr TColor kBackground = RGB(12, 34, 56);
// The two offsets differ, so swapped coordinates would show. A large icon still fits the 40 by 40
// canvas: 5 + 32 = 37 and 7 + 32 = 39.
constexpr int kX = 5;
constexpr int kY = 7;

using BitmapPtr = std::unique_ptr<TBitmap>;

BitmapPtr Canvas40() {
  auto b = std::make_unique<TBitmap>(40, 40);
  b->Fill(kBackground);
  return b;
}

// What ImageList_Draw gives for icon `index` of a list at (kX, kY) on the test background.
BitmapPtr Reference(bool large, int index) {
  BitmapPtr b = Canvas40();
  // Draws straight from the list by index, with no name lookup, which makes it an independent
  // yardstick for Drawn.
  ImageList_Draw(SystemImageList(large), index, b->Canvas().Handle(), kX, kY, ILD_TRANSPARENT);
  return b;
}

bool SamePixels(const BitmapPtr& pa, const BitmapPtr& pb) {
  const TBitmap& a = *pa;
  const TBitmap& b = *pb;
  // The sizes are compared first, so the loops below read both bitmaps within the same bounds.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

// Draws IconName small (or large) at (kX, kY) on the test background.
BitmapPtr Drawn(const String& iconName, bool large = false, TPoint* size = nullptr) {
  BitmapPtr b = Canvas40();
  // No icon has a side of -1, so a call that failed to report a size would be noticed by the tests
  // that ask for it.
  TPoint iconSize{-1, -1};
  DrawShellIcon(b->Canvas(), kX, kY, iconName, large, true, false, 1.0, iconSize);
  if (size) *size = iconSize;
  return b;
}

// The icon of an extension is found through its MIME type, so tests that expect a particular
// type's icon are skipped where this table is absent.
bool MimeDatabaseInstalled() { return fs::exists("/usr/share/mime/globs2"); }

}  // namespace

// ---- TryStrToInt -----------------------------------------------------------------------

TEST(TryStrToInt, AcceptsWhatThePlatformConversionAccepts) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Leading blanks and a sign are accepted, and "$" starts a hexadecimal number after the sign:
  // "-$10" is -16. Both ends of the 32-bit range are included.
  const Case cases[] = {
      {"0", 0},        {"3", 3},          {"  42", 42},
      {"+7", 7},       {"-7", -7},        {"$A", 10},
      {"$a", 10},      {"$7FFFFFFF", 2147483647}, {"-$10", -16},
      {"2147483647", 2147483647},         {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"007", 7},
  };
  for (const Case& c : cases) {
    // None of the expected values is 12345, so a conversion that reported success without storing
    // a result would fail.
    int32_t v = 12345;
    EXPECT_TRUE(TryStrToInt(c.text, v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(TryStrToInt, RejectsEverythingElseAndLeavesTheValue) {
  // Blanks are refused after the number or after the sign, and a tab does not count as a leading
  // blank. "2147483648" and "$80000000" are one past the largest value and must be refused, not
  // wrapped to a negative number.
  const char* cases[] = {"",        " ",           "3 ",          "3x",  "x3",  "$",
                         "-",       "+",           "- 3",         "$G",  "3.0", "2147483648",
                         "-2147483649", "$80000000", "99999999999", "\t3", "0x10", "1e3"};
  for (const char* text : cases) {
    int32_t v = 12345;
    EXPECT_FALSE(TryStrToInt(text, v)) << '"' << text << '"';
    EXPECT_EQ(v, 12345) << text;
  }
}

// ---- FolderExists ----------------------------------------------------------------------

TEST(FolderExists, OnlyExistingFolders) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  fs::create_directory(dir.Path() + "/sub");
  std::ofstream(dir.Path() + "/file.txt") << "x";
  EXPECT_TRUE(FolderExists(dir.Path()));
  EXPECT_TRUE(FolderExists(dir.Path() + "/sub"));
  EXPECT_FALSE(FolderExists(dir.Path() + "/file.txt"));
  EXPECT_FALSE(FolderExists(dir.Path() + "/missing"));
  EXPECT_FALSE(FolderExists(""));
  // A NUL byte must not cut the path short to the existing folder in front of it.
  EXPECT_FALSE(FolderExists(dir.Path() + std::string("\0/missing", 9)));
}

// ---- StretchDrawBitmap -----------------------------------------------------------------

TEST(StretchDrawBitmap, CopiesTheWholeBitmapScaledIntoTheRectangle) {
  TBitmap source(2, 2);
  const TColor colours[2][2] = {{clRed, clLime}, {clBlue, clYellow}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) source.SetPixel(x, y, colours[y][x]);
  BitmapPtr target = Canvas40();
  // Right and bottom are exclusive, so the target covers x 3 to 6 and y 4 to 7. Each source pixel
  // becomes a 2 by 2 block: at x = 5, (5 - 3) / 2 = 1 picks the second column.
  StretchDrawBitmap(target->Canvas(), Rect(3, 4, 7, 8), source);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 3 && x < 7 && y >= 4 && y < 8;
      const TColor expected = inside ? colours[(y - 4) / 2][(x - 3) / 2] : kBackground;
      ASSERT_EQ(target->Pixel(x, y), expected) << x << "," << y;
    }
}

// ---- DrawShellIcon: which icon ---------------------------------------------------------

TEST(DrawShellIcon, NumbersNameIndexesWithoutAnyPathLookup) {
  // Folders named like the numbers: a path lookup would give the folder icon.
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  for (const char* name : {"3", "$A", "0"}) fs::create_directory(dir.Path() + "/" + name);
  WorkingDirectory cwd(dir.Path());

  struct Case {
    const char* name;
    int index;
  };
  for (const Case& c : {Case{"3", 3}, Case{"$A", 10}, Case{"", 0}, Case{"0", 0}, Case{"  3", 3}}) {
    // If the numbered icon looked like the folder icon, the next check would also pass for a path
    // lookup.
    ASSERT_FALSE(SamePixels(Reference(false, c.index), Reference(false, siFolder))) << c.name;
    EXPECT_TRUE(SamePixels(Drawn(c.name), Reference(false, c.index))) << '"' << c.name << '"';
  }
}

TEST(DrawShellIcon, NumberWithTrailingBlankIsAPath) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  // TryStrToInt refuses a trailing blank, so "3 " is not index 3 but a path, and this folder is
  // what the lookup must find.
  fs::create_directory(dir.Path() + "/3 ");
  WorkingDirectory cwd(dir.Path());
  ASSERT_FALSE(SamePixels(Reference(false, 3), Reference(false, siFolder)));
  EXPECT_TRUE(SamePixels(Drawn("3 "), Reference(false, siFolder)));
}

TEST(DrawShellIcon, ExistingFolderGetsTheFolderIconFromTheDisk) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  // Named like a document: only reading the disk tells that it is a folder.
  const std::string folder = dir.Path() + "/Reports.doc";
  fs::create_directory(folder);
  EXPECT_EQ(ShellIconIndex(folder, false), siFolder);
  EXPECT_TRUE(SamePixels(Drawn(folder), Reference(false, siFolder)));
  EXPECT_TRUE(SamePixels(Drawn(folder, true), Reference(true, siFolder)));
}

TEST(DrawShellIcon, MissingFileGetsTheIconOfItsExtension) {
  if (!MimeDatabaseInstalled()) GTEST_SKIP() << "no shared MIME database";
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  WorkingDirectory cwd(dir.Path());  // where no TEST.DOC exists
  struct Case {
    const char* name;
    const char* mimeType;
  };
  for (const Case& c : {Case{"TEST.DOC", "application/msword"},
                        Case{"TEST.XLS", "application/vnd.ms-excel"},
                        Case{"test.doc", "application/msword"}}) {
    const int index = TShellIconService::Default().IconIndexForMimeType(c.mimeType);
    // The type needs an icon of its own. If it had the generic file icon, a lookup that ignored
    // the extension would pass as well.
    ASSERT_NE(index, siFile) << c.mimeType;
    ASSERT_FALSE(SamePixels(Reference(false, index), Reference(false, siFile)));
    EXPECT_TRUE(SamePixels(Drawn(c.name), Reference(false, index))) << c.name;
  }
  // With one shared icon for both types, a mix-up between the two extensions would go unseen.
  EXPECT_NE(TShellIconService::Default().IconIndexForMimeType("application/msword"),
            TShellIconService::Default().IconIndexForMimeType("application/vnd.ms-excel"));
}

TEST(DrawShellIcon, ExistingFileGetsTheIconOfItsType) {
  if (!MimeDatabaseInstalled()) GTEST_SKIP() << "no shared MIME database";
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  const std::string file = dir.Path() + "/sheet.xls";
  // The content is plain text, yet the spreadsheet icon is expected: the name decides the type.
  std::ofstream(file) << "not really a spreadsheet";
  const int index = TShellIconService::Default().IconIndexForMimeType("application/vnd.ms-excel");
  EXPECT_TRUE(SamePixels(Drawn(file), Reference(false, index)));
}

TEST(DrawShellIcon, IndexOutsideTheListDrawsNothing) {
  // Both names parse as numbers, so they are taken as indexes and not as paths. The size is still
  // reported although no pixel changes.
  for (const char* name : {"-1", "999999"}) {
    TPoint size;
    EXPECT_TRUE(SamePixels(Drawn(name, false, &size), Canvas40())) << name;
    EXPECT_EQ(size, Point(16, 16));
  }
}

// ---- DrawShellIcon: size and list ------------------------------------------------------

TEST(DrawShellIcon, LargeIconSwitchesListAndSizeButNotTheIndex) {
  const String name = "TEST.XLS";
  // One index serves both lists below: the small and the large icon of a name must sit at the same
  // position.
  const int index = ShellIconIndex(name, true);
  TPoint smallSize, largeSize;
  BitmapPtr small = Drawn(name, false, &smallSize);
  BitmapPtr large = Drawn(name, true, &largeSize);
  EXPECT_EQ(smallSize, Point(16, 16));
  EXPECT_EQ(largeSize, Point(32, 32));
  EXPECT_TRUE(SamePixels(small, Reference(false, index)));
  EXPECT_TRUE(SamePixels(large, Reference(true, index)));
  EXPECT_TRUE(SamePixels(Drawn("3", true), Reference(true, 3)));
}

TEST(DrawShellIcon, MeasuringOnlyReportsTheSize) {
  for (bool large : {false, true}) {
    for (bool scale : {false, true}) {
      BitmapPtr b = Canvas40();
      TPoint size{-1, -1};
      // The scale of 2.0 must not show in the result: the reported size stays 16 or 32 whether
      // scaling is asked for or not.
      DrawShellIcon(b->Canvas(), kX, kY, "1", large, /*DoDraw=*/false, scale, 2.0, size);
      EXPECT_EQ(size, large ? Point(32, 32) : Point(16, 16));
      EXPECT_TRUE(SamePixels(b, Canvas40()));
    }
  }
}

// Layout asks for the size of every icon and drawing for the icon itself: the size that
// measuring reports without looking the name up must be the drawn one for every kind of
// name (folder, file, missing file, index, empty).
TEST(DrawShellIcon, MeasuringAnyNameGivesTheDrawnSize) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  const std::string folder = dir.Path() + "/Reports.doc";
  fs::create_directory(folder);
  const std::string file = dir.Path() + "/notes.txt";
  std::ofstream(file) << "text";
  const std::vector<String> names{String(folder), String(file), String("missing.epub"),
                                  String("drawing.odg"), String(""), String("3"), String("-1")};
  // All sizes are measured before the first icon is drawn, so within this test no measurement can
  // lean on a lookup made for drawing.
  std::vector<TPoint> measured;
  for (const String& name : names) {
    for (bool large : {false, true}) {
      BitmapPtr b = Canvas40();
      TPoint size{-1, -1};
      DrawShellIcon(b->Canvas(), kX, kY, name, large, /*DoDraw=*/false, false, 1.0, size);
      EXPECT_TRUE(SamePixels(b, Canvas40())) << name;
      measured.push_back(size);
    }
  }
  // Walks through the measured sizes in the order they were stored, so both pairs of loops must
  // visit names and sizes alike.
  size_t k = 0;
  for (const String& name : names) {
    for (bool large : {false, true}) {
      // Starts from another value than the measuring pass did, so two calls that both left the
      // size unwritten would not compare equal.
      TPoint drawn{-2, -2};
      Drawn(name, large, &drawn);
      EXPECT_EQ(measured[k++], drawn) << name << (large ? " large" : " small");
    }
  }
}

// ---- DrawShellIcon: scaled -------------------------------------------------------------

TEST(DrawShellIcon, ScaledIconFillsTheRoundedRectangleOpaquely) {
  HIMAGELIST list = SystemImageList(false);
  TBitmap reference(16, 16);  // white, like the scaling bitmap
  ImageList_Draw(list, siFolder, reference.Canvas().Handle(), 0, 0, ILD_NORMAL);
  // The same icon on black reveals its transparent pixels: one that is black here and white on the
  // white bitmap was not painted by the icon.
  TBitmap onBlack(16, 16);
  onBlack.Fill(clBlack);
  ImageList_Draw(list, siFolder, onBlack.Canvas().Handle(), 0, 0, ILD_TRANSPARENT);

  BitmapPtr drawn = Canvas40();
  TBitmap& b = *drawn;
  TPoint size;
  // The name "1" must select the siFolder icon drawn above. At 1.5 its 16 pixels become 24.
  DrawShellIcon(b.Canvas(), kX, kY, "1", false, true, true, 1.5, size);
  EXPECT_EQ(size, Point(16, 16));  // never scaled
  int transparentSeen = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const int dx = x - kX, dy = y - kY;
      if (dx < 0 || dy < 0 || dx >= 24 || dy >= 24) {
        ASSERT_EQ(b.Pixel(x, y), kBackground) << x << "," << y;
        continue;
      }
      // Nearest neighbour: the source pixel under the destination pixel's centre.
      const int sx = (2 * dx + 1) * 16 / 48, sy = (2 * dy + 1) * 16 / 48;
      // The formula scales pixel centres by 16 / 24 in whole numbers: dx = 2 gives 5 * 16 / 48 =
      // 1, and the last one, dx = 23, gives 47 * 16 / 48 = 15, so the source index stays inside
      // the icon.
      ASSERT_EQ(b.Pixel(x, y), reference.Pixel(sx, sy)) << x << "," << y;
      if (onBlack.Pixel(sx, sy) == clBlack && reference.Pixel(sx, sy) == clWhite) {
        EXPECT_EQ(b.Pixel(x, y), clWhite);  // transparent parts show the bitmap's white
        ++transparentSeen;
      }
    }
  }
  EXPECT_GT(transparentSeen, 0) << "the folder icon should have transparent corners";
}

TEST(DrawShellIcon, ScaledSizeRoundsHalvesToEven) {
  struct Case {
    double scale;
    int side;
  };
  // Sixteen times the scale lands on a half in four rows: 18.5 gives 18, 19.5 gives 20, 24.5 gives
  // 24 and 25.5 gives 26. The 1.1 row gives 17.6, which rounds to 18 in the ordinary way.
  const Case cases[] = {{1.15625, 18}, {1.21875, 20}, {1.5, 24}, {1.53125, 24},
                        {1.59375, 26}, {1.0, 16},     {0.5, 8},  {1.1, 18}};
  for (const Case& c : cases) {
    // Drawn on two backgrounds: the opaque scaled icon is where both agree.
    TBitmap a(60, 60), b(60, 60);
    a.Fill(clBlack);
    b.Fill(clWhite);
    TPoint size;
    DrawShellIcon(a.Canvas(), kX, kY, "4", false, true, true, c.scale, size);
    DrawShellIcon(b.Canvas(), kX, kY, "4", false, true, true, c.scale, size);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) {
        const bool inside = x >= kX && x < kX + c.side && y >= kY && y < kY + c.side;
        // Must hold in both directions: a pixel inside that differs shows the icon was not opaque
        // or too small, and one outside that agrees shows it was drawn too large.
        ASSERT_EQ(a.Pixel(x, y) == b.Pixel(x, y), inside)
            << "scale " << c.scale << " at " << x << "," << y;
      }
  }
}

TEST(DrawShellIcon, UnusableScaleDrawsNothing) {
  // Not a number, infinite, and finite but too large: 16 * 1e12 does not fit a 32-bit coordinate.
  for (double scale : {std::nan(""), std::numeric_limits<double>::infinity(), 1e12}) {
    BitmapPtr b = Canvas40();
    TPoint size;
    DrawShellIcon(b->Canvas(), kX, kY, "1", false, true, true, scale, size);
    EXPECT_EQ(size, Point(16, 16));
    EXPECT_TRUE(SamePixels(b, Canvas40())) << scale;
  }
}

// ---- DrawShellIcon: the disk on every call ---------------------------------------------

TEST(DrawShellIcon, AFolderMadeOrRemovedBetweenCallsIsSeenAtTheNextCall) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  WorkingDirectory cwd(dir.Path());
  const String name = "LATER.DOC";
  const int byName = ShellIconIndex(name, true);
  // Without this the later switch to the folder icon could not be seen.
  ASSERT_NE(byName, siFolder);
  EXPECT_TRUE(SamePixels(Drawn(name), Reference(false, byName)));
  fs::create_directory(dir.Path() + "/" + name);
  EXPECT_TRUE(SamePixels(Drawn(name), Reference(false, siFolder)));
  EXPECT_TRUE(SamePixels(Drawn(name, true), Reference(true, siFolder)));
  // The folder has to go before a file can take its name. It is empty, so a plain remove is
  // enough.
  fs::remove(dir.Path() + "/" + name);
  EXPECT_TRUE(SamePixels(Drawn(name), Reference(false, byName)));
  // A file of that name now: the icon of its type again, whatever came before.
  std::ofstream(dir.Path() + "/" + name) << "x";
  EXPECT_TRUE(SamePixels(Drawn(name), Reference(false, byName)));
}

TEST(DrawShellIcon, Windows1252NamesAreLookedUpAsTheirUtf8Form) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  WorkingDirectory cwd(dir.Path());
  const String name = "CAF\xC9.DOC";  // "CAFÉ.DOC" in the item's code page
  // Checked before the folder is made, so the match further down can come only from the folder's
  // creation.
  EXPECT_FALSE(SamePixels(Drawn(name), Reference(false, siFolder)));
  // The folder carries the UTF-8 bytes C3 89 where the item's name has the single byte C9, so the
  // name has to be converted before the disk is asked.
  fs::create_directory(dir.Path() + "/CAF\xC3\x89.DOC");
  EXPECT_TRUE(SamePixels(Drawn(name), Reference(false, siFolder)));
  // The same bytes read as UTF-8 would name another folder, which does not exist.
  EXPECT_FALSE(SamePixels(Drawn("CAF\xC3\x89.DOC"), Reference(false, siFolder)));
}
