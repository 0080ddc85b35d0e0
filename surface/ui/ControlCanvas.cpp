/*
 * Supplies a control's canvas with a client device context on demand, keeping it in own_ for reuse
 * until FreeHandle unbinds and deletes it.
 */
#include "surface/ui/ControlCanvas.h"

#include "surface/ui/WinControl.h"

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::FreeHandle() {
  SetHandle(nullptr);
  if (own_) {
    DeleteDC(own_);
    own_ = nullptr;
  }
}

void TControlCanvas::CreateHandle() {
  if (own_) {
    SetHandle(own_);
    return;
  }
  if (auto* win = dynamic_cast<TWinControl*>(control_)) {
    own_ = GetDC(win->Handle());
  } else if (control_->Parent()) {
    // A control without a window draws on its parent's client area.
    own_ = GetDC(control_->Parent()->Handle());
    if (own_) {
      // Moves the origin to the control's corner, so that drawing starts at 0,0.
      own_->origin.x += control_->Left();
      own_->origin.y += control_->Top();
      IntersectClipRect(own_, 0, 0, control_->Width(), control_->Height());
    }
  }
  SetHandle(own_);
}
