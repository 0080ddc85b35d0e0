/*
 * Lets a test observe and steer a control from inside its message handler. Probes that share one
 * log show the order of messages across controls, told apart by name. A message is recorded and
 * counted first, may then raise an exception, and only after that reaches the hint hook or the
 * inherited handler.
 */
#pragma once
// A windowed control for tests: records the messages it gets in a shared log and can be
// told to fail on one of them.
#include <string>
#include <vector>

#include "surface/core/Exception.h"
#include "surface/ui/WinControl.h"

struct TLogEntry {
  std::string who;
  uint32_t msg;
  friend bool operator==(const TLogEntry&, const TLogEntry&) = default;
};

class TProbe : public TWinControl {
 public:
  // The log is borrowed and must outlive the probe's last message; null turns recording off.
  TProbe(TComponent* owner, std::vector<TLogEntry>* log, std::string name, bool edge = false)
      : TWinControl(owner), log_(log), name_(std::move(name)), edge_(edge) {
    SetTabStop(true);
  }

  void WndProc(TMessage& m) override {
    if (log_ && Watched(m.Msg)) log_->push_back({name_, m.Msg});
    if (m.Msg == WM_MOUSEMOVE) lastMouse = TPoint{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
    if (m.Msg == WM_PAINT) {
      ++paints;
      if (onPaint) onPaint();
    }
    if (m.Msg == WM_NCPAINT) ++ncPaints;
    // Thrown before the inherited handler runs, but after the message was logged and counted. Zero
    // disables it.
    if (throwOn && m.Msg == throwOn) throw Exception(name_ + " failed");
    if (m.Msg == CM_HINTSHOW && onHint) {
      m.Result = onHint(*reinterpret_cast<THintInfo*>(m.LParam));
      return;
    }
    TWinControl::WndProc(m);
  }

  static bool Watched(uint32_t msg) {
    switch (msg) {
      case CM_ENTER: case CM_EXIT: case CM_MOUSEENTER: case CM_MOUSELEAVE:
      case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_SETFOCUS: case WM_KILLFOCUS:
        return true;
      default:
        return false;
    }
  }

  uint32_t throwOn = 0;
  int paints = 0;
  int ncPaints = 0;
  int creates = 0;
  TPoint lastMouse{-1, -1};
  std::function<LRESULT(THintInfo&)> onHint;
  std::function<void()> onPaint;  // called at every WM_PAINT

 protected:
  void CreateParams(TCreateParams& params) override {
    TWinControl::CreateParams(params);
    // With a border of 2 on each side, a 100 by 30 window keeps a 96 by 26 client area.
    params.border = edge_ && Ctl3D() ? 2 : 0;
  }
  void CreateWnd() override {
    ++creates;
    TWinControl::CreateWnd();
  }

 private:
  std::vector<TLogEntry>* log_;
  std::string name_;
  bool edge_;
};
