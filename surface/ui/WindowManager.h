#pragma once
// The state behind the window calls: the live windows, the top-level windows
// in z-order, focus, capture, pointer and modifier state, and the backend
// that shows the top-level windows.
#include <exception>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "surface/backend/Backend.h"
#include "surface/ui/Window.h"

class TWindowManager {
 public:
  static TWindowManager& Instance();

  // The backend in use; a headless one is made when none was installed, so that
  // windows never reach a display by accident.
  TBackend& Backend();
  bool HasBackend() const { return backend_ != nullptr; }
  // Installs a backend. Only allowed while no top-level window exists.
  void SetBackend(std::unique_ptr<TBackend> backend);

  // Paints every window with a pending frame or update region, parents before children,
  // then shows the changed backing bitmaps. Errors raised by a handler go to onError
  // (painting goes on with the next window); without it they pass on to the caller.
  void PaintPending(const std::function<void(std::exception_ptr)>& onError = {});
  void PresentDirty();

  HWND FindByNative(NativeId id) const;
  // Sets the capture window and gives the display's pointer to its top-level window
  // (null: back to everyone). Sends no message.
  void SetCaptureWindow(HWND hwnd);
  void BringToFront(HWND hwnd);

  std::vector<HWND> topLevels;  // back to front
  std::unordered_set<HWND> live;
  HWND focus = nullptr;
  HWND capture = nullptr;
  TPoint cursorPos{-1, -1};
  unsigned mods = 0;     // kMod* held
  unsigned buttons = 0;  // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON held
  TControl* mouseControl = nullptr;  // the control under the pointer
  // Shows the cursor of the control under the pointer.
  void UpdateCursor();

  struct TTimer {
    HWND hwnd;
    uintptr_t id;
    unsigned interval;
    uint64_t due;  // backend ticks
  };
  std::vector<TTimer> timers;
  // When the next timer is due (backend ticks), 0 when there is none.
  uint64_t NextTimerDue() const;
  // Sends WM_TIMER for every timer due now, each once, and sets its next time.
  void RunDueTimers();

 private:
  TWindowManager() = default;
  void PaintTree(HWND hwnd, const std::function<void(std::exception_ptr)>& onError);
  std::unique_ptr<TBackend> backend_;
};
