#pragma once
// A canvas on a control: bound to a device context given from outside (as
// while painting), or on first use to a client DC of the control's window,
// which FreeHandle gives back.
#include "surface/canvas/Canvas.h"
#include "surface/core/Export.h"

class TControl;

class HTM_API TControlCanvas : public TCanvas {
 public:
  explicit TControlCanvas(TControl* control) : control_(control) {}
  ~TControlCanvas() override;
  // Unbinds the canvas; a DC the canvas took itself is released.
  void FreeHandle();

 protected:
  void CreateHandle() override;

 private:
  TControl* control_;
  HDC own_ = nullptr;
};
