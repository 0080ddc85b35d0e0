#pragma once
// The state of one RenderHTML call, shared by the entry and by both passes of every
// line, and the measurements of one line.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "htmcombo/engine/ForwardSearch.h"
#include "surface/canvas/Canvas.h"
#include "surface/core/Colors.h"
#include "surface/core/Geometry.h"
#include "surface/core/Strings.h"

class TImageList;
class THTMLPictureCache;
class TPictureContainer;

// Measurements of one line, filled by its measuring pass and kept by its positioning
// pass. The line occupies Height + SupShift + SubShift pixels. The width is summed in 64
// bits: indentation and images can take it past the 32-bit range, and it is exact
// wherever it comes back inside (MaxLineWidth and positions stop at the ends).
struct LineMetrics {
  int Height = 0;         // without the shifts; starts at the "gh" height of the line's font
  int64_t Width = 0;      // width of the line's content
  int SupShift = 0;       // extra space above the line for superscript
  int SubShift = 0;       // extra space below the line for subscript
  int BaselineShift = 0;  // how far text is raised from the line bottom
};

// The sizes of one run taken by a line's measuring pass: its extent in the font it was
// measured in, the rectangle that measuring made of it (from the line's left edge), and
// the width of a blank in that font when the run ends with one.
struct RunSize {
  const char* At = nullptr;  // where the run starts in the working text
  size_t Length = 0;         // characters of markup the run took
  TSize Extent{};
  int Width = 0;
  int Height = 0;
  int TrailingSpace = 0;
};

// The sizes of one image taken by a line's measuring pass: its source (the ALT one or
// not), its unscaled size, and how it raises the line's text (0 not, 1 "TOP", 2 "MIDDLE")
// with the "gh" height of the font it was met in.
struct ImageSize {
  const char* At = nullptr;  // where the tag starts in the working text
  bool HasAlt = false;
  bool AltUsed = false;
  int Width = 0;
  int Height = 0;
  uint8_t Align = 0;
  int TextHeight = 0;
};

// What a line's measuring pass read from a tag whose effect on a pass that does not
// draw depends on its text alone (FONT, P, IND), for the positioning pass to apply
// without reading the tag again; the meaning of the fields is the handler's.
struct TagRecord {
  const char* At = nullptr;  // where the tag starts in the working text
  uint8_t Flags = 0;
  int A = 0;
  int B = 0;
  int C = 0;
  TColor Color = 0;
};

// What the caller passed to RenderHTML, read by the passes.
struct RenderArgs {
  TCanvas& Canvas;
  TRect Bounds;
  TImageList* Images;
  int PointX;
  int PointY;
  int FocusAnchorIndex;
  int HoverAnchorIndex;
  int ShadowOffset;
  bool HitTestOnly;
  bool MeasureOnly;
  bool ScaleImages;
  bool Selected;
  bool BlinkOn;
  bool HoverOnlyStyle;
  bool WordWrap;
  double ImageScale;
  TColor URLColor;
  TColor HoverBackColor;
  TColor HoverTextColor;
  TColor ShadowColor;
  THTMLPictureCache* PictureCache;
  TPictureContainer* PictureContainer;
};

// The caller's output variables.
struct RenderOutputs {
  String& HitAnchor;
  String& PlainText;
  String& FocusedAnchor;
  int& MaxLineWidth;
  int& TotalHeight;
  int& AnchorCount;
  int& HitAnchorIndex;
  TRect& HitAnchorRect;
};

struct RenderState {
  RenderState(const RenderArgs& args, RenderOutputs& out);
  // Gives back the rotated font if a "<R" was left open.
  ~RenderState();
  RenderState(const RenderState&) = delete;
  RenderState& operator=(const RenderState&) = delete;

  TFont RefFont;      // the entry font: the reference for closing tags
  // The canvas font as the previous measuring and positioning passes left it; none while
  // that is the entry font, as it is for most markup, which copies no font.
  std::optional<TFont> MeasureFont;
  std::optional<TFont> DrawFont;
  const TFont& FontOf(const std::optional<TFont>& Kept) const { return Kept ? *Kept : RefFont; }
  // Keeps the canvas font as a pass left it.
  void KeepFont(std::optional<TFont>& Kept);
  TColor BackColor;   // the brush colour at entry
  bool BrushKept = false;  // the passes leave the brush as it was at entry
  uint32_t DrawFormat = 0;
  uint8_t Align = 0;  // 0 left, 1 right, 2 centre
  bool InAnchor = false;
  std::string_view AnchorHref;  // in the working text, which outlives the call's passes
  bool HitPending = false;
  TRect AnchorRect{};
  TRect FocusRect{};
  int ListLevel = 0;
  int ImageNumber = 0;
  int HitImageNumber = -1;
  bool Subscript = false;
  bool Superscript = false;
  bool Shadow = false;
  bool Hidden = false;
  bool ParaBackground = false;
  TColor SavedBrushPara = clNone;
  TColor SavedBrushFont = clNone;
  TColor SavedBrushAnchor = clNone;
  TColor SavedTextAnchor = clNone;
  HFONT RotationSavedFont = nullptr;  // the canvas's own font, selected back at "</R"
  HFONT RotatedFont = nullptr;        // the font made for "<R", owned until released

  // Scratch buffers of the passes, kept for the whole call so that they allocate once.
  String WindowScratch;
  String RunScratch;

  // The end of the working text, and the next "<" and blank for the runs of each stream
  // of passes (ForwardSearch), so that cutting runs reads the markup once per stream.
  const char* TextEnd = nullptr;
  // Whether the working text holds any "&" or tab at all: runs of a text without them
  // need no search for "&nbsp;", prefixes or tabs.
  bool TextHasAmpersand = true;
  bool TextHasTab = true;
  ForwardSearch MeasuringTag{'<'}, MeasuringBlank{' '};
  ForwardSearch PositioningTag{'<'}, PositioningBlank{' '};

  // The last targets given to HitAnchor and FocusedAnchor, in the working text; the
  // outputs are assigned once when the call ends, not at every run that sets them.
  std::optional<std::string_view> HitAnchorText;
  std::optional<std::string_view> FocusedAnchorText;

  // The sizes of the runs and images the current line's measuring pass took, in order,
  // and what it read from its tags, for a positioning pass that does not draw: it takes
  // exactly those runs, images and tags in fonts of the same face, size and style, so it
  // reads them here instead of measuring, looking up and reading them again. The
  // buffers are handed from call to call on the same thread (see the constructor).
  bool ReplayRunSizes = false;  // the measuring passes record, the hit-testing pass replays
  std::vector<RunSize> RunSizes;
  std::vector<ImageSize> ImageSizes;
  std::vector<TagRecord> TagRecords;
  size_t NextRunSize = 0;     // the records the positioning pass reads next
  size_t NextImageSize = 0;
  size_t NextTagRecord = 0;
  int MeasuredLineWidth = 0;  // width of the rectangle the records were measured in

  // The call this state belongs to.
  const RenderArgs& Args;
  RenderOutputs& Out;
  TCanvas& Canvas;
};

// Whether hit-testing calls made on this thread from now on replay the sizes their
// measuring passes recorded (the default) or measure every run again; for tests that
// prove both ways give the same outputs.
void SetRunSizeReplay(bool On);

// Ends a rotation: the canvas's own font goes back into the device context when the
// rotated one is still selected there, and the rotated font is deleted. Does nothing
// without a rotation, so the font is released exactly once whatever ends the rotation.
void ReleaseRotation(RenderState& State);
