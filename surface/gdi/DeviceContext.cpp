/*
 * Holds the drawing state of a device context and works out where it may draw. The clip region is
 * kept in target space while callers pass logical coordinates, so the clip calls shift their input
 * by the origin, change the region and mark the cached result stale. ClipRects rebuilds that cache
 * on demand, and GetClipBox shifts its answer back to logical coordinates.
 */
#include "surface/gdi/DeviceContext.h"

#include <climits>

DeviceContext::DeviceContext(TBitmap* t, TPoint o, TRect b)
    : GdiObject(GdiKind::DC),
      target(t),
      origin(o),
      bounds(b),
      font(static_cast<HFONT>(GetStockObject(SYSTEM_FONT))),
      brush(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))),
      pen(static_cast<HPEN>(GetStockObject(BLACK_PEN))) {}

DeviceContext::~DeviceContext() = default;

// Cuts a copy of the clip region by the bounds and caches it. Code that changes hasClip, clip or
// bounds must call InvalidateClip, or drawing goes on with the old rectangles.
const std::vector<TRect>& DeviceContext::ClipRects() const {
  if (clipDirty_) {
    clipRects_.clear();
    if (hasClip) {
      clipRects_ = clip;
      RegionIntersectRect(clipRects_, bounds);
    } else if (!bounds.IsEmpty()) {
      clipRects_.push_back(bounds);
    }
    clipDirty_ = false;
  }
  return clipRects_;
}

bool DeleteDC(HDC dc) {
  if (!dc) return false;
  // Must run before the delete, as the callback is handed the DC itself.
  if (dc->onRelease) dc->onRelease(*dc);
  delete dc;
  return true;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!dc || !object) return nullptr;
  HGDIOBJ previous = nullptr;
  switch (object->kind) {
    case GdiKind::Font:
      previous = dc->font;
      dc->font = static_cast<HFONT>(object);
      break;
    case GdiKind::Brush:
      previous = dc->brush;
      dc->brush = static_cast<HBRUSH>(object);
      break;
    case GdiKind::Pen:
      previous = dc->pen;
      dc->pen = static_cast<HPEN>(object);
      break;
    case GdiKind::Region:
      // The result is a region kind in pointer form, 2 for SIMPLEREGION, and must not be
      // dereferenced or selected back.
      return reinterpret_cast<HGDIOBJ>(intptr_t(SelectClipRgn(dc, static_cast<HRGN>(object))));
    case GdiKind::DC:
      return nullptr;
  }
  return previous;
}

int SetBkMode(HDC dc, int mode) {
  // 0 is neither mode, so it marks a refused call.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int previous = dc->bkMode;
  dc->bkMode = mode;
  return previous;
}

int GetBkMode(HDC dc) { return dc ? dc->bkMode : 0; }

TColor SetBkColor(HDC dc, TColor color) {
  if (!dc) return clNone;
  TColor previous = dc->bkColor;
  dc->bkColor = ColorToRGB24(color);
  return previous;
}

TColor SetTextColor(HDC dc, TColor color) {
  if (!dc) return clNone;
  TColor previous = dc->textColor;
  dc->textColor = ColorToRGB24(color);
  return previous;
}

namespace {
int RegionKind(const std::vector<TRect>& rects) {
  if (rects.empty()) return NULLREGION;
  return rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Starts an explicit clip region from the whole drawable area when there is none.
void EnsureClip(HDC dc) {
  // With hasClip set, an empty list means nothing may be drawn; starting from the bounds gives the
  // caller something to cut.
  if (!dc->hasClip) {
    dc->hasClip = true;
    dc->clip.assign(1, dc->bounds);
  }
}
}  // namespace

int SelectClipRgn(HDC dc, HRGN region) {
  if (!dc) return ERROR_REGION;
  if (!region) {
    dc->hasClip = false;
    dc->clip.clear();
  } else {
    dc->hasClip = true;
    dc->clip = region->rects;
    // Shifts the DC's copy only, so the region can be reused or deleted afterwards.
    for (TRect& r : dc->clip) OffsetRect(r, dc->origin.x, dc->origin.y);
  }
  dc->InvalidateClip();
  return RegionKind(dc->ClipRects());
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  if (!dc) return ERROR_REGION;
  EnsureClip(dc);
  TRect r{left, top, right, bottom};
  OffsetRect(r, dc->origin.x, dc->origin.y);
  // Cutting (2, 2, 4, 4) out of a lone (0, 0, 10, 10) leaves four rectangles, a COMPLEXREGION.
  RegionSubtractRect(dc->clip, r);
  dc->InvalidateClip();
  return RegionKind(dc->ClipRects());
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  if (!dc) return ERROR_REGION;
  EnsureClip(dc);
  TRect r{left, top, right, bottom};
  OffsetRect(r, dc->origin.x, dc->origin.y);
  RegionIntersectRect(dc->clip, r);
  dc->InvalidateClip();
  return RegionKind(dc->ClipRects());
}

int GetClipBox(HDC dc, TRect* box) {
  if (!dc || !box) return ERROR_REGION;
  const auto& rects = dc->ClipRects();
  if (rects.empty()) {
    *box = TRect{};
    return NULLREGION;
  }
  // Inverted extremes, so the first rectangle replaces all four sides.
  TRect u{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const TRect& r : rects) {
    u.Left = std::min(u.Left, r.Left);
    u.Top = std::min(u.Top, r.Top);
    u.Right = std::max(u.Right, r.Right);
    u.Bottom = std::max(u.Bottom, r.Bottom);
  }
  OffsetRect(u, -dc->origin.x, -dc->origin.y);
  *box = u;
  return RegionKind(rects);
}

#include "surface/raster/Bitmap.h"

TRect DeviceContext::TargetArea() const { return TRect{0, 0, target->Width(), target->Height()}; }

HDC CreateBitmapDC(TBitmap* target) {
  if (!target) return nullptr;
  // The bounds keep the bitmap's size as of now, while TargetArea asks again at each call. The
  // bitmap must outlive the drawing done through the DC.
  return new DeviceContext(target, TPoint{0, 0}, TRect{0, 0, target->Width(), target->Height()});
}
