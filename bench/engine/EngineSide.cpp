// The engine's side of the benchmark. The pictures stand in for the demo's: an image
// list of three 16 x 16 pictures and a picture container of four 32 x 32 ones under the
// demo's names, each of one colour (the engine's cost does not depend on the colours).
#include "bench/engine/EngineSide.h"

#include <cstdint>
#include <vector>

#include "PictureContainer/PictureContainer.h"
#include "htmcombo/engine/RenderHtml.h"
#include "surface/core/Streams.h"
#include "surface/fonts/FontInstance.h"
#include "surface/raster/ImageList.h"

namespace {

// A 24-bit BMP file of one colour, for the container's pictures.
std::vector<uint8_t> SolidBmp(int w, int h, TColor c) {
  const int stride = (w * 3 + 3) & ~3;
  const uint32_t data = uint32_t(stride * h);
  std::vector<uint8_t> f;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) f.push_back(uint8_t(v >> (8 * i)));
  };
  f.push_back('B');
  f.push_back('M');
  for (uint32_t v : {54 + data, 0u, 54u, 40u, uint32_t(w), uint32_t(h)}) put(v, 4);
  put(1, 2);
  put(24, 2);
  for (uint32_t v : {0u, data, 2835u, 2835u, 0u, 0u}) put(v, 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      for (int k : {16, 8, 0}) f.push_back(uint8_t(c >> k));
    for (int i = w * 3; i < stride; ++i) f.push_back(0);
  }
  return f;
}

void SetFace(TCanvas& canvas, FaceChoice face) {
  canvas.Font().SetName(face.name);
  canvas.Font().SetHeight(face.height);
  canvas.Font().SetColor(clWindowText);
  canvas.Brush().SetColor(clWindow);
  canvas.Pen().SetColor(clWindow);
}

}  // namespace

struct EngineSide::Pictures {
  Pictures() {
    for (TColor c : {clRed, clLime, clBlue}) {
      TBitmap b(16, 16);
      b.Fill(c);
      images.Add(b);
    }
    for (const char* name : {"BOX", "BLOCKS", "FLOPPY", "SCREEN"}) {
      TPictureItem* item = container.Items()->Add();
      item->SetName(name);
      const std::vector<uint8_t> bytes = SolidBmp(32, 32, clNavy);
      TMemoryStream s;
      s.LoadFromBuffer(bytes.data(), bytes.size());
      item->Picture()->LoadFromStream(&s);
    }
  }
  TImageList images;
  TPictureContainer container{nullptr};
  THTMLPictureCache cache;

  // The outputs of a call, kept between calls as the combo box keeps its own.
  String hitAnchor, plainText, focusedAnchor;
  int maxLineWidth = 0, totalHeight = 0, anchorCount = 0, hitAnchorIndex = -1;
  TRect hitAnchorRect{};

  bool Call(TCanvas& canvas, const String& markup, TRect bounds, TPoint point, bool hitTestOnly,
            bool measureOnly, bool selected) {
    return RenderHTML(canvas, markup, bounds, &images, point.x, point.y, /*FocusAnchorIndex=*/-1,
                      /*HoverAnchorIndex=*/-1, /*ShadowOffset=*/0, hitTestOnly, measureOnly,
                      /*ScaleImages=*/false, selected, /*BlinkOn=*/true, /*HoverOnlyStyle=*/false,
                      /*WordWrap=*/true, /*ImageScale=*/1.0, /*URLColor=*/clBlue,
                      /*HoverBackColor=*/clNone, /*HoverTextColor=*/clNone,
                      /*ShadowColor=*/clGray, hitAnchor, plainText, focusedAnchor, maxLineWidth,
                      totalHeight, anchorCount, hitAnchorIndex, hitAnchorRect, &cache, &container);
  }
};

EngineSide::EngineSide(FaceChoice face) : pictures_(std::make_unique<Pictures>()) {
  SetFace(scratch_.Canvas(), face);
  SetFace(target_.Canvas(), face);
}

EngineSide::~EngineSide() = default;

int EngineSide::Measure(const String& markup) {
  pictures_->Call(scratch_.Canvas(), markup, TRect{0, 0, kBoxWidth, 1000}, TPoint{0, 0},
                  /*hitTestOnly=*/true, /*measureOnly=*/true, /*selected=*/true);
  return pictures_->totalHeight;
}

void EngineSide::Paint(const String& markup, int height, bool fill) {
  TCanvas& canvas = target_.Canvas();
  if (fill) canvas.Rectangle(0, 0, kPaintWidth, height);
  pictures_->Call(canvas, markup, TRect{2, 0, kBoxWidth + 2, height}, TPoint{0, 0},
                  /*hitTestOnly=*/false, /*measureOnly=*/false, /*selected=*/false);
}

bool EngineSide::HitTest(const String& markup, int height, TPoint point) {
  return pictures_->Call(scratch_.Canvas(), markup, TRect{0, 0, kBoxWidth, height}, point,
                         /*hitTestOnly=*/true, /*measureOnly=*/false, /*selected=*/true);
}

void EngineSide::WarmUp(const String& markup, int height) {
  pictures_->Call(scratch_.Canvas(), markup, TRect{0, 0, kBoxWidth, 1000}, TPoint{0, 0},
                  /*hitTestOnly=*/true, /*measureOnly=*/true, /*selected=*/true);
  pictures_->Call(target_.Canvas(), markup, TRect{2, 0, kBoxWidth + 2, height}, TPoint{0, 0},
                  /*hitTestOnly=*/false, /*measureOnly=*/false, /*selected=*/false);
  pictures_->Call(scratch_.Canvas(), markup, TRect{0, 0, kBoxWidth, height}, kHitPoint,
                  /*hitTestOnly=*/true, /*measureOnly=*/false, /*selected=*/true);
}

TSize EngineSide::TextSize(const std::string& text) { return scratch_.Canvas().TextExtent(text); }

std::string EngineSide::FaceSource() { return ResolveFont(scratch_.Canvas().Font().Handle()).Source(); }

TSize EngineSide::PictureSize(const std::string& source) {
  pictures_->Call(scratch_.Canvas(), "<IMG src=\"" + source + "\">", TRect{0, 0, kBoxWidth, 1000},
                  TPoint{0, 0}, /*hitTestOnly=*/true, /*measureOnly=*/true, /*selected=*/true);
  return TSize{pictures_->maxLineWidth, pictures_->totalHeight};
}
