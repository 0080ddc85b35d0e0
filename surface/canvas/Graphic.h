#pragma once
// A picture that can draw itself into a rectangle: bitmaps, decoded picture
// files and the engine's HTML pictures.
#include "surface/core/Component.h"
#include "surface/core/Export.h"
#include "surface/core/Geometry.h"

class TCanvas;
class TStream;

class HTM_API TGraphic : public TPersistent {
 public:
  // Draws the whole picture scaled to fill rect.
  virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;
  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int) {}
  virtual void SetHeight(int) {}

  TNotifyEvent OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange(this);
  }
};
