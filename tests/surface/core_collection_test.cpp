// Collections own their items; items join and leave as they are made and freed.
#include <gtest/gtest.h>

#include "surface/core/Collection.h"

namespace {

// Constructor runs minus destructor runs; a test that reads it sets it to 0 first, because it
// outlives each test.
int liveItems = 0;
struct TCountedItem : TCollectionItem {
  explicit TCountedItem(TCollection* c) : TCollectionItem(c) { ++liveItems; }
  ~TCountedItem() override { --liveItems; }
  int value = 0;
};

TCollection::TItemFactory Counted() {
  return [](TCollection* c) { return new TCountedItem(c); };
}

TEST(Collection, AddCountIndexDeleteClear) {
  liveItems = 0;
  {
    TCollection c(Counted());
    for (int i = 0; i < 4; ++i) static_cast<TCountedItem*>(c.Add())->value = i;
    EXPECT_EQ(c.Count(), 4);
    EXPECT_EQ(liveItems, 4);
    c.Delete(1);
    EXPECT_EQ(c.Count(), 3);
    // Deleting index 1 took out value 1 and moved the rest down: 0, 2, 3 remain, so index 1 now
    // holds 2.
    EXPECT_EQ(static_cast<TCountedItem*>(c.Items(1))->value, 2);
    EXPECT_EQ(c.Items(2)->Index(), 2);
    EXPECT_EQ(c.Items(0)->Collection(), &c);
    EXPECT_THROW(c.Delete(3), EListError);
    c.Clear();
    EXPECT_EQ(liveItems, 0);
    // Two items are left in, so the destructor at the closing brace has something to free.
    c.Add();
    c.Add();
  }
  EXPECT_EQ(liveItems, 0);  // the collection freed what it held
}

TEST(Collection, ItemMadeOutsideJoinsAndLeaves) {
  TCollection c(Counted());
  auto* item = new TCountedItem(&c);
  EXPECT_EQ(c.Count(), 1);
  EXPECT_EQ(item->Index(), 0);
  delete item;
  EXPECT_EQ(c.Count(), 0);
  TCountedItem loose(nullptr);
  EXPECT_EQ(loose.Index(), -1);
}

TEST(Collection, ItemWhoseConstructorFailsLeavesNoTrace) {
  struct TFailing : TCollectionItem {
    // The base constructor has already joined the collection when this throws. ~TFailing never
    // runs, so only the base destructor can take the item out again.
    explicit TFailing(TCollection* c) : TCollectionItem(c) { throw Exception("no"); }
  };
  TCollection c([](TCollection* owner) { return new TFailing(owner); });
  EXPECT_THROW(c.Add(), Exception);
  EXPECT_EQ(c.Count(), 0);
  TCollection none(nullptr);
  EXPECT_THROW(none.Add(), EListError);
}

}  // namespace
