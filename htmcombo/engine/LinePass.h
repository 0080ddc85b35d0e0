#pragma once
// One pass of RenderLine over the markup of a line, and the tag handlers it calls.
//
// Text is a view over the call's working text: taking characters moves its start on,
// and what was taken is always a prefix of the text the pass began with, so Consumed
// is that prefix and needs no copy.
#include <string_view>

#include "htmcombo/engine/MarkupTags.h"
#include "htmcombo/engine/RenderState.h"

// What a pass met whose effect depends on where the line stands.
struct PositionedTags {
  bool Anchor = false;          // an anchor start or end tag
  bool Rotation = false;        // a rotation start or end tag
  bool AlignedImage = false;    // an image with TOP or MIDDLE, which moves the text
  bool StoppedAtImage = false;  // an image counted but not taken (StopBefore)
};

struct LineResult {
  std::string_view Consumed;  // every character the pass took, runs and tags alike
  bool TextHit = false;
  bool ImageHit = false;
  PositionedTags Met;
};

// Processes Text from its start until the line is full or ends; what it took is removed
// from the front of Text and returned as Consumed.
LineResult RenderLine(RenderState& State, std::string_view& Text, TRect R, bool Measuring,
                      bool Drawing, LineMetrics& Metrics);

struct LinePass {
  LinePass(RenderState& state, std::string_view& text, TRect r, bool measuring, bool drawing,
           LineMetrics& metrics)
      : State(state), Args(state.Args), Out(state.Out), Canvas(state.Canvas), Text(text),
        Start(text.data()), R(r), Measuring(measuring), Drawing(drawing), Metrics(metrics),
        Window(state.WindowScratch), Run(state.RunScratch),
        Tags(measuring ? state.MeasuringTag : state.PositioningTag),
        Blanks(measuring ? state.MeasuringBlank : state.PositioningBlank),
        Recording(measuring && state.ReplayRunSizes),
        Replaying(!measuring && !drawing && state.ReplayRunSizes) {}

  RenderState& State;
  const RenderArgs& Args;
  RenderOutputs& Out;
  TCanvas& Canvas;

  std::string_view& Text;
  const char* const Start;    // where Text began: Consumed starts here
  size_t ConsumedLength = 0;  // Consumed is the first ConsumedLength characters from Start

  TRect R;
  bool Measuring;
  bool Drawing;
  LineMetrics& Metrics;

  TRect Cur{};
  bool LineBreak = false;
  bool StopBefore = false;
  bool ListItemSeen = false;
  PositionedTags Met;
  int TrailingSpace = 0;
  int SpaceWidth = -1;  // of a blank in the canvas font; -1 until read after the last tag
  bool TextHit = false;
  bool ImageHit = false;

  String& Window;  // scratch for upper-cased tag windows (RenderState.Scratch)
  String& Run;     // scratch for runs holding "&nbsp;" (RenderState.RunScratch)
  ForwardSearch& Tags;    // the next "<" for this pass's stream
  ForwardSearch& Blanks;  // the next blank for this pass's stream

  // A measuring pass that records the sizes of its runs, or a positioning pass that
  // does not draw and reads them (RenderState.RunSizes).
  const bool Recording;
  const bool Replaying;

  // Takes the first n characters of Text into Consumed.
  void Take(size_t n) {
    ConsumedLength += n;
    Text.remove_prefix(n);
  }
  // Drops what is left of Text without taking it.
  void DropRest() { Text.remove_prefix(Text.size()); }
  std::string_view Consumed() const { return std::string_view(Start, ConsumedLength); }

  // While a tag at the front of Text is handled: where the first ">" of Text is, or npos.
  // Tag handlers never move Text, so one search serves the handler and the tag's removal.
  size_t TagClose = std::string_view::npos;

  // The tag's window: the characters of Text from position From up to, not including,
  // the first ">" of Text (empty when there is none).
  std::string_view TagWindow(int From) const;
  // The same, upper-cased into the Window scratch.
  std::string_view UpperTagWindow(int From);

  // In a replaying pass: what the measuring pass recorded for the tag at the front of
  // Text, or null (which ends the replay of tags for the rest of the line).
  const TagRecord* RecordedTag();
  // In a recording pass: keeps what was read from the tag at the front of Text.
  void RecordTag(const TagRecord& Record) { State.TagRecords.push_back(Record); }
};

// The brush colour to restore later: clNone stands for a clear brush.
inline TColor BrushColorOrNone(TCanvas& Canvas) {
  return Canvas.Brush().Style() == bsClear ? clNone : Canvas.Brush().Color();
}

// Gives the canvas back the brush that BrushColorOrNone read.
inline void RestoreBrush(TCanvas& Canvas, TColor Saved) {
  if (Saved == clNone)
    Canvas.Brush().SetStyle(bsClear);
  else
    Canvas.Brush().SetColor(Saved);
}

// The rectangle that DrawTextEx with Format | DT_CALCRECT makes of Rect for Run, whose
// extent in the selected font (TextExtent) is Extent. A run without prefixes or tabs
// that fits the rectangle (or is not cut with an ellipsis) needs no text layout for
// that: its width is its extent. Other runs are measured by DrawTextEx itself.
TRect MeasureRun(TCanvas& Canvas, std::string_view Run, TRect Rect, uint32_t Format, TSize Extent);
// The same for a run of the working text of State, which tells whether any run can hold
// an "&" or a tab.
TRect MeasureRun(const RenderState& State, std::string_view Run, TRect Rect, uint32_t Format,
                 TSize Extent);

// Applies the tag at the front of Text. Unrecognised tags, and those whose handlers do
// nothing, are removed afterwards by the caller like any tag.
void DispatchTag(LinePass& Pass, TagKind Kind);

// Text tags (TextTags.cpp).
void BoldTag(LinePass& Pass, bool On);
void ItalicTag(LinePass& Pass, bool On);
void UnderlineTag(LinePass& Pass, bool On);
void StrikeOutTag(LinePass& Pass, bool On);
void LineBreakTag(LinePass& Pass);
void BlinkTag(LinePass& Pass);
void TextColorEndTag(LinePass& Pass);
void FontTag(LinePass& Pass);
void FontEndTag(LinePass& Pass);
void ParagraphTag(LinePass& Pass);
void ParagraphEndTag(LinePass& Pass);
void RuleTag(LinePass& Pass);
void RotationTag(LinePass& Pass);
void RotationEndTag(LinePass& Pass);

// Images, indentation, lists and body (PictureTags.cpp).
void ImageTag(LinePass& Pass);
void IndentTag(LinePass& Pass);
void ListItemTag(LinePass& Pass);
void ListLevelUpTag(LinePass& Pass);
void ListLevelDownTag(LinePass& Pass);
void BodyTag(LinePass& Pass);

// Anchors and hit testing (AnchorTags.cpp).
void AnchorStartTag(LinePass& Pass);
void AnchorEndTag(LinePass& Pass);
// After a run of width W was added to Width, in a positioning pass that does not draw;
// FontHeight is the cell height of the canvas font, which the run's extent gives.
void AnchorTextHitTest(LinePass& Pass, int W, int FontHeight);
// After a run was drawn: the focused anchor's target.
void FocusedAnchorTarget(LinePass& Pass);
// At the end of every pass: the focus rectangle of an anchor that is still open.
void FocusedAnchorContinuation(LinePass& Pass);
