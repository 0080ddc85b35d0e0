#pragma once
// A fixture for the real desktop path: a private Xvfb (with openbox for the cases that
// need a window manager), the SDL backend on it, a form with three combo boxes (flat
// with the sunken edge of Ctl3D, flat without it, and one without the flat frame), a
// user at the X server through XTest, and questions about what the screen shows.
//
// Items are in the test face "TestBox" at 5 pixels: every character is a solid box
// 5 pixels wide, so the length of the ink in a row of the screen tells which item a
// field or a row of the list shows (item i has i + 1 characters).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "htmcombo/controls/BaseCustomComboBox.h"
#include "surface/ui/ComboListWindow.h"
#include "surface/ui/Form.h"
#include "tests/support/x11/XDriver.h"
#include "tests/support/x11/XServer.h"

namespace desktoptest {

constexpr int kEm = 5;          // the items' character width
constexpr int kItems = 30;
constexpr int kItemHeight = 16;  // the host's default
extern const char* const kFormCaption;

// The item text with `index` + 1 characters; items 1, 4 and 9 start with "B".
String ItemText(int index);

// A flat combo box that keeps the notifications it got.
class TLoggingCombo : public TBaseCustomComboBox {
 public:
  using TBaseCustomComboBox::TBaseCustomComboBox;
  std::vector<uint16_t> notes;
  void WndProc(TMessage& m) override;
};

class TDesktopForm : public TForm {
 public:
  explicit TDesktopForm(TComponent* owner);
  TLoggingCombo* flat = nullptr;    // flat, Ctl3D on (as constructed)
  TLoggingCombo* plain = nullptr;   // the ordinary look
  TLoggingCombo* flatNoEdge = nullptr;  // flat, Ctl3D off
};

class DesktopTest : public ::testing::Test {
 protected:
  // With a window manager or without one.
  explicit DesktopTest(bool windowManager) : windowManager_(windowManager) {}
  void SetUp() override;
  void TearDown() override;

  // Handles the program's messages until the condition holds (or the time is up).
  template <typename Condition>
  bool Until(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    return xdesktop::WaitUntil(condition, [this] { Pump(); }, timeout);
  }
  void Pump();
  // Handles messages for a while (to see that something does not happen).
  void PumpFor(std::chrono::milliseconds time);

  // Screen geometry, from the X server: the form's window, a control's window rectangle.
  TRect FormOnScreen();
  TRect OnScreen(TWinControl& control);
  TPoint FieldPoint(TWinControl& combo);
  // The list's rectangle on the screen, as the program placed it.
  TRect ListOnScreen(TCustomComboBox& combo);
  // The screen shows the dropped list of `combo`: its black frame where it was placed.
  bool ListShown(TCustomComboBox& combo);
  // The item the screen shows in the selection field (-1: none readable).
  int FieldItemOnScreen(TCustomComboBox& combo);
  // The item the screen shows in row `row` (from the top) of the open list, and whether
  // that row is highlighted.
  int ListRowItemOnScreen(TCustomComboBox& combo, int row, bool* highlighted = nullptr);
  TPoint ListRowPoint(TCustomComboBox& combo, int row);

  // The program's form window holds the keyboard focus.
  bool FormHasKeyboard() { return driver->FocusWindow() == formWindow; }

  xdesktop::TXServer server;
  std::unique_ptr<xdesktop::TXDriver> driver;
  std::unique_ptr<TDesktopForm> form;
  xdesktop::XWin formWindow = 0;

 private:
  // Length of the ink run that starts at `start` in a row of the screen, in characters.
  int InkRun(TPoint start, int maxWidth);
  bool windowManager_;
};

class NoWindowManager : public DesktopTest {
 protected:
  NoWindowManager() : DesktopTest(false) {}
};

class WithWindowManager : public DesktopTest {
 protected:
  WithWindowManager() : DesktopTest(true) {}
};

}  // namespace desktoptest
