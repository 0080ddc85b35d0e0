#pragma once
// The backend for a real display, through SDL2.
#include <memory>

#include "surface/backend/Backend.h"
#include "surface/core/Export.h"

// Opens the display; raises Exception when no display can be opened.
HTM_API std::unique_ptr<TBackend> CreateSdlBackend();
