#pragma once
// The tooltip window that shows a hint text near the pointer.
#include "surface/ui/ControlCanvas.h"
#include "surface/ui/WinControl.h"

class THintWindow : public TWinControl {
 public:
  explicit THintWindow(TComponent* owner);
  ~THintWindow() override;

  // The window size needed for the text, at most maxWidth pixels wide.
  TRect CalcHintRect(int maxWidth, const String& text);
  // Shows the text in a window at `screenRect`.
  void ActivateHint(const TRect& screenRect, const String& text);
  void ReleaseHint();
  bool IsShowing();

 protected:
  void CreateParams(TCreateParams& params) override;
  void PaintWindow(HDC dc) override;

 private:
  TControlCanvas canvas_;
};
