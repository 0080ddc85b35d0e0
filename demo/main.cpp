// The demonstration program: five HTML combo boxes on one form, read from the form
// data stored with the program. Without a display it tours the form on the headless
// backend and writes pictures of what it shows.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "demo/HeadlessTour.h"
#include "demo/Uhtmcom.h"
#include "htmcombo/Version.h"
#include "surface/ui/Application.h"

namespace {

const char kUsage[] =
    "usage: htmcombo_demo [--tour DIR] [--version]\n"
    "\n"
    "Opens the demonstration form: five HTML combo boxes showing mixed tags, indentation\n"
    "with images, two columns, lookup and sorting, and pictures from a picture container.\n"
    "Closing the form ends the program.\n"
    "\n"
    "Without a display (neither DISPLAY nor WAYLAND_DISPLAY set), or with --tour, the form\n"
    "runs on a headless screen through a short tour instead: the form at start, each list\n"
    "dropped in turn, \"a\" then \"s\" typed into the lookup list, the mouse over the link\n"
    "of list 1. Each step is written as a PNG picture into DIR (default:\n"
    "$TMPDIR/htmcombo-demo-tour, or /tmp/htmcombo-demo-tour), its path printed, and the\n"
    "program ends with status 0.\n";

// A variable that is set but empty counts as no display; either one with a value is enough.
bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

std::string DefaultTourDir() {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR is treated like an unset one and falls back to /tmp.
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/htmcombo-demo-tour";
}

}  // namespace

int main(int argc, char** argv) {
  std::string tourDir;
  // Arguments are taken in order, and --help or --version ends the program at once, even after a
  // --tour.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--version")) {
      std::printf("htmcombo_demo %s\n", HTMCOMBO_VERSION);
      return 0;
    }
    // Takes the next argument as the directory, whatever it looks like. As the last argument,
    // --tour has no directory and falls through to the usage text and status 2; given twice, the
    // later directory wins.
    if (!std::strcmp(argv[i], "--tour") && i + 1 < argc) {
      tourDir = argv[++i];
      continue;
    }
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    // A named directory forces the tour even where a display exists; without one, the tour runs
    // only when there is no display, in the default directory.
    if (!tourDir.empty() || !HasDisplay()) {
      if (tourDir.empty()) {
        tourDir = DefaultTourDir();
        std::printf("No display: touring the demonstration on a headless screen.\n");
      }
      return RunHeadlessTour(tourDir);
    }
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
  } catch (const std::exception& e) {
    // Exceptions from either road arrive here, such as the EReadError of a stored form that lacks
    // a component, and become a message and status 1.
    std::fprintf(stderr, "htmcombo_demo: %s\n", e.what());
    return 1;
  }
  return 0;
}
