// THTMLComboBox: anchors of the selected item under the mouse, anchor clicks,
// the visible text of an item, and hints. Only the selected item reacts, laid out
// in the whole client area from its left edge (painting is 2 pixels further right).
#include "htmcombo/controls/HTMLComboBox.h"

#include "surface/shell/LinkLauncher.h"

THTMLComboBox::TRenderOutcome THTMLComboBox::HitTestSelected(int index, TPoint point) {
  return RenderOnScratch(index, ClientRect(), point, /*measureOnly=*/false);
}

void THTMLComboBox::MouseMove(TShiftState shift, int x, int y) {
  TBaseCustomComboBox::MouseMove(shift, x, y);
  int i = ItemIndex();
  if (!IsItem(i)) return;
  TRenderOutcome hit = HitTestSelected(i, TPoint{x, y});
  const String previous = hoveredAnchor_;
  if (hit.hit) {
    // Entering is told at every move over an anchor; leaving only when the anchor
    // changes, with an empty href when the mouse comes from plain text.
    if (hit.hitAnchor != previous && OnAnchorExit) OnAnchorExit(this, i, previous);
    if (OnAnchorEnter) OnAnchorEnter(this, i, hit.hitAnchor);
    SetCursor(crHandPoint);
    hoveredAnchor_ = hit.hitAnchor;
  } else {
    // Off the anchors: a cursor that is not the default one (ours or the program's)
    // also counts as leaving.
    if ((Cursor() != crDefault || hit.hitAnchor != previous) && OnAnchorExit)
      OnAnchorExit(this, i, previous);
    SetCursor(crDefault);
    hoveredAnchor_.clear();
  }
}

void THTMLComboBox::HandleButtonDown(TMessage& m) {
  int i = ItemIndex();
  if (!IsItem(i)) {
    TBaseCustomComboBox::WndProc(m);
    return;
  }
  // The scratch canvas is given back inside the hit test, before anything below runs.
  TRenderOutcome hit = HitTestSelected(i, TPoint{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
  if (!hit.hit) {
    TBaseCustomComboBox::WndProc(m);
    return;
  }
  const String& href = hit.hitAnchor;
  if (Pos("://", href) > 0 || Pos("mailto:", href) > 0)
    OpenLink(href);
  else if (OnAnchorClick)
    OnAnchorClick(this, i, href);
  // A click on an anchor neither drops the list nor changes the selection.
  m.Result = 0;
}

String THTMLComboBox::GetItemText(int index) {
  if (!IsItem(index)) throw EHTMLComboBoxError("Item index out of range");
  return RenderOnScratch(index, ClientRect(), TPoint{0, 0}, /*measureOnly=*/true).plainText;
}

void THTMLComboBox::HandleHintShow(TMessage& m) {
  auto& info = *reinterpret_cast<THintInfo*>(m.LParam);
  if (itemHint_) {
    int i = ItemIndex();
    // Without a selection the markup reads as empty (no hint), while the visible text
    // raises "Item index out of range" into the message loop's error handling.
    info.HintStr = htmlHint_ ? Items().Get(i) : GetItemText(i);
    // The hint stands just below the control (the bottom of its window, frame
    // included), at its left edge, where it covers neither the selection field nor
    // the text the user is reading.
    TRect window;
    GetWindowRect(Handle(), &window);
    info.HintPos = ClientToScreen(TPoint{0, window.Bottom - ClientToScreen(TPoint{0, 0}).y});
  }
  m.Result = 0;
}
