// The combo box under a window manager (openbox), driven by XTest and read back from
// the screen: the list closes when the form is moved, minimised, hidden or deactivated,
// or when another program's window is clicked; the first click on an inactive form
// activates it and drops the list; the keyboard keeps working after the list closed.
#include "tests/desktop/DesktopFixture.h"

namespace desktoptest {
namespace {

const TRect kOtherWindow{620, 120, 820, 320};

class WindowManagerCases : public WithWindowManager {
 protected:
  void Drop(TLoggingCombo& combo) {
    SCOPED_TRACE("dropping the list");
    // The box is on the screen (a restored form may still be on its way back).
    ASSERT_TRUE(Until([&] { return FieldItemOnScreen(combo) == combo.ItemIndex(); }));
    driver->Click(FieldPoint(combo));
    ASSERT_TRUE(Until([&] { return ListShown(combo); }));
    ASSERT_TRUE(combo.DroppedDown());
    combo.notes.clear();
  }
  // Closed, on the screen and in the program, with only the close announced.
  void ExpectClosed(TLoggingCombo& combo, const char* what) {
    EXPECT_TRUE(Until([&] { return !combo.DroppedDown() && !ListShown(combo); })) << what;
    EXPECT_EQ(combo.notes, std::vector<uint16_t>{CBN_CLOSEUP}) << what;
    EXPECT_EQ(combo.ItemIndex(), 0) << what;
  }
};

TEST_F(WindowManagerCases, MovingTheFormClosesTheListAndTheNextOneDropsAtTheNewPlace) {
  TLoggingCombo& combo = *form->flat;
  Drop(combo);
  TRect before = FormOnScreen();
  driver->RequestMove(formWindow, TPoint{before.Left + 60, before.Top + 40});
  ASSERT_TRUE(Until([&] { return FormOnScreen().Left != before.Left; })) << "the form did not move";
  ExpectClosed(combo, "moved");
  // The program knows where its form is now: the list drops below the box again.
  ASSERT_TRUE(Until([&] {
    TRect mine;
    GetWindowRect(form->Handle(), &mine);
    return mine == FormOnScreen();
  }));
  driver->Click(FieldPoint(combo));
  ASSERT_TRUE(Until([&] { return ListShown(combo); }));
  EXPECT_EQ(ListOnScreen(combo).Top, OnScreen(combo).Bottom);
  EXPECT_EQ(ListOnScreen(combo).Left, OnScreen(combo).Left);
}

TEST_F(WindowManagerCases, MinimisingHidingOrDeactivatingTheFormClosesTheList) {
  TLoggingCombo& combo = *form->flat;
  xdesktop::XWin other = driver->OpenOtherWindow(kOtherWindow, "another program");
  ASSERT_TRUE(Until([&] { return driver->Viewable(other); }));

  // Deactivated: another window is made the active one (as a taskbar does).
  SCOPED_TRACE("deactivated");
  driver->RequestActivate(formWindow);
  ASSERT_TRUE(Until([&] { return FormHasKeyboard(); }));
  Drop(combo);
  driver->RequestActivate(other);
  ASSERT_TRUE(Until([&] { return driver->FocusWindow() == other; }));
  ExpectClosed(combo, "deactivated");

  // Minimised.
  SCOPED_TRACE("minimised");
  driver->RequestActivate(formWindow);
  ASSERT_TRUE(Until([&] { return FormHasKeyboard(); }));
  Drop(combo);
  driver->Minimise(formWindow);
  ASSERT_TRUE(Until([&] { return !driver->Viewable(formWindow); }));
  ExpectClosed(combo, "minimised");

  // Hidden by the program.
  SCOPED_TRACE("hidden");
  driver->RequestActivate(formWindow);
  ASSERT_TRUE(Until([&] { return driver->Viewable(formWindow) && FormHasKeyboard(); }));
  combo.SetFocus();
  Drop(combo);
  form->Hide();
  ExpectClosed(combo, "hidden");
}

TEST_F(WindowManagerCases, AClickOnAnotherProgramsWindowClosesTheList) {
  TLoggingCombo& combo = *form->flat;
  xdesktop::XWin other = driver->OpenOtherWindow(kOtherWindow, "another program");
  ASSERT_TRUE(Until([&] { return driver->Viewable(other); }));
  driver->RequestActivate(formWindow);
  ASSERT_TRUE(Until([&] { return FormHasKeyboard(); }));
  for (TPoint outside : {TPoint{kOtherWindow.Left + 50, kOtherWindow.Top + 50}, TPoint{950, 700}}) {
    Drop(combo);
    driver->Click(outside);
    ExpectClosed(combo, outside.x == 950 ? "the bare screen" : "another window");
  }
}

// The click that activates an inactive form also acts on the box under it.
TEST_F(WindowManagerCases, TheFirstClickOnAnInactiveFormActivatesItAndDropsTheList) {
  TLoggingCombo& combo = *form->flat;
  xdesktop::XWin other = driver->OpenOtherWindow(kOtherWindow, "another program");
  ASSERT_TRUE(Until([&] { return driver->Viewable(other); }));
  driver->RequestActivate(other);
  ASSERT_TRUE(Until([&] { return driver->FocusWindow() == other; }));
  PumpFor(std::chrono::milliseconds(100));
  driver->Click(FieldPoint(combo));
  EXPECT_TRUE(Until([&] { return ListShown(combo); }));
  EXPECT_TRUE(Until([&] { return FormHasKeyboard(); }));
  EXPECT_TRUE(combo.Focused());
  // The list works as usual: a row is chosen with a click.
  driver->Click(ListRowPoint(combo, 2));
  EXPECT_TRUE(Until([&] { return !ListShown(combo) && FieldItemOnScreen(combo) == 2; }));
}

TEST_F(WindowManagerCases, TheKeyboardStillWorksAfterTheListClosed) {
  TLoggingCombo& combo = *form->flat;
  Drop(combo);
  driver->Click(ListRowPoint(combo, 4));
  ASSERT_TRUE(Until([&] { return !ListShown(combo) && FieldItemOnScreen(combo) == 4; }));
  driver->Key("Down");
  EXPECT_TRUE(Until([&] { return FieldItemOnScreen(combo) == 5; }));
  driver->Key("F4");
  EXPECT_TRUE(Until([&] { return ListShown(combo); }));
  driver->Key("Escape");
  EXPECT_TRUE(Until([&] { return !ListShown(combo) && FieldItemOnScreen(combo) == 5; }));
  EXPECT_TRUE(FormHasKeyboard());
}

}  // namespace
}  // namespace desktoptest
