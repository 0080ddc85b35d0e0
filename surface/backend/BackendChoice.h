#pragma once
// The choice of display, the one seam between the toolkit and the concrete backends:
// the toolkit asks here for the display it opens (Application->Initialize) and for the
// virtual screen it falls back to, and a program installs the backend it wants here
// before its first window. Neither the toolkit nor a program's forms name SDL or the
// headless screen.
#include <memory>

#include "surface/backend/Backend.h"
#include "surface/core/Export.h"

class THeadlessBackend;

enum class TBackendKind {
  Sdl,       // windows on the desktop through SDL2
  Headless,  // a virtual 1024 x 768 screen without a display
};

// A new backend of that kind. Sdl opens the display and raises Exception when none can
// be opened.
HTM_API std::unique_ptr<TBackend> CreateBackend(TBackendKind kind);

// Makes backend the display of every window from now on; Application->Initialize keeps
// it. Raises Exception while a top-level window exists.
HTM_API void UseBackend(std::unique_ptr<TBackend> backend);

// Installs a headless screen of that size and hands it back, for a program's own tests:
// it takes synthetic input and shows what the windows painted (surface/backend/headless/
// HeadlessBackend.h). It lives until another backend replaces it.
HTM_API THeadlessBackend& UseHeadlessBackend(int screenWidth = 1024, int screenHeight = 768);
