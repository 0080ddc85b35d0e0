// One pass over the markup of a line: text runs cut at "<" and (when wrapping) after
// blanks, measured and drawn, tags applied, until the line is full or broken.
#include <cstdint>
#include <string_view>

#include "htmcombo/engine/LinePass.h"
#include "htmcombo/engine/MarkupReading.h"
#include "surface/core/Clamped.h"
#include "surface/gdi/Text.h"

std::string_view LinePass::TagWindow(int From) const {
  const size_t close = TagClose;
  if (close == std::string_view::npos) return {};
  size_t from = size_t(From - 1);
  if (from >= close) return {};
  return Text.substr(from, close - from);
}

std::string_view LinePass::UpperTagWindow(int From) {
  AssignUpperCase(Window, TagWindow(From));
  return Window;
}

const TagRecord* LinePass::RecordedTag() {
  if (State.NextTagRecord < State.TagRecords.size() &&
      State.TagRecords[State.NextTagRecord].At == Text.data())
    return &State.TagRecords[State.NextTagRecord++];
  State.NextTagRecord = SIZE_MAX;
  return nullptr;
}

namespace {

// DrawTextEx's rectangle for a run that is not one plain line of text.
[[gnu::noinline]] TRect MeasureByDrawText(HDC DC, std::string_view Run, TRect Rect, uint32_t Format) {
  DrawTextExA(DC, Run.data(), int(Run.size()), &Rect, Format | DT_CALCRECT);
  return Rect;
}

// Measuring happens for every run: the plain case is worked out inline from the run's
// extent, without laying the run out again.
inline TRect MeasureRunIn(TCanvas& Canvas, std::string_view Run, TRect Rect, uint32_t Format,
                          TSize Extent, bool MayHaveAmpersand, bool MayHaveTab) {
  HDC DC = Canvas.Handle();
  // "&" starts a prefix unless DT_NOPREFIX; a tab expands with DT_EXPANDTABS.
  const bool Prefixes = MayHaveAmpersand && !(Format & DT_NOPREFIX);
  const bool Tabs = MayHaveTab && (Format & DT_EXPANDTABS) != 0;
  const bool Plain = DC && (Format & DT_SINGLELINE) &&
                     (!Prefixes || Run.find('&') == std::string_view::npos) &&
                     (!Tabs || Run.find('\t') == std::string_view::npos);
  const bool Cut = (Format & DT_END_ELLIPSIS) && Extent.cx > int64_t(Rect.Right) - Rect.Left;
  if (Plain && !Cut) {
    Rect.Right = AddClamped(Rect.Left, Extent.cx);
    Rect.Bottom = AddClamped(Rect.Top, Extent.cy);
    return Rect;
  }
  return MeasureByDrawText(DC, Run, Rect, Format);
}

}  // namespace

TRect MeasureRun(TCanvas& Canvas, std::string_view Run, TRect Rect, uint32_t Format, TSize Extent) {
  return MeasureRunIn(Canvas, Run, Rect, Format, Extent, true, true);
}

TRect MeasureRun(const RenderState& State, std::string_view Run, TRect Rect, uint32_t Format,
                 TSize Extent) {
  return MeasureRunIn(State.Canvas, Run, Rect, Format, Extent, State.TextHasAmpersand,
                      State.TextHasTab);
}

namespace {

// Draws one run at Cur and returns its width; Cur moves on behind it.
int DrawRun(LinePass& Pass, std::string_view Run, TSize Extent) {
  RenderState& State = Pass.State;
  LineMetrics& M = Pass.Metrics;
  TRect& Cur = Pass.Cur;
  const int Length = int(Run.size());

  if (State.Superscript) Cur.Bottom = SubClamped(Cur.Bottom, M.SupShift);
  if (State.Subscript) Cur.Bottom = AddClamped(Cur.Bottom, M.SubShift);
  Cur.Bottom = SubClamped(Cur.Bottom, M.BaselineShift);

  if (State.Shadow) {
    const int Offset = Pass.Args.ShadowOffset;
    OffsetRect(Cur, Offset, Offset);
    TFont& Font = Pass.Canvas.Font();
    const TColor Color = Font.Color();
    Font.SetColor(Pass.Args.ShadowColor);
    DrawTextExA(Pass.Canvas.Handle(), Run.data(), Length, &Cur, State.DrawFormat);
    OffsetRect(Cur, -Offset, -Offset);
    Font.SetColor(Color);
  }

  DrawTextExA(Pass.Canvas.Handle(), Run.data(), Length, &Cur, State.DrawFormat);
  Cur = MeasureRun(State, Run, Cur, State.DrawFormat, Extent);
  const int w = Cur.Width();

  FocusedAnchorTarget(Pass);

  Cur.Left = Cur.Right;
  Cur.Right = Pass.R.Right;
  Cur.Bottom = Pass.R.Bottom;
  Cur.Top = Pass.R.Top;
  return w;
}

// The width of Run of `Measured` pixels (measured in Format) before an ellipsis cut it.
int OwnWidth(const LinePass& Pass, std::string_view Run, TSize Extent, int Measured) {
  const uint32_t Format = Pass.State.DrawFormat;
  if (!(Format & DT_END_ELLIPSIS)) return Measured;
  return MeasureRun(Pass.State, Run, Pass.R, Format & ~uint32_t(DT_END_ELLIPSIS), Extent).Width();
}

// Measures, draws and takes (or leaves for the next line) one run of n characters of
// Text; Run is those characters with "&nbsp;" made blanks. A recording measuring pass
// keeps the sizes of the runs it takes.
template <bool Record>
void ProcessRun(LinePass& Pass, std::string_view Run, size_t n) {
  RenderState& State = Pass.State;
  LineMetrics& M = Pass.Metrics;
  TCanvas& Canvas = Pass.Canvas;
  const char* const At = Pass.Text.data();

  // TextHeight, with the width of the same measuring kept for the run's width.
  const TSize Extent = Canvas.TextExtent(Run);
  const int h = Extent.cy;
  if (State.Subscript && M.SubShift < h / 4) M.SubShift = h / 4;
  if (State.Superscript && M.SupShift < h / 4) M.SupShift = h / 4;
  if (h > M.Height) M.Height = h;

  if (State.Hidden) {
    if (Pass.Measuring) Pass.Out.PlainText += Run;
    if constexpr (Record) State.RunSizes.push_back(RunSize{At, n, Extent, 0, 0, 0});
    Pass.Take(n);
    return;
  }

  int w;
  if (Pass.Drawing) {
    w = DrawRun(Pass, Run, Extent);
  } else {
    Pass.Cur = MeasureRun(State, Run, Pass.R, State.DrawFormat, Extent);
    w = Pass.Cur.Width();
  }

  M.Width += w;

  if (!Pass.Measuring && !Pass.Drawing) AnchorTextHitTest(Pass, w, h);

  bool Taken = true;
  if (Pass.Measuring) {
    const int64_t LineWidth = int64_t(Pass.R.Right) - Pass.R.Left;
    // A run that alone is at least as wide as the line always fits. Its own width is
    // the one before an ellipsis cuts it: cut to the line, it would never be.
    const bool Fits = LineWidth > M.Width || LineWidth <= OwnWidth(Pass, Run, Extent, w);
    if (Fits || !Pass.Args.WordWrap) {
      Pass.Out.PlainText += Run;
      Pass.Take(n);
      // Without wrapping this is the last line; its run ends with the ellipsis.
      if (!Fits) Pass.DropRest();
    } else {
      Pass.LineBreak = true;
      M.Width -= w;
      Taken = false;
    }
  } else {
    // The positioning pass replays exactly what the measuring pass took.
    Pass.Take(n);
  }

  if (Taken) {
    // Only tags change the canvas font: the width of a blank holds until the next one.
    if (Run.back() == ' ' && Pass.SpaceWidth < 0) Pass.SpaceWidth = Canvas.TextWidth(" ");
    Pass.TrailingSpace = Run.back() == ' ' ? Pass.SpaceWidth : 0;
  }
  if constexpr (Record) {
    if (Taken)
      State.RunSizes.push_back(
          RunSize{At, n, Extent, w, Pass.Cur.Height(), Pass.TrailingSpace});
  }
}

// The run of n characters at the front of Text in a positioning pass that does not
// draw, from the sizes its line's measuring pass recorded for it: what ProcessRun does
// there, without measuring. False, with nothing done, when the run has to be measured:
// when the record is not that of this run (which ends the replay for the rest of the
// line), or when an ellipsis could cut the run at a right edge that is elsewhere now.
bool ReplayRun(LinePass& Pass, size_t n) {
  RenderState& State = Pass.State;
  LineMetrics& M = Pass.Metrics;
  if (State.NextRunSize >= State.RunSizes.size() || State.RunSizes[State.NextRunSize].Length != n) {
    State.NextRunSize = SIZE_MAX;
    return false;
  }
  const RunSize& Known = State.RunSizes[State.NextRunSize++];
  if ((State.DrawFormat & DT_END_ELLIPSIS) && Pass.R.Width() != State.MeasuredLineWidth)
    return false;

  const int h = Known.Extent.cy;
  if (State.Subscript && M.SubShift < h / 4) M.SubShift = h / 4;
  if (State.Superscript && M.SupShift < h / 4) M.SupShift = h / 4;
  if (h > M.Height) M.Height = h;

  if (State.Hidden) {
    Pass.Take(n);
    return true;
  }

  // Measuring the run gave this rectangle from the line's left edge.
  const int w = Known.Width;
  Pass.Cur = Pass.R;
  Pass.Cur.Right = AddClamped(Pass.R.Left, w);
  Pass.Cur.Bottom = AddClamped(Pass.R.Top, Known.Height);
  M.Width += w;
  AnchorTextHitTest(Pass, w, h);
  Pass.Take(n);
  Pass.TrailingSpace = Known.TrailingSpace;
  return true;
}

}  // namespace

LineResult RenderLine(RenderState& State, std::string_view& Text, TRect R, bool Measuring,
                      bool Drawing, LineMetrics& Metrics) {
  // Start of the pass.
  R.Bottom = SubClamped(R.Bottom, Metrics.SubShift);
  LinePass Pass(State, Text, R, Measuring, Drawing, Metrics);
  TCanvas& Canvas = Pass.Canvas;
  Metrics.Width = 0;
  Pass.Cur = Pass.R;
  if (Pass.Recording) {
    State.RunSizes.clear();
    State.ImageSizes.clear();
    State.TagRecords.clear();
    State.MeasuredLineWidth = Pass.R.Width();
  }
  if (Pass.Replaying) {
    State.NextRunSize = 0;
    State.NextImageSize = 0;
    State.NextTagRecord = 0;
  }

  // A paragraph background goes across the whole width before anything of the line; a
  // paragraph without a colour (clear brush) paints nothing.
  if (State.ParaBackground && Drawing && Canvas.Brush().Style() != bsClear) {
    Canvas.Pen().SetColor(Canvas.Brush().Color());
    Canvas.Rectangle(State.Args.Bounds.Left, Pass.R.Top, State.Args.Bounds.Right,
                     AddClamped(Pass.R.Top, Metrics.Height));
  }

  // Main loop.
  while (!Text.empty() && !Pass.LineBreak && !Pass.StopBefore) {
    // Cut the next run: up to the next "<", or when wrapping up to and including the
    // next blank, whichever comes first. A replaying pass knows the runs that the
    // measuring pass cut at the same places of the same text.
    size_t n;
    if (Pass.Replaying && State.NextRunSize < State.RunSizes.size() &&
        State.RunSizes[State.NextRunSize].At == Text.data() &&
        State.RunSizes[State.NextRunSize].Length <= Text.size()) {
      n = State.RunSizes[State.NextRunSize].Length;
    } else {
      const size_t p = Pass.Tags.Find(Text, State.TextEnd);
      const size_t b =
          State.Args.WordWrap ? Pass.Blanks.Find(Text, State.TextEnd) : std::string_view::npos;
      if (p != std::string_view::npos && (b == std::string_view::npos || b > p))
        n = p;
      else if (b != std::string_view::npos)
        n = b + 1;
      else
        n = Text.size();
    }

    if (n > 0 && !(Pass.Replaying && ReplayRun(Pass, n))) {
      std::string_view Run = Text.substr(0, n);
      if (State.TextHasAmpersand && PosNoCase("&nbsp;", Run) > 0) {
        ReplaceNbsp(Run, Pass.Run);
        Run = Pass.Run;
      }
      if (Pass.Recording)
        ProcessRun<true>(Pass, Run, n);
      else
        ProcessRun<false>(Pass, Run, n);
    }

    // Tag check: a "<" with at most one character after it ends the markup.
    const bool TagAtFront = !Text.empty() && Text.front() == '<';
    if (TagAtFront && Text.size() <= 2) Pass.DropRest();
    if (Pass.LineBreak || !TagAtFront || Text.size() <= 2) continue;

    Pass.TagClose = Text.find('>');
    DispatchTag(Pass, RecognizeTag(Text));
    Pass.SpaceWidth = -1;

    // Tag removal, up to and including the first ">"; without one the rest goes.
    if (!Pass.StopBefore) {
      if (const size_t close = Pass.TagClose; close != std::string_view::npos)
        Pass.Take(close + 1);
      else
        Pass.DropRest();
    }
  }

  // End of the pass.
  Metrics.Width -= Pass.TrailingSpace;
  if (Metrics.Width > State.Out.MaxLineWidth) State.Out.MaxLineWidth = ClampToInt32(Metrics.Width);
  FocusedAnchorContinuation(Pass);
  return LineResult{Pass.Consumed(), Pass.TextHit, Pass.ImageHit, Pass.Met};
}

void DispatchTag(LinePass& Pass, TagKind Kind) {
  RenderState& State = Pass.State;
  if (Kind == TagKind::AnchorStart || Kind == TagKind::AnchorEnd) Pass.Met.Anchor = true;
  if (Kind == TagKind::Rotation || Kind == TagKind::RotationEnd) Pass.Met.Rotation = true;
  switch (Kind) {
    case TagKind::Unrecognised: break;
    case TagKind::AnchorStart: AnchorStartTag(Pass); break;
    case TagKind::Bold: BoldTag(Pass, true); break;
    case TagKind::LineBreak: LineBreakTag(Pass); break;
    case TagKind::Blink: BlinkTag(Pass); break;
    case TagKind::Body: BodyTag(Pass); break;
    case TagKind::Font: FontTag(Pass); break;
    case TagKind::Rule: RuleTag(Pass); break;
    case TagKind::Italic: ItalicTag(Pass, true); break;
    case TagKind::Indent: IndentTag(Pass); break;
    case TagKind::Image:
      ImageTag(Pass);
      if (Pass.StopBefore) Pass.Met.StoppedAtImage = true;
      break;
    case TagKind::ListItem: ListItemTag(Pass); break;
    case TagKind::Paragraph: ParagraphTag(Pass); break;
    case TagKind::Rotation: RotationTag(Pass); break;
    case TagKind::StrikeOut: StrikeOutTag(Pass, true); break;
    case TagKind::Shadow: State.Shadow = true; break;
    case TagKind::Subscript: State.Subscript = true; break;
    case TagKind::Superscript: State.Superscript = true; break;
    case TagKind::Underline: UnderlineTag(Pass, true); break;
    case TagKind::ListLevelUp: ListLevelUpTag(Pass); break;
    case TagKind::Hidden: State.Hidden = true; break;
    case TagKind::AnchorEnd: AnchorEndTag(Pass); break;
    case TagKind::BoldEnd: BoldTag(Pass, false); break;
    case TagKind::TextColorEnd: TextColorEndTag(Pass); break;
    case TagKind::FontEnd: FontEndTag(Pass); break;
    case TagKind::ItalicEnd: ItalicTag(Pass, false); break;
    case TagKind::ParagraphEnd: ParagraphEndTag(Pass); break;
    case TagKind::RotationEnd: RotationEndTag(Pass); break;
    case TagKind::SubSupEnd:
      State.Subscript = false;
      State.Superscript = false;
      break;
    case TagKind::ShadowEnd: State.Shadow = false; break;
    case TagKind::StrikeOutEnd: StrikeOutTag(Pass, false); break;
    case TagKind::UnderlineEnd: UnderlineTag(Pass, false); break;
    case TagKind::ListLevelDown: ListLevelDownTag(Pass); break;
    case TagKind::HiddenEnd: State.Hidden = false; break;
  }
}
