#pragma once
// A fixture for tests of windows and controls on the headless display.
#include <gtest/gtest.h>

#include <memory>

#include "surface/backend/headless/HeadlessBackend.h"
#include "surface/gdi/GdiObjects.h"
#include "surface/raster/Bitmap.h"
#include "surface/ui/Application.h"
#include "surface/ui/Form.h"
#include "surface/ui/WindowManager.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<THeadlessBackend>(800, 600);
    display = backend.get();
    TWindowManager::Instance().SetBackend(std::move(backend));
    Application->OnException = nullptr;
  }

  void TearDown() override {
    form.reset();
    Application->FreeHintWindow();
    Application->OnException = nullptr;
  }

  // A shown form at (100, 100) with a client area of 300 x 200.
  TForm& MakeForm(int width = 300, int height = 200) {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(100, 100, width, height);
    form->Show();
    Pump();
    return *form;
  }

  void Pump() { Application->ProcessMessages(); }

  // Screen point of a window point of a control (window coordinates: the top-left corner
  // of its window rectangle is 0, 0).
  static TPoint AtWindow(TWinControl& c, int x, int y) {
    TRect r;
    GetWindowRect(c.Handle(), &r);
    return TPoint{r.Left + x, r.Top + y};
  }

  void MoveTo(TPoint p) {
    display->MouseMove(p.x, p.y);
    Pump();
  }
  void Click(TPoint p) {
    display->MouseMove(p.x, p.y);
    display->MouseDown(p.x, p.y);
    display->MouseUp(p.x, p.y);
    Pump();
  }
  void Key(uint16_t key, unsigned mods = 0) {
    display->KeyDown(key, mods);
    display->KeyUp(key, mods);
    Pump();
  }
  void Type(const String& text) {
    display->Text(text);
    Pump();
  }

  // A pixel of what the display last showed of a control's top-level window, in the
  // control's window coordinates.
  TColor WindowPixel(TWinControl& c, int x, int y) {
    HWND h = c.Handle();
    TPoint o = h->OriginInTop();
    const TBitmap* frame = display->Frame(h->TopLevel()->native);
    return frame ? frame->Pixel(o.x + x, o.y + y) : clNone;
  }

  THeadlessBackend* display = nullptr;
  std::unique_ptr<TForm> form;
};
