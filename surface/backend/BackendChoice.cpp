/*
 * Makes a display backend of the requested kind and passes ownership of an installed one to the
 * window manager singleton.
 */
#include "surface/backend/BackendChoice.h"

#include "surface/backend/headless/HeadlessBackend.h"
#include "surface/backend/sdl/SdlBackend.h"
#include "surface/ui/WindowManager.h"

std::unique_ptr<TBackend> CreateBackend(TBackendKind kind) {
  switch (kind) {
    case TBackendKind::Sdl:
      return CreateSdlBackend();
    case TBackendKind::Headless:
      break;
  }
  return std::make_unique<THeadlessBackend>();
}

void UseBackend(std::unique_ptr<TBackend> backend) {
  TWindowManager::Instance().SetBackend(std::move(backend));
}

THeadlessBackend& UseHeadlessBackend(int screenWidth, int screenHeight) {
  auto backend = std::make_unique<THeadlessBackend>(screenWidth, screenHeight);
  // Taken before the move empties the pointer; the object keeps its address, so the reference
  // still holds afterwards.
  THeadlessBackend& screen = *backend;
  UseBackend(std::move(backend));
  return screen;
}
