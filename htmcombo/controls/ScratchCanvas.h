#pragma once
// TScratchCanvas: a canvas of its own on a device context of a control's window,
// for one layout outside painting (measuring, hit tests, visible text). The
// context is taken with GetDC when the scratch canvas is made and given back with
// ReleaseDC when it goes, also when the layout throws. Its font is a new canvas's
// own, not the control's.
#include "surface/canvas/Canvas.h"
#include "surface/ui/WinControl.h"

class TScratchCanvas {
 public:
  explicit TScratchCanvas(TWinControl& control) : window_(control.Handle()), dc_(GetDC(window_)) {
    canvas_.SetHandle(dc_);
  }
  ~TScratchCanvas() {
    // Unbinding first gives the context its stock objects back before it goes.
    canvas_.SetHandle(nullptr);
    ReleaseDC(window_, dc_);
  }
  TScratchCanvas(const TScratchCanvas&) = delete;
  TScratchCanvas& operator=(const TScratchCanvas&) = delete;

  TCanvas& canvas() { return canvas_; }

 private:
  HWND window_;
  HDC dc_;
  TCanvas canvas_;
};
