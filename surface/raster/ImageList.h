#pragma once
// Image lists: any number of images of one size, each with its transparency,
// drawn by index at a point.
#include <cstdint>
#include <vector>

#include "surface/core/Component.h"
#include "surface/core/Export.h"
#include "surface/gdi/DeviceContext.h"

class TBitmap;
class TCanvas;

struct ImageListObject {
  int width = 16;
  int height = 16;
  std::vector<std::vector<uint32_t>> images;  // width * height pixels 0xAARRGGBB each
};
using HIMAGELIST = ImageListObject*;

enum : unsigned { ILD_NORMAL = 0x0000, ILD_TRANSPARENT = 0x0001 };

// Draws image `index` with its top-left corner at (x, y); an index outside the list
// draws nothing (false). ILD_NORMAL and ILD_TRANSPARENT both honour transparency.
HTM_API bool ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, unsigned style);
HTM_API bool ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
HTM_API int ImageList_GetImageCount(HIMAGELIST list);

class HTM_API TImageList : public TComponent {
 public:
  explicit TImageList(TComponent* owner = nullptr);

  int Width() const { return list_.width; }
  int Height() const { return list_.height; }
  // Changing the size clears the list.
  void SetWidth(int width);
  void SetHeight(int height);
  int Count() const { return int(list_.images.size()); }
  // The pixels of image `index` (0xAARRGGBB, Width() x Height(), top-down).
  const std::vector<uint32_t>& ImagePixels(int index) const { return list_.images.at(size_t(index)); }

  // Adds an image (scaled to the list's size when it differs); mask pixels that are
  // not black make the image transparent there. Returns the new index.
  int Add(const TBitmap& image, const TBitmap* mask = nullptr);
  // Adds an image whose pixels of colour `transparent` become transparent.
  int AddMasked(const TBitmap& image, TColor transparent);
  // Adds pixels with their own alpha, width() x height() of them.
  int AddPixels(const std::vector<uint32_t>& argb);
  void Clear() { list_.images.clear(); }

  void Draw(TCanvas& canvas, int x, int y, int index);
  HIMAGELIST Handle() { return &list_; }

  // Where a form designer showed the list; only stored.
  int32_t Left() const { return left_; }
  void SetLeft(int32_t left) { left_ = left; }
  int32_t Top() const { return top_; }
  void SetTop(int32_t top) { top_ = top; }

 private:
  ImageListObject list_;
  int32_t left_ = 0;
  int32_t top_ = 0;
};
