/*
 * Creates, counts and frees the graphics objects, and cuts the rectangle lists that regions and
 * clips are made of. The base constructor and destructor keep one shared set of live counts, so
 * each kind is counted without help from its own class. Stock objects are built once, taken out of
 * the counts and refused by DeleteObject.
 */
#include "surface/gdi/GdiObjects.h"

#include <cstring>

namespace {
HandleCounts g_live;

int& Counter(GdiKind kind) {
  switch (kind) {
    case GdiKind::Font: return g_live.fonts;
    case GdiKind::Brush: return g_live.brushes;
    case GdiKind::Pen: return g_live.pens;
    case GdiKind::Region: return g_live.regions;
    // Leaves the switch for the return below, which serves device contexts.
    case GdiKind::DC: break;
  }
  return g_live.dcs;
}
}  // namespace

GdiObject::GdiObject(GdiKind k) : kind(k) { ++Counter(kind); }
GdiObject::~GdiObject() {
  // MakeStock has already taken a stock object out of the count, so it must not be subtracted
  // twice.
  if (!stock) --Counter(kind);
}

// Compares all 60 bytes, which the fields fill without padding. Bytes after the end of the face
// name count too.
bool operator==(const LOGFONTA& a, const LOGFONTA& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

FontObject::FontObject(const LOGFONTA& lf) : GdiObject(GdiKind::Font), logfont(lf) {
  // Ends a name that fills all 32 bytes, keeping its first 31 characters.
  logfont.lfFaceName[31] = 0;
}
BrushObject::BrushObject(BrushStyle s, TColor rgb) : GdiObject(GdiKind::Brush), style(s), color(rgb) {}
PenObject::PenObject(PenStyle s, int w, TColor rgb) : GdiObject(GdiKind::Pen), style(s), width(w), color(rgb) {}
RegionObject::RegionObject() : GdiObject(GdiKind::Region) {}

HFONT CreateFontIndirectA(const LOGFONTA* lf) { return lf ? new FontObject(*lf) : nullptr; }
HBRUSH CreateSolidBrush(TColor color) { return new BrushObject(BS_SOLID, ColorToRGB24(color)); }
HPEN CreatePen(int style, int width, TColor color) {
  return new PenObject(PenStyle(style), width, ColorToRGB24(color));
}
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto* r = new RegionObject();
  const TRect rect = OrderedRect(left, top, right, bottom);
  // An empty rectangle still yields a live handle to be freed; selected as a clip, it lets nothing
  // be drawn.
  if (!rect.IsEmpty()) r->rects.push_back(rect);
  return r;
}

bool DeleteObject(HGDIOBJ object) {
  // A device context is refused because DeleteDC must run its onRelease first.
  if (!object || object->stock || object->kind == GdiKind::DC) return false;
  delete object;
  return true;
}

int GetObjectA(HGDIOBJ object, int size, void* out) {
  if (!object || object->kind != GdiKind::Font) return 0;
  auto* font = static_cast<FontObject*>(object);
  // A null buffer asks for the size needed, 60. A smaller buffer gets only the leading bytes: 28
  // hold everything before the face name.
  if (!out) return int(sizeof(LOGFONTA));
  int n = std::min<int>(size, int(sizeof(LOGFONTA)));
  if (n <= 0) return 0;
  std::memcpy(out, &font->logfont, size_t(n));
  return n;
}

namespace {
template <typename T, typename... Args>
T* MakeStock(Args&&... args) {
  T* object = new T(std::forward<Args>(args)...);
  object->stock = true;
  // Undoes the count made by the base constructor, so LiveHandles leaves stock objects out.
  --Counter(object->kind);
  return object;
}
}  // namespace

// The first call builds the whole set, whatever it asks for; later calls return the same pointers,
// which callers need not free.
HGDIOBJ GetStockObject(int which) {
  static HBRUSH white = MakeStock<BrushObject>(BS_SOLID, clWhite);
  static HBRUSH black = MakeStock<BrushObject>(BS_SOLID, clBlack);
  static HBRUSH null = MakeStock<BrushObject>(BS_NULL, clBlack);
  static HPEN whitePen = MakeStock<PenObject>(PS_SOLID, 1, clWhite);
  static HPEN blackPen = MakeStock<PenObject>(PS_SOLID, 1, clBlack);
  static HPEN nullPen = MakeStock<PenObject>(PS_NULL, 1, clBlack);
  static HFONT systemFont = [] {
    LOGFONTA lf;
    lf.lfHeight = -11;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    return MakeStock<FontObject>(lf);
  }();
  switch (which) {
    case WHITE_BRUSH: return white;
    case BLACK_BRUSH: return black;
    case NULL_BRUSH: return null;
    case WHITE_PEN: return whitePen;
    case BLACK_PEN: return blackPen;
    case NULL_PEN: return nullPen;
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: return systemFont;
    default: return nullptr;
  }
}

void RegionIntersectRect(std::vector<TRect>& rects, const TRect& r) {
  size_t out = 0;
  for (const TRect& c : rects) {
    TRect part = IntersectRect(c, r);
    // Writes in place: at most one rectangle is kept per rectangle read, so out never passes the
    // one being read.
    if (!part.IsEmpty()) rects[out++] = part;
  }
  rects.resize(out);
}

void RegionSubtractRect(std::vector<TRect>& rects, const TRect& r) {
  std::vector<TRect> result;
  result.reserve(rects.size() + 4);
  for (const TRect& c : rects) {
    TRect cut = IntersectRect(c, r);
    if (cut.IsEmpty()) {
      result.push_back(c);
      continue;
    }
    // Up to four pieces of c around the cut: above, below, left, right.
    if (c.Top < cut.Top) result.push_back({c.Left, c.Top, c.Right, cut.Top});
    // The pieces above and below take the full width and the side pieces only the rows of the cut,
    // so none overlap. Cutting (2, 3, 5, 7) from (0, 0, 10, 10) leaves (0, 0, 10, 3), (0, 7, 10,
    // 10), (0, 3, 2, 7) and (5, 3, 10, 7).
    if (cut.Bottom < c.Bottom) result.push_back({c.Left, cut.Bottom, c.Right, c.Bottom});
    if (c.Left < cut.Left) result.push_back({c.Left, cut.Top, cut.Left, cut.Bottom});
    if (cut.Right < c.Right) result.push_back({cut.Right, cut.Top, c.Right, cut.Bottom});
  }
  rects.swap(result);
}

// Returns a copy, so counts taken before and after an operation can be compared.
HandleCounts LiveHandles() { return g_live; }
