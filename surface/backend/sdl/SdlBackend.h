#pragma once
// The backend for a real display, through SDL2.
#include <memory>

#include "surface/backend/Backend.h"

// Opens the display; raises Exception when no display can be opened.
std::unique_ptr<TBackend> CreateSdlBackend();
