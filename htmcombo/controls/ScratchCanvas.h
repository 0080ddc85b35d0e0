#pragma once
// TScratchCanvas: the canvas a control lays its items out on outside painting
// (measuring, hit tests, visible text). Those layouts draw nothing, so it stands on a
// device context of its own that draws nowhere, kept for the control's life: its font
// stays selected and resolved from one layout to the next, where a context taken from
// the window for every layout cost as much as the layout. Each layout starts from a new
// canvas's font, brush and pen, not the control's.
#include "surface/canvas/Canvas.h"

class TScratchCanvas {
 public:
  TScratchCanvas() : dc_(new DeviceContext(nullptr, TPoint{0, 0}, TRect{})) { canvas_.SetHandle(dc_); }
  ~TScratchCanvas() {
    // Unbinding first gives the context its stock objects back before it goes.
    canvas_.SetHandle(nullptr);
    DeleteDC(dc_);
  }
  TScratchCanvas(const TScratchCanvas&) = delete;
  TScratchCanvas& operator=(const TScratchCanvas&) = delete;

  // The canvas with the tools a new one has.
  TCanvas& Fresh() {
    canvas_.Font().Assign(font_);
    canvas_.Brush().Assign(brush_);
    canvas_.Pen().Assign(pen_);
    return canvas_;
  }

 private:
  HDC dc_;
  TCanvas canvas_;
  const TFont font_;
  const TBrush brush_;
  const TPen pen_;
};
