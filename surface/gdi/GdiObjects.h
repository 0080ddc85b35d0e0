#pragma once
// Graphics objects (fonts, brushes, pens, regions) and device contexts are
// handles: made by Create*, given back with DeleteObject / DeleteDC /
// ReleaseDC. Every live handle is counted, so a test can prove that an
// operation gave back everything it took.
#include <cstdint>
#include <memory>
#include <vector>

#include "surface/core/Colors.h"
#include "surface/core/Export.h"
#include "surface/core/Geometry.h"

enum class GdiKind : uint8_t { Font, Brush, Pen, Region, DC };

struct HTM_API GdiObject {
  explicit GdiObject(GdiKind kind);
  virtual ~GdiObject();
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  const GdiKind kind;
  bool stock = false;  // stock objects live for the whole program and are never deleted
};
using HGDIOBJ = GdiObject*;

// The logical description of a font (60 bytes, as the platform's LOGFONTA).
struct LOGFONTA {
  int32_t lfHeight = 0;       // < 0: character height (em) in pixels; > 0: cell height
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;   // text direction, tenths of a degree counter-clockwise
  int32_t lfOrientation = 0;  // glyph angle, tenths of a degree
  int32_t lfWeight = 400;     // 400 normal, 700 bold
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 1;      // DEFAULT_CHARSET
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char lfFaceName[32] = {};
};
static_assert(sizeof(LOGFONTA) == 60);
bool operator==(const LOGFONTA& a, const LOGFONTA& b);

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr uint8_t DEFAULT_CHARSET = 1;

class FontInstance;  // the rasterising side of a font (surface/fonts)

struct HTM_API FontObject : GdiObject {
  explicit FontObject(const LOGFONTA& lf);
  LOGFONTA logfont;
  // Resolved on first use by the font system and shared between equal fonts.
  mutable std::shared_ptr<const FontInstance> instance;
};

enum BrushStyle : uint8_t { BS_SOLID = 0, BS_NULL = 1 };
struct HTM_API BrushObject : GdiObject {
  BrushObject(BrushStyle style, TColor rgb);
  BrushStyle style;
  TColor color;  // RGB
};

enum PenStyle : uint8_t { PS_SOLID = 0, PS_DOT = 2, PS_NULL = 5 };
struct HTM_API PenObject : GdiObject {
  PenObject(PenStyle style, int width, TColor rgb);
  PenStyle style;
  int width;
  TColor color;  // RGB
};

// A region made of disjoint rectangles.
struct HTM_API RegionObject : GdiObject {
  RegionObject();
  std::vector<TRect> rects;
};

using HFONT = FontObject*;
using HBRUSH = BrushObject*;
using HPEN = PenObject*;
using HRGN = RegionObject*;

HTM_API HFONT CreateFontIndirectA(const LOGFONTA* lf);
HTM_API HBRUSH CreateSolidBrush(TColor color);  // color is resolved with ColorToRGB
HTM_API HPEN CreatePen(int style, int width, TColor color);
HTM_API HRGN CreateRectRgn(int left, int top, int right, int bottom);
// Frees a font, brush, pen or region. Stock objects and null are refused (false).
HTM_API bool DeleteObject(HGDIOBJ object);
// Copies the logical description of a font (LOGFONTA) into `out`; returns the bytes copied.
HTM_API int GetObjectA(HGDIOBJ object, int size, void* out);

enum StockObject { WHITE_BRUSH = 0, BLACK_BRUSH = 4, NULL_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7,
                   NULL_PEN = 8, SYSTEM_FONT = 13, DEFAULT_GUI_FONT = 17 };
HTM_API HGDIOBJ GetStockObject(int which);

// Region operations; region coordinates are those of the device context it is used with.
enum RegionResult { ERROR_REGION = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
HTM_API void RegionIntersectRect(std::vector<TRect>& rects, const TRect& r);
HTM_API void RegionSubtractRect(std::vector<TRect>& rects, const TRect& r);

struct HTM_API HandleCounts {
  int fonts = 0, brushes = 0, pens = 0, regions = 0, dcs = 0;
  int Total() const { return fonts + brushes + pens + regions + dcs; }
  friend bool operator==(const HandleCounts&, const HandleCounts&) = default;
};
// Live handles that are not stock objects.
HTM_API HandleCounts LiveHandles();
