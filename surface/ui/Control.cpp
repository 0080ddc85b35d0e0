/*
 * Implements what controls have in common: bounds, visibility, parent-linked settings, and the way
 * from a mouse message to an event. Setters such as SetColor and SetEnabled return early on an
 * equal value, store the new one and send the control a CM_ message through Perform, so that
 * derived classes can react in WndProc; the base handling mostly invalidates. Colour, font and
 * hint display can follow the parent, and a change made directly ends that. A set of live controls
 * lets code check whether a control survived an event handler.
 */
#include "surface/ui/Control.h"

#include <unordered_set>

#include "surface/ui/WinControl.h"
#include "surface/ui/WindowManager.h"

namespace {
std::unordered_set<const TControl*>& LiveControls() {
  // Allocated and never deleted, so that controls destroyed during program exit still find the
  // set.
  static auto* live = new std::unordered_set<const TControl*>();
  return *live;
}
}  // namespace

TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState s = 0;
  if (keys & MK_SHIFT) s |= ssShift;
  if (keys & MK_CONTROL) s |= ssCtrl;
  if (keys & MK_LBUTTON) s |= ssLeft;
  if (keys & MK_RBUTTON) s |= ssRight;
  if (keys & MK_MBUTTON) s |= ssMiddle;
  // The key flags of a mouse message do not include Alt, so its state is read separately; a
  // negative value means the key is down.
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

TShiftState CurrentShiftState() {
  TShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {
  LiveControls().insert(this);
  font_.OnChange = [this] {
    // A font changed directly stops following the parent. The flag marks changes that come from
    // the parent itself, which must keep the link.
    if (!settingParentFont_) parentFont_ = false;
    Perform(CM_FONTCHANGED);
  };
}

TControl::~TControl() {
  TWindowManager& wm = TWindowManager::Instance();
  // The window manager holds a plain pointer to the control under the mouse, which must not
  // outlive the control.
  if (wm.mouseControl == this) wm.mouseControl = nullptr;
  // Unhooked first, so that no font change during the rest of the destruction calls back into this
  // control.
  font_.OnChange = nullptr;
  if (parent_) parent_->RemoveControl(this);
  LiveControls().erase(this);
}

bool TControl::IsAlive(const TControl* control) {
  // Only the pointer value is looked up, never what it points to, so a control already destroyed
  // can be asked about. Null gives false.
  return control && LiveControls().count(control) != 0;
}

LRESULT TControl::Perform(uint32_t msg, WPARAM wParam, LPARAM lParam) {
  TMessage m{msg, wParam, lParam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::HandleMouse(TMessage& m) {
  int x = GET_X_LPARAM(m.LParam), y = GET_Y_LPARAM(m.LParam);
  TShiftState shift = KeysToShiftState(m.WParam);
  switch (m.Msg) {
    case WM_MOUSEMOVE:
      // In each case the native handling runs before the control's own method and its event.
      DefaultHandler(m);
      MouseMove(shift, x, y);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      DefaultHandler(m);
      MouseDown(m.Msg == WM_LBUTTONDOWN ? mbLeft : m.Msg == WM_RBUTTONDOWN ? mbRight : mbMiddle,
                shift, x, y);
      break;
    case WM_LBUTTONDBLCLK:
      DefaultHandler(m);
      // The second press of a double click also counts as a press: MouseDown comes first, marked
      // with ssDouble, then DblClick.
      MouseDown(mbLeft, shift | ssDouble, x, y);
      DblClick();
      break;
    default: {  // button up
      DefaultHandler(m);
      TMouseButton button =
          m.Msg == WM_LBUTTONUP ? mbLeft : m.Msg == WM_RBUTTONUP ? mbRight : mbMiddle;
      // Windowed controls raise OnClick from their own notifications.
      if (button == mbLeft && !dynamic_cast<TWinControl*>(this) &&
          TRect{0, 0, width_, height_}.Contains(TPoint{x, y}))
        Click();
      // The OnClick handler may have destroyed this control, so its members must not be touched
      // before this check.
      if (IsAlive(this)) MouseUp(button, shift, x, y);
      break;
    }
  }
}

void TControl::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      HandleMouse(m);
      break;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
      Invalidate();
      break;
    case CM_PARENTCOLORCHANGED:
      if (parentColor_ && parent_) {
        SetColor(parent_->Color());
        // SetColor treats a new colour as the control's own and clears the flag, so the link to
        // the parent is restored afterwards.
        parentColor_ = true;
      }
      break;
    case CM_PARENTFONTCHANGED:
      if (parentFont_ && parent_) {
        // Tells the font's change handler that this change comes from the parent. It has to be
        // reset on an exception too, or later direct changes would no longer end the link.
        settingParentFont_ = true;
        try {
          font_.Assign(parent_->Font());
        } catch (...) {
          settingParentFont_ = false;
          throw;
        }
        settingParentFont_ = false;
      }
      break;
    case CM_PARENTSHOWHINTCHANGED:
      if (parentShowHint_ && parent_) {
        SetShowHint(parent_->ShowHint());
        // Restored for the same reason as parentColor_ above: SetShowHint clears it when the value
        // changes.
        parentShowHint_ = true;
      }
      break;
    case CM_CURSORCHANGED: {
      TWindowManager& wm = TWindowManager::Instance();
      if (wm.mouseControl == this) wm.UpdateCursor();
      break;
    }
    case CM_HINTSHOW:
      m.Result = 0;
      break;
    default:
      DefaultHandler(m);
      break;
  }
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (parent_) {
    // The old area can only be invalidated while parent_ is still set, so this comes before the
    // removal.
    InvalidateControl();
    parent_->RemoveControl(this);
  }
  if (parent) {
    parent->InsertControl(this);
    // Sent once the control is in its new parent; each takes over the parent's value only if the
    // matching parent flag is on.
    Perform(CM_PARENTCOLORCHANGED);
    Perform(CM_PARENTFONTCHANGED);
    Perform(CM_PARENTSHOWHINTCHANGED);
    InvalidateControl();
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  // Invalidated before and after the change, so that both the area left and the area now covered
  // are repainted.
  InvalidateControl();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  InvalidateControl();
}

TRect TControl::ClientRect() { return TRect{0, 0, width_, height_}; }

void TControl::SetClientWidth(int value) {
  // The difference between outer and client width is kept: width 104 with client width 100, set to
  // 200, becomes 204.
  SetBounds(left_, top_, width_ - ClientWidth() + value, height_);
}

void TControl::SetClientHeight(int value) {
  SetBounds(left_, top_, width_, height_ - ClientHeight() + value);
}

TPoint TControl::ClientOrigin() { return TPoint{left_, top_}; }

TPoint TControl::ClientToScreen(TPoint p) {
  TPoint o = ClientOrigin();
  p.x += o.x;
  p.y += o.y;
  // Each level adds its own client origin and hands the point to its parent; the control without a
  // parent ends the climb.
  return parent_ ? parent_->ClientToScreen(p) : p;
}

TPoint TControl::ScreenToClient(TPoint p) {
  // Finds where the client area's corner lies on the screen and subtracts it, so this stays the
  // inverse of ClientToScreen when ClientOrigin is overridden.
  TPoint origin = ClientToScreen(TPoint{0, 0});
  return TPoint{p.x - origin.x, p.y - origin.y};
}

void TControl::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  InvalidateControl();
  Perform(CM_VISIBLECHANGED, value ? 1 : 0);
}

bool TControl::IsVisibleInTree() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void TControl::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  parentColor_ = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value) {
  if (value == parentColor_) return;
  parentColor_ = value;
  // Turning the link on takes the parent's colour at once; turning it off keeps the present
  // colour, as the message does nothing then. During reading no message is sent.
  if (parent_ && !InState(csReading)) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetParentFont(bool value) {
  if (value == parentFont_) return;
  parentFont_ = value;
  if (parent_ && !InState(csReading)) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetShowHint(bool value) {
  if (value == showHint_) return;
  showHint_ = value;
  parentShowHint_ = false;
  Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool value) {
  if (value == parentShowHint_) return;
  parentShowHint_ = value;
  if (parent_ && !InState(csReading)) Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetCursor(TCursor value) {
  if (value == cursor_) return;
  cursor_ = value;
  Perform(CM_CURSORCHANGED);
}

void TControl::SetPopupMenu(TComponent* menu) {
  // The free notification is what lets Notification clear popupMenu_ when the menu goes away, so
  // it is moved along with the link.
  if (popupMenu_ && popupMenu_ != menu) RemoveFreeNotification(popupMenu_);
  popupMenu_ = menu;
  if (menu) FreeNotification(menu);
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == popupMenu_) popupMenu_ = nullptr;
}

void TControl::SetCaption(const String& value) {
  if (value == caption_) return;
  caption_ = value;
  Perform(CM_TEXTCHANGED);
}

void TControl::InvalidateControl() {
  // The area belongs to the parent's window, so without a parent, its handle or a positive size
  // there is nothing to invalidate.
  if (!parent_ || !parent_->HandleAllocated() || width_ <= 0 || height_ <= 0) return;
  TRect r = BoundsRect();
  InvalidateRect(parent_->Handle(), &r, true);
}

void TControl::Invalidate() { InvalidateControl(); }

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::Update() {
  if (parent_) parent_->Update();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

TWinControl* GetParentForm(TControl* control) {
  if (!control) return nullptr;
  TControl* c = control;
  while (c->Parent()) c = c->Parent();
  // The topmost control may itself have no window, in which case the cast gives null. A windowed
  // control without a parent is its own result.
  return dynamic_cast<TWinControl*>(c);
}
