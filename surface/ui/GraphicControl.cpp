/*
 * Paints a windowless control by binding its canvas to the DC that WM_PAINT carries; a WM_PAINT
 * without a DC goes to TControl.
 */
#include "surface/ui/GraphicControl.h"

#include "surface/ui/DCGuards.h"

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), canvas_(this) {}

TGraphicControl::~TGraphicControl() { canvas_.FreeHandle(); }

void TGraphicControl::WndProc(TMessage& m) {
  if (m.Msg == WM_PAINT && m.WParam) {
    canvas_.FreeHandle();
    TCanvasBinding bind(canvas_, reinterpret_cast<HDC>(m.WParam));
    Paint();
    return;
  }
  TControl::WndProc(m);
}
