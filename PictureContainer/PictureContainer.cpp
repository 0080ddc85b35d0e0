/*
 * Ties named pictures to a container: each item owns one picture, the collection creates the
 * items, and PictureByName scans them in order. The scan compares with the upper-cased copy that
 * SetName keeps, so callers must pass an upper-case name: "LOGO" finds an item named "Logo",
 * "Logo" does not.
 */
#include "PictureContainer/PictureContainer.h"

#include "PictureContainer/PictureStreaming.h"

TPictureItem::TPictureItem(TCollection* collection)
    : TCollectionItem(collection), picture_(std::make_unique<THTMLPicture>()) {}

// The picture goes first (member order), then the base leaves the collection.
TPictureItem::~TPictureItem() { picture_.reset(); }

void TPictureItem::Assign(const TPersistent* source) {
  auto* item = dynamic_cast<const TPictureItem*>(source);
  if (!item) throw EInvalidCast();
  name_ = item->name_;
  upperName_ = item->upperName_;
  tag_ = item->tag_;
  // Last, because decoding can raise; the name and tag are copied by then.
  picture_->Assign(item->picture_.get());
}

void TPictureItem::SetName(const String& name) {
  name_ = name;
  upperName_ = UpperCase(name_);
}

TPictureCollection::TPictureCollection(TPictureContainer* owner)
    : TCollection([](TCollection* c) { return new TPictureItem(c); }), owner_(owner) {}

TPersistent* TPictureCollection::GetOwner() const { return owner_; }

TPictureContainer::TPictureContainer(TComponent* owner)
    : TComponent(owner), items_(std::make_unique<TPictureCollection>(this)) {
  // A container can be written or read as soon as one exists.
  RegisterPictureClasses();
}

// The collection goes while the container it points back to still exists.
TPictureContainer::~TPictureContainer() { items_.reset(); }

THTMLPicture* TPictureContainer::PictureByName(const String& name) const {
  for (int i = 1; i <= items_->Count(); ++i) {
    TPictureItem* item = items_->Items(i - 1);
    if (item->UpperName() == name) return item->Picture();
  }
  return nullptr;
}
