#pragma once
// TWinControl: a control with a window of its own (created on demand,
// destroyed and created again by RecreateWnd), child controls, keyboard
// input, focus and the tab order, and the sunken edge while Ctl3D is on for
// the classes that ask for one.
#include <vector>

#include "surface/core/Export.h"
#include "surface/ui/Control.h"
#include "surface/ui/Window.h"

struct TCreateParams {
  TWindowKind kind = TWindowKind::Child;
  TRect rect;      // parent client coordinates, screen for top-level kinds
  int border = 0;  // non-client edge, 2 for the sunken client edge
};

class HTM_API TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  void WndProc(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;

  // The window, created with its parents' when needed.
  HWND Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  void HandleNeeded() { Handle(); }
  // Gives the window back (children first); the next Handle() makes a new one.
  void DestroyHandle();
  // Destroys the window and creates it again, e.g. after a change of its style.
  void RecreateWnd();

  void SetBounds(int left, int top, int width, int height) override;
  TRect ClientRect() override;
  TPoint ClientOrigin() override;
  void SetVisible(bool value) override;
  void SetEnabled(bool value) override;
  void SetParent(TWinControl* parent) override;
  void Invalidate() override;
  void Update() override;

  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool value);
  bool ParentCtl3D() const { return parentCtl3D_; }
  void SetParentCtl3D(bool value);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool value) { tabStop_ = value; }
  int TabOrder() const;
  void SetTabOrder(int value);
  TBrush& Brush() { return brush_; }

  bool Focused();
  virtual bool CanFocus();
  // Gives the control the keyboard focus; a disabled or hidden control raises
  // EInvalidOperation.
  virtual void SetFocus();

  int ControlCount() const { return int(controls_.size()); }
  TControl* Controls(int index) const { return controls_[size_t(index)]; }
  // The child control under a client point (the last one added wins).
  TControl* ControlAtPos(TPoint point, bool allowDisabled, bool allowWinControls = true);
  // Windowed children in tab order.
  std::vector<TWinControl*> TabList() const;
  // The next (or previous) control in tab order after `current` that can take the focus,
  // searched through nested parents; null when none.
  TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop);
  void SelectNext(TWinControl* current, bool forward, bool checkTabStop);
  void NotifyControls(uint32_t msg);

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;

 protected:
  virtual void CreateParams(TCreateParams& params);
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // The window's own painting with the DC given (sent to DefaultHandler as WM_PAINT).
  virtual void PaintWindow(HDC dc);
  // Paints the non-windowed children onto the DC (client coordinates).
  void PaintControls(HDC dc);
  // Window rectangle read back after the window moved.
  void UpdateBounds();
  // True for keys the control handles itself instead of the dialog (Tab moving on).
  virtual bool WantsKey(uint16_t key);

  virtual void KeyDown(uint16_t& key, TShiftState shift);
  virtual void KeyUp(uint16_t& key, TShiftState shift);
  virtual void KeyPress(char& key);
  virtual void DoEnter();
  virtual void DoExit();

 private:
  friend class TControl;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void CreateChildHandles();
  void PaintHandler(TMessage& message);
  // The window's non-client edge, or the one CreateParams asks for while there is no window.
  int BorderWidth();

  HWND handle_ = nullptr;
  bool creatingHandle_ = false;
  std::vector<TControl*> controls_;  // children, in the order they were added
  std::vector<TWinControl*> tabList_;
  bool ctl3D_ = true;
  bool parentCtl3D_ = true;
  bool tabStop_ = false;
  TBrush brush_;
};
