#pragma once
// Scope guards for device contexts, paint cycles, brushes and canvas
// bindings: each gives back what it holds on every way out of the scope.
#include <optional>
#include <vector>

#include "surface/canvas/Canvas.h"
#include "surface/gdi/GdiObjects.h"
#include "surface/ui/WinControl.h"
#include "surface/ui/Window.h"

// A DC of a window (GetDC or GetWindowDC), released at the end of the scope.
class TWindowDCGuard {
 public:
  TWindowDCGuard(HWND hwnd, HDC dc) : hwnd_(hwnd), dc_(dc) {}
  ~TWindowDCGuard() {
    if (dc_) ReleaseDC(hwnd_, dc_);
  }
  TWindowDCGuard(const TWindowDCGuard&) = delete;
  TWindowDCGuard& operator=(const TWindowDCGuard&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// A paint cycle begun here and ended at the end of the scope.
class TPaintGuard {
 public:
  explicit TPaintGuard(HWND hwnd) : hwnd_(hwnd) { BeginPaint(hwnd_, &ps_); }
  ~TPaintGuard() { EndPaint(hwnd_, &ps_); }
  TPaintGuard(const TPaintGuard&) = delete;
  TPaintGuard& operator=(const TPaintGuard&) = delete;
  HDC dc() const { return ps_.hdc; }
  const PAINTSTRUCT& ps() const { return ps_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_;
};

// The DC a WM_PAINT message brings in wParam or, when it brings none, a paint cycle of
// the control's window begun here and ended at the end of the scope.
class TMessagePaintDC {
 public:
  TMessagePaintDC(TWinControl& control, WPARAM wParam) : dc_(reinterpret_cast<HDC>(wParam)) {
    if (dc_) return;
    cycle_.emplace(control.Handle());
    dc_ = cycle_->dc();
  }
  TMessagePaintDC(const TMessagePaintDC&) = delete;
  TMessagePaintDC& operator=(const TMessagePaintDC&) = delete;
  HDC dc() const { return dc_; }

 private:
  std::optional<TPaintGuard> cycle_;
  HDC dc_;
};

// A graphics object made here, deleted at the end of the scope.
template <typename Handle>
class TGdiGuard {
 public:
  explicit TGdiGuard(Handle object) : object_(object) {}
  ~TGdiGuard() { DeleteObject(object_); }
  TGdiGuard(const TGdiGuard&) = delete;
  TGdiGuard& operator=(const TGdiGuard&) = delete;
  Handle get() const { return object_; }

 private:
  Handle object_;
};
using TBrushGuard = TGdiGuard<HBRUSH>;

// Binds a canvas to a DC for one scope and unbinds it on every way out.
class TCanvasBinding {
 public:
  TCanvasBinding(TCanvas& canvas, HDC dc) : canvas_(canvas) { canvas_.SetHandle(dc); }
  ~TCanvasBinding() { canvas_.SetHandle(nullptr); }
  TCanvasBinding(const TCanvasBinding&) = delete;
  TCanvasBinding& operator=(const TCanvasBinding&) = delete;

 private:
  TCanvas& canvas_;
};

// Keeps a DC's origin and clipping for one scope and puts them back at its end.
class TDCStateSaver {
 public:
  explicit TDCStateSaver(HDC dc) : dc_(dc), origin_(dc->origin), hasClip_(dc->hasClip), clip_(dc->clip) {}
  ~TDCStateSaver() {
    dc_->origin = origin_;
    dc_->hasClip = hasClip_;
    dc_->clip = clip_;
    dc_->InvalidateClip();
  }
  TDCStateSaver(const TDCStateSaver&) = delete;
  TDCStateSaver& operator=(const TDCStateSaver&) = delete;

 private:
  HDC dc_;
  TPoint origin_;
  bool hasClip_;
  std::vector<TRect> clip_;
};
