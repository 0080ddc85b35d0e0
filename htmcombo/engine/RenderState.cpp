#include "htmcombo/engine/RenderState.h"

#include <utility>

#include "surface/gdi/DeviceContext.h"

namespace {

// Run-size buffers are kept between calls on a thread, so that a call of a warm thread
// allocates nothing for them; a call made while another is running gets an empty one.
thread_local std::vector<RunSize> SpareRunSizes;
thread_local std::vector<ImageSize> SpareImageSizes;
thread_local std::vector<TagRecord> SpareTagRecords;
thread_local bool ReplayOn = true;

}  // namespace

void SetRunSizeReplay(bool On) { ReplayOn = On; }

RenderState::RenderState(const RenderArgs& args, RenderOutputs& out)
    : RefFont(args.Canvas.Font()),
      BackColor(args.Canvas.Brush().Color()),
      Args(args),
      Out(out),
      Canvas(args.Canvas) {
  // Only a call that hit-tests has a positioning pass that measures without drawing.
  ReplayRunSizes = ReplayOn && args.HitTestOnly && !args.MeasureOnly;
  if (ReplayRunSizes) {
    RunSizes.swap(SpareRunSizes);
    ImageSizes.swap(SpareImageSizes);
    TagRecords.swap(SpareTagRecords);
  }
}

RenderState::~RenderState() {
  ReleaseRotation(*this);
  if (!ReplayRunSizes) return;
  if (RunSizes.capacity() > SpareRunSizes.capacity()) {
    RunSizes.clear();
    RunSizes.swap(SpareRunSizes);
  }
  if (ImageSizes.capacity() > SpareImageSizes.capacity()) {
    ImageSizes.clear();
    ImageSizes.swap(SpareImageSizes);
    TagRecords.swap(SpareTagRecords);
  }
}

void RenderState::KeepFont(std::optional<TFont>& Kept) {
  const TFont& Font = Canvas.Font();
  if (Font.SameAs(RefFont))
    Kept.reset();
  else if (Kept)
    Kept->Assign(Font);
  else
    Kept.emplace(Font);
}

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
