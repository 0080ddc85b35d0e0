#include "surface/shell/LinkLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Reaping a child without blocking the caller and without waiting for any child but
// our own (no SIGCHLD handler, no waitpid(-1)): a small thread per child waits for
// that pid alone. Links are opened at the pace of clicks, so a thread each is cheap.
class TChildReaper {
 public:
  void Reap(pid_t child) {
    RetryUnwatched();
    try {
      StartWaiter(child);
    } catch (const std::system_error&) {
      // No thread to be had: collect it on a later call, if it has ended by then.
      std::lock_guard guard(lock_);
      unwatched_.push_back(child);
    }
  }

 private:
  static void WaitFor(pid_t child) {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }

  // The waiter starts with every signal blocked, so that signals meant for the
  // program keep reaching its own threads.
  static void StartWaiter(pid_t child) {
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    try {
      std::thread(WaitFor, child).detach();
    } catch (...) {
      pthread_sigmask(SIG_SETMASK, &previous, nullptr);
      throw;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }

  void RetryUnwatched() {
    std::lock_guard guard(lock_);
    std::erase_if(unwatched_, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
  }

  std::mutex lock_;
  std::vector<pid_t> unwatched_;
};

TChildReaper& Reaper() {
  static TChildReaper reaper;
  return reaper;
}

// The spawn settings, given back on every way out.
class TSpawnSettings {
 public:
  TSpawnSettings() {
    okActions_ = posix_spawn_file_actions_init(&actions_) == 0;
    okAttributes_ = posix_spawnattr_init(&attributes_) == 0;
  }
  ~TSpawnSettings() {
    if (okActions_) posix_spawn_file_actions_destroy(&actions_);
    if (okAttributes_) posix_spawnattr_destroy(&attributes_);
  }
  TSpawnSettings(const TSpawnSettings&) = delete;
  TSpawnSettings& operator=(const TSpawnSettings&) = delete;

  // Standard streams on /dev/null, every other descriptor closed, default signal
  // handling with nothing blocked, and a session of its own so that the handler
  // outlives a Ctrl+C meant for the program.
  bool Prepare() {
    if (!okActions_ || !okAttributes_) return false;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    return posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0 &&
           posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0) == 0 &&
           posix_spawn_file_actions_adddup2(&actions_, 1, 2) == 0 &&
           posix_spawn_file_actions_addclosefrom_np(&actions_, 3) == 0 &&
           posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
           posix_spawnattr_setsigdefault(&attributes_, &all) == 0 &&
           posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK |
                                                      POSIX_SPAWN_SETSIGDEF |
                                                      POSIX_SPAWN_SETSID) == 0;
  }
  const posix_spawn_file_actions_t* Actions() const { return &actions_; }
  const posix_spawnattr_t* Attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
  bool okActions_ = false;
  bool okAttributes_ = false;
};

TLinkLauncher* gInstalled = nullptr;  // the innermost TScopedLinkLauncher's launcher

}  // namespace

bool TDesktopLinkLauncher::Launchable(const String& target) {
  return !target.empty() && target.front() != '-' && target.find('\0') == String::npos;
}

void TDesktopLinkLauncher::Open(const String& target) {
  if (!Launchable(target)) return;
  TSpawnSettings settings;
  if (!settings.Prepare()) return;
  std::string program = "xdg-open";
  std::string argument = Cp1252ToUtf8(target);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  // On failure (no xdg-open on PATH, for one) the child, if any, was already reaped.
  if (posix_spawnp(&child, program.c_str(), settings.Actions(), settings.Attributes(), argv,
                   environ) != 0)
    return;
  Reaper().Reap(child);
}

TLinkLauncher& CurrentLinkLauncher() {
  static TDesktopLinkLauncher desktop;
  return gInstalled ? *gInstalled : desktop;
}

TScopedLinkLauncher::TScopedLinkLauncher(TLinkLauncher& launcher) : previous_(gInstalled) {
  gInstalled = &launcher;
}

TScopedLinkLauncher::~TScopedLinkLauncher() { gInstalled = previous_; }

void OpenLink(const String& target) noexcept {
  try {
    CurrentLinkLauncher().Open(target);
  } catch (...) {
    // Opening a link reports nothing, like a desktop shell that cannot open it.
  }
}
