/*
 * Looks up icon indexes for file names and MIME types through TShellIconService and checks them
 * against the pixels in its two image lists. The fixture tests build their own service on roots
 * below a temporary directory: either folders that do not exist, or a tiny MIME database and theme
 * written just before. One index must stand for the same icon in the 16 and the 32 pixel list.
 * Icon names beyond the fixed ones are appended during lookups, so the order of calls within a
 * test matters. The last test uses the shared default service and the installed database instead.
 */
#include "surface/shell/SystemImageList.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "surface/shell/BuiltinIcons.h"
#include "tests/surface/shell_test_files.h"

using shell_test::TempDir;

namespace {

// Both colours are opaque and differ from each other, so comparing pixels shows which PNG an image
// came from.
constexpr uint32_t kFooColour = 0xFF123456;
constexpr uint32_t kFolderColour = 0xFF654321;

// The result refers into the list itself; copy it when a later call may change the list. at()
// throws for an index outside the list, and a negative one becomes a huge size_t and throws too.
const std::vector<uint32_t>& Image(HIMAGELIST list, int index) {
  return list->images.at(size_t(index));
}

std::vector<uint32_t> Solid(int size, uint32_t colour) {
  return std::vector<uint32_t>(size_t(size) * size_t(size), colour);
}

// A service on a MIME database and a theme of our own, or on empty folders.
class ShellIconService : public ::testing::Test {
 protected:
  // TempDir leaves its path empty when it cannot make the directory. Stopping here keeps the roots
  // below from turning into paths such as "/mime" at the top of the file system.
  void SetUp() override { ASSERT_FALSE(dir.Path().empty()); }

  // Neither folder is ever created, so the service finds no database and no theme. The first list
  // holds the MIME roots, the second the theme roots.
  TShellIconService::Roots EmptyRoots() const {
    return {{dir.Path() + "/no-mime"}, {dir.Path() + "/no-theme"}};
  }
  TShellIconService::Roots FixtureRoots() const {
    // A globs2 line is weight:type:pattern. x-qux has a pattern but gets neither a generic icon
    // nor a PNG below, which makes it the type that must fall back to siFile.
    dir.Write("mime/globs2",
              "50:application/x-foo:*.foo\n"
              "50:application/x-bar:*.bar\n"
              "50:application/x-qux:*.qux\n"
              "50:application/msword:*.doc\n");
    // x-bar borrows the icon name of x-foo, so both types must end at one index. msword leads to
    // x-office-document, which already has a fixed index.
    dir.Write("mime/generic-icons",
              "application/x-bar:application-x-foo\napplication/msword:x-office-document\n");
    auto colour = [](uint32_t c) { return [c](int, int) { return c; }; };
    dir.WritePng("theme/16x16/mimetypes/application-x-foo.png", 16, 16, colour(kFooColour));
    dir.WritePng("theme/32x32/mimetypes/application-x-foo.png", 32, 32, colour(kFooColour));
    // The folder icon exists at 16 pixels only, so the large list has to scale it.
    dir.WritePng("theme/16x16/places/folder.png", 16, 16, colour(kFolderColour));
    return {{dir.Path() + "/mime"}, {dir.Path() + "/theme"}};
  }
  TempDir dir;
};

}  // namespace

TEST_F(ShellIconService, FixedIndexesAndListSizes) {
  TShellIconService service(EmptyRoots());
  EXPECT_EQ(service.Count(), int(siFixedCount));
  EXPECT_EQ(service.IconName(siFile), "application-x-generic");
  EXPECT_EQ(service.IconName(siFolder), "folder");
  EXPECT_EQ(service.IconName(siDocument), "x-office-document");
  EXPECT_EQ(service.IconName(siSpreadsheet), "x-office-spreadsheet");
  // -1 and siFixedCount lie just outside the valid range 0 to siFixedCount - 1; both give an empty
  // name.
  EXPECT_EQ(service.IconName(-1), "");
  EXPECT_EQ(service.IconName(siFixedCount), "");
  for (bool large : {false, true}) {
    HIMAGELIST list = service.SystemImageList(large);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    const int size = large ? 32 : 16;
    EXPECT_EQ(cx, size);
    EXPECT_EQ(cy, size);
    EXPECT_EQ(ImageList_GetImageCount(list), service.Count());
    for (int i = 0; i < service.Count(); ++i)
      EXPECT_EQ(Image(list, i).size(), size_t(size) * size_t(size)) << i;
  }
  // Asking again for a size returns the same handle, so callers can keep it; the two sizes have
  // separate lists.
  EXPECT_EQ(service.SystemImageList(false), service.SystemImageList(false));
  EXPECT_NE(service.SystemImageList(false), service.SystemImageList(true));
}

TEST_F(ShellIconService, WithoutAThemeTheIconsDrawnInCodeStandIn) {
  TShellIconService service(EmptyRoots());
  for (bool large : {false, true}) {
    const int size = large ? 32 : 16;
    HIMAGELIST list = service.SystemImageList(large);
    EXPECT_EQ(Image(list, siFile), *BuiltinIcon("application-x-generic", size));
    EXPECT_EQ(Image(list, siFolder), *BuiltinIcon("folder", size));
    EXPECT_EQ(Image(list, siFolderOpen), *BuiltinIcon("folder-open", size));
    EXPECT_EQ(Image(list, siDocument), *BuiltinIcon("x-office-document", size));
    EXPECT_EQ(Image(list, siSpreadsheet), *BuiltinIcon("x-office-spreadsheet", size));
    // Fixed icons without a drawing of their own show the generic file.
    EXPECT_EQ(Image(list, siAudio), *BuiltinIcon("application-x-generic", size));
  }
  // The built-in extension table still tells documents from spreadsheets.
  EXPECT_EQ(service.ShellIconIndex("TEST.DOC", true), siDocument);
  EXPECT_EQ(service.ShellIconIndex("TEST.XLS", true), siSpreadsheet);
  EXPECT_EQ(service.ShellIconIndex("TEST.ZZZ", true), siFile);
  // Not even the unknown extension added an entry: all three lookups ended at fixed indexes.
  EXPECT_EQ(service.Count(), int(siFixedCount));
}

TEST_F(ShellIconService, DiskLookupTellsFoldersByNameLookupDoesNot) {
  TShellIconService service(FixtureRoots());
  // The folder carries a document's extension, so the disk lookup and the lookup by name must
  // disagree about it.
  const std::string folder = dir.Path() + "/Reports.doc";
  std::filesystem::create_directory(folder);
  const std::string file = dir.Write("letter.doc", "text");
  struct Case {
    std::string path;
    bool useFileAttributes;
    int index;
  };
  // The temporary directory's own name has no extension, hence siFile by name. The last path needs
  // the explicit length 2: built from a plain literal, the suffix would be empty and the path
  // would be the folder itself.
  const Case cases[] = {
      {folder, false, siFolder},
      {folder, true, siDocument},             // by name alone it is a document
      {file, false, siDocument},
      {dir.Path() + "/missing.doc", false, siDocument},  // a missing path goes by its name
      {dir.Path(), false, siFolder},
      {dir.Path(), true, siFile},
      {"", false, siFile},
      {"", true, siFile},
      {dir.Path() + std::string("\0x", 2), false, siFile},  // not the folder before the NUL
  };
  for (const Case& c : cases)
    EXPECT_EQ(service.ShellIconIndex(c.path, c.useFileAttributes), c.index)
        << c.path << " " << c.useFileAttributes;
}

TEST_F(ShellIconService, TheSameFileNameInAnotherFolderIsLookedUpOnTheDiskAgain) {
  TShellIconService service(FixtureRoots());
  const std::string folder = dir.Path() + "/a/Plan.doc";
  std::filesystem::create_directories(folder);
  const std::string missing = dir.Path() + "/b/Plan.doc";
  // The second round repeats the lookups after all three answers have been given once, so an
  // answer remembered for "Plan.doc" alone would show up as a wrong index.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(service.ShellIconIndex(folder, false), siFolder) << round;
    EXPECT_EQ(service.ShellIconIndex(missing, false), siDocument) << round;
    EXPECT_EQ(service.ShellIconIndex(folder, true), siDocument) << round;
  }
}

TEST_F(ShellIconService, ByNameOnlyThePartAfterTheLastSlashCounts) {
  TShellIconService service(FixtureRoots());
  EXPECT_EQ(service.ShellIconIndex("x.doc", true), siDocument);
  EXPECT_EQ(service.ShellIconIndex("x.doc/readme", true), siFile);
  EXPECT_EQ(service.ShellIconIndex("readme/x.doc", true), siDocument);
  // Nothing follows the last slash, so there is no extension to go by.
  EXPECT_EQ(service.ShellIconIndex("x.doc/", true), siFile);
  // This index is assigned at run time, so later lines compare with the value returned here.
  const int foo = service.ShellIconIndex("a.foo", true);
  EXPECT_NE(foo, siFile);
  EXPECT_EQ(service.ShellIconIndex("a.doc/a.foo", true), foo);
  EXPECT_EQ(service.ShellIconIndex("a.foo/a.doc", true), siDocument);
  // Letter case of the name as the database sees it: its patterns are not case-sensitive.
  EXPECT_EQ(service.ShellIconIndex("A.FOO", true), foo);
}

TEST_F(ShellIconService, NewIconNamesAreAppendedToBothLists) {
  TShellIconService service(FixtureRoots());
  HIMAGELIST small = service.SystemImageList(false);  // handed out before the lookup

  const int foo = service.ShellIconIndex("picture.FOO", true);
  // The first appended icon takes the first number after the fixed ones, and Count() grows by one
  // with it.
  EXPECT_EQ(foo, int(siFixedCount));
  EXPECT_EQ(service.IconName(foo), "application-x-foo");
  EXPECT_EQ(service.Count(), foo + 1);
  // The list handed out earlier must have grown in place. ASSERT stops the test here, since
  // Image() would throw if the entry were absent.
  ASSERT_EQ(ImageList_GetImageCount(small), service.Count());
  EXPECT_EQ(Image(small, foo), Solid(16, kFooColour));
  EXPECT_EQ(Image(service.SystemImageList(true), foo), Solid(32, kFooColour));

  // The same type, and another type whose generic icon is the same name: no new index.
  EXPECT_EQ(service.ShellIconIndex("other.foo", true), foo);
  // x-bar has no icon of its own in the theme, so its generic name application-x-foo is used,
  // which is already in the lists.
  EXPECT_EQ(service.ShellIconIndex("x.bar", true), foo);
  EXPECT_EQ(service.IconIndexForMimeType("application/x-foo"), foo);
  // A type whose icons no theme has and no fixed index names.
  EXPECT_EQ(service.ShellIconIndex("x.qux", true), siFile);
  EXPECT_EQ(service.Count(), foo + 1);
  EXPECT_EQ(ImageList_GetImageCount(service.SystemImageList(true)), service.Count());
}

TEST_F(ShellIconService, ThemeIconsAreReadOncePerSizeWhenAListIsFirstAskedFor) {
  TShellIconService service(FixtureRoots());
  // A copy, not a reference: comparing a reference into the list with the same list later would
  // prove nothing.
  const std::vector<uint32_t> before = Image(service.SystemImageList(false), siFolder);
  EXPECT_EQ(before, Solid(16, kFolderColour));

  // Changing the file now changes nothing in the list already filled ...
  dir.WritePng("theme/16x16/places/folder.png", 16, 16, [](int, int) { return 0xFFFFFFFFu; });
  EXPECT_EQ(Image(service.SystemImageList(false), siFolder), before);
  // ... while the large list, first asked for now, reads the file as it is (scaled from 16).
  EXPECT_EQ(Image(service.SystemImageList(true), siFolder), Solid(32, 0xFFFFFFFFu));
}

// Runs without the fixture, on whatever database the machine has, and is skipped where there is
// none.
TEST(ShellIconServiceInstalled, OfficeTypesGetTheirFixedIndexes) {
  if (!std::filesystem::exists("/usr/share/mime/globs2")) GTEST_SKIP() << "not installed";
  TShellIconService& service = TShellIconService::Default();
  EXPECT_EQ(service.IconIndexForMimeType("application/msword"), siDocument);
  EXPECT_EQ(ShellIconIndex("TEST.DOC", true), siDocument);
  EXPECT_EQ(ShellIconIndex("test.xls", true), siSpreadsheet);
  // By name alone "/" has nothing after its slash; only the disk lookup can tell that it is a
  // folder.
  EXPECT_EQ(ShellIconIndex("/", false), siFolder);
  // Equal handles show that the free function and the default service share one list.
  EXPECT_EQ(SystemImageList(true), service.SystemImageList(true));
}
