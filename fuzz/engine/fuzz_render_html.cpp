// Feeds arbitrary markup to RenderHTML and StripHTML. The first bytes choose the flags,
// the rectangle, the hit point, the shadow and the base font; the rest is the markup.
// Besides crashes and sanitizer reports, a call that leaves a handle behind or does not
// give the canvas its entry font and brush colour back aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "htmcombo/engine/HtmlEngine.h"
#include "surface/gdi/GdiObjects.h"
#include "surface/raster/Bitmap.h"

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
  RenderHTML(canvas, markup, rect, nullptr, pointX, pointY, (more & 8) ? 0 : -1,
             (more & 16) ? 1 : -1, shadowOffset, flags & 1, flags & 2, flags & 4, flags & 8,
             flags & 16, flags & 32, flags & 64, 1.0, clBlue, (flags & 128) ? clAqua : clNone,
             (more & 32) ? clRed : clNone, clGray, hitAnchor, plainText, focusedAnchor,
             maxLineWidth, totalHeight, anchorCount, hitAnchorIndex, hitAnchorRect, nullptr,
             nullptr);

  Check(canvas.Font().SameAs(entryFont));
  Check(canvas.Brush().Color() == entryBrush);
  canvas.Handle();
  Check(LiveHandles() == before);
  Check(maxLineWidth >= 0);

  const String plain = StripHTML(markup);
  Check(plain.size() <= markup.size());
  return 0;
}
