/*
 * Checks how a file name becomes a MIME type, and the type a list of icon names to try. The
 * fixture writes a small database into a temporary directory, and each test builds a TMimeDatabase
 * from one or more such directories, so the expected values follow from the text written here. The
 * last two tests leave the fixture out: one gives directories without any database, the other
 * reads the one installed on the machine.
 */
#include "surface/shell/MimeDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/surface/shell_test_files.h"

using shell_test::TempDir;

namespace {

// Each line is weight:type:pattern, with an optional "cs" field that makes the pattern
// case-sensitive. The malformed lines near the end must add no pattern: "x" is no weight, and
// __NOGLOBS__ must not match a file of that name.
constexpr const char* kGlobs2 =
    "# comment line\n"
    "50:text/plain:*.txt\n"
    "50:application/x-tar:*.tar\n"
    "50:application/x-compressed-tar:*.tar.gz\n"
    "50:application/gzip:*.gz\n"
    "80:text/x-makefile:makefile\n"
    "50:text/x-csrc:*.c\n"
    "50:text/x-c++src:*.C:cs\n"
    "50:text/x-readme:readme*\n"
    "40:application/x-low:*.doc\n"
    "50:application/msword:*.doc\n"
    "50:text/x-troff:*.[1-9]\n"
    "50:application/x-core:core:cs\n"
    "a line without fields\n"
    "50:broken\n"
    "x:application/x-bad:*.bad\n"
    "50:application/x-nothing:__NOGLOBS__\n";

class MimeDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    // With an empty path, "/mime" would land in the root directory; a fatal failure here also
    // keeps the test body from running.
    ASSERT_FALSE(dir.Path().empty());
    dir.Write("mime/globs2", kGlobs2);
    dir.Write("mime/icons", "text/plain:text-plain-own\n");
    dir.Write("mime/generic-icons",
              "application/msword:x-office-document\ntext/plain:text-x-generic\n");
  }
  TempDir dir;
};

}  // namespace

TEST_F(MimeDatabase, MatchesNamesByWeightLengthAndCase) {
  TMimeDatabase db({dir.Path() + "/mime"});
  ASSERT_TRUE(db.HasGlobs());
  struct Case {
    const char* name;
    const char* type;
  };
  const Case cases[] = {
      {"notes.txt", "text/plain"},
      {"NOTES.TXT", "text/plain"},                 // case-insensitive by default
      {".txt", "text/plain"},
      {"/some/dir.tar/a.tar.gz", "application/x-compressed-tar"},  // longest pattern
      {"a.gz", "application/gzip"},
      {"a.tar", "application/x-tar"},
      {"Makefile", "text/x-makefile"},              // literal name
      {"main.c", "text/x-csrc"},
      {"main.C", "text/x-c++src"},                  // the case-sensitive pattern wins the tie
      {"README.md", "text/x-readme"},               // wildcard pattern
      {"TEST.DOC", "application/msword"},           // higher weight
      {"page.3", "text/x-troff"},
      {"core", "application/x-core"},
      {"CORE", ""},                                 // case-sensitive literal
      {"a.bad", ""},                                // its line has no valid weight
      {"noextension", ""},
      {"", ""},
      {"folder/", ""},
      {"__NOGLOBS__", ""},
  };
  // Only the part after the last slash counts, so "folder/" leaves nothing to match. For TEST.DOC
  // both patterns are *.doc, so length cannot decide and weight 50 beats 40.
  for (const Case& c : cases) EXPECT_EQ(db.MimeTypeOfName(c.name), c.type) << c.name;
}

TEST_F(MimeDatabase, IconNamesGoFromOwnIconToGenericOnes) {
  TMimeDatabase db({dir.Path() + "/mime"});
  EXPECT_EQ(db.IconNamesFor("application/msword"),
            (std::vector<std::string>{"application-msword", "x-office-document",
                                      "application-x-generic"}));
  // The generic name listed for text/plain equals the fallback made from "text", and it appears
  // once.
  EXPECT_EQ(db.IconNamesFor("text/plain"),
            (std::vector<std::string>{"text-plain-own", "text-plain", "text-x-generic"}));
  // Neither icon file mentions this type, so both names are derived from the type itself.
  EXPECT_EQ(db.IconNamesFor("image/x-new"),
            (std::vector<std::string>{"image-x-new", "image-x-generic"}));
  EXPECT_TRUE(db.IconNamesFor("").empty());
}

TEST_F(MimeDatabase, LaterDirectoriesAddPatternsButEarlierIconsWin) {
  dir.Write("more/globs2", "50:application/x-extra:*.extra\n");
  dir.Write("more/icons", "text/plain:other-icon\n");
  TMimeDatabase db({dir.Path() + "/mime", dir.Path() + "/more"});
  EXPECT_EQ(db.MimeTypeOfName("a.extra"), "application/x-extra");
  EXPECT_EQ(db.MimeTypeOfName("a.txt"), "text/plain");
  // Only the front is checked; whether other-icon follows is left open.
  EXPECT_EQ(db.IconNamesFor("text/plain").front(), "text-plain-own");
}

TEST(MimeDatabaseBuiltin, StandsInWhenNoDatabaseIsInstalled) {
  TempDir empty;
  ASSERT_FALSE(empty.Path().empty());
  // One directory exists but is empty, the other does not exist; both must lead to the built-in
  // patterns.
  TMimeDatabase db({empty.Path(), empty.Path() + "/missing"});
  EXPECT_TRUE(db.HasGlobs());
  EXPECT_EQ(db.MimeTypeOfName("TEST.DOC"), "application/msword");
  EXPECT_EQ(db.MimeTypeOfName("test.xls"), "application/vnd.ms-excel");
  EXPECT_EQ(db.MimeTypeOfName("test.unknown"), "");
  const auto names = db.IconNamesFor("application/msword");
  EXPECT_NE(std::find(names.begin(), names.end(), "x-office-document"), names.end());
  const auto sheet = db.IconNamesFor("application/vnd.ms-excel");
  EXPECT_NE(std::find(sheet.begin(), sheet.end(), "x-office-spreadsheet"), sheet.end());
}

TEST(MimeDatabaseInstalled, KnowsOfficeDocuments) {
  if (!std::filesystem::exists("/usr/share/mime/globs2")) GTEST_SKIP() << "not installed";
  TMimeDatabase db({"/usr/share/mime"});
  EXPECT_EQ(db.MimeTypeOfName("TEST.DOC"), "application/msword");
  EXPECT_EQ(db.MimeTypeOfName("TEST.XLS"), "application/vnd.ms-excel");
  EXPECT_EQ(db.MimeTypeOfName("archive.tar.gz"), "application/x-compressed-tar");
}
