/*
 * Describes to the form-data system how the three picture classes are stored, as lists of named
 * properties with their getters and setters. In a fresh picture the stored order matters: Frame
 * comes before Data, so SetFrame finds no bytes and just stores the number, and ReadData then
 * decodes once with that frame.
 */
#include "PictureContainer/PictureStreaming.h"

#include "PictureContainer/PictureContainer.h"
#include "surface/streaming/Properties.h"

void RegisterPictureClasses() {
  // The container is registered last, so finding it means the other two are registered as well.
  if (FindStreamClass(typeid(TPictureContainer))) return;

  // Stretch and Frame have no default, so they are always stored; the events
  // only when bound; the picture file itself last, and only when there is one.
  RegisterStreamClass(TPropertyBuilder<THTMLPicture>("THTMLPicture")
                          .Boolean("Stretch", &THTMLPicture::Stretch, &THTMLPicture::SetStretch)
                          .Integer("Frame", &THTMLPicture::Frame, &THTMLPicture::SetFrame)
                          .Event("OnFrameChange", &THTMLPicture::OnFrameChange)
                          .Event("OnDownLoadError", &THTMLPicture::OnDownLoadError)
                          .Event("OnDownLoadComplete", &THTMLPicture::OnDownLoadComplete)
                          .Event("OnDownLoadCancel", &THTMLPicture::OnDownLoadCancel)
                          .Event("OnDownLoadProgress", &THTMLPicture::OnDownLoadProgress)
                          .Binary("Data", [](THTMLPicture& p) { return !p.Empty(); }, &THTMLPicture::ReadData,
                                  &THTMLPicture::WriteData)
                          .Build());

  // Picture has a getter but no setter, because the item keeps one owned picture for its whole
  // life and the stored values go into that object.
  RegisterStreamClass(TPropertyBuilder<TPictureItem>("TPictureItem")
                          .Object("Picture", &TPictureItem::Picture)
                          .Text("Name", &TPictureItem::Name, &TPictureItem::SetName)
                          .Integer("Tag", &TPictureItem::Tag, &TPictureItem::SetTag)
                          .Build());

  RegisterStreamClass(TPropertyBuilder<TPictureContainer>("TPictureContainer")
                          .Inherit<TComponent>()
                          .Collection("Items", &TPictureContainer::Items)
                          .Integer("Left", &TPictureContainer::Left, &TPictureContainer::SetLeft)
                          .Integer("Top", &TPictureContainer::Top, &TPictureContainer::SetTop)
                          .Build());
}
