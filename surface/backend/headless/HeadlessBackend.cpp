/*
 * Plays a display in memory: windows are records looked up by id, and zorder_ lists the same ids
 * from bottom to top. The synthetic input methods build events and post them, and PollEvent hands
 * out the queue from its front. Present stores what a window painted, which Frame returns and
 * Screenshot composes into one picture. Calls with an unknown id change no window, and the queries
 * answer them with a default.
 */
#include "surface/backend/headless/HeadlessBackend.h"

#include <algorithm>

THeadlessBackend::THeadlessBackend(int w, int h) : width_(w), height_(h) {}
THeadlessBackend::~THeadlessBackend() = default;

NativeId THeadlessBackend::CreateNativeWindow(TNativeKind kind, const TRect& rect,
                                              const String& caption) {
  NativeId id = nextId_++;
  Window& w = windows_[id];
  w.kind = kind;
  w.rect = rect;
  w.caption = caption;
  zorder_.push_back(id);
  return id;
}

void THeadlessBackend::DestroyNativeWindow(NativeId id) {
  windows_.erase(id);
  if (keyboard_ == id) keyboard_ = 0;
  if (pointerWindow_ == id) pointerWindow_ = 0;
  // The id must leave the stacking order together with the map, since Pointer and Screenshot look
  // up each listed id with at(), which throws on a missing one.
  zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), id), zorder_.end());
}

void THeadlessBackend::ShowNativeWindow(NativeId id, bool show) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  it->second.shown = show;
  if (show) {
    // Showing also raises: with the order 1, 2, 3, showing 1 gives 2, 3, 1.
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), id), zorder_.end());
    zorder_.push_back(id);
    // A form shown gets the keyboard, as a window manager gives it.
    // (Silently: tests of windows that are shown expect no focus events of their own.)
    if (it->second.kind == TNativeKind::Form ||
        (popupsTakeKeyboard_ && it->second.kind == TNativeKind::Popup))
      MoveKeyboard(id, false);
  } else if (keyboard_ == id) {
    // No other window inherits the keyboard, and the hidden one keeps its place in the stacking
    // order.
    MoveKeyboard(0, false);
  }
}

void THeadlessBackend::MoveKeyboard(NativeId id, bool tell) {
  if (id == keyboard_) return;
  if (!tell) {
    keyboard_ = id;
    return;
  }
  // The loss is posted before the gain: going from window 1 to 2 queues FocusLost for 1, then
  // FocusGained for 2. Going to 0 queues the loss alone.
  if (keyboard_) {
    TInputEvent lost;
    lost.type = TInputEvent::FocusLost;
    lost.window = keyboard_;
    Post(lost);
  }
  keyboard_ = id;
  if (id) {
    TInputEvent gained;
    gained.type = TInputEvent::FocusGained;
    gained.window = id;
    Post(gained);
  }
}

void THeadlessBackend::FocusNativeWindow(NativeId id) {
  auto it = windows_.find(id);
  if (it != windows_.end() && it->second.shown) MoveKeyboard(id, true);
  // Counts every request, also one for a hidden or unknown window that moved nothing.
  ++keyboardRequests_;
}

void THeadlessBackend::Deactivate() { MoveKeyboard(0, true); }

void THeadlessBackend::Activate(NativeId id) { FocusNativeWindow(id); }

void THeadlessBackend::MoveNativeWindow(NativeId id, const TRect& rect) {
  auto it = windows_.find(id);
  if (it != windows_.end()) it->second.rect = rect;
}

void THeadlessBackend::SetCaption(NativeId id, const String& caption) {
  auto it = windows_.find(id);
  if (it != windows_.end()) it->second.caption = caption;
}

void THeadlessBackend::Present(NativeId id, const TBitmap& backing) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  it->second.frame.Assign(&backing);
  ++presents_;
}

bool THeadlessBackend::PollEvent(TInputEvent& event) {
  if (queue_.empty()) return false;
  event = queue_.front();
  queue_.pop_front();
  return true;
}

void THeadlessBackend::WaitEvent(int timeoutMs) {
  // Nobody can type while the program waits: time simply passes.
  if (queue_.empty() && timeoutMs > 0) now_ += uint64_t(timeoutMs);
}

TInputEvent THeadlessBackend::Pointer(TInputEvent::Type type, int x, int y) const {
  TInputEvent e;
  e.type = type;
  e.screen = TPoint{x, y};
  e.mods = mods_;
  // Searched from the top down, so the uppermost shown window under the point wins; over bare
  // screen the event's window stays 0.
  for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it) {
    const Window& w = windows_.at(*it);
    if (w.shown && w.rect.Contains(e.screen)) {
      e.window = *it;
      break;
    }
  }
  return e;
}

void THeadlessBackend::MouseMove(int x, int y) { Post(Pointer(TInputEvent::MouseMove, x, y)); }

void THeadlessBackend::MouseDown(int x, int y, int button) {
  TInputEvent e = Pointer(TInputEvent::MouseDown, x, y);
  e.button = button;
  Post(e);
}

void THeadlessBackend::MouseUp(int x, int y, int button) {
  TInputEvent e = Pointer(TInputEvent::MouseUp, x, y);
  e.button = button;
  Post(e);
}

void THeadlessBackend::Wheel(int x, int y, int delta) {
  TInputEvent e = Pointer(TInputEvent::MouseWheel, x, y);
  e.wheel = delta;
  Post(e);
}

void THeadlessBackend::Key(TInputEvent::Type type, uint16_t key, unsigned mods) {
  // Remembered for later pointer and text events: after a key press with kModShift, mouse moves
  // carry Shift until the next key call replaces it.
  mods_ = mods;
  TInputEvent e;
  e.type = type;
  e.key = key;
  e.mods = mods;
  Post(e);
}

void THeadlessBackend::KeyDown(uint16_t key, unsigned mods) { Key(TInputEvent::KeyDown, key, mods); }

void THeadlessBackend::KeyUp(uint16_t key, unsigned mods) { Key(TInputEvent::KeyUp, key, mods); }

void THeadlessBackend::Text(const String& text) {
  TInputEvent e;
  e.type = TInputEvent::Text;
  e.text = text;
  e.mods = mods_;
  Post(e);
}

void THeadlessBackend::Close(NativeId id) {
  TInputEvent e;
  e.type = TInputEvent::Close;
  e.window = id;
  Post(e);
}

const TBitmap* THeadlessBackend::Frame(NativeId id) const {
  auto it = windows_.find(id);
  // This is the window's own bitmap, not a copy, so the pointer must not be used after the window
  // is destroyed.
  return it == windows_.end() ? nullptr : &it->second.frame;
}

bool THeadlessBackend::IsShown(NativeId id) const {
  auto it = windows_.find(id);
  return it != windows_.end() && it->second.shown;
}

TRect THeadlessBackend::WindowRect(NativeId id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? TRect{} : it->second.rect;
}

String THeadlessBackend::Caption(NativeId id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? String() : it->second.caption;
}

TNativeKind THeadlessBackend::Kind(NativeId id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? TNativeKind::Form : it->second.kind;
}

std::unique_ptr<TBitmap> THeadlessBackend::Screenshot() const {
  auto shot = std::make_unique<TBitmap>(width_, height_);
  shot->Fill(RGB(0x00, 0x80, 0x80));
  // Painted from bottom to top, so higher windows overwrite lower ones.
  for (NativeId id : zorder_) {
    const Window& w = windows_.at(id);
    if (!w.shown || w.frame.Empty()) continue;
    for (int y = 0; y < w.frame.Height(); ++y) {
      int sy = w.rect.Top + y;
      if (sy < 0 || sy >= height_) continue;
      for (int x = 0; x < w.frame.Width(); ++x) {
        // Pixels off the screen are skipped: with Left at -10, frame column 10 is the first to
        // land, at screen column 0.
        int sx = w.rect.Left + x;
        if (sx < 0 || sx >= width_) continue;
        shot->Scanline(sy)[sx] = w.frame.Scanline(y)[x];
      }
    }
  }
  return shot;
}
