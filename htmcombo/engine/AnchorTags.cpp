// Anchors: their styling, the focus rectangle of the focused anchor, and the hit test
// of text runs, whose results reach the outputs of RenderHTML.
#include "htmcombo/engine/LinePass.h"
#include "htmcombo/engine/MarkupReading.h"
#include "surface/core/Clamped.h"

namespace {

// Styled anchors are all of them, or with HoverOnlyStyle only the hovered one.
bool Styled(const LinePass& Pass, int n) {
  return !Pass.Args.HoverOnlyStyle || n == Pass.Args.HoverAnchorIndex;
}

// The text between the first two double quotes; empty without a second one.
std::string_view FirstQuoted(std::string_view Window) {
  const size_t Open = Window.find('"');
  if (Open == std::string_view::npos) return {};
  const size_t Close = Window.find('"', Open + 1);
  if (Close == std::string_view::npos) return {};
  return Window.substr(Open + 1, Close - Open - 1);
}

bool FocusedOpen(const LinePass& Pass) {
  return Pass.State.InAnchor && Pass.Out.AnchorCount - 1 == Pass.Args.FocusAnchorIndex;
}

}  // namespace

void AnchorStartTag(LinePass& Pass) {
  RenderState& State = Pass.State;
  const RenderArgs& Args = Pass.Args;
  TCanvas& Canvas = Pass.Canvas;

  // 1. The focused anchor's rectangle starts where it starts.
  if (Pass.Drawing && Args.FocusAnchorIndex == Pass.Out.AnchorCount) {
    State.FocusRect.Left = Pass.Cur.Left;
    State.FocusRect.Top = Pass.Cur.Top;
  }

  // 2.
  Pass.Out.AnchorCount += 1;
  const int n = Pass.Out.AnchorCount;

  // 3.
  if (Pass.Drawing && Styled(Pass, n)) {
    UnderlineTag(Pass, true);
    if (Args.HoverBackColor != clNone) {
      State.SavedBrushAnchor = BrushColorOrNone(Canvas);
      Canvas.Brush().SetColor(Args.HoverBackColor);
    }
    if (Args.HoverTextColor != clNone) {
      State.SavedTextAnchor = Canvas.Font().Color();
      Canvas.Font().SetColor(Args.HoverTextColor);
    }
  }

  // 4. The hovered anchor of HoverOnlyStyle keeps its hover text colour.
  if (!Args.Selected &&
      !(Args.HoverOnlyStyle && n == Args.HoverAnchorIndex && Args.HoverTextColor != clNone))
    Canvas.Font().SetColor(Args.URLColor);

  // 5-6.
  State.AnchorHref = FirstQuoted(Pass.TagWindow(3));
  State.InAnchor = true;
  State.AnchorRect.Left = ClampToInt32(Pass.R.Left + Pass.Metrics.Width);
  State.AnchorRect.Top = Pass.R.Top;
}

void AnchorEndTag(LinePass& Pass) {
  RenderState& State = Pass.State;
  const RenderArgs& Args = Pass.Args;
  TCanvas& Canvas = Pass.Canvas;
  LineMetrics& M = Pass.Metrics;
  const int n = Pass.Out.AnchorCount;
  const bool Open = State.InAnchor;

  // 1-3.
  if (Pass.Drawing && Styled(Pass, n)) {
    UnderlineTag(Pass, false);
    if (Args.HoverBackColor != clNone) RestoreBrush(Canvas, State.SavedBrushAnchor);
    if (Args.HoverTextColor != clNone) Canvas.Font().SetColor(State.SavedTextAnchor);
  }
  if (!Args.Selected) Canvas.Font().SetColor(State.RefFont.Color());
  State.InAnchor = false;

  // 4. A text hit of this anchor: its rectangle, from its start or from the start of
  // this line when it began on an earlier one. Only a positioning pass knows where the
  // line stands; a measuring pass leaves the pending hit to the pass that follows it.
  if (State.HitPending && !Pass.Measuring) {
    State.AnchorRect.Right = ClampToInt32(Pass.R.Left + M.Width);
    State.AnchorRect.Bottom = Pass.R.Bottom;
    if (State.AnchorRect.Top != Pass.R.Top) {
      State.AnchorRect.Left = Pass.R.Left;
      State.AnchorRect.Top = Pass.R.Top;
    }
    Pass.Out.HitAnchorRect = State.AnchorRect;
    Pass.Out.HitAnchorIndex = n;
    State.HitPending = false;
  }

  // 5. The focus rectangle, one "gh" high above the baseline.
  if (Pass.Drawing && Open && Args.FocusAnchorIndex == n - 1) {
    TRect& F = State.FocusRect;
    F.Right = Pass.Cur.Left;
    F.Bottom = SubClamped(Pass.Cur.Bottom, M.BaselineShift);
    F.Top = SubClamped(F.Bottom, Canvas.TextHeight("gh"));
    InflateRect(F, 1, 0);
    Canvas.DrawFocusRect(F);
  }
}

void AnchorTextHitTest(LinePass& Pass, int W, int FontHeight) {
  RenderState& State = Pass.State;
  const RenderArgs& Args = Pass.Args;
  const LineMetrics& M = Pass.Metrics;
  if (!State.InAnchor) return;

  // The run's whole advance, within a band one "gh" high ending at the line's bottom.
  const int64_t X = int64_t(Args.PointX) - Pass.R.Left;
  if (X < M.Width - W || X > M.Width) return;
  const int64_t B = int64_t(Pass.R.Top) + M.Height + M.SupShift + M.SubShift;
  // The band is one "gh" high: the cell height, as for any text of the font.
  const int g = FontHeight;
  if (B - M.BaselineShift - g < Args.PointY && Args.PointY < B - M.BaselineShift) {
    Pass.TextHit = true;
    State.HitAnchorText = State.AnchorHref;
    State.HitPending = true;
  }
}

void FocusedAnchorTarget(LinePass& Pass) {
  if (FocusedOpen(Pass)) Pass.State.FocusedAnchorText = Pass.State.AnchorHref;
}

void FocusedAnchorContinuation(LinePass& Pass) {
  if (!Pass.Drawing || !FocusedOpen(Pass)) return;
  // The rectangle closes at the line's end and goes on from the next line's start.
  TRect& F = Pass.State.FocusRect;
  F.Right = Pass.Cur.Left;
  F.Bottom = Pass.Cur.Bottom;
  InflateRect(F, 1, 0);
  Pass.Canvas.DrawFocusRect(F);
  F.Left = AddClamped(Pass.R.Left, 1);
  F.Top = F.Bottom;
}
