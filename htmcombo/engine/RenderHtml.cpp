// The render entry: prepares the markup, then lays it out line by line, each line by a
// measuring pass that decides what fits and a positioning pass that replays exactly
// that at the line's aligned position.
#include "htmcombo/engine/RenderHtml.h"

#include "htmcombo/engine/LinePass.h"
#include "htmcombo/engine/MarkupReading.h"
#include "surface/core/Clamped.h"
#include "surface/gdi/DeviceContext.h"
#include "surface/gdi/Text.h"

namespace {

// Keeps the font handles that the call's font changes give back, for the fonts it goes
// back to, and deletes them when the outermost call on the canvas ends.
class KeptFontHandles {
 public:
  explicit KeptFontHandles(TCanvas& Canvas) : Canvas_(Canvas), Was_(Canvas.KeepFontHandles(true)) {}
  ~KeptFontHandles() { Canvas_.KeepFontHandles(Was_); }
  KeptFontHandles(const KeptFontHandles&) = delete;
  KeptFontHandles& operator=(const KeptFontHandles&) = delete;

 private:
  TCanvas& Canvas_;
  bool Was_;
};

// Leaves the canvas with the entry font and brush colour however the call ends, and
// gives back a rotated font that was left open.
class CanvasRestore {
 public:
  explicit CanvasRestore(RenderState& State) : State_(State) {}
  ~CanvasRestore() {
    ReleaseRotation(State_);
    TCanvas& Canvas = State_.Canvas;
    // A kept brush ends as one set to its own colour would: out of the device context
    // until the next drawing, solid.
    if (State_.BrushKept && Canvas.Brush().Style() == bsSolid)
      Canvas.DeselectBrush();
    else
      Canvas.Brush().SetColor(State_.BackColor);
    Canvas.Font().Assign(State_.RefFont);
  }
  CanvasRestore(const CanvasRestore&) = delete;
  CanvasRestore& operator=(const CanvasRestore&) = delete;

 private:
  RenderState& State_;
};

// What both passes of a line start from; subscript and superscript never carry over.
struct LineSnapshot {
  bool InAnchor = false;
  std::string_view AnchorHref;
  int AnchorCount = 0;
  int ListLevel = 0;
  int ImageNumber = 0;
  bool Shadow = false;
  bool Hidden = false;

  void Take(const RenderState& State) {
    InAnchor = State.InAnchor;
    AnchorHref = State.AnchorHref;
    AnchorCount = State.Out.AnchorCount;
    ListLevel = State.ListLevel;
    ImageNumber = State.ImageNumber;
    Shadow = State.Shadow;
    Hidden = State.Hidden;
  }
  void Restore(RenderState& State) const {
    State.InAnchor = InAnchor;
    State.AnchorHref = AnchorHref;
    State.Out.AnchorCount = AnchorCount;
    State.ListLevel = ListLevel;
    State.ImageNumber = ImageNumber;
    State.Shadow = Shadow;
    State.Hidden = Hidden;
    State.Subscript = false;
    State.Superscript = false;
  }
};

}  // namespace

bool RenderHTML(TCanvas& Canvas, const String& Markup, TRect Bounds, TImageList* Images,
                int PointX, int PointY, int FocusAnchorIndex, int HoverAnchorIndex,
                int ShadowOffset, bool HitTestOnly, bool MeasureOnly, bool ScaleImages,
                bool Selected, bool BlinkOn, bool HoverOnlyStyle, bool WordWrap,
                double ImageScale, TColor URLColor, TColor HoverBackColor,
                TColor HoverTextColor, TColor ShadowColor, String& HitAnchor,
                String& PlainText, String& FocusedAnchor, int& MaxLineWidth,
                int& TotalHeight, int& AnchorCount, int& HitAnchorIndex, TRect& HitAnchorRect,
                THTMLPictureCache* PictureCache, TPictureContainer* PictureContainer) {
  const RenderArgs Args{Canvas,       Bounds,           Images,         PointX,
                        PointY,       FocusAnchorIndex, HoverAnchorIndex, ShadowOffset,
                        HitTestOnly,  MeasureOnly,      ScaleImages,    Selected,
                        BlinkOn,      HoverOnlyStyle,   WordWrap,       ImageScale,
                        URLColor,     HoverBackColor,   HoverTextColor, ShadowColor,
                        PictureCache, PictureContainer};
  RenderOutputs Out{HitAnchor,   PlainText,   FocusedAnchor,  MaxLineWidth,
                    TotalHeight, AnchorCount, HitAnchorIndex, HitAnchorRect};

  // Entry. The working text W is a view of Markup while nothing needs replacing; it gets
  // its own copy when entities or "<#" change it, or when an output string is the very
  // string passed as Markup (the outputs are cleared below).
  std::string_view W = Markup;
  String Work;
  constexpr auto npos = std::string_view::npos;
  const bool Entities = W.find('&') != npos;
  const bool Aliased = &Markup == &HitAnchor || &Markup == &PlainText || &Markup == &FocusedAnchor;
  if (Entities || Aliased || W.find("<#") != npos) {
    Work = Markup;
    if (Entities) ReplaceEntities(Work);
    if (Work.find("<#") != npos) Work = UnwrapHashTag(Work);
    W = Work;
  }

  RenderState State(Args, Out);
  State.TextEnd = W.data() + W.size();
  // Replacing entities and unwrapping "<#" only remove or replace characters of the
  // markup: without an "&" before, there is none after, and no second scan is needed.
  State.TextHasAmpersand = Entities && W.find('&') != npos;
  State.TextHasTab = W.find('\t') != npos;
  // Declared first, so that the kept handles go after the entry font is restored.
  KeptFontHandles KeptFonts(Canvas);
  CanvasRestore Restore(State);
  // The passes work with a brush of no colour. Passes that do not draw never read the
  // brush: a call made only of those keeps the one it was given and in the end only takes
  // it out of the device context, as setting it back would. A brush already of no colour
  // is set as before (setting it back then changes nothing and leaves it selected).
  State.BrushKept = (HitTestOnly || MeasureOnly) && State.BackColor != clNone;
  if (!State.BrushKept) Canvas.Brush().SetColor(clNone);

  MaxLineWidth = 0;
  TotalHeight = 0;
  AnchorCount = 0;
  PlainText.clear();
  FocusedAnchor.clear();
  HitAnchorIndex = -1;
  bool Result = false;

  SetBkMode(Canvas.Handle(), TRANSPARENT);

  State.DrawFormat = DT_BOTTOM | DT_SINGLELINE | DT_EXPANDTABS | DT_EXTERNALLEADING;
  if (!WordWrap) State.DrawFormat |= DT_END_ELLIPSIS;

  TRect L = Bounds;
  L.Left = AddClamped(Bounds.Left, 1);

  // Lines. Heights are summed in 64 bits and the line top stops at the end of the range.
  LineSnapshot Snapshot;
  int64_t Total = 0;
  while (!W.empty()) {
    // Each pass starts upright in the font of its own stream.
    ReleaseRotation(State);
    Canvas.Font().Assign(State.FontOf(State.MeasureFont));
    if (!MeasureOnly) Snapshot.Take(State);
    State.Subscript = false;
    State.Superscript = false;

    LineMetrics Metrics;
    Metrics.Height = Canvas.TextHeight("gh");

    // A hit test positions a line only where that can hit something or leave the call in
    // another state than its measuring pass did. A pass that meets no rotation, no image
    // it does not take and no pending hit ends, from the same state and the same font, as
    // the measuring pass of the same characters ends; it hits only in an anchor, and
    // without TOP or MIDDLE images only between the line's top and bottom.
    const bool SameStart = HitTestOnly && State.ReplayRunSizes && !State.HitPending &&
                           State.FontOf(State.DrawFont).SameAs(State.FontOf(State.MeasureFont));
    const bool StartsInAnchor = State.InAnchor;

    const size_t Before = W.size();
    const LineResult Measured = RenderLine(State, W, L, /*Measuring=*/true, /*Drawing=*/false, Metrics);
    State.KeepFont(State.MeasureFont);

    const int LineHeight = Metrics.Height + Metrics.SubShift + Metrics.SupShift;
    TRect P = L;
    if (State.Align == 1)
      P.Left = ClampToInt32(L.Right - Metrics.Width);
    else if (State.Align == 2)  // floor, also when wider
      P.Left = ClampToInt32(L.Left + ((int64_t(L.Right) - L.Left - Metrics.Width) >> 1));
    P.Bottom = AddClamped(L.Top, LineHeight);

    // An ellipsis may cut the runs of an aligned line elsewhere than measuring did.
    const bool SameRuns = !(State.DrawFormat & DT_END_ELLIPSIS) || P.Width() == L.Width();
    const PositionedTags& Met = Measured.Met;
    const bool NoHit = (!StartsInAnchor && !Met.Anchor) ||
                       (!Met.AlignedImage && (PointY <= P.Top || PointY >= P.Bottom));
    if (SameStart && SameRuns && NoHit && !Met.Rotation && !Met.StoppedAtImage) {
      State.DrawFont = State.MeasureFont;
    } else if (!MeasureOnly) {
      Snapshot.Restore(State);
      ReleaseRotation(State);
      Canvas.Font().Assign(State.FontOf(State.DrawFont));
      std::string_view Line = Measured.Consumed;
      const LineResult Positioned =
          RenderLine(State, Line, P, /*Measuring=*/false, /*Drawing=*/!HitTestOnly, Metrics);
      if (Positioned.TextHit || Positioned.ImageHit) Result = true;
      State.KeepFont(State.DrawFont);
    }

    L.Top = AddClamped(L.Top, LineHeight);
    Total += LineHeight;
    TotalHeight = ClampToInt32(Total);

    // Lines below the rectangle are not laid out; the one crossing its bottom still is.
    if (L.Top > L.Bottom && !MeasureOnly) W = {};
    // A line that took and dropped nothing would repeat forever: the layout ends there.
    if (W.size() == Before) W = {};
  }

  // Exit; the canvas font and brush colour are restored by Restore.
  if (TotalHeight == 0) TotalHeight = Canvas.TextHeight("gh");
  if (State.HitAnchorText) HitAnchor.assign(*State.HitAnchorText);
  if (State.FocusedAnchorText) FocusedAnchor.assign(*State.FocusedAnchorText);
  return Result;
}
