#pragma once
// TBaseCustomComboBox: the host combo box with a flat look. While Flat is on
// it paints, over the host's own painting, a border of three one-pixel rings
// and a drop-down button of its own that follow the focus, the pointer, the
// open list and the enabled state.
#include "surface/core/Export.h"
#include "surface/ui/ComboBox.h"

class HTM_API TBaseCustomComboBox : public TCustomComboBox {
 public:
  explicit TBaseCustomComboBox(TComponent* owner);

  void WndProc(TMessage& message) override;

  bool AutoFocus() const { return autoFocus_; }
  void SetAutoFocus(bool value);
  bool Flat() const { return flat_; }
  void SetFlat(bool value);
  bool Etched() const { return etched_; }
  void SetEtched(bool value);
  int ButtonWidth() const { return buttonWidth_; }
  // Values outside 14..32 are ignored.
  void SetButtonWidth(int value);
  bool FocusBorder() const { return focusBorder_; }
  void SetFocusBorder(bool value);
  // The pointer is over the control (as the enter and leave notifications said).
  bool MouseInControl() const { return mouseInControl_; }

 private:
  bool IsHot();
  bool ShowsFocusBorder();
  // The whole window in its own coordinates, as its window DC addresses it.
  TRect WindowArea();
  // Where the client area starts in the window (the width of the sunken edge).
  TPoint ClientOffset();
  void DrawBorder(HDC dc);
  void DrawButton(HDC dc);
  void DrawFlatFrame();
  void PaintFlat(TMessage& message);

  bool autoFocus_ = false;
  bool flat_ = true;
  bool etched_ = false;
  TColor savedColor_;
  bool savedParentColor_;
  int buttonWidth_;
  bool focusBorder_ = false;
  bool mouseInControl_ = false;
};
