/*
 * Packs every kind of colour into one 32-bit number whose top byte tells the kinds apart: 0 for a
 * plain RGB value, 0x80 for a system colour, and other values for the two special markers. A
 * system colour holds only an index, so it has to go through ColorToRGB or ColorToRGB24 before its
 * channels can be read or mixed. The named constants are built at compile time, while the lookup
 * behind a system index happens at run time.
 */
#pragma once
// Colours: 0x00BBGGRR for RGB values, 0x80000000 + index for a system colour,
// clNone for "no colour".
#include <cstdint>

#include "surface/core/Export.h"

using TColor = uint32_t;

// Each channel is widened to TColor before shifting, which keeps the arithmetic unsigned.
// RGB(0x12, 0x34, 0x56) gives 0x563412.
constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) {
  return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}
// The narrowing cast drops all higher bits, so these getters accept any TColor without complaint:
// clWindow (0x80000005) would yield a "red" of 5, its index.
constexpr uint8_t GetRValue(TColor c) { return uint8_t(c); }
constexpr uint8_t GetGValue(TColor c) { return uint8_t(c >> 8); }
constexpr uint8_t GetBValue(TColor c) { return uint8_t(c >> 16); }

// Neither marker counts as a system colour, and both lose their meaning once cut to 24 bits:
// clNone becomes 0xFFFFFF, the same as clWhite, and clDefault becomes 0, the same as clBlack. Test
// for them before masking.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clBlack = 0x000000;
// Red is the lowest byte, the reverse of HTML's RRGGBB notation, so 0x000080 is a dark red and
// 0x800000 a dark blue.
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

// System colour indexes.
enum : int {
  COLOR_SCROLLBAR = 0,
  COLOR_BACKGROUND = 1,
  COLOR_ACTIVECAPTION = 2,
  COLOR_INACTIVECAPTION = 3,
  COLOR_MENU = 4,
  COLOR_WINDOW = 5,
  COLOR_WINDOWFRAME = 6,
  COLOR_MENUTEXT = 7,
  COLOR_WINDOWTEXT = 8,
  COLOR_CAPTIONTEXT = 9,
  COLOR_ACTIVEBORDER = 10,
  COLOR_INACTIVEBORDER = 11,
  COLOR_APPWORKSPACE = 12,
  COLOR_HIGHLIGHT = 13,
  COLOR_HIGHLIGHTTEXT = 14,
  COLOR_BTNFACE = 15,
  COLOR_BTNSHADOW = 16,
  COLOR_GRAYTEXT = 17,
  COLOR_BTNTEXT = 18,
  COLOR_INACTIVECAPTIONTEXT = 19,
  COLOR_BTNHIGHLIGHT = 20,
  COLOR_3DDKSHADOW = 21,
  COLOR_3DLIGHT = 22,
  COLOR_INFOTEXT = 23,
  COLOR_INFOBK = 24,
  // One past the last index, not a colour itself; it has to grow with any index added above.
  COLOR_COUNT = 25
};

// SystemColor(5) gives 0x80000005. A negative index wraps: -1 gives 0x7FFFFFFF, which
// IsSystemColor rejects.
constexpr TColor SystemColor(int index) { return 0x80000000u + TColor(index); }
// Compares the whole top byte, not just the high bit, so 0x81000000 is no system colour.
constexpr bool IsSystemColor(TColor c) { return (c & 0xFF000000u) == 0x80000000u; }

constexpr TColor clScrollBar = SystemColor(COLOR_SCROLLBAR);
constexpr TColor clBackground = SystemColor(COLOR_BACKGROUND);
constexpr TColor clActiveCaption = SystemColor(COLOR_ACTIVECAPTION);
constexpr TColor clInactiveCaption = SystemColor(COLOR_INACTIVECAPTION);
constexpr TColor clMenu = SystemColor(COLOR_MENU);
constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
constexpr TColor clWindowFrame = SystemColor(COLOR_WINDOWFRAME);
constexpr TColor clMenuText = SystemColor(COLOR_MENUTEXT);
constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
constexpr TColor clCaptionText = SystemColor(COLOR_CAPTIONTEXT);
constexpr TColor clActiveBorder = SystemColor(COLOR_ACTIVEBORDER);
constexpr TColor clInactiveBorder = SystemColor(COLOR_INACTIVEBORDER);
constexpr TColor clAppWorkSpace = SystemColor(COLOR_APPWORKSPACE);
constexpr TColor clHighlight = SystemColor(COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
constexpr TColor clBtnShadow = SystemColor(COLOR_BTNSHADOW);
constexpr TColor clGrayText = SystemColor(COLOR_GRAYTEXT);
constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);
constexpr TColor clInactiveCaptionText = SystemColor(COLOR_INACTIVECAPTIONTEXT);
constexpr TColor clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT);
constexpr TColor cl3DDkShadow = SystemColor(COLOR_3DDKSHADOW);
constexpr TColor cl3DLight = SystemColor(COLOR_3DLIGHT);
constexpr TColor clInfoText = SystemColor(COLOR_INFOTEXT);
constexpr TColor clInfoBk = SystemColor(COLOR_INFOBK);

// The RGB value of system colour `index` (0 for an unknown index).
HTM_API TColor GetSysColor(int index);
// Resolves a system colour to its RGB value; RGB colours come back unchanged.
HTM_API TColor ColorToRGB(TColor color);
// The plain 0x00BBGGRR value of a colour: a system colour resolved, the top byte dropped.
inline TColor ColorToRGB24(TColor color) { return ColorToRGB(color) & 0xFFFFFF; }
