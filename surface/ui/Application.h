#pragma once
// The application: creates the forms, runs the message loop that turns the
// backend's input into window messages, tracks the control under the
// pointer (CM_MOUSEENTER / CM_MOUSELEAVE), shows hints, and reports an
// exception that escapes a message handler on standard error without
// stopping the loop.
#include <exception>
#include <functional>
#include <memory>

#include "surface/backend/Backend.h"
#include "surface/core/Export.h"
#include "surface/ui/Form.h"

class THintWindow;

using TExceptionEvent = std::function<void(TObject* sender, const std::exception& error)>;

class HTM_API TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* owner);
  ~TApplication() override;

  // Opens the display (the SDL backend) unless the program chose another one with
  // UseBackend (surface/backend/BackendChoice.h).
  void Initialize();

  // Creates a form owned by the application; the first one becomes the main form.
  template <typename T>
  void CreateForm(T*& reference) {
    T* form = new T(this);
    reference = form;
    if (!mainForm_) mainForm_ = form;
  }
  TCustomForm* MainForm() const { return mainForm_; }
  void FormDestroyed(TCustomForm* form);

  // Shows the main form and handles messages until it is closed; then the forms are
  // destroyed.
  void Run();
  // Handles every waiting event, due timers and pending paints, then returns.
  void ProcessMessages();
  // Waits for input or the next timer, then handles what came.
  void HandleMessage();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  // Hands one input event to the windows (what the loop does with each event).
  void DispatchEvent(const TInputEvent& event);

  // Reports an error escaping a handler: OnException when assigned, else standard error.
  void HandleException(std::exception_ptr error);
  TExceptionEvent OnException;

  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value);
  int HintPause() const { return hintPause_; }
  void SetHintPause(int ms) { hintPause_ = ms; }
  int HintHidePause() const { return hintHidePause_; }
  void SetHintHidePause(int ms) { hintHidePause_ = ms; }
  TColor HintColor() const { return hintColor_; }
  void SetHintColor(TColor value) { hintColor_ = value; }
  void CancelHint();
  // The tooltip window, null before the first hint.
  THintWindow* HintWindow() const { return hintWindow_.get(); }
  bool HintShowing() const;
  // Gives the tooltip window back (it is made again for the next hint).
  void FreeHintWindow();

  // The control under the pointer, as last told with CM_MOUSEENTER.
  TControl* MouseControl() const;

 private:
  void MouseMoved(TPoint screen);
  void SendMouse(uint32_t msg, HWND target, TPoint screen, int wheel = 0);
  void KeyDown(const TInputEvent& event);
  void RunTimers();
  void ActivateHint();
  uint64_t Now();
  TControl* ControlAtScreen(TPoint screen);

  TCustomForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool showHint_ = true;
  int hintPause_ = 500;
  int hintHidePause_ = 2500;
  TColor hintColor_ = clInfoBk;
  std::unique_ptr<THintWindow> hintWindow_;
  TControl* hintControl_ = nullptr;  // waiting for or showing a hint
  uint64_t hintDue_ = 0;             // 0: no hint pending
  uint64_t hintHideDue_ = 0;         // 0: no hint shown
  TRect hintCursorRect_;             // screen coordinates
  bool focusLost_ = false;
};

extern HTM_API TApplication* Application;
