// The picture container (items, names, ownership) and the picture cache.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "PictureTestSupport.h"
#include "tests/support/IconFile.h"

using namespace picturetest;

namespace {

std::vector<uint8_t> Icon(uint32_t rgb) {
  return testsupport::MakeIcon32x24([rgb](int, int) { return rgb; }, [](int, int) { return false; });
}

TPictureItem* AddItem(TPictureContainer& c, const String& name, const std::vector<uint8_t>& bytes = {}) {
  TPictureItem* item = c.Items()->Add();
  item->SetName(name);
  if (!bytes.empty()) Load(*item->Picture(), bytes);
  return item;
}

TEST(PictureContainer, PictureByNameUpperCasesItemNamesOnly) {
  TPictureContainer c(nullptr);
  EXPECT_EQ(c.PictureByName("BOX"), nullptr);  // no items
  EXPECT_EQ(c.PictureByName(""), nullptr);
  TPictureItem* box = AddItem(c, "BOX");
  TPictureItem* mixed = AddItem(c, "Blocks");
  TPictureItem* unnamed = AddItem(c, "");
  TPictureItem* second = AddItem(c, "box");
  struct Case {
    const char* name;
    THTMLPicture* expected;
  } cases[] = {
      {"BOX", box->Picture()},        // the lowest index wins
      {"box", nullptr},               // the name asked for is not converted
      {"BLOCKS", mixed->Picture()},
      {"Blocks", nullptr},
      {"", unnamed->Picture()},
      {"BO", nullptr},
      {"BOXX", nullptr},
  };
  for (const Case& k : cases) EXPECT_EQ(c.PictureByName(k.name), k.expected) << k.name;
  EXPECT_NE(second->Picture(), box->Picture());
}

TEST(PictureContainer, ItemsAreOwnedAndKeepTheirOrder) {
  TPictureContainer c(nullptr);
  TPictureCollection* items = c.Items();
  EXPECT_EQ(items->GetOwner(), &c);
  AddItem(c, "A");
  AddItem(c, "B");
  AddItem(c, "C");
  ASSERT_EQ(items->Count(), 3);
  EXPECT_EQ(items->Items(1)->Name(), "B");
  EXPECT_EQ(items->Items(2)->Index(), 2);
  items->Delete(1);
  ASSERT_EQ(items->Count(), 2);
  EXPECT_EQ(items->Items(1)->Name(), "C");
  EXPECT_EQ(items->Items(1)->Index(), 1);
  delete items->Items(0);  // an item leaves its collection when freed
  ASSERT_EQ(items->Count(), 1);
  EXPECT_EQ(items->Items(0)->Name(), "C");
  EXPECT_THROW(items->Items(1), EListError);
  EXPECT_THROW(items->Items(-1), EListError);
  items->Clear();
  EXPECT_EQ(items->Count(), 0);
  // Items and pictures still held are freed with the container (checked by LeakSanitizer).
  AddItem(c, "D", Icon(0xFF0000));
}

TEST(PictureContainer, ContainerOwnedByAComponentGoesWithIt) {
  auto* owner = new TComponent(nullptr);
  auto* c = new TPictureContainer(owner);
  AddItem(*c, "X", Icon(0x00FF00));
  EXPECT_EQ(owner->ComponentCount(), 1);
  delete owner;  // frees the container, its items and their pictures
}

TEST(PictureItem, AssignCopiesNameTagAndBytesIntoTheSamePicture) {
  TPictureContainer c(nullptr);
  TPictureItem* source = AddItem(c, "SOURCE", Icon(0x0000FF));
  source->SetTag(-7);
  TPictureItem* target = AddItem(c, "TARGET", Icon(0xFF0000));
  THTMLPicture* own = target->Picture();
  target->Assign(source);
  EXPECT_EQ(target->Name(), "SOURCE");
  EXPECT_EQ(target->Tag(), -7);
  EXPECT_EQ(target->Picture(), own);
  EXPECT_EQ(Bytes(target->Picture()->Data()), Bytes(source->Picture()->Data()));
  EXPECT_NE(target->Picture(), source->Picture());

  // SetPicture copies too; the object stays.
  THTMLPicture other;
  Load(other, Icon(0x00FF00));
  target->SetPicture(&other);
  EXPECT_EQ(target->Picture(), own);
  EXPECT_EQ(Bytes(own->Data()), Bytes(other.Data()));
}

TEST(PictureItem, AssignFromAnotherClassIsAnInvalidCastAndChangesNothing) {
  TPictureContainer c(nullptr);
  TPictureItem* target = AddItem(c, "KEEP", Icon(0xFF0000));
  target->SetTag(3);
  auto before = Bytes(target->Picture()->Data());
  THTMLPicture notAnItem;
  EXPECT_THROW(target->Assign(&notAnItem), EInvalidCast);
  EXPECT_THROW(target->Assign(nullptr), EInvalidCast);
  EXPECT_EQ(MessageOf([&] { target->Assign(&notAnItem); }), "Invalid class typecast");
  EXPECT_EQ(target->Name(), "KEEP");
  EXPECT_EQ(target->Tag(), 3);
  EXPECT_EQ(Bytes(target->Picture()->Data()), before);
  EXPECT_FALSE(target->Picture()->Empty());
}

// How a painter finds a picture by location: look up, else add, load once and look up again.
THTMLPicture* PictureForLocation(THTMLPictureCache& cache, const String& location) {
  if (!cache.LookupByID(location)) {
    THTMLPicture* fresh = cache.AddNew();
    fresh->SetAsyncDownLoad(false);
    fresh->LoadFromLocation(location);
  }
  return cache.LookupByID(location);
}

TEST(PictureCache, AddNewAppendsAndLookupIsExact) {
  THTMLPictureCache cache;
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_EQ(cache.LookupByID(""), nullptr);
  THTMLPicture* a = cache.AddNew();
  THTMLPicture* b = cache.AddNew();
  EXPECT_TRUE(a->Empty());
  EXPECT_EQ(a->Frame(), 1);
  a->SetID("RES://A");
  b->SetID("RES://B");
  EXPECT_EQ(cache.Count(), 2);
  EXPECT_EQ(cache.Items(0), a);
  EXPECT_EQ(cache.Items(1), b);
  EXPECT_THROW(cache.Items(2), EListError);
  EXPECT_EQ(cache.LookupByID("RES://B"), b);
  EXPECT_EQ(cache.LookupByID("res://b"), nullptr);  // case counts
  EXPECT_EQ(cache.LookupByID("RES://"), nullptr);
  b->SetID("RES://A");
  EXPECT_EQ(cache.LookupByID("RES://A"), a);  // the first one wins
}

TEST(PictureCache, EachLocationGetsOneEntry) {
  THTMLPictureCache cache;
  THTMLPicture* first = PictureForLocation(cache, "RES://LOGO");
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->Empty());
  EXPECT_EQ(PictureForLocation(cache, "RES://LOGO"), first);
  EXPECT_EQ(cache.Count(), 1);
  // A remote location is only recorded, and found again.
  THTMLPicture* remote = PictureForLocation(cache, "HTTP://X.INVALID/P.GIF");
  ASSERT_NE(remote, nullptr);
  EXPECT_TRUE(remote->Empty());
  EXPECT_EQ(PictureForLocation(cache, "HTTP://X.INVALID/P.GIF"), remote);
  EXPECT_EQ(cache.Count(), 2);
}

TEST(PictureCache, MissingFileEntryStaysEmptyAndIsNeverReloaded) {
  // A relative path, so that the whole location is upper case as the engine passes it.
  std::filesystem::path dir = "HTMCACHE_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  String path = (dir / "LATE.ICO").string();
  String location = "FILE://" + path;
  THTMLPictureCache cache;
  THTMLPicture* entry = PictureForLocation(cache, location);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->Empty());
  // The file appearing later changes nothing: the entry is found, not loaded again.
  auto icon = Icon(0x00FF00);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(icon.data()), long(icon.size()));
  EXPECT_EQ(PictureForLocation(cache, location), entry);
  EXPECT_TRUE(entry->Empty());
  EXPECT_EQ(cache.Count(), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
