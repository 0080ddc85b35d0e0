#pragma once
// A private X server for tests and benchmarks of the real desktop path: an Xvfb started
// on a display number it picks itself, optionally with a window manager (openbox) on it,
// both stopped again when the object goes. Nothing of the user's own display is touched.
#include <string>
#include <sys/types.h>

namespace xdesktop {

class TXServer {
 public:
  TXServer() = default;
  ~TXServer();
  TXServer(const TXServer&) = delete;
  TXServer& operator=(const TXServer&) = delete;

  enum class TStart { Started, NoServer, NoWindowManager };
  // Starts Xvfb (a 1024 x 768 screen of 24 bits) and, with `windowManager`, openbox, and
  // waits until they serve. Problem() says what went wrong when one of them did not start.
  TStart Start(bool windowManager, int width = 1024, int height = 768);
  void Stop();

  // ":N", the value for DISPLAY.
  const std::string& Display() const { return display_; }
  const std::string& Problem() const { return problem_; }

 private:
  bool StartWindowManager();

  pid_t server_ = -1;
  pid_t windowManager_ = -1;
  std::string display_;
  std::string problem_;
  std::string home_;  // an empty home for the window manager, so no user settings apply
};

// Finds a program on PATH; empty when there is none.
std::string FindProgram(const std::string& name);

}  // namespace xdesktop
