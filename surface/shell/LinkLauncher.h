#pragma once
// Opening a link with the desktop's default handler, through a launcher that tests
// can replace for a scope.
//
// The program calls OpenLink; by default it reaches the desktop launcher, which
// starts `xdg-open` with the link as its only argument. Opening never blocks the
// caller, never throws and reports nothing: a link that cannot be opened is dropped.
#include "surface/core/Export.h"
#include "surface/core/Strings.h"

class TLinkLauncher {
 public:
  virtual ~TLinkLauncher() = default;
  // Opens a Windows-1252 target; failures are the launcher's to swallow.
  virtual void Open(const String& target) = 0;
};

// Starts `xdg-open` (looked up on PATH) with the target, as UTF-8, as its one
// argument: no shell, no command line. The child reads /dev/null, writes to
// /dev/null, keeps no other descriptor of ours and runs in a session of its own;
// a thread of its own waits for it, so nothing is left behind once it ends.
// Targets that are empty, begin with "-" (xdg-open would read an option) or hold a
// NUL byte (it would cut the argument short) are not passed on.
class TDesktopLinkLauncher : public TLinkLauncher {
 public:
  void Open(const String& target) override;
  // Whether Open would hand the target to xdg-open.
  static bool Launchable(const String& target);
};

// The launcher OpenLink uses: the one installed last by a live TScopedLinkLauncher,
// otherwise the desktop launcher.
TLinkLauncher& CurrentLinkLauncher();

// Makes `launcher` the current one for the lifetime of this object, then puts the
// previous one back. Scopes nest; they are meant for the window thread (tests).
class TScopedLinkLauncher {
 public:
  explicit TScopedLinkLauncher(TLinkLauncher& launcher);
  ~TScopedLinkLauncher();
  TScopedLinkLauncher(const TScopedLinkLauncher&) = delete;
  TScopedLinkLauncher& operator=(const TScopedLinkLauncher&) = delete;

 private:
  TLinkLauncher* previous_;
};

// Hands the target to the current launcher; whatever goes wrong is dropped.
HTM_API void OpenLink(const String& target) noexcept;
