#include "htmcombo/controls/BaseCustomComboBox.h"

#include "surface/gdi/Shapes.h"
#include "surface/ui/DCGuards.h"

TBaseCustomComboBox::TBaseCustomComboBox(TComponent* owner)
    : TCustomComboBox(owner),
      savedColor_(Color()),
      savedParentColor_(ParentColor()),
      // The default is the scroll bar's width plus 2, outside the range the setter allows.
      buttonWidth_(GetSystemMetrics(SM_CXVSCROLL) + 2) {}

// ---- settings ----------------------------------------------------------------------

void TBaseCustomComboBox::SetAutoFocus(bool value) { autoFocus_ = value; }

void TBaseCustomComboBox::SetFlat(bool value) {
  if (value == flat_) return;
  flat_ = value;
  // The flat frame covers the sunken edge; without it the edge comes back. Ctl3D stops
  // following the parent only when this changes it: a control that leaves the flat look
  // while its edge is already on keeps following its form, as stored forms expect.
  SetCtl3D(!value);
  Invalidate();
}

void TBaseCustomComboBox::SetEtched(bool value) {
  if (value == etched_) return;
  etched_ = value;
  Invalidate();
}

void TBaseCustomComboBox::SetButtonWidth(int value) {
  if (value < 14 || value > 32) return;
  buttonWidth_ = value;
  Invalidate();
}

void TBaseCustomComboBox::SetFocusBorder(bool value) { focusBorder_ = value; }

// ---- state -------------------------------------------------------------------------

bool TBaseCustomComboBox::IsHot() {
  if (InState(csDesigning)) return Enabled();
  return mouseInControl_ || (HandleAllocated() && GetFocus() == Handle());
}

bool TBaseCustomComboBox::ShowsFocusBorder() {
  if (InState(csDesigning)) return false;
  return focusBorder_ && IsHot();
}

// ---- painting ----------------------------------------------------------------------

TRect TBaseCustomComboBox::WindowArea() {
  TRect r;
  GetWindowRect(Handle(), &r);
  OffsetRect(r, -r.Left, -r.Top);
  return r;
}

TPoint TBaseCustomComboBox::ClientOffset() {
  TRect window;
  GetWindowRect(Handle(), &window);
  TPoint client{0, 0};
  ::ClientToScreen(Handle(), &client);
  return TPoint{client.x - window.Left, client.y - window.Top};
}

void TBaseCustomComboBox::DrawBorder(HDC dc) {
  bool focusBorder = ShowsFocusBorder();
  TColor parentColor = Parent() ? Parent()->Brush().Color() : Color();
  TBrushGuard outer(focusBorder ? CreateSolidBrush(GetSysColor(COLOR_BTNFACE))
                                : CreateSolidBrush(ColorToRGB(parentColor)));
  TBrushGuard inner(CreateSolidBrush(ColorToRGB(Color())));
  TRect r = WindowArea();
  if (focusBorder) {
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    FrameRect(dc, &r, outer.get());
    InflateRect(r, -1, -1);
    FrameRect(dc, &r, inner.get());
  } else {
    FrameRect(dc, &r, outer.get());
    InflateRect(r, -1, -1);
    FrameRect(dc, &r, outer.get());
    InflateRect(r, -1, -1);
    FrameRect(dc, &r, inner.get());
  }
}

// The button and its arrow are placed from the window's right edge, in window
// coordinates, so that the sunken edge of Ctl3D (which moves the client area 2 pixels
// in and makes it 4 pixels smaller) changes none of their pixels.
void TBaseCustomComboBox::DrawButton(HDC dc) {
  TRect r = WindowArea();
  int w = r.Width(), h = r.Height(), bw = buttonWidth_;
  // The arrow painted during WM_PAINT stays untouched.
  ExcludeClipRect(dc, w - bw + 4, 4, w - 4, h - 4);
  r.Left += w - bw - 2;
  InflateRect(r, -2, -2);
  if (IsHot()) {
    unsigned flags = BF_RECT;
    if (DroppedDown()) flags |= BF_FLAT;
    DrawEdge(dc, &r, etched_ ? EDGE_ETCHED : EDGE_RAISED, flags);
  } else {
    TBrushGuard face(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
    InflateRect(r, 0, -1);
    r.Right -= 1;
    FillRect(dc, &r, face.get());
  }
}

void TBaseCustomComboBox::DrawFlatFrame() {
  if (!flat_ || !HandleAllocated()) return;
  HWND window = Handle();
  TWindowDCGuard dc(window, GetWindowDC(window));
  DrawBorder(dc.dc());
  if (Style() != csSimple) DrawButton(dc.dc());
}

void TBaseCustomComboBox::PaintFlat(TMessage& m) {
  {
    TMessagePaintDC paint(*this, m.WParam);
    HDC dc = paint.dc();
    if (Style() != csSimple) {
      TRect client;
      GetClientRect(Handle(), &client);
      FillRect(dc, &client, Brush().Handle());
      // The paint DC counts from the client area: window rectangles move by its offset.
      TRect window = WindowArea();
      TPoint offset = ClientOffset();
      int w = window.Width(), h = window.Height(), bw = buttonWidth_;
      TRect arrow{w - bw + 1, 1, w - 1, h - 1};
      OffsetRect(arrow, -offset.x, -offset.y);
      DrawFrameControl(dc, &arrow, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT);
      TRect strip{w - bw - 2, 0, w, h};
      OffsetRect(strip, -offset.x, -offset.y);
      ExcludeClipRect(dc, strip.Left, strip.Top, strip.Right, strip.Bottom);
    }
    PaintWindow(dc);
  }
  DrawFlatFrame();
}

// ---- messages ----------------------------------------------------------------------

void TBaseCustomComboBox::WndProc(TMessage& m) {
  switch (m.Msg) {
    case CM_ENTER:
    case CM_EXIT:
      TCustomComboBox::WndProc(m);
      if (!InState(csDesigning)) DrawFlatFrame();
      return;
    case CM_MOUSEENTER:
      TCustomComboBox::WndProc(m);
      if (!mouseInControl_ && Enabled()) {
        mouseInControl_ = true;
        DrawFlatFrame();
      }
      // A disabled or hidden control cannot take the focus: it is not asked for then.
      if (autoFocus_ && CanFocus()) SetFocus();
      return;
    case CM_MOUSELEAVE:
      TCustomComboBox::WndProc(m);
      if (mouseInControl_ && Enabled()) {
        mouseInControl_ = false;
        DrawFlatFrame();
      }
      return;
    case CM_ENABLEDCHANGED:
      if (flat_) {
        if (Enabled()) {
          SetParentColor(savedParentColor_);
          SetColor(savedColor_);
        } else {
          savedParentColor_ = ParentColor();
          savedColor_ = Color();
          SetParentColor(true);
        }
      }
      TCustomComboBox::WndProc(m);
      return;
    case CN_COMMAND: {
      TCustomComboBox::WndProc(m);
      uint16_t code = HIWORD(m.WParam);
      if ((code == CBN_DROPDOWN || code == CBN_CLOSEUP) && HandleAllocated()) {
        TRect r = ClientRect();
        r.Left = r.Right - buttonWidth_;
        InvalidateRect(Handle(), &r, false);
      }
      return;
    }
    case WM_PAINT:
      if (!flat_) {
        TCustomComboBox::WndProc(m);
        return;
      }
      PaintFlat(m);
      return;
    case WM_NCPAINT:
      TCustomComboBox::WndProc(m);
      if (flat_) DrawFlatFrame();
      return;
    default:
      TCustomComboBox::WndProc(m);
      return;
  }
}
