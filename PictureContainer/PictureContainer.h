#pragma once
// Pictures: THTMLPicture and its download worker, the picture container
// (named pictures in a collection) and the cache of pictures loaded by location.
#include "PictureContainer/DownLoadThread.h"
#include "PictureContainer/HTMLPicture.h"
#include "PictureContainer/PictureCache.h"
#include "surface/core/Collection.h"
#include "surface/core/Export.h"

class TPictureContainer;

// One named picture of a container; the item owns its picture.
class HTM_API TPictureItem : public TCollectionItem {
 public:
  explicit TPictureItem(TCollection* collection);
  ~TPictureItem() override;

  // Copies Name, Tag and then the picture's bytes from another TPictureItem;
  // any other source (or none) raises EInvalidCast and changes nothing.
  void Assign(const TPersistent* source) override;

  THTMLPicture* Picture() const { return picture_.get(); }
  // Copies picture into the owned one; the owned object is never replaced.
  void SetPicture(const THTMLPicture* picture) { picture_->Assign(picture); }
  const String& Name() const { return name_; }
  void SetName(const String& name);
  // Name in upper case, kept with it so that lookups by name compare without copying.
  const String& UpperName() const { return upperName_; }
  int32_t Tag() const { return tag_; }
  void SetTag(int32_t tag) { tag_ = tag; }

 private:
  std::unique_ptr<THTMLPicture> picture_;
  int32_t tag_ = 0;
  String name_;
  String upperName_;
};

class HTM_API TPictureCollection : public TCollection {
 public:
  explicit TPictureCollection(TPictureContainer* owner);
  TPersistent* GetOwner() const override;
  TPictureItem* Items(int index) const { return static_cast<TPictureItem*>(TCollection::Items(index)); }
  TPictureItem* Add() { return static_cast<TPictureItem*>(TCollection::Add()); }

 private:
  TPictureContainer* owner_;
};

class HTM_API TPictureContainer : public TComponent {
 public:
  explicit TPictureContainer(TComponent* owner);
  ~TPictureContainer() override;

  TPictureCollection* Items() const { return items_.get(); }
  // The picture of the first item whose upper-cased name equals name exactly
  // (name itself is not converted); null when none.
  THTMLPicture* PictureByName(const String& name) const;

  // Where the container sits on its form at design time.
  int32_t Left() const { return left_; }
  void SetLeft(int32_t left) { left_ = left; }
  int32_t Top() const { return top_; }
  void SetTop(int32_t top) { top_ = top; }

 private:
  std::unique_ptr<TPictureCollection> items_;
  int32_t left_ = 0;
  int32_t top_ = 0;
};
