/*
 * Draws a caption and, with auto-size on, fits the label's bounds to it. Changes that affect the
 * text's extent go through AdjustBounds, which measures with the same flags that Paint draws with;
 * changes of look only repaint. Caption and font changes arrive as messages and do both.
 */
#include "surface/ui/Label.h"

#include "surface/gdi/Text.h"
#include "surface/raster/Bitmap.h"
#include "surface/ui/WinControl.h"

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 65, 17);
  SetParentColor(true);
}

uint32_t TLabel::TextFlags() const {
  uint32_t flags = DT_EXPANDTABS;
  if (wordWrap_) flags |= DT_WORDBREAK;
  if (!showAccelChar_) flags |= DT_NOPREFIX;
  if (alignment_ == taRightJustify) flags |= DT_RIGHT;
  if (alignment_ == taCenter) flags |= DT_CENTER;
  return flags;
}

void TLabel::AdjustBounds() {
  // While the label is loading, its bounds are left alone.
  if (!autoSize_ || InState(csLoading)) return;
  // Measured on a scratch bitmap: a label has no window of its own to measure on.
  TBitmap scratch(1, 1);
  TCanvas& canvas = scratch.Canvas();
  canvas.Font().Assign(Font());
  // With word wrap the width is fixed and only the height follows the text; without it both are
  // measured.
  TRect r{0, 0, wordWrap_ ? Width() : 0, 0};
  // An empty caption is measured as one space, so the label keeps the height of a line.
  String text = Caption().empty() ? String(" ") : Caption();
  DrawTextA(canvas.Handle(), text.c_str(), int(text.size()), &r, TextFlags() | DT_CALCRECT);
  int width = wordWrap_ ? Width() : r.Width();
  int left = Left();
  // Keeps the right edge in place: a label at 100, 65 wide, whose text needs 40 moves to 100 + 65
  // - 40 = 125, and its edge stays at 165.
  if (alignment_ == taRightJustify && !wordWrap_) left += Width() - width;
  SetBounds(left, Top(), width, r.Height());
}

void TLabel::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  // Turning auto-size off leaves the current bounds, as AdjustBounds then returns at once.
  AdjustBounds();
}

void TLabel::SetAlignment(TAlignment value) {
  if (value == alignment_) return;
  alignment_ = value;
  Invalidate();
}

void TLabel::SetWordWrap(bool value) {
  if (value == wordWrap_) return;
  wordWrap_ = value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetTransparent(bool value) {
  if (value == transparent_) return;
  transparent_ = value;
  Invalidate();
}

void TLabel::SetShowAccelChar(bool value) {
  if (value == showAccelChar_) return;
  showAccelChar_ = value;
  AdjustBounds();
  Invalidate();
}

void TLabel::WndProc(TMessage& m) {
  switch (m.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
      AdjustBounds();
      Invalidate();
      return;
    default:
      TGraphicControl::WndProc(m);
      return;
  }
}

void TLabel::Paint() {
  TCanvas& canvas = Canvas();
  TRect r{0, 0, Width(), Height()};
  if (!transparent_) {
    canvas.Brush().SetColor(Color());
    canvas.FillRect(r);
  }
  // Cleared only after the background fill, which needs the brush's colour.
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().Assign(Font());
  const String& text = Caption();
  if (!Enabled()) {
    // Disabled text: a light copy one pixel down and right under a grey one.
    TRect shifted = r;
    OffsetRect(shifted, 1, 1);
    canvas.Font().SetColor(clBtnHighlight);
    DrawTextA(canvas.Handle(), text.c_str(), int(text.size()), &shifted, TextFlags());
    // The font colour is changed on the canvas only; the label's own font is assigned afresh at
    // the next paint.
    canvas.Font().SetColor(clBtnShadow);
  }
  DrawTextA(canvas.Handle(), text.c_str(), int(text.size()), &r, TextFlags());
}
