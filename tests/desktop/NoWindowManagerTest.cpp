// The combo boxes on an X server without a window manager, driven by XTest and read back
// from the screen: dropping by click, F4 and Alt+Down; choosing by click, keys, Enter and
// the first letter; a click on the other box; the keyboard after the list closed; a
// click outside the program; the wheel; held scroll-bar arrows; Escape.
#include "tests/desktop/DesktopFixture.h"

namespace desktoptest {
namespace {

using std::chrono::milliseconds;

TEST_F(NoWindowManager, ClickDropsTheListAndAClickOnARowChoosesIt) {
  TLoggingCombo& combo = *form->flat;
  driver->Click(FieldPoint(combo));
  ASSERT_TRUE(Until([&] { return ListShown(combo); }));
  EXPECT_TRUE(combo.DroppedDown());
  // Below the box, as wide as it, the rows showing the items from the first.
  TRect list = ListOnScreen(combo), box = OnScreen(combo);
  EXPECT_EQ(list.Top, box.Bottom);
  EXPECT_EQ(list.Left, box.Left);
  for (int row = 0; row < 4; ++row) EXPECT_EQ(ListRowItemOnScreen(combo, row), row) << row;

  // The row under the pointer is highlighted; a click on it chooses it.
  driver->MoveTo(ListRowPoint(combo, 3));
  bool highlighted = false;
  EXPECT_TRUE(Until([&] { return ListRowItemOnScreen(combo, 3, &highlighted) == 3 && highlighted; }));
  driver->Click(ListRowPoint(combo, 3));
  ASSERT_TRUE(Until([&] { return !ListShown(combo) && FieldItemOnScreen(combo) == 3; }));
  EXPECT_EQ(combo.ItemIndex(), 3);
  EXPECT_EQ(combo.notes, (std::vector<uint16_t>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}));
}

TEST_F(NoWindowManager, KeysDropMoveChooseAndLookUp) {
  TLoggingCombo& combo = *form->flat;
  // F4 drops, Down moves, Enter chooses.
  driver->Key("F4");
  ASSERT_TRUE(Until([&] { return ListShown(combo); }));
  driver->Key("Down");
  driver->Key("Down");
  bool highlighted = false;
  ASSERT_TRUE(Until([&] { return ListRowItemOnScreen(combo, 2, &highlighted) == 2 && highlighted; }));
  driver->Key("Return");
  ASSERT_TRUE(Until([&] { return !ListShown(combo) && FieldItemOnScreen(combo) == 2; }));
  // Alt+Down drops, Alt+Up closes.
  driver->AltKey("Down");
  ASSERT_TRUE(Until([&] { return ListShown(combo); }));
  driver->AltKey("Up");
  ASSERT_TRUE(Until([&] { return !ListShown(combo); }));
  EXPECT_FALSE(combo.DroppedDown());
  // Keys on the closed box; the first letter cycles through the items that start with it.
  driver->Key("End");
  ASSERT_TRUE(Until([&] { return FieldItemOnScreen(combo) == kItems - 1; }));
  driver->Key("Home");
  ASSERT_TRUE(Until([&] { return FieldItemOnScreen(combo) == 0; }));
  for (int expected : {1, 4, 9, 1}) {
    driver->Key("b");
    EXPECT_TRUE(Until([&] { return FieldItemOnScreen(combo) == expected; })) << expected;
  }
  EXPECT_EQ(combo.ItemIndex(), 1);
}

TEST_F(NoWindowManager, AClickOnTheOtherBoxClosesTheList) {
  driver->Click(FieldPoint(*form->flat));
  ASSERT_TRUE(Until([&] { return ListShown(*form->flat); }));
  driver->Click(FieldPoint(*form->flatNoEdge));
  ASSERT_TRUE(Until([&] { return !ListShown(*form->flat); }));
  EXPECT_FALSE(form->flat->DroppedDown());
  EXPECT_EQ(form->flat->ItemIndex(), 0);
  // The next click on it drops its own list.
  driver->Click(FieldPoint(*form->flatNoEdge));
  EXPECT_TRUE(Until([&] { return ListShown(*form->flatNoEdge); }));
}

// Without a window manager the popup took the X keyboard focus; when it hides, the form
// gets it back, so keys keep working.
TEST_F(NoWindowManager, TheKeyboardStillWorksAfterTheListClosed) {
  TLoggingCombo& combo = *form->flat;
  driver->Click(FieldPoint(combo));
  ASSERT_TRUE(Until([&] { return ListShown(combo); }));
  driver->Click(ListRowPoint(combo, 2));
  ASSERT_TRUE(Until([&] { return !ListShown(combo) && FieldItemOnScreen(combo) == 2; }));
  EXPECT_TRUE(Until([&] { return FormHasKeyboard(); }));
  driver->Key("Down");
  EXPECT_TRUE(Until([&] { return FieldItemOnScreen(combo) == 3; }));
  // F4 and Tab too.
  driver->Key("F4");
  ASSERT_TRUE(Until([&] { return ListShown(combo); }));
  driver->Key("Escape");
  ASSERT_TRUE(Until([&] { return !ListShown(combo); }));
  driver->Key("Tab");
  EXPECT_TRUE(Until([&] { return form->plain->Focused(); }));
  driver->Key("F4");
  EXPECT_TRUE(Until([&] { return ListShown(*form->plain); }));
}

// While the list is open the program holds the pointer: a click anywhere, also on the
// bare screen or on another program's window, closes it and reaches nobody else.
TEST_F(NoWindowManager, AClickOutsideTheProgramClosesTheList) {
  TLoggingCombo& combo = *form->flat;
  xdesktop::XWin other = driver->OpenOtherWindow(TRect{600, 100, 800, 300}, "another program");
  for (TPoint outside : {TPoint{900, 700}, TPoint{700, 200}}) {
    driver->Click(FieldPoint(combo));
    ASSERT_TRUE(Until([&] { return ListShown(combo); }));
    combo.notes.clear();
    driver->Click(outside);
    EXPECT_TRUE(Until([&] { return !ListShown(combo); })) << outside.x;
    EXPECT_EQ(combo.notes, std::vector<uint16_t>{CBN_CLOSEUP});
    EXPECT_EQ(combo.ItemIndex(), 0);
  }
  (void)other;
  // The pointer is free again: the next click on the box drops the list once more.
  driver->Click(FieldPoint(combo));
  EXPECT_TRUE(Until([&] { return ListShown(combo); }));
}

TEST_F(NoWindowManager, TheWheelOverTheFocusedClosedBoxMovesOneItemPerNotch) {
  TLoggingCombo& combo = *form->flat;
  driver->MoveTo(FieldPoint(combo));
  driver->Wheel(-1);
  ASSERT_TRUE(Until([&] { return FieldItemOnScreen(combo) == 1; }));
  driver->Wheel(-3);
  ASSERT_TRUE(Until([&] { return FieldItemOnScreen(combo) == 4; }));
  driver->Wheel(2);
  ASSERT_TRUE(Until([&] { return FieldItemOnScreen(combo) == 2; }));
  EXPECT_EQ(combo.ItemIndex(), 2);
  EXPECT_EQ(combo.notes, std::vector<uint16_t>(6, CBN_SELCHANGE));
  EXPECT_FALSE(combo.DroppedDown());
}

TEST_F(NoWindowManager, AHeldScrollArrowRepeatsAfterTheDelay) {
  TLoggingCombo& combo = *form->flat;
  driver->Click(FieldPoint(combo));
  ASSERT_TRUE(Until([&] { return ListShown(combo); }));
  TComboListWindow& list = *combo.ListWindow();
  ASSERT_TRUE(list.HasScrollBar());
  TRect sb = list.ScrollBarRect();
  TPoint down{(sb.Left + sb.Right) / 2, sb.Bottom - 4};
  ClientToScreen(list.Handle(), &down);
  // The top row as seen after each round of the message loop, with the time it was seen.
  // A step is seen after it happened, never before: so every sighting bounds the steps
  // that can have happened by then, also on a loaded machine that is late.
  std::vector<std::pair<int, std::chrono::steady_clock::time_point>> seen;
  driver->MoveTo(down);
  auto pressed = std::chrono::steady_clock::now();
  driver->Press();
  auto step = [&] {
    Pump();
    seen.emplace_back(list.TopIndex(), std::chrono::steady_clock::now());
  };
  // It repeats: held long enough, the list scrolls well beyond the one step of the press.
  ASSERT_TRUE(xdesktop::WaitUntil([&] { return list.TopIndex() >= 6; }, step, std::chrono::seconds(15)));
  driver->Release();
  ASSERT_TRUE(Until([] { return GetKeyState(VK_LBUTTON) >= 0; }));
  int stoppedAt = list.TopIndex();
  PumpFor(milliseconds(300));
  EXPECT_EQ(list.TopIndex(), stoppedAt);  // released: no more steps
  // One step at the press, none more before the delay, then at most one per interval.
  // The timers count whole milliseconds of a tick count that may lag the true time by
  // up to one, and `since` is cut to whole milliseconds: a step may show a couple of
  // milliseconds before its nominal time.
  const long delay = TComboListWindow::kRepeatDelay, interval = TComboListWindow::kRepeatInterval;
  constexpr long kTickSlack = 2;
  for (auto [top, when] : seen) {
    long since = long(std::chrono::duration_cast<milliseconds>(when - pressed).count()) + kTickSlack;
    long most = since < delay ? 1 : 2 + (since - delay) / interval;
    EXPECT_LE(top, most) << "seen " << since << " ms after the press";
  }
  // The screen shows the list scrolled: its first row is the new top item.
  EXPECT_TRUE(Until([&] { return ListRowItemOnScreen(combo, 0) == stoppedAt; }));
  EXPECT_EQ(combo.ItemIndex(), 0);
}

// Escape closes the list and goes back to the item selected when it opened; the way
// back is announced like a key's move (CBN_SELCHANGE), then the close (CBN_CLOSEUP).
TEST_F(NoWindowManager, EscapeGoesBackToTheItemSelectedWhenTheListOpened) {
  TLoggingCombo& combo = *form->flat;
  driver->Key("Down");
  ASSERT_TRUE(Until([&] { return FieldItemOnScreen(combo) == 1; }));
  combo.notes.clear();
  driver->Click(FieldPoint(combo));
  ASSERT_TRUE(Until([&] { return ListShown(combo); }));
  driver->Key("Down");
  driver->Key("Down");
  bool highlighted = false;
  ASSERT_TRUE(Until([&] { return ListRowItemOnScreen(combo, 3, &highlighted) == 3 && highlighted; }));
  driver->Key("Escape");
  ASSERT_TRUE(Until([&] { return !ListShown(combo) && FieldItemOnScreen(combo) == 1; }));
  EXPECT_EQ(combo.ItemIndex(), 1);
  EXPECT_EQ(combo.notes, (std::vector<uint16_t>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE,
                                                CBN_SELCHANGE, CBN_CLOSEUP}));
}

}  // namespace
}  // namespace desktoptest
