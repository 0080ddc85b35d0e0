#include "htmcombo/engine/RenderState.h"

#include "surface/gdi/DeviceContext.h"

RenderState::RenderState(const RenderArgs& args, RenderOutputs& out)
    : RefFont(args.Canvas.Font()),
      MeasureFont(args.Canvas.Font()),
      DrawFont(args.Canvas.Font()),
      BackColor(args.Canvas.Brush().Color()),
      Args(args),
      Out(out),
      Canvas(args.Canvas) {}

RenderState::~RenderState() { ReleaseRotation(*this); }

void ReleaseRotation(RenderState& State) {
  if (!State.RotatedFont) return;
  // Any change of the canvas font deselects the rotated font; while it is still selected,
  // the font it replaced is the canvas's own, unchanged and alive.
  HDC DC = State.Canvas.Handle();
  if (DC && DC->font == State.RotatedFont && State.RotationSavedFont)
    SelectObject(DC, State.RotationSavedFont);
  if (DC && DC->font == State.RotatedFont) SelectObject(DC, GetStockObject(SYSTEM_FONT));
  DeleteObject(State.RotatedFont);
  State.RotatedFont = nullptr;
  State.RotationSavedFont = nullptr;
}
