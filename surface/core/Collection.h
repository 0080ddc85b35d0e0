#pragma once
// Collections: an ordered list of items that the collection owns. Items are
// made by the collection's item factory; an item joins its collection when it
// is created and leaves it when it is destroyed.
#include <functional>
#include <vector>

#include "surface/core/Component.h"
#include "surface/core/Exception.h"
#include "surface/core/Export.h"

class TCollection;

class HTM_API TCollectionItem : public TPersistent {
 public:
  // Joins collection (when given) at its end.
  explicit TCollectionItem(TCollection* collection);
  ~TCollectionItem() override;
  TCollectionItem(const TCollectionItem&) = delete;
  TCollectionItem& operator=(const TCollectionItem&) = delete;

  TCollection* Collection() const { return collection_; }
  // Position in the collection (from 0), -1 when in none.
  int Index() const;

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
};

class HTM_API TCollection : public TPersistent {
 public:
  using TItemFactory = std::function<TCollectionItem*(TCollection*)>;

  explicit TCollection(TItemFactory itemFactory);
  ~TCollection() override;
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  // A new item of the item class, appended.
  TCollectionItem* Add();
  int Count() const { return int(items_.size()); }
  // The item at index (from 0); EListError outside 0 .. Count - 1.
  TCollectionItem* Items(int index) const;
  // Frees every item.
  void Clear();
  // Frees the item at index.
  void Delete(int index);
  // The object that owns this collection, for naming and streaming; none by default.
  virtual TPersistent* GetOwner() const { return nullptr; }

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);

  TItemFactory itemFactory_;
  std::vector<TCollectionItem*> items_;  // owned
};

// Raised for an index outside a list.
class HTM_API EListError : public Exception {
 public:
  using Exception::Exception;
};
