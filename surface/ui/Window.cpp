/*
 * Models a tree of windows in the manner of the Win32 calls, over a backend that knows only
 * top-level windows. Each top-level window has a native window and a backing bitmap; child windows
 * are nodes that draw into that bitmap at an offset. Calls become messages, which SendMessage
 * passes straight to the owning control. Painting is deferred: invalidation gathers an update
 * rectangle and a frame flag, UpdateWindow turns them into paint messages, and releasing a DC
 * marks the bitmap for presenting. Focus, capture, timers and stacking order live in the shared
 * TWindowManager. Handlers may destroy windows, hence the repeated IsWindow tests after a message.
 */
#include "surface/ui/Window.h"

#include <algorithm>

#include "surface/raster/Bitmap.h"
#include "surface/ui/Controls.h"
#include "surface/ui/WindowManager.h"

namespace {
TWindowManager& WM() { return TWindowManager::Instance(); }

// Bounding box of both, so it may cover ground neither had: {0,0,10,10} with {20,5,30,15} gives
// {0,0,30,15}. Empty rectangles are passed over, or an empty one at 0,0 would stretch the result
// to the origin.
TRect Union(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
               std::max(a.Bottom, b.Bottom)};
}

TNativeKind NativeKindOf(TWindowKind kind) {
  switch (kind) {
    case TWindowKind::Popup: return TNativeKind::Popup;
    case TWindowKind::Tooltip: return TNativeKind::Tooltip;
    default: return TNativeKind::Form;
  }
}

// The part of the backing bitmap a DC of this window may touch: the window (or its
// client area), cut by every ancestor's client area.
TRect VisibleArea(HWND hwnd, bool client) {
  // A hidden window, or one under a hidden ancestor, gets an empty area.
  if (!hwnd->Showing()) return TRect{};
  TPoint o = hwnd->OriginInTop();
  TRect area = client ? hwnd->ClientInWindow() : TRect{0, 0, hwnd->Width(), hwnd->Height()};
  OffsetRect(area, o.x, o.y);
  // Each client area is shifted into the top-level window's coordinates before the cut. A child
  // spanning 50 to 150 in a borderless parent 80 wide keeps 50 to 80.
  for (HWND a = hwnd->parent; a; a = a->parent) {
    TRect c = a->ClientInWindow();
    TPoint ao = a->OriginInTop();
    OffsetRect(c, ao.x, ao.y);
    area = IntersectRect(area, c);
  }
  return area;
}

// The origin is where the DC's point 0,0 falls in the top-level bitmap. The caller owns the DC and
// gives it back through ReleaseDC.
HDC MakeDC(HWND hwnd, bool client) {
  if (!IsWindow(hwnd)) return nullptr;
  HWND top = hwnd->TopLevel();
  TPoint origin = hwnd->OriginInTop();
  if (client) {
    origin.x += hwnd->border;
    origin.y += hwnd->border;
  }
  TRect area = VisibleArea(hwnd, client);
  // The DC holds a bare pointer to the bitmap, so it has to be released before the top-level
  // window is destroyed.
  auto* dc = new DeviceContext(top->backing.get(), origin, area);
  // Child windows paint themselves; the parent's drawing leaves them alone.
  bool anyChild = false;
  for (HWND child : hwnd->children) {
    if (!child->visible) continue;
    // The clip region is set up at the first visible child only: it starts as the whole visible
    // area and then loses each visible child's rectangle.
    if (!anyChild) {
      dc->hasClip = true;
      dc->clip.assign(1, area);
      anyChild = true;
    }
    TPoint co = child->OriginInTop();
    RegionSubtractRect(dc->clip, TRect{co.x, co.y, co.x + child->Width(), co.y + child->Height()});
  }
  dc->InvalidateClip();
  // The top-level window may be gone by the time the DC is released, so its handle is looked up
  // before the flag is set.
  dc->onRelease = [top](DeviceContext&) {
    if (IsWindow(top)) top->presentDirty = true;
  };
  return dc;
}

// Hidden children are marked as well, so they have their painting pending when they are shown
// later.
void InvalidateTree(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, true);
  hwnd->frameDirty = true;
  for (HWND child : hwnd->children) InvalidateTree(child);
}

// Marks the part of the parent's client area that a child covers.
void InvalidateInParent(HWND hwnd, const TRect& rect) {
  // A child's rect is already in its parent's client coordinates and can be passed on unchanged.
  if (!hwnd->parent) return;
  InvalidateRect(hwnd->parent, &rect, true);
}

// A display may give the keyboard to a popup while it is shown and to nobody once it
// hides: the form that holds the focus window (else the front form) takes it back.
void ReturnKeyboard(HWND popup) {
  TWindowManager& wm = WM();
  HWND target = wm.focus && IsWindow(wm.focus) ? wm.focus->TopLevel() : nullptr;
  // The focus window's top-level is no use if it is the popup itself, hidden or not a form. The
  // search then runs from the end of topLevels, the same front-first order as in WindowFromPoint.
  if (!target || target == popup || !target->visible || target->kind != TWindowKind::Form) {
    target = nullptr;
    for (auto it = wm.topLevels.rbegin(); it != wm.topLevels.rend() && !target; ++it)
      if ((*it)->kind == TWindowKind::Form && (*it)->visible) target = *it;
  }
  if (target && target->native) wm.Backend().FocusNativeWindow(target->native);
}

// A window counts as part of its own subtree; a null candidate belongs to none.
bool InSubtree(HWND candidate, HWND root) {
  for (HWND w = candidate; w; w = w->parent)
    if (w == root) return true;
  return false;
}
}  // namespace

// ---- TWindow ---------------------------------------------------------------------

TWindow::TWindow(TWinControl* c, TWindowKind k, HWND p, const TRect& r, int b)
    : control(c), kind(k), parent(p), rect(r), border(b) {}

TWindow::~TWindow() = default;

HWND TWindow::TopLevel() {
  HWND w = this;
  while (w->parent) w = w->parent;
  return w;
}

// Sums offsets up the tree, leaving out the top-level's own rect, which is in screen coordinates.
// A child at 10,20 inside a parent with border 2, itself at 5,5 in a borderless form, lies at
// 17,27.
TPoint TWindow::OriginInTop() const {
  if (!parent) return TPoint{0, 0};
  TPoint p = parent->OriginInTop();
  return TPoint{p.x + parent->border + rect.Left, p.y + parent->border + rect.Top};
}

// A window smaller than its two edges gets an empty client area, not a negative one: width 3 with
// border 2 gives Left 2 and Right 1, and Right is raised to 2.
TRect TWindow::ClientInWindow() const {
  TRect r{border, border, Width() - border, Height() - border};
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

bool TWindow::Showing() const {
  for (const TWindow* w = this; w; w = w->parent)
    if (!w->visible) return false;
  return true;
}

// ---- creation and destruction ------------------------------------------------------

HWND CreateControlWindow(TWinControl* control, TWindowKind kind, HWND parent, const TRect& rect,
                         int border) {
  if (kind == TWindowKind::Child && !IsWindow(parent)) return nullptr;
  // Other kinds drop any parent handed in: their rect is in screen coordinates and they need a
  // bitmap and native window of their own.
  if (kind != TWindowKind::Child) parent = nullptr;
  auto* hwnd = new TWindow(control, kind, parent, rect, border);
  // Registered first, because IsWindow, and with it DestroyWindow in the failure path below, knows
  // only windows in this set.
  WM().live.insert(hwnd);
  if (parent) {
    parent->children.push_back(hwnd);
  } else {
    // The bitmap is at least 1 by 1, even for a window of zero size.
    hwnd->backing = std::make_unique<TBitmap>(std::max(rect.Width(), 1), std::max(rect.Height(), 1));
    WM().topLevels.push_back(hwnd);
    try {
      hwnd->native = WM().Backend().CreateNativeWindow(NativeKindOf(kind), rect, control->Caption());
    } catch (...) {
      // The window is already in the live set and in topLevels; DestroyWindow takes it out of both
      // before the error goes on to the caller.
      DestroyWindow(hwnd);
      throw;
    }
  }
  hwnd->frameDirty = true;
  // The whole client area starts out pending, moved from window to client coordinates: with border
  // 2, {2,2,98,48} becomes {0,0,96,46}.
  hwnd->update = hwnd->ClientInWindow();
  OffsetRect(hwnd->update, -hwnd->border, -hwnd->border);
  return hwnd;
}

void DestroyWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return;
  // Children belong to their controls; they give their windows back first.
  while (!hwnd->children.empty()) {
    HWND child = hwnd->children.back();
    if (child->control) child->control->DestroyHandle();
    // DestroyHandle normally ends in a nested DestroyWindow that takes the child off the list. If
    // it is still last, or has no control, it is destroyed directly, so the loop moves on.
    if (!hwnd->children.empty() && hwnd->children.back() == child) DestroyWindow(child);
  }
  // Sent after the children are gone but while the handle is still valid, so the control can use
  // it in its handler.
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  TWindowManager& wm = WM();
  // Everything in the manager that points to this window is cleared before the delete, or it would
  // keep a dangling handle.
  if (wm.capture == hwnd) wm.SetCaptureWindow(nullptr);
  if (wm.focus == hwnd) wm.focus = nullptr;
  wm.timers.erase(std::remove_if(wm.timers.begin(), wm.timers.end(),
                                 [hwnd](const TWindowManager::TTimer& t) { return t.hwnd == hwnd; }),
                  wm.timers.end());
  if (hwnd->parent) {
    auto& siblings = hwnd->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    if (hwnd->visible) InvalidateInParent(hwnd, hwnd->rect);
  } else {
    wm.topLevels.erase(std::remove(wm.topLevels.begin(), wm.topLevels.end(), hwnd), wm.topLevels.end());
    // The backend can be gone before the last windows are, so its presence is tested first.
    if (hwnd->native && wm.HasBackend()) wm.Backend().DestroyNativeWindow(hwnd->native);
  }
  wm.live.erase(hwnd);
  delete hwnd;
}

// Only looks the pointer up and never follows it, so a handle of a destroyed window may be passed.
bool IsWindow(HWND hwnd) { return hwnd && WM().live.count(hwnd) != 0; }

// Synchronous: the handler has run when this returns. A dead handle or a window without a control
// yields 0.
LRESULT SendMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(hwnd) || !hwnd->control) return 0;
  return hwnd->control->Perform(msg, wParam, lParam);
}

// ---- geometry -----------------------------------------------------------------------

bool GetWindowRect(HWND hwnd, TRect* rect) {
  if (!IsWindow(hwnd) || !rect) return false;
  TRect r{0, 0, hwnd->Width(), hwnd->Height()};
  HWND top = hwnd->TopLevel();
  TPoint o = hwnd->OriginInTop();
  // Origin within the top-level plus the top-level's screen position; for a top-level window the
  // first part is 0,0.
  OffsetRect(r, o.x + top->rect.Left, o.y + top->rect.Top);
  *rect = r;
  return true;
}

bool GetClientRect(HWND hwnd, TRect* rect) {
  if (!IsWindow(hwnd) || !rect) return false;
  TRect c = hwnd->ClientInWindow();
  *rect = TRect{0, 0, c.Width(), c.Height()};
  return true;
}

// Changes the point in place. For a window at screen 100,50 with border 2, client point 0,0
// becomes 102,52; ScreenToClient is the exact inverse.
bool ClientToScreen(HWND hwnd, TPoint* point) {
  if (!IsWindow(hwnd) || !point) return false;
  TRect w;
  GetWindowRect(hwnd, &w);
  point->x += w.Left + hwnd->border;
  point->y += w.Top + hwnd->border;
  return true;
}

bool ScreenToClient(HWND hwnd, TPoint* point) {
  if (!IsWindow(hwnd) || !point) return false;
  TRect w;
  GetWindowRect(hwnd, &w);
  point->x -= w.Left + hwnd->border;
  point->y -= w.Top + hwnd->border;
  return true;
}

bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint) {
  if (!IsWindow(hwnd)) return false;
  WINDOWPOS pos{hwnd, x, y, std::max(width, 0), std::max(height, 0)};
  // The handler gets a pointer to pos and may change it, so the new rectangle is built from pos
  // afterwards, not from the arguments.
  SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  if (!IsWindow(hwnd)) return false;
  TRect old = hwnd->rect;
  TRect now{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
  bool sized = old.Width() != now.Width() || old.Height() != now.Height();
  bool moved = old.Left != now.Left || old.Top != now.Top;
  if (sized || moved) {
    // The parent repaints both the area given up here and the one taken below.
    if (hwnd->visible) InvalidateInParent(hwnd, old);
    hwnd->rect = now;
    if (hwnd->IsTopLevel()) {
      if (sized) hwnd->backing->SetSize(std::max(now.Width(), 1), std::max(now.Height(), 1));
      if (hwnd->native) WM().Backend().MoveNativeWindow(hwnd->native, now);
    }
    if (hwnd->visible) InvalidateInParent(hwnd, now);
    if (sized || repaint || hwnd->IsTopLevel()) InvalidateTree(hwnd);
  } else if (repaint) {
    InvalidateTree(hwnd);
  }
  // Sent even when neither position nor size changed.
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  if (IsWindow(hwnd) && sized) {
    TRect c;
    GetClientRect(hwnd, &c);
    // Carries the client size, not the window size: 100 by 50 with border 2 reports 96 by 46.
    SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(c.Right, c.Bottom));
  }
  if (IsWindow(hwnd) && moved) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(now.Left, now.Top));
  return true;
}

bool ShowWindow(HWND hwnd, int command) {
  if (!IsWindow(hwnd)) return false;
  bool show = command != SW_HIDE;
  bool was = hwnd->visible;
  if (show == was) return was;
  // Sent before the flag changes, so a handler still finds the old visibility.
  SendMessage(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
  if (!IsWindow(hwnd)) return was;
  hwnd->visible = show;
  TWindowManager& wm = WM();
  if (show) {
    InvalidateTree(hwnd);
    if (hwnd->IsTopLevel()) wm.BringToFront(hwnd);
  } else {
    // A form that goes away ends whatever the pointer was doing, also in a dropped list.
    bool endsPointerMode = wm.capture && (InSubtree(wm.capture, hwnd) || hwnd->kind == TWindowKind::Form);
    if (endsPointerMode) ReleaseCapture();
    // SetFocus sends WM_KILLFOCUS, whose handler may destroy this window; hence the test that
    // follows.
    if (wm.focus && InSubtree(wm.focus, hwnd)) SetFocus(nullptr);
    if (!IsWindow(hwnd)) return was;
  }
  if (hwnd->parent) InvalidateInParent(hwnd, hwnd->rect);
  if (hwnd->IsTopLevel() && hwnd->native) {
    // A window shown for the first time has nothing to present yet; painting comes first.
    if (show) UpdateWindow(hwnd);
    // Asked before the native window hides, since hiding may itself take the keyboard away.
    NativeId keyboard = show ? 0 : wm.Backend().KeyboardWindow();
    wm.Backend().ShowNativeWindow(hwnd->native, show);
    if (show) {
      wm.Backend().Present(hwnd->native, *hwnd->backing);
      hwnd->presentDirty = false;
    } else if (keyboard == hwnd->native && hwnd->kind != TWindowKind::Form) {
      ReturnKeyboard(hwnd);
    }
  }
  return was;
}

bool IsWindowVisible(HWND hwnd) { return IsWindow(hwnd) && hwnd->Showing(); }

// Returns whether the window was disabled before the call, not whether the call succeeded.
bool EnableWindow(HWND hwnd, bool enable) {
  if (!IsWindow(hwnd)) return false;
  bool wasDisabled = !hwnd->enabled;
  if (hwnd->enabled == enable) return wasDisabled;
  hwnd->enabled = enable;
  // Capture held by a descendant is released too.
  if (!enable && WM().capture && InSubtree(WM().capture, hwnd)) ReleaseCapture();
  SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

// Looks at the window's own flag only; a disabled ancestor does not count.
bool IsWindowEnabled(HWND hwnd) { return IsWindow(hwnd) && hwnd->enabled; }

// ---- device contexts and painting -----------------------------------------------------

HDC GetWindowDC(HWND hwnd) { return MakeDC(hwnd, false); }
HDC GetDC(HWND hwnd) { return MakeDC(hwnd, true); }

int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc) ? 1 : 0; }

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  if (!IsWindow(hwnd) || !ps) return nullptr;
  HDC dc = GetDC(hwnd);
  ps->hdc = dc;
  // The pending area is copied out before it is reset, as it becomes the clip for the erasing and
  // painting that follow.
  ps->rcPaint = hwnd->update;
  bool erase = hwnd->updateErase;
  hwnd->update = TRect{};
  hwnd->updateErase = false;
  IntersectClipRect(dc, ps->rcPaint.Left, ps->rcPaint.Top, ps->rcPaint.Right, ps->rcPaint.Bottom);
  ps->fErase = erase;
  // fErase stays true only if the handler returned 0, meaning the background is still to be erased
  // by the painter.
  if (erase) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return false;
  // Releasing the DC is also what marks the top-level bitmap for presenting.
  ReleaseDC(hwnd, ps->hdc);
  return true;
}

bool InvalidateRect(HWND hwnd, const TRect* rect, bool erase) {
  if (!IsWindow(hwnd)) return false;
  TRect c;
  GetClientRect(hwnd, &c);
  TRect r = rect ? IntersectRect(*rect, c) : c;
  if (r.IsEmpty()) return true;
  hwnd->update = Union(hwnd->update, r);
  // The erase flag is only ever raised here; a later call without erase does not take back an
  // earlier request.
  if (erase) hwnd->updateErase = true;
  return true;
}

bool ValidateRect(HWND hwnd, const TRect* rect) {
  if (!IsWindow(hwnd)) return false;
  if (!rect) {
    hwnd->update = TRect{};
    hwnd->updateErase = false;
  } else {
    // The update region is kept as one rectangle: only a cover of it validates it.
    TRect both = IntersectRect(hwnd->update, *rect);
    // With {0,0,50,50} pending, validating {0,0,50,20} leaves everything pending.
    if (both == hwnd->update) hwnd->update = TRect{};
  }
  return true;
}

void InvalidateFrame(HWND hwnd) {
  if (IsWindow(hwnd)) hwnd->frameDirty = true;
}

bool UpdateWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return false;
  // Lists the tree level by level, parents before children, so a child paints after its parent.
  // The list is a snapshot, and windows destroyed by a handler are skipped by the IsWindow test.
  std::vector<HWND> order{hwnd};
  for (size_t i = 0; i < order.size(); ++i)
    for (HWND child : order[i]->children) order.push_back(child);
  for (HWND w : order) {
    if (!IsWindow(w) || !w->Showing()) continue;
    if (w->frameDirty) {
      // Cleared before the message, so a frame invalidated from within the handler stays marked
      // for the next update.
      w->frameDirty = false;
      SendMessage(w, WM_NCPAINT, 1, 0);
    }
    if (IsWindow(w) && !w->update.IsEmpty()) {
      SendMessage(w, WM_PAINT, 0, 0);
      // A window that did not paint is taken as painted, so it is not asked forever.
      if (IsWindow(w)) ValidateRect(w, nullptr);
    }
  }
  return true;
}

// ---- focus, capture, pointer ------------------------------------------------------------

HWND GetFocus() { return WM().focus; }

HWND SetFocus(HWND hwnd) {
  TWindowManager& wm = WM();
  if (hwnd && !IsWindow(hwnd)) return nullptr;
  HWND old = wm.focus;
  if (old == hwnd) return old;
  // Stored before any message, so the WM_KILLFOCUS handler already sees the new focus. If that
  // handler moves the focus on or destroys the new window, the test below drops the WM_SETFOCUS.
  wm.focus = hwnd;
  if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd && wm.focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetCapture() { return WM().capture; }

HWND SetCapture(HWND hwnd) {
  TWindowManager& wm = WM();
  if (hwnd && !IsWindow(hwnd)) return nullptr;
  HWND old = wm.capture;
  if (old == hwnd) return old;
  // The new owner is in place before the old one hears of it; passing null simply ends the
  // capture.
  wm.SetCaptureWindow(hwnd);
  if (old && IsWindow(old))
    SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

bool ReleaseCapture() {
  SetCapture(nullptr);
  return true;
}

bool SetTimer(HWND hwnd, uintptr_t id, unsigned ms) {
  if (!IsWindow(hwnd)) return false;
  TWindowManager& wm = WM();
  uint64_t due = wm.Backend().Ticks() + std::max(ms, 1u);
  // A timer with the same window and id is restarted, not doubled. An interval of 0 counts as 1,
  // so at tick 1000 it is due at 1001.
  for (TWindowManager::TTimer& t : wm.timers)
    if (t.hwnd == hwnd && t.id == id) {
      t.interval = std::max(ms, 1u);
      t.due = due;
      return true;
    }
  wm.timers.push_back({hwnd, id, std::max(ms, 1u), due});
  return true;
}

bool KillTimer(HWND hwnd, uintptr_t id) {
  auto& timers = WM().timers;
  auto it = std::find_if(timers.begin(), timers.end(), [&](const TWindowManager::TTimer& t) {
    return t.hwnd == hwnd && t.id == id;
  });
  if (it == timers.end()) return false;
  timers.erase(it);
  return true;
}

HWND WindowFromPoint(TPoint screen) {
  TWindowManager& wm = WM();
  // Front to back. Disabled windows are found too; only hidden ones are passed over.
  for (auto it = wm.topLevels.rbegin(); it != wm.topLevels.rend(); ++it) {
    HWND w = *it;
    if (!w->visible || !w->rect.Contains(screen)) continue;
    TPoint p{screen.x - w->rect.Left, screen.y - w->rect.Top};  // window coordinates
    for (;;) {
      HWND hit = nullptr;
      TPoint cp{p.x - w->border, p.y - w->border};
      for (auto c = w->children.rbegin(); c != w->children.rend(); ++c)
        if ((*c)->visible && (*c)->rect.Contains(cp)) {
          hit = *c;
          break;
        }
      // A point on the window's own edge belongs to the window, even if a child's rectangle
      // reaches under it.
      if (!hit || !w->ClientInWindow().Contains(p)) return w;
      // Descends into the child with the point in its window coordinates: 15,20 in a borderless
      // form over a child at 10,10 becomes 5,10.
      p = TPoint{cp.x - hit->rect.Left, cp.y - hit->rect.Top};
      w = hit;
    }
  }
  return nullptr;
}

bool GetCursorPos(TPoint* point) {
  if (!point) return false;
  *point = WM().cursorPos;
  return true;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return WM().Backend().ScreenRect().Width();
    case SM_CYSCREEN: return WM().Backend().ScreenRect().Height();
    // From here on the sizes are fixed pixel counts, independent of the backend; an unknown index
    // gives 0.
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CYVTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    default: return 0;
  }
}

int16_t GetKeyState(int virtualKey) {
  const TWindowManager& wm = WM();
  bool down = false;
  switch (virtualKey) {
    case VK_SHIFT: down = wm.mods & kModShift; break;
    case VK_CONTROL: down = wm.mods & kModCtrl; break;
    case VK_MENU: down = wm.mods & kModAlt; break;
    case VK_LBUTTON: down = wm.buttons & MK_LBUTTON; break;
    case VK_RBUTTON: down = wm.buttons & MK_RBUTTON; break;
    default: break;
  }
  // -128 sets the high bit, so a pressed key tests as negative. Keys not listed above report as
  // up, and the toggle bit is never set.
  return down ? int16_t(-128) : int16_t(0);
}
