/*
 * Keeps equally sized ARGB pictures and paints one of them through StretchBlit. A bitmap comes in
 * through Add or AddMasked, which resample it to the list's size and settle its alpha byte, then
 * hand it to AddPixels to be appended. A change of size empties the list, since the stored pixel
 * arrays would no longer match it.
 */
#include "surface/raster/ImageList.h"

#include "surface/canvas/Canvas.h"
#include "surface/raster/Bitmap.h"
#include "surface/raster/Blit.h"

bool ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, unsigned /*style*/) {
  if (!list || !dc || index < 0 || index >= int(list->images.size())) return false;
  const auto& image = list->images[size_t(index)];
  PixelSource src{image.data(), list->width, list->height, list->width};
  StretchBlit(dc, TRect{x, y, AddClamped(x, list->width), AddClamped(y, list->height)}, src, 0, 0, list->width,
              list->height, BlitMode::Alpha);
  return true;
}

bool ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  if (!list || !cx || !cy) return false;
  *cx = list->width;
  *cy = list->height;
  return true;
}

int ImageList_GetImageCount(HIMAGELIST list) { return list ? int(list->images.size()) : 0; }

namespace {
// The bitmap's pixels resampled (nearest neighbour, pixel centres) to w x h.
std::vector<uint32_t> Resample(const TBitmap& image, int w, int h) {
  std::vector<uint32_t> out(size_t(w) * size_t(h));
  const int64_t iw = image.Width(), ih = image.Height();
  for (int y = 0; y < h; ++y) {
    // Takes the source row under the centre of target row y: from 32 rows to 16, row 0 reads row 1
    // and row 15 reads row 31. The result stays below ih.
    const uint32_t* row = image.Scanline(int(((2 * int64_t(y) + 1) * ih) / (2 * int64_t(h))));
    for (int x = 0; x < w; ++x)
      out[size_t(y) * size_t(w) + size_t(x)] = row[((2 * int64_t(x) + 1) * iw) / (2 * int64_t(w))];
  }
  return out;
}
}  // namespace

TImageList::TImageList(TComponent* owner) : TComponent(owner) {}

void TImageList::SetWidth(int width) {
  if (width < 1 || width == list_.width) return;
  list_.width = width;
  Clear();
}

void TImageList::SetHeight(int height) {
  if (height < 1 || height == list_.height) return;
  list_.height = height;
  Clear();
}

int TImageList::Add(const TBitmap& image, const TBitmap* mask) {
  if (image.Empty()) return -1;
  std::vector<uint32_t> pixels = Resample(image, list_.width, list_.height);
  if (mask && !mask->Empty()) {
    std::vector<uint32_t> m = Resample(*mask, list_.width, list_.height);
    // Only alpha is cleared; where the mask is black the pixel keeps the alpha it came with.
    for (size_t i = 0; i < pixels.size(); ++i)
      if (m[i] & 0x00FFFFFFu) pixels[i] &= 0x00FFFFFFu;
  }
  return AddPixels(pixels);
}

int TImageList::AddMasked(const TBitmap& image, TColor transparent) {
  if (image.Empty()) return -1;
  std::vector<uint32_t> pixels = Resample(image, list_.width, list_.height);
  const uint32_t key = TBitmap::ToPixel(ColorToRGB24(transparent)) & 0x00FFFFFFu;
  // The key is compared without alpha, and each pixel ends at alpha 0 or 255, whatever it had
  // before.
  for (uint32_t& p : pixels)
    p = (p & 0x00FFFFFFu) == key ? (p & 0x00FFFFFFu) : (p | 0xFF000000u);
  return AddPixels(pixels);
}

int TImageList::AddPixels(const std::vector<uint32_t>& argb) {
  // ImageList_Draw passes a bare pointer with the list's size, so an array of another length is
  // refused.
  if (argb.size() != size_t(list_.width) * size_t(list_.height)) return -1;
  list_.images.push_back(argb);
  return Count() - 1;
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index) {
  ImageList_Draw(Handle(), index, canvas.Handle(), x, y, ILD_NORMAL);
}
