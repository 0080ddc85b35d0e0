/*
 * Ties a control to its window: it creates the window on demand, passes messages to events and
 * default handling, and manages child controls, tab order and focus. Handle creates the parent's
 * window before its own and its children's after; destruction runs from the children up. Once a
 * window exists its rectangle decides the bounds, and UpdateBounds copies it back into the
 * control. Painting covers the control first and then its windowless children on the same DC,
 * while children with windows paint themselves. Changes of colour, font, hint and 3D settings pass
 * down as messages.
 */
#include "surface/ui/WinControl.h"

#include <algorithm>

#include "surface/gdi/Shapes.h"
#include "surface/ui/DCGuards.h"
#include "surface/ui/Form.h"
#include "surface/ui/WindowManager.h"

TWinControl::TWinControl(TComponent* owner) : TControl(owner) { brush_.SetColor(Color()); }

// The loop relies on each deleted child leaving controls_. The children go while this control's
// window still exists.
TWinControl::~TWinControl() {
  // Children go with their parent, the last added first.
  while (!controls_.empty()) delete controls_.back();
  DestroyHandle();
}

// ---- the window --------------------------------------------------------------------

HWND TWinControl::Handle() {
  if (handle_) return handle_;
  // The parent's window comes first; making it makes this one too.
  if (Parent() && !Parent()->HandleAllocated() && !Parent()->creatingHandle_) {
    Parent()->HandleNeeded();
    if (handle_) return handle_;
  }
  // CreateWnd can run code that asks for the handle again; this stops a second window from being
  // made. The flag is cleared on failure too, so a later call can try again.
  if (creatingHandle_) throw EInvalidOperation("Window handle requested while it is being created");
  creatingHandle_ = true;
  try {
    CreateWnd();
  } catch (...) {
    creatingHandle_ = false;
    throw;
  }
  creatingHandle_ = false;
  CreateChildHandles();
  // A child window is shown once its own children have theirs. Forms and hint windows are shown by
  // SetVisible instead.
  if (handle_ && handle_->kind == TWindowKind::Child && Visible()) ShowWindow(handle_, SW_SHOW);
  return handle_;
}

void TWinControl::CreateParams(TCreateParams& params) {
  params.kind = TWindowKind::Child;
  params.rect = BoundsRect();
  params.border = 0;
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  HWND parentWindow = nullptr;
  // Other kinds, such as forms and hints, are created with no parent window.
  if (params.kind == TWindowKind::Child) {
    if (!Parent()) throw EInvalidOperation("Control has no parent window");
    parentWindow = Parent()->Handle();
  }
  handle_ = CreateControlWindow(this, params.kind, parentWindow, params.rect, params.border);
  handle_->enabled = Enabled();
  // The window may adjust its place (a combo box keeps its own height).
  MoveWindow(handle_, params.rect.Left, params.rect.Top, params.rect.Width(),
             params.rect.Height(), false);
}

void TWinControl::CreateChildHandles() {
  // A copy, because creating a window can run code that adds or removes controls; IsAlive skips
  // those deleted meanwhile.
  std::vector<TControl*> children = controls_;
  for (TControl* c : children)
    if (auto* w = dynamic_cast<TWinControl*>(c); w && IsAlive(w)) w->HandleNeeded();
}

void TWinControl::DestroyWnd() {
  // handle_ stays set during the call, so code run by the destruction can still reach the window.
  HWND h = handle_;
  ::DestroyWindow(h);
  handle_ = nullptr;
}

void TWinControl::DestroyHandle() {
  if (!handle_) return;
  // Children drop their handles first; otherwise they would keep pointers to windows that went
  // with the parent's.
  for (TControl* c : std::vector<TControl*>(controls_))
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
  DestroyWnd();
}

void TWinControl::RecreateWnd() {
  if (!handle_) return;
  // Read before the window goes, since the focus cannot be compared with it afterwards.
  bool hadFocus = GetFocus() == handle_;
  DestroyHandle();
  HandleNeeded();
  if (hadFocus && CanFocus()) ::SetFocus(handle_);
}

void TWinControl::UpdateBounds() {
  if (!handle_) return;
  const TRect& r = handle_->rect;
  left_ = r.Left;
  top_ = r.Top;
  width_ = r.Width();
  height_ = r.Height();
}

// ---- geometry, visibility, state ----------------------------------------------------

void TWinControl::SetBounds(int left, int top, int width, int height) {
  // The fields are not set here: the window may adjust the request, and WM_WINDOWPOSCHANGED brings
  // back the real place.
  if (handle_) {
    MoveWindow(handle_, left, top, width, height, true);
    return;
  }
  TControl::SetBounds(left, top, width, height);
}

TRect TWinControl::ClientRect() {
  if (handle_) {
    TRect r;
    GetClientRect(handle_, &r);
    return r;
  }
  int border = BorderWidth();
  // Without a window the size is worked out: a width of 100 with a border of 2 leaves 96. Controls
  // smaller than their borders give 0.
  return TRect{0, 0, std::max(0, Width() - 2 * border), std::max(0, Height() - 2 * border)};
}

TPoint TWinControl::ClientOrigin() {
  int border = BorderWidth();
  return TPoint{Left() + border, Top() + border};
}

int TWinControl::BorderWidth() {
  if (handle_) return handle_->border;
  // Asks CreateParams, so a derived class that sets a border there is answered correctly before
  // its window exists.
  TCreateParams params;
  CreateParams(params);
  return params.border;
}

void TWinControl::SetVisible(bool value) {
  if (value == Visible()) return;
  TControl::SetVisible(value);
  if (handle_) ShowWindow(handle_, value ? SW_SHOW : SW_HIDE);
}

void TWinControl::SetEnabled(bool value) { TControl::SetEnabled(value); }

void TWinControl::SetParent(TWinControl* parent) {
  if (parent == Parent()) return;
  // A child window belongs to the old parent's window, so it is dropped and made again under the
  // new one, at once if that has a window.
  if (handle_ && handle_->kind == TWindowKind::Child) DestroyHandle();
  TControl::SetParent(parent);
  if (parent) {
    Perform(CM_PARENTCTL3DCHANGED);
    if (parent->HandleAllocated()) HandleNeeded();
  }
}

void TWinControl::Invalidate() {
  // The whole window: its frame is painted again too.
  if (!handle_) return;
  InvalidateRect(handle_, nullptr, true);
  InvalidateFrame(handle_);
}

void TWinControl::Update() {
  if (handle_) UpdateWindow(handle_);
}

void TWinControl::SetCtl3D(bool value) {
  if (value == ctl3D_) return;
  ctl3D_ = value;
  // Setting a value directly ends following the parent.
  parentCtl3D_ = false;
  Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool value) {
  if (value == parentCtl3D_) return;
  parentCtl3D_ = value;
  if (Parent() && !InState(csReading)) Perform(CM_PARENTCTL3DCHANGED);
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : int(it - list.begin());
}

void TWinControl::SetTabOrder(int value) {
  if (!Parent()) return;
  auto& list = Parent()->tabList_;
  // The position counts in the list without this control: moving A to 2 in A, B, C leaves B, C and
  // inserts at 2, giving B, C, A. Too large a value is clamped to the end, and a negative one also
  // means last.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  int at = std::clamp(value, 0, int(list.size()));
  if (value < 0) at = int(list.size());
  list.insert(list.begin() + at, this);
}

// ---- children --------------------------------------------------------------------

void TWinControl::InsertControl(TControl* control) {
  control->parent_ = this;
  controls_.push_back(control);
  if (auto* w = dynamic_cast<TWinControl*>(control)) tabList_.push_back(w);
}

void TWinControl::RemoveControl(TControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), control), tabList_.end());
  control->parent_ = nullptr;
  // The form is found from this parent because the control's own parent_ is already null. It must
  // forget the control if that was the active one.
  if (auto* form = dynamic_cast<TCustomForm*>(GetParentForm(this))) form->ControlRemoved(control);
}

TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled, bool allowWinControls) {
  // Searched from the last added, the reverse of the painting order, so the topmost of overlapping
  // controls is found.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (!c->Visible() || (!allowDisabled && !c->Enabled())) continue;
    if (!allowWinControls && dynamic_cast<TWinControl*>(c)) continue;
    if (c->BoundsRect().Contains(p)) return c;
  }
  return nullptr;
}

std::vector<TWinControl*> TWinControl::TabList() const { return tabList_; }

namespace {
void CollectTabOrder(const TWinControl* parent, std::vector<TWinControl*>& out) {
  // Each control comes before its own children, so tabbing enters a container's contents before
  // its next sibling.
  for (TWinControl* c : parent->TabList()) {
    out.push_back(c);
    CollectTabOrder(c, out);
  }
}
}  // namespace

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool checkTabStop) {
  std::vector<TWinControl*> order;
  CollectTabOrder(this, order);
  if (order.empty()) return nullptr;
  int n = int(order.size());
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (order[size_t(i)] == current) start = i;
  // Makes the first step land on an end of the list: with 3 controls, forward goes from 2 to 0 and
  // backward from 0 to 2.
  if (start < 0) start = forward ? n - 1 : 0;
  for (int step = 1; step <= n; ++step) {
    int i = forward ? (start + step) % n : (start - step + n) % n;
    TWinControl* c = order[size_t(i)];
    // The last step returns to the start, so the current control can be the result when no other
    // qualifies.
    if (c == current && step != n) continue;
    if ((!checkTabStop || c->TabStop()) && c->CanFocus()) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
  TWinControl* next = FindNextControl(current, forward, checkTabStop);
  if (next && next != current) next->SetFocus();
}

// Works on a copy and tests IsAlive, since a handler may remove or delete siblings.
void TWinControl::NotifyControls(uint32_t msg) {
  for (TControl* c : std::vector<TControl*>(controls_))
    if (IsAlive(c)) c->Perform(msg);
}

// ---- focus ----------------------------------------------------------------------

bool TWinControl::Focused() { return handle_ && GetFocus() == handle_; }

bool TWinControl::CanFocus() {
  // One hidden or disabled ancestor is enough to refuse the focus.
  for (TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  ::SetFocus(Handle());
}

// A control that uses Tab itself returns true here, which stops the focus from moving on.
bool TWinControl::WantsKey(uint16_t) { return false; }

// ---- messages ---------------------------------------------------------------------

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::PaintWindow(HDC dc) {
  TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
  DefaultHandler(paint);
}

void TWinControl::PaintControls(HDC dc) {
  for (TControl* c : std::vector<TControl*>(controls_)) {
    if (!IsAlive(c) || !c->Visible() || dynamic_cast<TWinControl*>(c)) continue;
    // Restores origin and clipping after each child, also when the loop continues early. A child
    // at (10, 20) draws its own (0, 0) there and cannot paint outside its bounds.
    TDCStateSaver saved(dc);
    dc->origin.x += c->Left();
    dc->origin.y += c->Top();
    if (IntersectClipRect(dc, 0, 0, c->Width(), c->Height()) == NULLREGION) continue;
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc));
  }
}

void TWinControl::PaintHandler(TMessage& m) {
  TMessagePaintDC paint(*this, m.WParam);
  PaintWindow(paint.dc());
  PaintControls(paint.dc());
}

void TWinControl::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_SETFOCUS:
      DefaultHandler(m);
      if (auto* form = dynamic_cast<TCustomForm*>(GetParentForm(this))) form->SetFocusedControl(this);
      return;
    case CM_ENTER:
      DoEnter();
      return;
    case CM_EXIT:
      DoExit();
      return;
    case CN_KEYDOWN: {
      TShiftState shift = CurrentShiftState();
      // Shift reverses the direction, while Ctrl or Alt leaves the key alone. Result 1 marks the
      // key as used even if no other control could take the focus.
      if (m.WParam == VK_TAB && !(shift & (ssCtrl | ssAlt)) && !WantsKey(VK_TAB)) {
        if (TWinControl* form = GetParentForm(this)) form->SelectNext(this, !(shift & ssShift), true);
        m.Result = 1;
      }
      return;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      uint16_t key = uint16_t(m.WParam);
      KeyDown(key, CurrentShiftState());
      // The handler may replace the key or set it to 0 to swallow it. It may also delete this
      // control, so IsAlive is tested before going on.
      m.WParam = key;
      if (key != 0 && IsAlive(this)) DefaultHandler(m);
      return;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      uint16_t key = uint16_t(m.WParam);
      KeyUp(key, CurrentShiftState());
      m.WParam = key;
      if (key != 0 && IsAlive(this)) DefaultHandler(m);
      return;
    }
    case WM_CHAR: {
      char c = char(uint8_t(m.WParam));
      KeyPress(c);
      // Through uint8_t a character such as 0xE9 stays 233; a signed char would be extended to a
      // huge value.
      m.WParam = uint8_t(c);
      if (c != 0 && IsAlive(this)) DefaultHandler(m);
      return;
    }
    case WM_PAINT:
      PaintHandler(m);
      return;
    case WM_WINDOWPOSCHANGED:
      // Default handling comes first, then the bounds are copied from the window.
      DefaultHandler(m);
      UpdateBounds();
      return;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
      // Mouse messages over a child without a window go to that child.
      if (GetCapture() != handle_ || !handle_) {
        TPoint p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
        if (TControl* c = ControlAtPos(p, false, false)) {
          // The position is made relative to the child: (30, 40) over a child at (10, 25) becomes
          // (20, 15). While this window has the capture, the message stays here.
          m.Result = c->Perform(m.Msg, m.WParam, MAKELPARAM(p.x - c->Left(), p.y - c->Top()));
          return;
        }
      }
      TControl::WndProc(m);
      return;
    }
    case CM_ENABLEDCHANGED:
      // The focus leaves before the window is disabled, going to the form or, for a form itself,
      // to no window.
      if (!Enabled() && Focused()) {
        TWinControl* form = GetParentForm(this);
        ::SetFocus(form && form != this ? form->Handle() : nullptr);
      }
      if (handle_) EnableWindow(handle_, Enabled());
      TControl::WndProc(m);
      return;
    case CM_COLORCHANGED:
      // Background erasing uses this brush, so it has to follow the colour.
      brush_.SetColor(Color());
      TControl::WndProc(m);
      NotifyControls(CM_PARENTCOLORCHANGED);
      return;
    case CM_FONTCHANGED:
      TControl::WndProc(m);
      NotifyControls(CM_PARENTFONTCHANGED);
      return;
    case CM_SHOWHINTCHANGED:
      NotifyControls(CM_PARENTSHOWHINTCHANGED);
      return;
    case CM_CTL3DCHANGED: {
      TCreateParams params;
      CreateParams(params);
      // The border is fixed when the window is created, so a changed one needs a new window; an
      // equal one keeps the old.
      if (handle_ && params.border != handle_->border) RecreateWnd();
      NotifyControls(CM_PARENTCTL3DCHANGED);
      return;
    }
    case CM_PARENTCTL3DCHANGED:
      if (parentCtl3D_ && Parent() && Parent()->Ctl3D() != ctl3D_) {
        // Set directly, because SetCtl3D would end following the parent. Equal values stop the
        // chain of messages here.
        ctl3D_ = Parent()->Ctl3D();
        Perform(CM_CTL3DCHANGED);
      }
      return;
    default:
      TControl::WndProc(m);
      return;
  }
}

void TWinControl::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case WM_PAINT:
      // Beginning and ending a paint cycle marks the window as painted, so WM_PAINT does not keep
      // coming. With a DC given, the cycle belongs to the caller.
      if (!m.WParam && handle_) TPaintGuard cycle(handle_);
      return;
    case WM_ERASEBKGND: {
      auto* dc = reinterpret_cast<HDC>(m.WParam);
      TRect r;
      if (dc && GetClientRect(handle_, &r)) FillRect(dc, &r, brush_.Handle());
      // Tells the sender that the background is erased.
      m.Result = 1;
      return;
    }
    case WM_NCPAINT:
      // The sunken edge is two pixels thick, so a thinner border has no room for it. The window DC
      // is needed because the frame lies outside the client area.
      if (handle_ && handle_->border >= 2) {
        TWindowDCGuard dc(handle_, GetWindowDC(handle_));
        TRect r{0, 0, handle_->Width(), handle_->Height()};
        DrawEdge(dc.dc(), &r, EDGE_SUNKEN, BF_RECT);
      }
      return;
    default:
      return;
  }
}
