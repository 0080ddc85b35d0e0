#pragma once
// A display without a screen, for tests: windows live on a virtual screen,
// input is injected as events, time moves only when told to, and what the
// windows show can be read back as bitmaps.
#include <deque>
#include <map>
#include <memory>

#include "surface/backend/Backend.h"
#include "surface/core/Export.h"
#include "surface/raster/Bitmap.h"

class HTM_API THeadlessBackend : public TBackend {
 public:
  explicit THeadlessBackend(int screenWidth = 1024, int screenHeight = 768);
  ~THeadlessBackend() override;

  TRect ScreenRect() const override { return TRect{0, 0, width_, height_}; }
  NativeId CreateNativeWindow(TNativeKind kind, const TRect& screenRect,
                              const String& caption) override;
  void DestroyNativeWindow(NativeId id) override;
  void ShowNativeWindow(NativeId id, bool show) override;
  void MoveNativeWindow(NativeId id, const TRect& screenRect) override;
  void SetCaption(NativeId id, const String& caption) override;
  void Present(NativeId id, const TBitmap& backing) override;
  void SetCursor(TCursor cursor) override { cursor_ = cursor; }
  void CapturePointer(NativeId id) override { pointerWindow_ = id; }
  NativeId KeyboardWindow() override { return keyboard_; }
  void FocusNativeWindow(NativeId id) override;
  bool PollEvent(TInputEvent& event) override;
  void WaitEvent(int timeoutMs) override;
  uint64_t Ticks() override { return now_; }

  // ---- for tests ----
  void Post(const TInputEvent& event) { queue_.push_back(event); }
  void MouseMove(int x, int y);
  void MouseDown(int x, int y, int button = 1);
  void MouseUp(int x, int y, int button = 1);
  void Wheel(int x, int y, int delta);
  void KeyDown(uint16_t key, unsigned mods = 0);
  void KeyUp(uint16_t key, unsigned mods = 0);
  void Text(const String& text);
  void Close(NativeId id);
  // Another program takes the keyboard (FocusLost), or the window gets it back (FocusGained).
  void Deactivate();
  void Activate(NativeId id);
  // A display without a window manager: a shown popup takes the keyboard, and a hidden
  // window leaves it to nobody.
  void SetPopupsTakeKeyboard(bool value) { popupsTakeKeyboard_ = value; }
  // Moves the virtual clock on.
  void Advance(uint64_t ms) { now_ += ms; }

  TCursor Cursor() const { return cursor_; }
  // The window that holds the pointer (CapturePointer), 0 for none.
  NativeId PointerWindow() const { return pointerWindow_; }
  // How often the program asked to give a window the keyboard (FocusNativeWindow).
  int KeyboardRequests() const { return keyboardRequests_; }
  int PresentCount() const { return presents_; }
  // The last frame presented for a window (empty bitmap when none).
  const TBitmap* Frame(NativeId id) const;
  bool IsShown(NativeId id) const;
  TRect WindowRect(NativeId id) const;
  String Caption(NativeId id) const;
  TNativeKind Kind(NativeId id) const;
  // The virtual screen: desktop colour with the shown windows in z-order.
  std::unique_ptr<TBitmap> Screenshot() const;

 private:
  struct Window {
    TNativeKind kind = TNativeKind::Form;
    TRect rect;
    String caption;
    bool shown = false;
    TBitmap frame;
  };
  TInputEvent Pointer(TInputEvent::Type type, int x, int y) const;
  // Posts a key event; its modifiers also hold for the pointer and text events after it.
  void Key(TInputEvent::Type type, uint16_t key, unsigned mods);

  int width_, height_;
  NativeId nextId_ = 1;
  std::map<NativeId, Window> windows_;
  std::vector<NativeId> zorder_;  // back to front
  std::deque<TInputEvent> queue_;
  uint64_t now_ = 0;
  TCursor cursor_ = crDefault;
  unsigned mods_ = 0;
  int presents_ = 0;
  NativeId pointerWindow_ = 0;
  NativeId keyboard_ = 0;
  bool popupsTakeKeyboard_ = false;
  int keyboardRequests_ = 0;
  // Moves the keyboard; with `tell`, as a display tells it: FocusLost to the window that
  // had it, FocusGained to the one that gets it.
  void MoveKeyboard(NativeId id, bool tell);
};
