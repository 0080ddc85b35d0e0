#pragma once
// Icons of the system icon lists inside markup ("SSYS:" and "LSYS:" sources): the
// icon of a file, a folder, a kind of file or a list index, drawn at its own size
// with transparency or scaled through an opaque bitmap; and two small helpers.
#include <cstdint>
#include <string_view>

#include "surface/canvas/Canvas.h"
#include "surface/core/Geometry.h"
#include "surface/core/Strings.h"

class TBitmap;

// The platform's conversion of text to a signed 32-bit integer: optional leading blanks,
// an optional sign, then decimal digits or "$" and hexadecimal digits, and nothing else.
// False (Value untouched) for any other text, an empty one, or a value out of range.
bool TryStrToInt(std::string_view S, int32_t& Value);

// True when Path names an existing folder.
bool FolderExists(const String& Path);

// Copies the whole bitmap, scaled, into Rect on the canvas.
void StretchDrawBitmap(TCanvas& Canvas, const TRect& Rect, const TBitmap& Bitmap);

// Reports in IconSize the icon size of the small or large system list and, when DoDraw
// is set, draws icon IconName (an index, or the path of a file or folder) with its
// top-left corner at (X, Y): at its own size with transparency, or with ScaleImages
// scaled by ImageScale on white. The name is read, and the disk examined, only to draw.
void DrawShellIcon(TCanvas& Canvas, int32_t X, int32_t Y, const String& IconName, bool LargeIcon,
                   bool DoDraw, bool ScaleImages, double ImageScale, TPoint& IconSize);
