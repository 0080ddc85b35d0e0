/*
 * Describes TImageList to the streaming system as named properties, with the pictures passed
 * through the image list bitmap reader and writer.
 */
#include "surface/raster/ImageListStreaming.h"

#include "surface/raster/ImageListBitmap.h"
#include "surface/streaming/Properties.h"

// Width and Height must also be set before the pictures because ReadImageListBitmap cuts the strip
// by the list's current width and refuses another height.
void RegisterImageListClass() {
  // A repeated call finds the class and leaves its registration alone.
  if (FindStreamClass(typeid(TImageList))) return;

  // The size comes before the pictures: setting it clears the list.
  RegisterStreamClass(TPropertyBuilder<TImageList>("TImageList")
                          .Inherit<TComponent>()
                          .Integer("Width", &TImageList::Width, &TImageList::SetWidth, 16)
                          .Integer("Height", &TImageList::Height, &TImageList::SetHeight, 16)
                          .Integer("Left", &TImageList::Left, &TImageList::SetLeft)
                          .Integer("Top", &TImageList::Top, &TImageList::SetTop)
                          .Binary("Bitmap", [](TImageList& l) { return l.Count() > 0; },
                                  [](TImageList& l, TStream* in) { ReadImageListBitmap(l, *in); },
                                  [](TImageList& l, TStream* out) { WriteImageListBitmap(l, *out); })
                          .Build());
}
