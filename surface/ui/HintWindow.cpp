/*
 * Measures, shows and paints a small hint window. CalcHintRect gives the size for a text,
 * ActivateHint takes the final screen rectangle and shows the window, and PaintWindow draws the
 * caption inside a frame. Measuring and painting must agree on font, flags and margins, or the
 * text wraps differently from its measured size.
 */
#include "surface/ui/HintWindow.h"

#include "surface/gdi/Shapes.h"
#include "surface/gdi/Text.h"
#include "surface/raster/Bitmap.h"
#include "surface/ui/DCGuards.h"

namespace {
constexpr uint32_t kHintFlags = DT_NOPREFIX | DT_WORDBREAK | DT_LEFT;
}

THintWindow::THintWindow(TComponent* owner) : TWinControl(owner), canvas_(this) {
  TWinControl::SetVisible(false);
  SetColor(clInfoBk);
  Font().SetColor(clInfoText);
}

THintWindow::~THintWindow() {
  canvas_.FreeHandle();
  // This clears the handle, so the base destructor's own call finds nothing left to destroy.
  DestroyHandle();
}

void THintWindow::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.kind = TWindowKind::Tooltip;
}

TRect THintWindow::CalcHintRect(int maxWidth, const String& text) {
  TBitmap scratch(1, 1);
  TCanvas& canvas = scratch.Canvas();
  canvas.Font().Assign(Font());
  // The margins are 3 pixels left and right and 2 above and below. With maxWidth 200 the text
  // wraps at 194, and a text measuring 80 by 13 gives a window of 86 by 17.
  TRect r{0, 0, std::max(maxWidth - 6, 1), 0};
  DrawTextA(canvas.Handle(), text.c_str(), int(text.size()), &r, kHintFlags | DT_CALCRECT);
  return TRect{0, 0, r.Right + 6, r.Bottom + 4};
}

void THintWindow::ActivateHint(const TRect& screenRect, const String& text) {
  SetCaption(text);
  SetBounds(screenRect.Left, screenRect.Top, screenRect.Width(), screenRect.Height());
  HandleNeeded();
  // Needed when a hint is already showing: SetVisible(true) then returns at once and would not
  // bring up the new text.
  Invalidate();
  TWinControl::SetVisible(true);
}

void THintWindow::ReleaseHint() { TWinControl::SetVisible(false); }

bool THintWindow::IsShowing() { return HandleAllocated() && IsWindowVisible(Handle()); }

void THintWindow::PaintWindow(HDC dc) {
  TCanvasBinding bind(canvas_, dc);
  TRect r = ClientRect();
  canvas_.Brush().SetColor(Color());
  canvas_.FillRect(r);
  canvas_.Brush().SetColor(clWindowFrame);
  canvas_.FrameRect(r);
  canvas_.Brush().SetStyle(bsClear);
  canvas_.Font().Assign(Font());
  TRect text{r.Left + 3, r.Top + 2, r.Right - 3, r.Bottom - 2};
  const String& s = Caption();
  DrawTextA(canvas_.Handle(), s.c_str(), int(s.size()), &text, kHintFlags);
}
