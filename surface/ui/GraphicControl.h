#pragma once
// A control without a window of its own: it paints on its parent's client
// area during the parent's paint cycle.
#include "surface/core/Export.h"
#include "surface/ui/Control.h"
#include "surface/ui/ControlCanvas.h"

class HTM_API TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;

  TCanvas& Canvas() { return canvas_; }
  void WndProc(TMessage& message) override;

 protected:
  // Paints the control on Canvas, with (0, 0) at the control's top-left corner.
  virtual void Paint() {}

 private:
  TControlCanvas canvas_;
};
