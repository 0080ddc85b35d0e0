// Image lists: adding with masks, drawing with transparency, indexes out of range.
#include <gtest/gtest.h>

#include <memory>

#include "surface/canvas/Canvas.h"
#include "surface/raster/Bitmap.h"
#include "surface/raster/ImageList.h"
#include "tests/surface/shapes_pixel_map.h"

namespace {

using shapestest::Map;
using Rows = std::vector<std::string>;
// Serves both ways: FromRows turns letters into colours, and Map turns a drawn bitmap back into
// letters to compare.
const shapestest::Legend kLegend = {
    {'.', clWhite}, {'r', clRed}, {'g', clLime}, {'b', clBlue}, {'k', clBlack}, {'y', clYellow}};

// A w x h bitmap from rows of legend letters.
std::unique_ptr<TBitmap> FromRows(const Rows& rows) {
  // The first row sets the width, so rows must not be empty and the others must be at least as
  // long. A letter missing from the legend makes at() throw.
  auto b = std::make_unique<TBitmap>(int(rows[0].size()), int(rows.size()));
  for (int y = 0; y < b->Height(); ++y)
    for (int x = 0; x < b->Width(); ++x) b->SetPixel(x, y, kLegend.at(rows[size_t(y)][size_t(x)]));
  return b;
}

TEST(ImageList, DefaultsToSixteenSquareAndReportsItsSize) {
  TImageList list;
  EXPECT_EQ(list.Width(), 16);
  EXPECT_EQ(list.Height(), 16);
  int cx = 0, cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(list.Handle(), &cx, &cy));
  EXPECT_EQ(cx, 16);
  EXPECT_EQ(cy, 16);
  EXPECT_EQ(ImageList_GetImageCount(list.Handle()), 0);
  EXPECT_EQ(ImageList_GetImageCount(nullptr), 0);
  EXPECT_FALSE(ImageList_GetIconSize(nullptr, &cx, &cy));
}

TEST(ImageList, AddWithMaskAndAddMaskedDrawTransparently) {
  TImageList list;
  list.SetWidth(3);
  list.SetHeight(2);
  auto image = FromRows({"rgb", "kbr"});
  auto mask = FromRows({"k.k", "..k"});  // not black: transparent
  EXPECT_EQ(list.Add(*image, mask.get()), 0);
  // The bitmap is a temporary, gone before the drawing below, so the list must have taken its
  // pixels by then.
  EXPECT_EQ(list.AddMasked(*FromRows({"yry", "ggy"}), clYellow), 1);
  EXPECT_EQ(list.Add(*image), 2);
  EXPECT_EQ(list.Count(), 3);

  TBitmap target(9, 2);
  target.Fill(clWhite);
  for (int i = 0; i < 3; ++i) list.Draw(target.Canvas(), 3 * i, 0, i);
  // Top row by image: "rgb" under mask "k.k" leaves "r.b", "yry" without yellow leaves ".r.", and
  // the unmasked "rgb" stays whole. The dots are the white target showing through.
  EXPECT_EQ(Map(target, kLegend), (Rows{"r.b.r.rgb", "..rgg.kbr"}));
}

TEST(ImageList, IndexOutsideTheListDrawsNothing) {
  TImageList list;
  list.SetWidth(2);
  list.SetHeight(2);
  list.Add(*FromRows({"rr", "rr"}));
  TBitmap target(4, 4);
  HDC dc = CreateBitmapDC(&target);
  // With one image in the list, 0 is the sole valid index, so 1 is the nearest miss above and -1
  // the one below.
  EXPECT_FALSE(ImageList_Draw(list.Handle(), 1, dc, 0, 0, ILD_TRANSPARENT));
  EXPECT_FALSE(ImageList_Draw(list.Handle(), -1, dc, 0, 0, ILD_NORMAL));
  EXPECT_FALSE(ImageList_Draw(nullptr, 0, dc, 0, 0, ILD_NORMAL));
  list.Draw(target.Canvas(), 0, 0, 5);
  EXPECT_EQ(Map(target, kLegend), (Rows{"....", "....", "....", "...."}));
  // At (3, 3) just the top-left pixel of the 2 x 2 image falls inside the 4 x 4 target.
  EXPECT_TRUE(ImageList_Draw(list.Handle(), 0, dc, 3, 3, ILD_NORMAL));  // clipped at the edge
  EXPECT_EQ(Map(target, kLegend), (Rows{"....", "....", "....", "...r"}));
  DeleteDC(dc);
}

TEST(ImageList, ImagesOfAnotherSizeAreScaledAndResizingClears) {
  TImageList list;
  list.SetWidth(4);
  list.SetHeight(4);
  list.Add(*FromRows({"rg", "bk"}));
  TBitmap target(4, 4);
  list.Draw(target.Canvas(), 0, 0, 0);
  // Each source pixel becomes a 2 x 2 block, with no mixing of colours at the borders.
  EXPECT_EQ(Map(target, kLegend), (Rows{"rrgg", "rrgg", "bbkk", "bbkk"}));

  // An image here needs 4 * 4 = 16 pixels; 3 are refused with -1 and the count stays as it was.
  EXPECT_EQ(list.AddPixels(std::vector<uint32_t>(3, 0xFF000000)), -1);  // wrong size
  EXPECT_EQ(list.Count(), 1);
  list.SetWidth(4);  // unchanged: keeps the images
  EXPECT_EQ(list.Count(), 1);
  list.SetWidth(8);
  EXPECT_EQ(list.Count(), 0);
}

TEST(ImageList, PixelAlphaBlendsWhateverTheDrawingStyle) {
  TImageList list;
  list.SetWidth(1);
  list.SetHeight(1);
  list.AddPixels({0x80000000});
  for (unsigned style : {unsigned(ILD_NORMAL), unsigned(ILD_TRANSPARENT)}) {
    TBitmap target(1, 1);
    HDC dc = CreateBitmapDC(&target);
    ImageList_Draw(list.Handle(), 0, dc, 0, 0, style);
    DeleteDC(dc);
    // Alpha 0x80 is 128, so black over the white of a new bitmap leaves 255 * (255 - 128) / 255 =
    // 127 in each channel.
    EXPECT_EQ(target.Pixel(0, 0), RGB(127, 127, 127)) << style;
  }
}

}  // namespace
