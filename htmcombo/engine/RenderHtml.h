#pragma once
// RenderHTML: lays a markup snippet out line by line in a rectangle and, as its flags
// ask, draws it, measures it, finds the anchor under a point and collects its visible
// text. The canvas keeps its entry font and brush colour; the pen colour may change.
#include "surface/canvas/Canvas.h"
#include "surface/core/Colors.h"
#include "surface/core/Export.h"
#include "surface/core/Geometry.h"
#include "surface/core/Strings.h"

class TImageList;
class THTMLPictureCache;
class TPictureContainer;

// Returns true when an anchor lies under (PointX, PointY). Outputs: HitAnchor and
// HitAnchorRect only change on a hit; PlainText, FocusedAnchor, MaxLineWidth, AnchorCount
// and HitAnchorIndex (-1) are reset at entry. Images, PictureCache and PictureContainer
// may be null.
HTM_API bool RenderHTML(TCanvas& Canvas, const String& Markup, TRect Bounds, TImageList* Images,
                int PointX, int PointY, int FocusAnchorIndex, int HoverAnchorIndex,
                int ShadowOffset, bool HitTestOnly, bool MeasureOnly, bool ScaleImages,
                bool Selected, bool BlinkOn, bool HoverOnlyStyle, bool WordWrap,
                double ImageScale, TColor URLColor, TColor HoverBackColor,
                TColor HoverTextColor, TColor ShadowColor, String& HitAnchor,
                String& PlainText, String& FocusedAnchor, int& MaxLineWidth,
                int& TotalHeight, int& AnchorCount, int& HitAnchorIndex, TRect& HitAnchorRect,
                THTMLPictureCache* PictureCache, TPictureContainer* PictureContainer);
