#pragma once
// What the window layer needs from a display: native top-level windows that
// show a bitmap, input events in screen coordinates, a cursor and a clock.
// The SDL backend drives a real display; the headless backend a virtual one.
#include <cstdint>
#include <string>

#include "surface/core/Export.h"
#include "surface/core/Geometry.h"
#include "surface/core/Strings.h"
#include "surface/ui/Messages.h"

class TBitmap;

enum class TNativeKind { Form, Popup, Tooltip };
using NativeId = uint32_t;

enum : unsigned { kModShift = 1, kModCtrl = 2, kModAlt = 4 };

struct TInputEvent {
  enum Type {
    None,
    MouseMove,
    MouseDown,
    MouseUp,
    MouseWheel,
    MouseLeave,   // the pointer left all windows of the program
    KeyDown,
    KeyUp,
    Text,         // typed characters (Windows-1252)
    Close,        // the user asked to close a form's window
    Moved,        // the display moved a window; `screen` is its new top-left corner
    Hidden,       // the display hid a window (minimised it, or put it on another desktop)
    FocusGained,
    FocusLost,
    Expose,       // the display lost a window's pixels; show the backing again
    Quit,
  };
  Type type = None;
  NativeId window = 0;
  TPoint screen;       // pointer position (screen coordinates)
  int button = 0;      // 1 left, 2 right, 3 middle
  int wheel = 0;       // WHEEL_DELTA per notch, positive away from the user
  uint16_t key = 0;    // virtual key code
  unsigned mods = 0;   // kMod* held during the event
  String text;
};

class HTM_API TBackend {
 public:
  virtual ~TBackend() = default;

  virtual TRect ScreenRect() const = 0;
  virtual NativeId CreateNativeWindow(TNativeKind kind, const TRect& screenRect,
                                      const String& caption) = 0;
  virtual void DestroyNativeWindow(NativeId id) = 0;
  virtual void ShowNativeWindow(NativeId id, bool show) = 0;
  virtual void MoveNativeWindow(NativeId id, const TRect& screenRect) = 0;
  virtual void SetCaption(NativeId id, const String& caption) = 0;
  // Shows the window's backing bitmap (the whole window, top-left at the window's corner).
  virtual void Present(NativeId id, const TBitmap& backing) = 0;
  virtual void SetCursor(TCursor cursor) = 0;
  // While a window holds the pointer, every press, release and move on the screen is
  // reported to the program, also over other programs' windows, which then see none of
  // them; 0 gives the pointer back.
  virtual void CapturePointer(NativeId id) = 0;
  // The window of the program that has the keyboard focus now; 0 when another program,
  // or nobody, has it.
  virtual NativeId KeyboardWindow() = 0;
  // Gives the keyboard focus to a shown window of the program.
  virtual void FocusNativeWindow(NativeId id) = 0;
  virtual bool PollEvent(TInputEvent& event) = 0;
  // Returns when an event may be waiting or after timeoutMs.
  virtual void WaitEvent(int timeoutMs) = 0;
  // Milliseconds since an arbitrary start.
  virtual uint64_t Ticks() = 0;
};
