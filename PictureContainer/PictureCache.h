#pragma once
// THTMLPictureCache: the pictures loaded by location, found again by their ID.
// Entries are appended and never removed or reordered.
//
// The cache owns its pictures: it is their only holder (AddNew creates them),
// so it frees them all when it is destroyed.
#include <memory>
#include <vector>

#include "PictureContainer/HTMLPicture.h"
#include "surface/core/Export.h"

class HTM_API THTMLPictureCache {
 public:
  THTMLPictureCache() = default;
  THTMLPictureCache(const THTMLPictureCache&) = delete;
  THTMLPictureCache& operator=(const THTMLPictureCache&) = delete;

  // A new picture in its initial state, appended.
  THTMLPicture* AddNew();
  // The first picture whose ID equals id exactly (case counts); null when none.
  THTMLPicture* LookupByID(const String& id) const;
  int Count() const { return int(pictures_.size()); }
  // The picture at index (from 0); EListError outside 0 .. Count - 1.
  THTMLPicture* Items(int index) const;

 private:
  std::vector<std::unique_ptr<THTMLPicture>> pictures_;
};
