// Lookups by name follow the ways an item's name changes: renaming it and copying
// another item into it.
#include <gtest/gtest.h>

#include "PictureTestSupport.h"
#include "tests/support/IconFile.h"

using namespace picturetest;

namespace {

TEST(PictureContainerNames, ARenamedItemIsFoundByItsNewNameOnly) {
  TPictureContainer c(nullptr);
  TPictureItem* item = c.Items()->Add();
  item->SetName("Box");
  // Looks the old name up before renaming, so that an answer remembered from here would be caught
  // by the next checks. The item's name is matched in upper case, which is why Box is found as
  // BOX.
  ASSERT_EQ(c.PictureByName("BOX"), item->Picture());
  item->SetName("Floppy");
  EXPECT_EQ(c.PictureByName("BOX"), nullptr);
  EXPECT_EQ(c.PictureByName("FLOPPY"), item->Picture());
  // An item without a name can still be found, by the empty name.
  item->SetName("");
  EXPECT_EQ(c.PictureByName("FLOPPY"), nullptr);
  EXPECT_EQ(c.PictureByName(""), item->Picture());
}

TEST(PictureContainerNames, AnAssignedItemIsFoundByTheNameItCopied) {
  TPictureContainer from(nullptr), to(nullptr);
  TPictureItem* source = from.Items()->Add();
  source->SetName("screen");
  Load(*source->Picture(), testsupport::MakeIcon32x24([](int, int) { return 0x00FF00u; },
                                                      [](int, int) { return false; }));
  TPictureItem* target = to.Items()->Add();
  target->SetName("Blocks");
  // Assign replaces the name as well, so lookups must follow it, while the item keeps the source's
  // own spelling.
  target->Assign(source);
  EXPECT_EQ(to.PictureByName("BLOCKS"), nullptr);
  EXPECT_EQ(to.PictureByName("SCREEN"), target->Picture());
  EXPECT_EQ(target->Name(), "screen");
}

}  // namespace
