#include "surface/ui/WindowManager.h"

#include <algorithm>

#include "surface/backend/BackendChoice.h"
#include "surface/core/Exception.h"
#include "surface/raster/Bitmap.h"
#include "surface/ui/Control.h"

TWindowManager& TWindowManager::Instance() {
  static TWindowManager* instance = new TWindowManager();  // lives for the whole program
  return *instance;
}

TBackend& TWindowManager::Backend() {
  if (!backend_) backend_ = CreateBackend(TBackendKind::Headless);
  return *backend_;
}

void TWindowManager::SetBackend(std::unique_ptr<TBackend> backend) {
  if (!topLevels.empty()) throw Exception("Cannot change the display while windows exist");
  backend_ = std::move(backend);
  cursorPos = TPoint{-1, -1};
  mods = buttons = 0;
}

void TWindowManager::PaintTree(HWND hwnd, const std::function<void(std::exception_ptr)>& onError) {
  if (!onError) {
    UpdateWindow(hwnd);
    return;
  }
  try {
    UpdateWindow(hwnd);
  } catch (...) {
    onError(std::current_exception());
  }
}

void TWindowManager::PaintPending(const std::function<void(std::exception_ptr)>& onError) {
  // A handler that keeps failing must not stop the others from painting; each top-level
  // tree is painted on its own, and a tree that failed is marked valid, so that it is not
  // painted again and again. A tree that painted cleanly keeps what its handlers
  // invalidated meanwhile, for the next round.
  std::vector<HWND> tops = topLevels;
  for (HWND top : tops) {
    if (!IsWindow(top) || !top->visible) continue;
    bool failed = false;
    if (onError)
      PaintTree(top, [&](std::exception_ptr e) {
        failed = true;
        onError(e);
      });
    else
      PaintTree(top, nullptr);
    if (!failed || !IsWindow(top)) continue;
    std::vector<HWND> order{top};
    for (size_t i = 0; i < order.size(); ++i) {
      order[i]->frameDirty = false;
      ValidateRect(order[i], nullptr);
      for (HWND c : order[i]->children) order.push_back(c);
    }
  }
  PresentDirty();
}

void TWindowManager::PresentDirty() {
  if (!backend_) return;
  for (HWND top : topLevels) {
    if (!top->presentDirty) continue;
    top->presentDirty = false;
    if (top->visible && top->native) backend_->Present(top->native, *top->backing);
  }
}

HWND TWindowManager::FindByNative(NativeId id) const {
  for (HWND top : topLevels)
    if (top->native == id) return top;
  return nullptr;
}

void TWindowManager::SetCaptureWindow(HWND hwnd) {
  capture = hwnd;
  NativeId native = hwnd ? hwnd->TopLevel()->native : 0;
  if (backend_) backend_->CapturePointer(native);
}

void TWindowManager::BringToFront(HWND hwnd) {
  auto it = std::find(topLevels.begin(), topLevels.end(), hwnd);
  if (it == topLevels.end()) return;
  topLevels.erase(it);
  topLevels.push_back(hwnd);
}

void TWindowManager::UpdateCursor() {
  Backend().SetCursor(mouseControl ? mouseControl->Cursor() : crDefault);
}

uint64_t TWindowManager::NextTimerDue() const {
  uint64_t next = 0;
  for (const TTimer& t : timers)
    if (!next || t.due < next) next = t.due;
  return next;
}

void TWindowManager::RunDueTimers() {
  uint64_t now = Backend().Ticks();
  // A handler may set or kill timers: the due ones are collected first.
  std::vector<std::pair<HWND, uintptr_t>> due;
  for (TTimer& t : timers)
    if (t.due <= now) {
      due.emplace_back(t.hwnd, t.id);
      t.due = now + t.interval;
    }
  for (auto [hwnd, id] : due) SendMessage(hwnd, WM_TIMER, id, 0);
}
