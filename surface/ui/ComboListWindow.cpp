/*
 * Runs the popup list of a combo box: its geometry, painting, scroll bar and mouse input. Item
 * count, heights and drawing are asked of the combo box each time, so the state kept here is the
 * top item, the highlighted item and the mouse gesture under way. WndProc turns messages into
 * MouseDownAt, MouseMoveAt and MouseUpAt, which change that state mainly through SetTopIndex and
 * SetHotIndex; these invalidate the window so that PaintWindow shows the result. The chosen item
 * and requests to close after a click or lost capture go to the combo box.
 */
#include "surface/ui/ComboListWindow.h"

#include <algorithm>

#include "surface/gdi/Shapes.h"
#include "surface/ui/ComboBox.h"
#include "surface/ui/DCGuards.h"

namespace {
constexpr uintptr_t kRepeatTimer = 1;
}  // namespace

TComboListWindow::TComboListWindow(TCustomComboBox* combo) : TWinControl(nullptr), combo_(combo) {
  // Controls start out visible, so the flag is cleared here to keep the list hidden until Open.
  TWinControl::SetVisible(false);
}

TComboListWindow::~TComboListWindow() { DestroyHandle(); }

void TComboListWindow::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.kind = TWindowKind::Popup;
}

void TComboListWindow::Open(const TRect& r, int hot) {
  SetBounds(r.Left, r.Top, r.Width(), r.Height());
  HandleNeeded();
  hot_ = hot;
  // The scroll position starts over at each opening; the highlight is brought into view from
  // there.
  top_ = 0;
  pressed_ = draggingThumb_ = false;
  // hot_ already holds the index, so this call only turns one past the end into -1 and scrolls a
  // valid one into view.
  if (hot_ >= 0) SetHotIndex(hot_, true);
  Invalidate();
  TWinControl::SetVisible(true);
}

void TComboListWindow::Close() {
  pressed_ = draggingThumb_ = false;
  // The timer has to end with the list, or a part still held would go on scrolling it while
  // hidden.
  StopRepeat();
  TWinControl::SetVisible(false);
}

bool TComboListWindow::IsOpen() { return HandleAllocated() && IsWindowVisible(Handle()); }

// ---- geometry ------------------------------------------------------------------------

int TComboListWindow::InnerHeight() { return std::max(0, ClientHeight() - 2 * kBorder); }

int TComboListWindow::TotalHeight() {
  int total = 0;
  for (int i = 0; i < combo_->Items().Count(); ++i) total += combo_->ListItemHeight(i);
  return total;
}

// Measured against InnerHeight, not ItemsArea: ItemsArea asks HasScrollBar itself, and the two
// would call each other without end.
bool TComboListWindow::HasScrollBar() { return TotalHeight() > InnerHeight(); }

TRect TComboListWindow::ScrollBarRect() {
  if (!HasScrollBar()) return TRect{};
  int w = GetSystemMetrics(SM_CXVSCROLL);
  TRect c = ClientRect();
  return TRect{c.Right - kBorder - w, kBorder, c.Right - kBorder, c.Bottom - kBorder};
}

TRect TComboListWindow::ItemsArea() {
  TRect c = ClientRect();
  TRect r{kBorder, kBorder, c.Right - kBorder, c.Bottom - kBorder};
  if (HasScrollBar()) r.Right = ScrollBarRect().Left;
  return r;
}

// Counts back from the last item while whole items still fit. With room for 100 pixels and ten
// items of 16, six fit (96), so the result is 4.
int TComboListWindow::MaxTopIndex() {
  int count = combo_->Items().Count();
  int room = InnerHeight();
  int top = count;
  int used = 0;
  while (top > 0 && used + combo_->ListItemHeight(top - 1) <= room) {
    used += combo_->ListItemHeight(top - 1);
    --top;
  }
  // A last item taller than the room leaves top equal to count; the cap keeps that item reachable.
  // An empty list gives 0.
  return std::min(top, std::max(count - 1, 0));
}

// Counts whole items from the current top, so with items of differing heights the result changes
// as the list scrolls.
int TComboListWindow::PageSize() {
  int room = InnerHeight();
  int n = 0, used = 0;
  for (int i = top_; i < combo_->Items().Count(); ++i) {
    used += combo_->ListItemHeight(i);
    if (used > room) break;
    ++n;
  }
  // When not even the top item fits, the page is estimated from the height of the first item and
  // is at least 1; the inner max prevents a division by zero.
  if (n == 0) n = std::max(1, room / std::max(1, combo_->ListItemHeight(0)));
  return n;
}

TRect TComboListWindow::ItemRect(int index) {
  TRect area = ItemsArea();
  int y = area.Top;
  if (index >= top_) {
    for (int i = top_; i < index; ++i) y += combo_->ListItemHeight(i);
  } else {
    // Items above the top one are measured upwards, which puts the rectangle above the area.
    for (int i = index; i < top_; ++i) y -= combo_->ListItemHeight(i);
  }
  return TRect{area.Left, y, area.Right, y + combo_->ListItemHeight(index)};
}

int TComboListWindow::ItemAt(TPoint p) {
  TRect area = ItemsArea();
  if (!area.Contains(p)) return -1;
  int y = area.Top;
  for (int i = top_; i < combo_->Items().Count(); ++i) {
    int h = combo_->ListItemHeight(i);
    if (p.y >= y && p.y < y + h) return i;
    y += h;
    if (y >= area.Bottom) break;
  }
  return -1;
}

TRect TComboListWindow::ThumbRect() {
  TRect sb = ScrollBarRect();
  if (sb.IsEmpty()) return TRect{};
  int arrow = GetSystemMetrics(SM_CYVSCROLL);
  int trackTop = sb.Top + arrow, trackBottom = sb.Bottom - arrow;
  int track = trackBottom - trackTop;
  int count = std::max(1, combo_->Items().Count());
  // The thumb takes the share of the track that a page takes of the items: track 200, page 10 and
  // 50 items give 40. It is at least 8 pixels, and the upper bound is raised to 8 too because
  // std::clamp needs ordered bounds.
  int thumb = std::clamp(track * PageSize() / count, 8, std::max(track, 8));
  int maxTop = std::max(1, MaxTopIndex());
  // The thumb travels over what it leaves free of the track. With 160 free, a last top index of 40
  // and top_ at 20, it sits 80 below the track's start. maxTop is at least 1 to avoid dividing by
  // zero.
  int pos = trackTop + (track - thumb) * std::min(top_, maxTop) / maxTop;
  return TRect{sb.Left, pos, sb.Right, pos + thumb};
}

void TComboListWindow::SetTopIndex(int index) {
  int top = std::clamp(index, 0, MaxTopIndex());
  if (top == top_) return;
  top_ = top;
  Invalidate();
}

void TComboListWindow::SetHotIndex(int index, bool bringIntoView) {
  int count = combo_->Items().Count();
  int hot = (index >= 0 && index < count) ? index : -1;
  if (hot != hot_) {
    hot_ = hot;
    Invalidate();
  }
  if (bringIntoView && hot_ >= 0) {
    if (hot_ < top_) {
      SetTopIndex(hot_);
    } else {
      TRect r = ItemRect(hot_);
      TRect area = ItemsArea();
      int top = top_;
      // Drops items off the top until the highlighted one fits at the bottom. In an area of 96
      // with items of 16, going from top 0 to item 7 moves its bottom from 128 to 96 in two steps,
      // so the top becomes 2. The loop stops at the item itself, so one taller than the area shows
      // from its start.
      while (r.Bottom > area.Bottom && top < hot_) {
        r.Top -= combo_->ListItemHeight(top);
        r.Bottom -= combo_->ListItemHeight(top);
        ++top;
      }
      SetTopIndex(top);
    }
  }
}

void TComboListWindow::ItemsChanged() {
  // A highlight past the new end is dropped rather than moved to another item.
  if (hot_ >= combo_->Items().Count()) hot_ = -1;
  top_ = std::clamp(top_, 0, MaxTopIndex());
  Invalidate();
}

// ---- painting -------------------------------------------------------------------------

void TComboListWindow::PaintWindow(HDC dc) {
  TRect c = ClientRect();
  {
    TBrushGuard frame(CreateSolidBrush(clWindowFrame));
    FrameRect(dc, &c, frame.get());
  }
  TRect area = ItemsArea();
  int y = area.Top;
  // Item after item down from the top one: each starts where the one before ended.
  for (int i = top_; i < combo_->Items().Count() && y < area.Bottom; ++i) {
    TRect r{area.Left, y, area.Right, y + combo_->ListItemHeight(i)};
    // The last item may reach below the area, so the rectangle passed on is cut to the visible
    // part.
    combo_->PaintItem(dc, i, IntersectRect(r, area), i == hot_ ? TOwnerDrawState(odSelected) : 0u);
    y = r.Bottom;
  }
  // WM_ERASEBKGND paints nothing, so the space below the last item has to be filled here.
  if (y < area.Bottom) {
    TRect rest{area.Left, y, area.Right, area.Bottom};
    FillRect(dc, &rest, combo_->Brush().Handle());
  }
  if (HasScrollBar()) {
    TRect sb = ScrollBarRect();
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    TBrushGuard track(CreateSolidBrush(clScrollBar));
    FillRect(dc, &sb, track.get());
    TRect up{sb.Left, sb.Top, sb.Right, sb.Top + arrow};
    TRect down{sb.Left, sb.Bottom - arrow, sb.Right, sb.Bottom};
    DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP | (top_ == 0 ? DFCS_INACTIVE : 0u));
    DrawFrameControl(dc, &down, DFC_SCROLL,
                     DFCS_SCROLLDOWN | (top_ >= MaxTopIndex() ? DFCS_INACTIVE : 0u));
    TRect thumb = ThumbRect();
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
}

// ---- mouse ----------------------------------------------------------------------------

TComboListWindow::TScrollPart TComboListWindow::PartAt(TPoint p) {
  TRect sb = ScrollBarRect();
  if (sb.IsEmpty() || !sb.Contains(p)) return TScrollPart::None;
  int arrow = GetSystemMetrics(SM_CYVSCROLL);
  TRect thumb = ThumbRect();
  // The arrows are tested first, so they win where a thumb at its minimum size overlaps them on a
  // very short bar.
  if (p.y < sb.Top + arrow) return TScrollPart::LineUp;
  if (p.y >= sb.Bottom - arrow) return TScrollPart::LineDown;
  if (p.y < thumb.Top) return TScrollPart::PageUp;
  if (p.y >= thumb.Bottom) return TScrollPart::PageDown;
  return TScrollPart::Thumb;
}

void TComboListWindow::Scroll(TScrollPart part) {
  // A page step keeps one item of the old page in view: with 10 items showing it moves by 9, and
  // by at least 1.
  int page = std::max(1, PageSize() - 1);
  switch (part) {
    case TScrollPart::LineUp: SetTopIndex(top_ - 1); break;
    case TScrollPart::LineDown: SetTopIndex(top_ + 1); break;
    case TScrollPart::PageUp: SetTopIndex(top_ - page); break;
    case TScrollPart::PageDown: SetTopIndex(top_ + page); break;
    default: break;
  }
}

void TComboListWindow::StopRepeat() {
  if (repeating_ == TScrollPart::None) return;
  repeating_ = TScrollPart::None;
  if (HandleAllocated()) KillTimer(Handle(), kRepeatTimer);
}

void TComboListWindow::MouseDownAt(TPoint p) {
  // Kept for the repeat timer, whose message carries no position.
  pointer_ = p;
  if (!ClientRect().Contains(p)) {
    // A click anywhere outside the list closes it and does nothing else.
    combo_->CloseList(false);
    return;
  }
  TScrollPart part = PartAt(p);
  if (part == TScrollPart::Thumb) {
    draggingThumb_ = true;
    // Remembers where the thumb was grabbed, so that it does not jump to the pointer on the first
    // move.
    dragOffset_ = p.y - ThumbRect().Top;
    return;
  }
  if (part != TScrollPart::None) {
    // One step at once; held down, more after the delay, then at the repeat rate.
    Scroll(part);
    repeating_ = part;
    SetTimer(Handle(), kRepeatTimer, kRepeatDelay);
    return;
  }
  int item = ItemAt(p);
  // Set even when no item is under the pointer: the choice is made on release, so the user may
  // press, slide to another item and let go there.
  pressed_ = true;
  if (item >= 0) SetHotIndex(item, false);
}

void TComboListWindow::MouseMoveAt(TPoint p) {
  pointer_ = p;
  // While an arrow or the track is held, moves only update pointer_; the highlight stays where it
  // is.
  if (repeating_ != TScrollPart::None) return;
  if (draggingThumb_) {
    TRect sb = ScrollBarRect();
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    TRect thumb = ThumbRect();
    int track = sb.Height() - 2 * arrow - thumb.Height();
    if (track > 0) {
      int pos = p.y - dragOffset_ - (sb.Top + arrow);
      // Reverses the thumb formula of ThumbRect, with half the track added to round to the nearest
      // item: at pos 82 of 160 with a last top index of 40, (3280 + 80) / 160 gives 21.
      // SetTopIndex clamps positions beyond the ends.
      SetTopIndex((pos * MaxTopIndex() + track / 2) / track);
    }
    return;
  }
  int item = ItemAt(p);
  // Off the items the last highlight stays instead of being cleared.
  if (item >= 0) SetHotIndex(item, false);
}

void TComboListWindow::MouseUpAt(TPoint p) {
  pointer_ = p;
  if (repeating_ != TScrollPart::None) {
    StopRepeat();
    return;
  }
  if (draggingThumb_) {
    draggingThumb_ = false;
    return;
  }
  bool wasPressed = pressed_;
  // Cleared before the combo box is told, so the gesture is over when it acts. A release without a
  // press in the list chooses nothing.
  pressed_ = false;
  int item = ItemAt(p);
  if (wasPressed && item >= 0) combo_->ChooseItem(item);
}

void TComboListWindow::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
      MouseDownAt(TPoint{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
      return;
    case WM_MOUSEMOVE:
      MouseMoveAt(TPoint{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
      return;
    case WM_LBUTTONUP:
      MouseUpAt(TPoint{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
      return;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (!ClientRect().Contains(TPoint{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)}))
        combo_->CloseList(false);
      return;
    case WM_MOUSEWHEEL: {
      // The high word is signed: -120, one notch towards the user, gives -1 and moves the top down
      // by kWheelLines.
      int notches = int16_t(HIWORD(m.WParam)) / WHEEL_DELTA;
      SetTopIndex(top_ - notches * kWheelLines);
      return;
    }
    case WM_CAPTURECHANGED: {
      // Losing the pointer to a window other than the combo box closes the list.
      HWND next = reinterpret_cast<HWND>(m.LParam);
      // A list already hidden is left alone, so capture lost after closing does not ask for a
      // second close.
      if (IsOpen() && !(combo_->HandleAllocated() && next == combo_->Handle()))
        combo_->CloseList(false);
      return;
    }
    case WM_TIMER:
      if (m.WParam != kRepeatTimer || repeating_ == TScrollPart::None) return;
      // The step repeats while the pointer stays on the part held; the track's steps end
      // once the thumb has reached the pointer.
      if (PartAt(pointer_) == repeating_) Scroll(repeating_);
      // Setting the same timer id replaces the first, longer delay with the repeat interval. It is
      // set even when the pointer has left the part, so the steps resume once it comes back.
      SetTimer(Handle(), kRepeatTimer, kRepeatInterval);
      return;
    case WM_ERASEBKGND:
      m.Result = 1;
      return;
    default:
      TWinControl::WndProc(m);
      return;
  }
}
