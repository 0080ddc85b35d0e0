/*
 * Membership is kept by the items themselves: an item's constructor appends it to the list and its
 * destructor takes it out. Clear and Delete therefore just delete the item and leave the list to
 * RemoveItem. Items must come from new, since the collection deletes them.
 */
#include "surface/core/Collection.h"

#include <algorithm>
#include <string>

TCollectionItem::TCollectionItem(TCollection* collection) {
  if (collection) collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
  if (collection_) collection_->RemoveItem(this);
}

int TCollectionItem::Index() const {
  if (!collection_) return -1;
  const auto& items = collection_->items_;
  auto it = std::find(items.begin(), items.end(), this);
  return it == items.end() ? -1 : int(it - items.begin());
}

TCollection::TCollection(TItemFactory itemFactory) : itemFactory_(std::move(itemFactory)) {}

TCollection::~TCollection() { Clear(); }

TCollectionItem* TCollection::Add() {
  if (!itemFactory_) throw EListError("Collection has no item class");
  // The item joins the collection in its own constructor.
  return itemFactory_(this);
}

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return items_[size_t(index)];
}

void TCollection::Clear() {
  // Last first, so that indexes of the remaining items do not shift.
  while (!items_.empty()) delete items_.back();  // the destructor removes the item
}

// A bad index throws in Items before anything is freed. Later items move down one place: after
// Delete(0) the former item 1 has index 0.
void TCollection::Delete(int index) { delete Items(index); }

void TCollection::InsertItem(TCollectionItem* item) {
  items_.push_back(item);
  item->collection_ = this;
}

void TCollection::RemoveItem(TCollectionItem* item) {
  items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
  item->collection_ = nullptr;
}
