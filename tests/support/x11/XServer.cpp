#include "tests/support/x11/XServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace xdesktop {

namespace {

using Clock = std::chrono::steady_clock;
// A loaded machine may take its time to start a server; these are upper bounds only.
constexpr auto kStartTimeout = std::chrono::seconds(30);

// Starts a program without a shell, with extra environment entries. The child inherits
// the descriptors that are not close-on-exec, and dies with this process even when that
// is killed without a chance to stop it (a test that timed out).
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    bool replaced = false;
    for (const std::string& x : extraEnv)
      if (std::strncmp(*e, x.c_str(), x.find('=') + 1) == 0) replaced = true;
    if (!replaced) envStrings.push_back(*e);
  }
  for (const std::string& x : extraEnv) envStrings.push_back(x);
  std::vector<char*> env;
  for (std::string& e : envStrings) env.push_back(e.data());
  env.push_back(nullptr);

  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid != 0) return pid;
  // The child: only async-signal-safe calls until exec.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
  int quiet = open("/dev/null", O_RDWR);
  // Quiet children: what they print is not the test's output.
  if (quiet >= 0) {
    dup2(quiet, 0);
    dup2(quiet, 1);
    dup2(quiet, 2);
  }
  execve(args[0], args.data(), env.data());
  _exit(127);
}

void Kill(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  auto until = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < until) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

bool Exited(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == pid;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

TXServer::~TXServer() { Stop(); }

TXServer::TStart TXServer::Start(bool windowManager, int width, int height) {
  Stop();
  std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty()) {
    problem_ = "Xvfb is not installed (scripts/install-deps.sh installs it)";
    return TStart::NoServer;
  }
  // Xvfb writes the display number it chose to this pipe once it accepts connections.
  int fds[2];
  if (pipe(fds) != 0) {
    problem_ = "cannot make a pipe for Xvfb";
    return TStart::NoServer;
  }
  std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> argv{xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", size,
                                "-nolisten", "tcp", "-noreset", "-nocursor"};
  // The write end survives into the child: pipe() does not make it close-on-exec.
  server_ = Spawn(argv, {});
  close(fds[1]);
  if (server_ <= 0) {
    close(fds[0]);
    problem_ = "cannot start Xvfb";
    return TStart::NoServer;
  }
  std::string number;
  auto until = Clock::now() + kStartTimeout;
  while (Clock::now() < until) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      char buffer[16];
      ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, size_t(n));
      if (number.find('\n') != std::string::npos) break;
    }
    if (Exited(server_)) {
      server_ = -1;
      break;
    }
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty()) {
    Kill(server_);
    problem_ = "Xvfb did not start (no display number within the time allowed)";
    return TStart::NoServer;
  }
  display_ = ":" + number;
  if (windowManager && !StartWindowManager()) {
    std::string problem = problem_;
    Stop();
    problem_ = problem;
    return TStart::NoWindowManager;
  }
  return TStart::Started;
}

bool TXServer::StartWindowManager() {
  std::string openbox = FindProgram("openbox");
  if (openbox.empty()) {
    problem_ = "openbox is not installed (scripts/install-deps.sh installs it)";
    return false;
  }
  char pattern[] = "/tmp/htm-openbox-home-XXXXXX";
  if (!mkdtemp(pattern)) {
    problem_ = "cannot make a home folder for openbox";
    return false;
  }
  home_ = pattern;
  windowManager_ = Spawn({openbox, "--sm-disable"},
                         {"DISPLAY=" + display_, "HOME=" + home_, "XDG_CONFIG_HOME=" + home_});
  if (windowManager_ <= 0) {
    problem_ = "cannot start openbox";
    return false;
  }
  // Ready once it manages a window: it announces itself on the root window early in its
  // start, but a window mapped before it has finished starting may stay unmapped for good.
  // A probe window is mapped (and mapped again, while it stays alone) until it lists it.
  ::Display* d = XOpenDisplay(display_.c_str());
  if (!d) {
    problem_ = "cannot connect to the new X server";
    return false;
  }
  auto old = XSetErrorHandler(IgnoreXErrors);
  Atom clients = XInternAtom(d, "_NET_CLIENT_LIST", False);
  Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
  auto managed = [&] {
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    bool listed = false;
    if (XGetWindowProperty(d, DefaultRootWindow(d), clients, 0, 1024, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success && data) {
      auto* list = reinterpret_cast<unsigned long*>(data);
      for (unsigned long i = 0; i < count; ++i)
        if (list[i] == probe) listed = true;
    }
    if (data) XFree(data);
    return listed;
  };
  bool ready = false;
  auto until = Clock::now() + kStartTimeout;
  auto remap = Clock::now();
  while (!ready && Clock::now() < until && !Exited(windowManager_)) {
    if (Clock::now() >= remap) {
      XUnmapWindow(d, probe);
      XMapWindow(d, probe);
      XSync(d, False);
      remap = Clock::now() + std::chrono::milliseconds(500);
    }
    ready = managed();
    if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  XDestroyWindow(d, probe);
  XSync(d, False);
  XSetErrorHandler(old);
  XCloseDisplay(d);
  if (!ready) problem_ = "openbox did not start within the time allowed";
  return ready;
}

void TXServer::Stop() {
  Kill(windowManager_);
  Kill(server_);
  if (!home_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
    home_.clear();
  }
  display_.clear();
}

}  // namespace xdesktop
