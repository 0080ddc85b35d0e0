/*
 * Keeps each picture behind its own pointer, so the addresses that AddNew, LookupByID and Items
 * hand out stay valid while the vector grows; a lookup scans from the oldest entry.
 */
#include "PictureContainer/PictureCache.h"

#include "surface/core/Collection.h"

THTMLPicture* THTMLPictureCache::AddNew() {
  pictures_.push_back(std::make_unique<THTMLPicture>());
  return pictures_.back().get();
}

THTMLPicture* THTMLPictureCache::LookupByID(const String& id) const {
  for (const auto& picture : pictures_)
    if (picture->ID() == id) return picture.get();
  return nullptr;
}

THTMLPicture* THTMLPictureCache::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return pictures_[size_t(index)].get();
}
