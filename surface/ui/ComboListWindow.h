#pragma once
// The dropped list of a combo box: a popup window below the control (it may
// reach beyond the form) that shows the items through the combo box's owner
// drawing, highlights the item under the pointer, scrolls with a vertical
// scroll bar and the wheel when the items do not fit, and reports the item
// clicked. A scroll-bar arrow or the track held down repeats its step after a
// delay, as long as the pointer stays on it.
#include "surface/ui/WinControl.h"

class TCustomComboBox;

class TComboListWindow : public TWinControl {
 public:
  static constexpr int kBorder = 1;
  static constexpr int kWheelLines = 3;
  static constexpr unsigned kRepeatDelay = 400;     // ms before a held part repeats
  static constexpr unsigned kRepeatInterval = 50;   // ms between repeated steps

  // The parts of the scroll bar.
  enum class TScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };

  explicit TComboListWindow(TCustomComboBox* combo);
  ~TComboListWindow() override;

  void WndProc(TMessage& message) override;

  // Shows the list at a screen rectangle with `hot` highlighted and in view.
  void Open(const TRect& screenRect, int hot);
  void Close();
  bool IsOpen();

  int HotIndex() const { return hot_; }
  void SetHotIndex(int index, bool bringIntoView);
  int TopIndex() const { return top_; }
  void SetTopIndex(int index);
  int MaxTopIndex();
  // Items that fit wholly into the list.
  int PageSize();
  bool HasScrollBar();
  // Client rectangle of an item (it may lie outside the visible part).
  TRect ItemRect(int index);
  // The item under a client point, -1 when none.
  int ItemAt(TPoint client);
  TRect ScrollBarRect();
  TRect ThumbRect();
  // Items changed: keep the top and highlight within the list and repaint.
  void ItemsChanged();
  // The scroll-bar part under a client point (None outside the scroll bar).
  TScrollPart PartAt(TPoint client);

 protected:
  void CreateParams(TCreateParams& params) override;
  void PaintWindow(HDC dc) override;

 private:
  void MouseDownAt(TPoint p);
  void MouseMoveAt(TPoint p);
  void MouseUpAt(TPoint p);
  void Scroll(TScrollPart part);
  void StopRepeat();
  TRect ItemsArea();
  int InnerHeight();
  int TotalHeight();

  TCustomComboBox* combo_;
  int top_ = 0;
  int hot_ = -1;
  bool pressed_ = false;
  bool draggingThumb_ = false;
  int dragOffset_ = 0;
  TScrollPart repeating_ = TScrollPart::None;  // the part held down
  TPoint pointer_;                             // last pointer position, client coordinates
};
