#pragma once
// Text measuring and drawing on a device context with its selected font,
// text colour and background mode. Strings are Windows-1252 bytes.
#include <cstdint>

#include "surface/core/Export.h"
#include "surface/gdi/DeviceContext.h"

struct HTM_API TSize {
  int32_t cx = 0;
  int32_t cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

struct TEXTMETRICA {
  int32_t tmHeight = 0;  // ascent + descent
  int32_t tmAscent = 0;
  int32_t tmDescent = 0;
  int32_t tmInternalLeading = 0;
  int32_t tmExternalLeading = 0;
  int32_t tmAveCharWidth = 0;
  int32_t tmMaxCharWidth = 0;
  int32_t tmWeight = 0;
  uint8_t tmItalic = 0;
  uint8_t tmUnderlined = 0;
  uint8_t tmStruckOut = 0;
};

// DrawText / DrawTextEx format flags.
enum : uint32_t {
  DT_TOP = 0x0000,
  DT_LEFT = 0x0000,
  DT_CENTER = 0x0001,
  DT_RIGHT = 0x0002,
  DT_VCENTER = 0x0004,
  DT_BOTTOM = 0x0008,
  DT_WORDBREAK = 0x0010,
  DT_SINGLELINE = 0x0020,
  DT_EXPANDTABS = 0x0040,
  DT_TABSTOP = 0x0080,
  DT_NOCLIP = 0x0100,
  DT_EXTERNALLEADING = 0x0200,
  DT_CALCRECT = 0x0400,
  DT_NOPREFIX = 0x0800,
  DT_INTERNAL = 0x1000,
  DT_EDITCONTROL = 0x2000,
  DT_PATH_ELLIPSIS = 0x4000,
  DT_END_ELLIPSIS = 0x8000,
  DT_MODIFYSTRING = 0x10000,
  DT_RTLREADING = 0x20000,
  DT_WORD_ELLIPSIS = 0x40000,
  DT_NOFULLWIDTHCHARBREAK = 0x80000,
  DT_HIDEPREFIX = 0x100000,
  DT_PREFIXONLY = 0x200000,
};

// Draws (or, with DT_CALCRECT, only measures) text in *rect; a count of -1 means up to
// the terminating zero. Returns the height of the text drawn. With DT_CALCRECT the
// rectangle's right and bottom become the needed extent and nothing is drawn.
HTM_API int DrawTextA(HDC dc, const char* text, int count, TRect* rect, uint32_t format);
HTM_API int DrawTextExA(HDC dc, const char* text, int count, TRect* rect, uint32_t format,
                void* params = nullptr);

// Extent of the first `count` characters in the selected font (no prefix handling, no tabs).
HTM_API bool GetTextExtentPoint32A(HDC dc, const char* text, int count, TSize* size);
// As above; also how many characters fit into maxExtent (when fit is given) and the
// running extent after each character (when dx is given, `count` entries).
HTM_API bool GetTextExtentExPointA(HDC dc, const char* text, int count, int maxExtent, int* fit,
                           int* dx, TSize* size);
HTM_API bool GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
// Draws text with its cell's top-left corner at (x, y) (along the escapement when rotated).
HTM_API bool TextOutA(HDC dc, int x, int y, const char* text, int count);
