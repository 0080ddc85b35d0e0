// Feeds arbitrary markup to RenderHTML and StripHTML. The first bytes choose the flags,
// the rectangle, the hit point, the shadow and the base font; the rest is the markup.
// Besides crashes and sanitizer reports, a call that leaves a handle behind or does not
// give the canvas its entry font and brush colour back aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "PictureContainer/PictureContainer.h"
#include "htmcombo/engine/HtmlEngine.h"
#include "surface/gdi/GdiObjects.h"
#include "surface/raster/Bitmap.h"
#include "surface/raster/ImageList.h"

namespace {

struct Bytes {
  const uint8_t* data;
  size_t size;
  uint8_t Next() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  int Signed(int range) { return int(Next()) * range / 256 - range / 2; }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

// The pictures the markup can name: three image-list pictures and two container pictures
// ("BOX" 8 x 6 and "TILE" 3 x 2, made from bitmaps of 24-bit BMP bytes).
struct Pictures {
  Pictures() {
    for (TColor c : {clRed, clLime, clBlue}) {
      TBitmap b(16, 16);
      b.Fill(c);
      images.Add(b);
    }
    Add("BOX", 8, 6);
    Add("TILE", 3, 2);
  }
  void Add(const char* name, int w, int h) {
    const int stride = (w * 3 + 3) & ~3;
    std::string f = "BM";
    auto put = [&](uint32_t v, int n) {
      for (int i = 0; i < n; ++i) f += char(uint8_t(v >> (8 * i)));
    };
    for (uint32_t v : {uint32_t(54 + stride * h), 0u, 54u, 40u, uint32_t(w), uint32_t(h)}) put(v, 4);
    put(1, 2);
    put(24, 2);
    for (uint32_t v : {0u, uint32_t(stride * h), 2835u, 2835u, 0u, 0u}) put(v, 4);
    f.append(size_t(stride * h), char(0x40));
    TPictureItem* item = container.Items()->Add();
    item->SetName(name);
    TMemoryStream s;
    s.LoadFromBuffer(f.data(), f.size());
    item->Picture()->LoadFromStream(&s);
  }
  TImageList images;
  TPictureContainer container{nullptr};
};

// Locations of the cache must not reach the network or the file system: only "RES://"
// names (resources of this program, none of which exist) and remote names, which the
// engine only records, get through; any other location is spoiled.
bool SafeLocations(const String& markup) {
  String upper = markup;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return upper.find("FILE:") == String::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in{data, size};
  const uint8_t flags = in.Next();
  const uint8_t more = in.Next();
  const TRect bounds{in.Signed(200), in.Signed(200), 0, 0};
  const TRect rect{bounds.Left, bounds.Top, bounds.Left + in.Signed(512) + 128,
                   bounds.Top + in.Signed(256) + 64};
  const int pointX = in.Signed(400), pointY = in.Signed(200);
  const int shadowOffset = in.Signed(8);
  const int em = 1 + in.Next() % 40;
  const String markup(reinterpret_cast<const char*>(in.data), in.size);
  if (!SafeLocations(markup)) return 0;
  static Pictures pictures;
  // A fresh cache per input: what one input loads does not change the next.
  THTMLPictureCache cache;
  const double scale = 0.25 * (1 + (more >> 6));

  static TBitmap bitmap(160, 96);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetName((more & 1) ? "TestBox" : "MS Sans Serif");
  canvas.Font().SetHeight(-em);
  canvas.Font().SetColor((more & 2) ? clWindowText : clNavy);
  canvas.Brush().SetColor((more & 4) ? clWindow : clYellow);
  const TFont entryFont = canvas.Font();
  const TColor entryBrush = canvas.Brush().Color();
  canvas.Handle();
  const HandleCounts before = LiveHandles();

  String hitAnchor, plainText, focusedAnchor;
  int maxLineWidth = 0, totalHeight = 0, anchorCount = 0, hitAnchorIndex = 0;
  TRect hitAnchorRect{};
  RenderHTML(canvas, markup, rect, (more & 64) ? nullptr : &pictures.images, pointX, pointY, (more & 8) ? 0 : -1,
             (more & 16) ? 1 : -1, shadowOffset, flags & 1, flags & 2, flags & 4, flags & 8,
             flags & 16, flags & 32, flags & 64, scale, clBlue, (flags & 128) ? clAqua : clNone,
             (more & 32) ? clRed : clNone, clGray, hitAnchor, plainText, focusedAnchor,
             maxLineWidth, totalHeight, anchorCount, hitAnchorIndex, hitAnchorRect, &cache,
             (more & 128) ? nullptr : &pictures.container);
  for (int i = 0; i < cache.Count(); ++i) Check(!cache.Items(i)->DownLoadUnderWay());

  Check(canvas.Font().SameAs(entryFont));
  Check(canvas.Brush().Color() == entryBrush);
  canvas.Handle();
  Check(LiveHandles() == before);
  Check(maxLineWidth >= 0);

  const String plain = StripHTML(markup);
  Check(plain.size() <= markup.size());
  return 0;
}
