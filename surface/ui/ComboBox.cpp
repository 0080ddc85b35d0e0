/*
 * Runs a combo box whose window part and control part talk through messages. DefaultHandler turns
 * mouse, keyboard and focus input into calls on the Native methods, which change the selection or
 * open and close the list window. These report back through Notify, and WndProc turns each
 * notification into a virtual method and its event. Handlers can destroy the window or open the
 * list, so code that continues after a notification tests HandleAllocated and dropped_ again. Item
 * changes arrive from the string list through ItemsChanged, which keeps the selection and the item
 * heights in step.
 */
#include "surface/ui/ComboBox.h"

#include <algorithm>
#include <cstdlib>

#include "surface/gdi/Shapes.h"
#include "surface/gdi/Text.h"
#include "surface/ui/ComboListWindow.h"
#include "surface/ui/DCGuards.h"
#include "surface/ui/WindowManager.h"

namespace {
constexpr int kMaxItemHeight = 32767;

// Folds only a to z; other bytes pass unchanged, whatever the locale.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
}  // namespace

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWinControl(owner), items_(this), canvas_(this) {
  list_ = std::make_unique<TComboListWindow>(this);
  SetBounds(0, 0, 145, VisibleHeight());
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
}

// DestroyWnd reaches through list_, so the list object is released only after the window is gone.
TCustomComboBox::~TCustomComboBox() {
  canvas_.FreeHandle();
  DestroyHandle();
  list_.reset();
}

void TCustomComboBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.border = Ctl3D() ? 2 : 0;
}

void TCustomComboBox::CreateWnd() {
  // A new window starts with the native defaults; the control keeps its items and selection.
  editHeight_ = kDefaultItemHeight;
  itemHeight_ = kDefaultItemHeight;
  droppedWidth_ = 0;
  itemHeights_.assign(size_t(items_.Count()), 0);
  dropped_ = tracking_ = false;
  requestedHeight_ = Height();
  if (curSel_ >= items_.Count()) curSel_ = -1;
  // Index -1 asks for the height of the field. It is asked before the window is created, because
  // VisibleHeight is derived from editHeight_. An answer of 0 keeps the default.
  if (style_ == csOwnerDrawVariable)
    if (int h = MeasuredHeight(-1, editHeight_)) editHeight_ = h;
  TWinControl::CreateWnd();
  if (style_ == csOwnerDrawVariable) MeasureAll();
}

void TCustomComboBox::DestroyWnd() {
  // Closing here sends no CBN_CLOSEUP. The flags are cleared first, so a message that arrives
  // during the closing finds the list already closed.
  if (dropped_) {
    dropped_ = tracking_ = false;
    list_->Close();
  }
  list_->DestroyHandle();
  canvas_.FreeHandle();
  TWinControl::DestroyWnd();
}

int TCustomComboBox::MeasuredHeight(int index, int height) {
  MeasureItem(index, height);
  return height > 0 && height <= kMaxItemHeight ? height : 0;
}

void TCustomComboBox::MeasureAll() {
  itemHeights_.assign(size_t(items_.Count()), 0);
  for (int i = 0; i < items_.Count(); ++i)
    if (int h = MeasuredHeight(i, itemHeight_)) itemHeights_[size_t(i)] = h;
}

// ---- properties --------------------------------------------------------------------

int TCustomComboBox::ItemIndex() { return int(SendMessage(Handle(), CB_GETCURSEL, 0, 0)); }

void TCustomComboBox::SetItemIndex(int value) {
  SendMessage(Handle(), CB_SETCURSEL, WPARAM(intptr_t(value)), 0);
}

int TCustomComboBox::ItemHeight() { return int(SendMessage(Handle(), CB_GETITEMHEIGHT, 0, 0)); }

void TCustomComboBox::SetItemHeight(int value) {
  SendMessage(Handle(), CB_SETITEMHEIGHT, 0, value);
}

void TCustomComboBox::SetStyle(TComboBoxStyle value) {
  // Creating the window again resets the item heights and the dropped width, so an unchanged style
  // must not get that far.
  if (value == style_) return;
  style_ = value;
  RecreateWnd();
}

bool TCustomComboBox::DroppedDown() {
  return HandleAllocated() && SendMessage(Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool value) {
  SendMessage(Handle(), CB_SHOWDROPDOWN, value ? 1 : 0, 0);
}

int TCustomComboBox::ListItemHeight(int index) const {
  // A stored height of 0, or an index beyond the vector, falls back to the common item height.
  if (style_ == csOwnerDrawVariable && index >= 0 && size_t(index) < itemHeights_.size() &&
      itemHeights_[size_t(index)] > 0)
    return itemHeights_[size_t(index)];
  return itemHeight_;
}

// ---- item list changes -------------------------------------------------------------

void TCustomComboBox::ShowItemsChange() {
  if (!HandleAllocated()) return;
  Invalidate();
  if (dropped_) list_->ItemsChanged();
}

void TCustomComboBox::SetItemsUpdating(bool updating) {
  updating_ = updating;
  if (!updating) ShowItemsChange();
}

// Called after the string list has changed, so index refers to the new list for an insertion and
// to the old one for a deletion. Both remembered selections stay on their item: with item 2
// selected, inserting at 1 makes it 3, while deleting 2 leaves -1.
void TCustomComboBox::ItemsChanged(TItemChange change, int index) {
  switch (change) {
    case TItemChange::Inserted:
      if (curSel_ >= index) ++curSel_;
      if (openSel_ >= index) ++openSel_;
      if (size_t(index) <= itemHeights_.size()) itemHeights_.insert(itemHeights_.begin() + index, 0);
      if (style_ == csOwnerDrawVariable && HandleAllocated())
        if (int h = MeasuredHeight(index, itemHeight_)) itemHeights_[size_t(index)] = h;
      break;
    case TItemChange::Deleted:
      if (curSel_ == index)
        curSel_ = -1;
      else if (curSel_ > index)
        --curSel_;
      if (openSel_ == index)
        openSel_ = -1;
      else if (openSel_ > index)
        --openSel_;
      if (size_t(index) < itemHeights_.size()) itemHeights_.erase(itemHeights_.begin() + index);
      break;
    case TItemChange::Changed:
      break;
    case TItemChange::Cleared:
      curSel_ = openSel_ = -1;
      itemHeights_.clear();
      break;
  }
  // During a bulk update only the bookkeeping above runs; SetItemsUpdating(false) then repaints
  // once.
  if (!updating_) ShowItemsChange();
}

// ---- drawing --------------------------------------------------------------------------

void TCustomComboBox::PaintItem(HDC dc, int index, const TRect& rect, TOwnerDrawState state) {
  if (rect.IsEmpty()) return;
  // Restores the clip region set on the next line, so that one item's clipping does not limit what
  // the caller draws afterwards.
  TDCStateSaver saved(dc);
  if (IntersectClipRect(dc, rect.Left, rect.Top, rect.Right, rect.Bottom) == NULLREGION) return;
  canvas_.FreeHandle();
  TCanvasBinding bind(canvas_, dc);
  canvas_.Font().Assign(Font());
  canvas_.Brush().Assign(Brush());
  if (state & odSelected) {
    canvas_.Brush().SetColor(clHighlight);
    canvas_.Font().SetColor(clHighlightText);
  }
  // The other styles go straight to the default drawing, so OnDrawItem does not fire for them even
  // when it is assigned.
  if (IsOwnerDraw())
    DrawItem(index, rect, state);
  else
    DefaultDrawItem(index, rect);
  if (state & odFocused) canvas_.DrawFocusRect(rect);
}

void TCustomComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  DefaultDrawItem(index, rect);
}

void TCustomComboBox::DefaultDrawItem(int index, const TRect& rect) {
  canvas_.FillRect(rect);
  String text = items_.Get(index);
  TRect r{rect.Left + 2, rect.Top, rect.Right, rect.Bottom};
  // The background is already filled; a clear brush keeps the text from painting its own box over
  // it. DT_NOPREFIX below shows an ampersand as it is.
  canvas_.Brush().SetStyle(bsClear);
  DrawTextA(canvas_.Handle(), text.c_str(), int(text.size()), &r,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// Without a handler, height keeps the value it came with, so the caller's default becomes the
// measured height.
void TCustomComboBox::MeasureItem(int index, int& height) {
  if (OnMeasureItem) OnMeasureItem(this, index, height);
}

TRect TCustomComboBox::ButtonRect() {
  TRect c = ClientRect();
  int b = InnerBorder();
  return TRect{c.Right - b - GetSystemMetrics(SM_CXVSCROLL), b, c.Right - b, c.Bottom - b};
}

// The field comes out exactly editHeight_ high. With the default of 16 the window is 22 high; a
// flat box has an inner border of 2, so the field runs from 3 to 19.
TRect TCustomComboBox::FieldRect() {
  TRect c = ClientRect();
  int b = InnerBorder();
  return TRect{b + 1, b + 1, ButtonRect().Left - 1, c.Bottom - b - 1};
}

void TCustomComboBox::NativePaint(HDC dc) {
  TRect client = ClientRect();
  int b = InnerBorder();
  if (b > 0) {
    // Without the sunken edge the box draws a flat frame of its own.
    TBrushGuard frame(CreateSolidBrush(clWindowFrame));
    FrameRect(dc, &client, frame.get());
    TRect inner = client;
    InflateRect(inner, -1, -1);
    FrameRect(dc, &inner, Brush().Handle());
  }
  TRect button = ButtonRect();
  TRect field = FieldRect();
  TRect back{b, b, button.Left, client.Bottom - b};
  bool enabled = IsWindowEnabled(Handle());
  const bool drawsItem = curSel_ >= 0 && curSel_ < items_.Count();
  if (drawsItem && !field.IsEmpty()) {
    // The item paints the field itself: only the ring around it is filled here.
    const TRect ring[] = {{back.Left, back.Top, back.Right, field.Top},
                          {back.Left, field.Bottom, back.Right, back.Bottom},
                          {back.Left, field.Top, field.Left, field.Bottom},
                          {field.Right, field.Top, back.Right, field.Bottom}};
    for (const TRect& r : ring) FillRect(dc, &r, Brush().Handle());
  } else {
    FillRect(dc, &back, Brush().Handle());
  }
  if (drawsItem) {
    TOwnerDrawState state = odComboBoxEdit;
    // While the list is open the highlight belongs to the list, so the field shows its item plain
    // even though the box has the focus.
    if (Focused() && !dropped_) state |= odSelected | odFocused;
    if (!enabled) state |= odDisabled | odGrayed;
    PaintItem(dc, curSel_, field, state);
  }
  unsigned flags = DFCS_SCROLLCOMBOBOX;
  if (dropped_) flags |= DFCS_PUSHED | DFCS_FLAT;
  if (!enabled) flags |= DFCS_INACTIVE;
  DrawFrameControl(dc, &button, DFC_SCROLL, flags);
}

// ---- the dropped list ---------------------------------------------------------------

void TCustomComboBox::Notify(uint16_t code) {
  // The box sends the notification to itself, with the code in the high word where WndProc looks
  // for it. The handlers have finished by the time this returns.
  if (HandleAllocated())
    Perform(CN_COMMAND, MAKEWPARAM(0, code), reinterpret_cast<LPARAM>(Handle()));
}

int TCustomComboBox::PageSize() {
  if (dropped_) return list_->PageSize();
  // The closed list pages by what the list would show when dropped.
  int room = requestedHeight_ - VisibleHeight() - 2 * TComboListWindow::kBorder;
  // Used when the window was never given room for a list: 8 items of 16 make 128, which gives a
  // page of 8.
  if (room < itemHeight_) room = dropDownCount_ * itemHeight_;
  return std::max(1, room / std::max(1, itemHeight_));
}

void TCustomComboBox::NativeDropDown(bool tracking) {
  if (dropped_ || InState(csDesigning)) return;
  // This must come before the measuring below. The CBN_DROPDOWN branch of WndProc lets the program
  // fill the items and then calls MoveWindow, which sets requestedHeight_.
  Notify(CBN_DROPDOWN);
  if (!HandleAllocated() || dropped_) return;
  HWND h = Handle();
  TRect window;
  GetWindowRect(h, &window);
  int count = items_.Count();
  int total = 0;
  for (int i = 0; i < count; ++i) total += ListItemHeight(i);
  int border = 2 * TComboListWindow::kBorder;
  // As high as the window was made beyond the field, but no higher than the items need
  // and never lower than one item.
  int height = requestedHeight_ - VisibleHeight();
  // With room for 8 items of 16 but only 3 in the list, the height shrinks to 48 plus the border.
  height = std::min(height, (count ? total : itemHeight_) + border);
  height = std::max(height, ListItemHeight(count ? std::max(curSel_, 0) : 0) + border);
  TRect screen = TWindowManager::Instance().Backend().ScreenRect();
  // At least as wide as the control, at most as wide as the screen.
  int width = std::max(window.Width(), std::min(droppedWidth_, screen.Width()));
  TRect r{window.Left, window.Bottom, window.Left + width, window.Bottom + height};
  // Flips the list above the box only when it fits there completely. Moving up by both heights
  // puts its lower edge on the upper edge of the box.
  if (r.Bottom > screen.Bottom && window.Top - height >= screen.Top) OffsetRect(r, 0, -height - window.Height());
  // Both differences are normally negative and the larger one wins, so the list moves left just
  // far enough but not past the left edge. On a screen from 0 to 800, a list from 700 to 900 moves
  // by -100.
  if (r.Right > screen.Right) OffsetRect(r, std::max(screen.Right - r.Right, screen.Left - r.Left), 0);
  dropped_ = true;
  tracking_ = tracking;
  openSel_ = curSel_;
  list_->Open(r, curSel_);
  // While the button is held the box keeps the mouse, so that it receives the release; otherwise
  // the list takes it at once.
  SetCapture(tracking ? h : list_->Handle());
  InvalidateRect(h, nullptr, false);
}

void TCustomComboBox::CloseList(bool commit) { EndList(commit ? TListEnd::Commit : TListEnd::Dismiss); }

void TCustomComboBox::EndList(TListEnd how) {
  if (!dropped_) return;
  // The highlighted item is read before the list closes. Dismiss yields -1, which leaves the
  // selection as it is.
  int chosen = how == TListEnd::Commit ? list_->HotIndex() : how == TListEnd::Revert ? openSel_ : -1;
  bool revert = how == TListEnd::Revert;
  // Cleared before the capture is released, because the WM_CAPTURECHANGED that follows calls
  // CloseList, which must find nothing left to close.
  dropped_ = tracking_ = false;
  list_->Close();
  HWND capture = GetCapture();
  if (capture && (capture == list_->Handle() || (HandleAllocated() && capture == Handle())))
    ReleaseCapture();
  if (HandleAllocated()) InvalidateRect(Handle(), nullptr, false);
  // Revert may also return to no selection, hence the separate test. If the list opened at item 2
  // and the arrows moved to 5, Escape selects 2 again and sends another CBN_SELCHANGE, ahead of
  // CBN_CLOSEUP.
  if ((chosen >= 0 || revert) && chosen != curSel_) NativeSelect(chosen, true);
  Notify(CBN_CLOSEUP);
}

void TCustomComboBox::ChooseItem(int index) {
  if (!dropped_) return;
  // Committing takes the highlighted item, so the picked one has to be highlighted first.
  if (index >= 0) list_->SetHotIndex(index, false);
  CloseList(index >= 0);
}

// An index outside the list clears the selection. User input passes notify as true; CB_SETCURSEL
// passes false, so a selection made by the program raises no OnChange.
void TCustomComboBox::NativeSelect(int index, bool notify) {
  int count = items_.Count();
  int sel = (index >= 0 && index < count) ? index : -1;
  curSel_ = sel;
  if (HandleAllocated()) InvalidateRect(Handle(), nullptr, false);
  if (dropped_) list_->SetHotIndex(sel, true);
  if (notify) Notify(CBN_SELCHANGE);
}

// ---- keyboard -----------------------------------------------------------------------

void TCustomComboBox::NativeKeyDown(uint16_t key) {
  // A negative key state means the key is down. F4 alone, or Alt with Up or Down, toggles the
  // list; Alt+F4 does nothing here.
  bool alt = GetKeyState(VK_MENU) < 0;
  if ((key == VK_F4 && !alt) || (alt && (key == VK_DOWN || key == VK_UP))) {
    if (dropped_)
      CloseList(true);
    else
      NativeDropDown(false);
    return;
  }
  if (alt) return;
  if (dropped_ && (key == VK_RETURN || key == VK_ESCAPE)) {
    EndList(key == VK_RETURN ? TListEnd::Commit : TListEnd::Revert);
    return;
  }
  NativeNavigate(key);
}

void TCustomComboBox::NativeWheel(int delta) {
  // Each whole notch moves one item, away from the user to the one above.
  wheelRest_ += delta;
  // The division truncates toward zero, so the rest keeps its sign. Three movements of 50 add up
  // to 150: one notch of 120, with 30 carried over.
  int notches = wheelRest_ / WHEEL_DELTA;
  wheelRest_ -= notches * WHEEL_DELTA;
  // Each step can run handlers that destroy the window or open the list, so both are tested before
  // every step.
  for (int i = 0; i < std::abs(notches) && HandleAllocated() && !dropped_; ++i)
    NativeNavigate(notches > 0 ? VK_UP : VK_DOWN);
}

void TCustomComboBox::NativeNavigate(uint16_t key) {
  int count = items_.Count();
  if (count == 0) return;
  // In an open list the movement starts from the highlighted item, which can differ from the
  // selected one.
  int base = dropped_ && list_->HotIndex() >= 0 ? list_->HotIndex() : curSel_;
  // Paging moves one item less than a page, so one item of the old view stays visible.
  int page = std::max(1, PageSize() - 1);
  int target;
  switch (key) {
    case VK_UP:
    case VK_LEFT: target = base < 0 ? 0 : base - 1; break;
    case VK_DOWN:
    case VK_RIGHT: target = base < 0 ? 0 : base + 1; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    case VK_PRIOR: target = base < 0 ? 0 : base - page; break;
    case VK_NEXT: target = base < 0 ? 0 : base + page; break;
    default: return;
  }
  // Movement stops at the ends instead of wrapping: in a list of 10, Page Down from item 4 with a
  // step of 7 aims at 11 and lands on 9.
  target = std::clamp(target, 0, count - 1);
  // A target that is already selected sends no notification, but an open list still gets its
  // highlight back there.
  if (target != curSel_)
    NativeSelect(target, true);
  else if (dropped_)
    list_->SetHotIndex(target, true);
}

void TCustomComboBox::NativeChar(uint8_t c) {
  if (c < 32) return;
  int count = items_.Count();
  char wanted = UpperAscii(char(c));
  // The search starts after the selection, wraps, and ends at the selected item itself, so
  // repeating a letter cycles through its matches. With 5 items and 3 selected, the order is 4, 0,
  // 1, 2, 3.
  for (int step = 1; step <= count; ++step) {
    int i = ((curSel_ < 0 ? -1 : curSel_) + step) % count;
    const String& text = items_.RawText(i);
    if (!text.empty() && UpperAscii(text[0]) == wanted) {
      if (i != curSel_) NativeSelect(i, true);
      return;
    }
  }
}

// ---- messages -----------------------------------------------------------------------

void TCustomComboBox::ApplyHeight() {
  if (!HandleAllocated()) return;
  // Tells WM_WINDOWPOSCHANGING that this resize is for the field, so requestedHeight_ keeps the
  // drop height. The flag must be reset on an exception too, or later heights would be ignored.
  internalResize_ = true;
  try {
    MoveWindow(Handle(), Left(), Top(), Width(), VisibleHeight(), true);
  } catch (...) {
    internalResize_ = false;
    throw;
  }
  internalResize_ = false;
}

LRESULT TCustomComboBox::ComboMessage(TMessage& m) {
  // The sign matters: -1 stands for the selection field in the item height messages and for no
  // selection in CB_SETCURSEL.
  int w = int(intptr_t(m.WParam));
  switch (m.Msg) {
    case CB_GETCURSEL: return curSel_;
    case CB_SETCURSEL:
      NativeSelect(w, false);
      return curSel_ < 0 ? CB_ERR : curSel_;
    case CB_GETCOUNT: return items_.Count();
    case CB_GETDROPPEDSTATE: return dropped_ ? 1 : 0;
    case CB_SHOWDROPDOWN:
      if (m.WParam)
        NativeDropDown(false);
      else
        CloseList(false);
      return 1;
    case CB_GETITEMHEIGHT:
      if (w == -1) return editHeight_;
      if (style_ == csOwnerDrawVariable) {
        if (w < 0 || w >= items_.Count()) return CB_ERR;
        return ListItemHeight(w);
      }
      return itemHeight_;
    case CB_SETITEMHEIGHT: {
      int h = int(m.LParam);
      if (h <= 0 || h > kMaxItemHeight) return CB_ERR;
      if (w == -1) {
        editHeight_ = h;
        ApplyHeight();
      } else if (style_ == csOwnerDrawVariable) {
        if (w < 0 || w >= items_.Count()) return CB_ERR;
        itemHeights_.resize(size_t(items_.Count()), 0);
        itemHeights_[size_t(w)] = h;
      } else {
        itemHeight_ = h;
      }
      if (dropped_) list_->ItemsChanged();
      Invalidate();
      return 0;
    }
    case CB_GETDROPPEDWIDTH: return droppedWidth_ > 0 ? droppedWidth_ : Width();
    case CB_SETDROPPEDWIDTH:
      if (w < 0) return CB_ERR;
      droppedWidth_ = w;
      // The answer is the width in effect, while the stored value stays as given: 100 on a control
      // 145 wide returns 145.
      return std::max(droppedWidth_, Width());
    case CB_GETLBTEXTLEN:
      if (w < 0 || w >= items_.Count()) return CB_ERR;
      return LRESULT(items_.RawText(w).size());
    case CB_GETTOPINDEX: return list_->TopIndex();
    case CB_SETTOPINDEX:
      if (w < 0 || w >= items_.Count()) return CB_ERR;
      list_->SetTopIndex(w);
      return 0;
    default: return 0;
  }
}

TPoint TCustomComboBox::ListPoint(LPARAM lParam) {
  // The coordinates are signed, since a captured mouse can be left of or above the box.
  TPoint p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ::ClientToScreen(Handle(), &p);
  ::ScreenToClient(list_->Handle(), &p);
  return p;
}

void TCustomComboBox::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case WM_PAINT: {
      TMessagePaintDC paint(*this, m.WParam);
      NativePaint(paint.dc());
      return;
    }
    case WM_ERASEBKGND:
      m.Result = 1;  // the painting covers the whole client area
      return;
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(m.LParam);
      // The height given is how far the list drops; the window itself keeps the field's.
      if (!internalResize_) requestedHeight_ = pos->cy;
      pos->cy = VisibleHeight();
      return;
    }
    case WM_LBUTTONDOWN:
      if (InState(csDesigning)) return;
      if (!Focused() && CanFocus()) ::SetFocus(Handle());
      // Taking the focus can run handlers that destroy the window.
      if (!HandleAllocated()) return;
      if (dropped_)
        CloseList(false);
      else
        NativeDropDown(true);
      return;
    case WM_MOUSEMOVE:
      if (tracking_ && dropped_) {
        TPoint p = ListPoint(m.LParam);
        list_->Perform(WM_MOUSEMOVE, m.WParam, MAKELPARAM(p.x, p.y));
      }
      return;
    case WM_LBUTTONUP:
      if (tracking_) {
        // Released away from the items, the list stays open and takes over the mouse. The capture
        // then goes to the list's own window, which the WM_CAPTURECHANGED case below does not
        // treat as a loss.
        tracking_ = false;
        if (!dropped_) return;
        int item = list_->ItemAt(ListPoint(m.LParam));
        if (item >= 0)
          ChooseItem(item);  // pressed on the field, released on an item
        else
          SetCapture(list_->Handle());
      }
      return;
    case WM_CAPTURECHANGED:
      // Losing the mouse to any other window closes the list without taking the highlighted item.
      if (dropped_ && reinterpret_cast<HWND>(m.LParam) != list_->Handle()) CloseList(false);
      return;
    case WM_MOUSEWHEEL:
      if (dropped_)
        list_->Perform(WM_MOUSEWHEEL, m.WParam, m.LParam);
      else if (Focused() && !InState(csDesigning))
        NativeWheel(int16_t(HIWORD(m.WParam)));
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      NativeKeyDown(uint16_t(m.WParam));
      return;
    case WM_CHAR:
      NativeChar(uint8_t(m.WParam));
      return;
    case WM_SETFOCUS:
      Invalidate();
      return;
    case WM_KILLFOCUS:
      if (dropped_) CloseList(false);
      Invalidate();
      return;
    case WM_ENABLE:
      if (!m.WParam && dropped_) CloseList(false);
      Invalidate();
      return;
    case WM_SIZE:
      Invalidate();
      return;
    default:
      if (m.Msg >= CB_ADDSTRING && m.Msg <= CB_SETDROPPEDWIDTH) {
        m.Result = ComboMessage(m);
        return;
      }
      TWinControl::DefaultHandler(m);
      return;
  }
}

void TCustomComboBox::WndProc(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND:
      switch (HIWORD(m.WParam)) {
        case CBN_DROPDOWN:
          // The event runs before the list is sized, so a handler can still change the items or
          // DropDownCount. With the defaults the height becomes 22 + 8 * 16 + 2 = 152.
          DropDown();
          // The host sizes the list for DropDownCount items.
          if (HandleAllocated())
            MoveWindow(Handle(), Left(), Top(), Width(),
                       VisibleHeight() + dropDownCount_ * itemHeight_ + 2, false);
          break;
        case CBN_SELCHANGE:
          Click();
          Change();
          break;
        case CBN_CLOSEUP:
          CloseUp();
          break;
        default:
          break;
      }
      m.Result = 0;
      return;
    default:
      TWinControl::WndProc(m);
      return;
  }
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

// Reached through CBN_SELCHANGE, after Click.
void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}
