// The host combo box as a desktop expects it, on the headless display: the wheel over
// the closed box, Escape going back to the item selected at opening, held scroll-bar
// parts repeating, the pointer held by the program while the list is open, the list
// closing when its form moves, hides or loses the keyboard, and the keyboard coming
// back to the form from a popup that had it.
#include <vector>

#include "surface/ui/ComboBox.h"
#include "surface/ui/ComboListWindow.h"
#include "tests/ui/HeadlessFixture.h"

namespace {

class TNotingCombo : public TCustomComboBox {
 public:
  using TCustomComboBox::TCustomComboBox;
  std::vector<uint16_t> notes;

  void WndProc(TMessage& m) override {
    if (m.Msg == CN_COMMAND) notes.push_back(HIWORD(m.WParam));
    TCustomComboBox::WndProc(m);
  }
};

class ComboDesktopTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    MakeForm();
    combo = new TNotingCombo(form.get());
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetParent(form.get());
    combo->SetBounds(10, 10, 150, 22);
    for (int i = 0; i < 20; ++i) combo->Items().Add("Item " + std::to_string(i));
    combo->SetItemIndex(5);
    other = new TNotingCombo(form.get());
    other->SetParent(form.get());
    other->SetBounds(10, 100, 150, 22);
    combo->SetFocus();
    Pump();
    combo->notes.clear();
  }

  TComboListWindow& List() { return *combo->ListWindow(); }
  NativeId FormNative() { return form->Handle()->native; }
  NativeId ListNative() { return List().Handle()->native; }
  void ClickField() { Click(AtWindow(*combo, 30, 10)); }
  TPoint Field() { return AtWindow(*combo, 30, 10); }
  TPoint AtList(int x, int y) {
    TPoint p{x, y};
    ClientToScreen(List().Handle(), &p);
    return p;
  }
  void Post(TInputEvent::Type type, NativeId window, TPoint screen = {}) {
    TInputEvent e;
    e.type = type;
    e.window = window;
    e.screen = screen;
    display->Post(e);
    Pump();
  }

  TNotingCombo* combo = nullptr;
  TNotingCombo* other = nullptr;
};

// ---- the wheel over the closed box ---------------------------------------------------

TEST_F(ComboDesktopTest, WheelOverTheFocusedClosedBoxMovesOneItemPerNotchLikeTheArrowKeys) {
  struct Step {
    int delta;
    int index;
    size_t notes;  // CBN_SELCHANGE, one per item moved
  } steps[] = {
      {-WHEEL_DELTA, 6, 1},     {-2 * WHEEL_DELTA, 8, 2}, {WHEEL_DELTA, 7, 1},
      {-WHEEL_DELTA / 2, 7, 0},  // half a notch waits for the other half
      {-WHEEL_DELTA / 2, 8, 1},  {3 * WHEEL_DELTA, 5, 3},
  };
  TPoint at = Field();
  for (const Step& s : steps) {
    combo->notes.clear();
    display->Wheel(at.x, at.y, s.delta);
    Pump();
    EXPECT_EQ(combo->ItemIndex(), s.index) << s.delta;
    EXPECT_EQ(combo->notes, std::vector<uint16_t>(s.notes, CBN_SELCHANGE)) << s.delta;
  }
  EXPECT_FALSE(combo->DroppedDown());
  // At the ends it stops, and says nothing.
  combo->SetItemIndex(0);
  combo->notes.clear();
  display->Wheel(at.x, at.y, WHEEL_DELTA);
  Pump();
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_TRUE(combo->notes.empty());
}

TEST_F(ComboDesktopTest, WheelMovesNothingInABoxWithoutTheFocus) {
  other->SetFocus();
  Pump();
  // Sent straight to the unfocused box, as a wheel over it would be.
  combo->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, uint16_t(int16_t(-WHEEL_DELTA))), 0);
  EXPECT_EQ(combo->ItemIndex(), 5);
  EXPECT_TRUE(combo->notes.empty());
}

TEST_F(ComboDesktopTest, WheelOverTheOpenListScrollsItAndKeepsTheSelection) {
  ClickField();
  ASSERT_TRUE(List().HasScrollBar());
  int top = List().TopIndex();
  TPoint at = AtList(20, 20);
  display->Wheel(at.x, at.y, -WHEEL_DELTA);
  Pump();
  EXPECT_EQ(List().TopIndex(), top + TComboListWindow::kWheelLines);
  EXPECT_EQ(combo->ItemIndex(), 5);
}

// ---- Escape --------------------------------------------------------------------------

TEST_F(ComboDesktopTest, EscapeGoesBackToTheItemSelectedWhenTheListOpened) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;  // pressed while the list is open
    uint16_t close;
    int index;
    std::vector<uint16_t> notes;
  } cases[] = {
      {"moved, Escape", {VK_DOWN, VK_DOWN}, VK_ESCAPE, 5,
       {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE, CBN_CLOSEUP}},
      {"not moved, Escape", {}, VK_ESCAPE, 5, {CBN_DROPDOWN, CBN_CLOSEUP}},
      {"moved there and back, Escape", {VK_DOWN, VK_UP}, VK_ESCAPE, 5,
       {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_CLOSEUP}},
      {"moved, Enter", {VK_DOWN, VK_DOWN}, VK_RETURN, 7,
       {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_CLOSEUP}},
      {"moved, F4", {VK_UP}, VK_F4, 4, {CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}},
  };
  for (const Case& c : cases) {
    combo->SetItemIndex(5);
    Key(VK_F4);
    ASSERT_TRUE(combo->DroppedDown()) << c.name;
    for (uint16_t key : c.keys) Key(key);
    Key(c.close);
    EXPECT_FALSE(combo->DroppedDown()) << c.name;
    EXPECT_EQ(combo->ItemIndex(), c.index) << c.name;
    EXPECT_EQ(combo->notes, c.notes) << c.name;
    combo->notes.clear();
  }
}

TEST_F(ComboDesktopTest, EscapeGoesBackToNoSelectionAndFollowsItemsInsertedMeanwhile) {
  combo->SetItemIndex(-1);
  Key(VK_F4);
  Key(VK_DOWN);
  ASSERT_EQ(combo->ItemIndex(), 0);
  Key(VK_ESCAPE);
  EXPECT_EQ(combo->ItemIndex(), -1);

  combo->SetItemIndex(5);
  Key(VK_F4);
  Key(VK_DOWN);
  combo->Items().Insert(0, "First");  // the item opened with is now number 6
  Key(VK_ESCAPE);
  EXPECT_EQ(combo->ItemIndex(), 6);
  EXPECT_EQ(combo->Items()[6], "Item 5");
}

// ---- held scroll-bar parts -------------------------------------------------------------

class ScrollRepeatTest : public ComboDesktopTest {
 protected:
  void SetUp() override {
    ComboDesktopTest::SetUp();
    combo->SetItemIndex(0);
    ClickField();
    ASSERT_TRUE(List().HasScrollBar());
    ASSERT_EQ(List().TopIndex(), 0);
    TRect sb = List().ScrollBarRect();
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    x = (sb.Left + sb.Right) / 2;
    downArrow = AtList(x, sb.Bottom - arrow / 2);
    trackBottom = AtList(x, sb.Bottom - arrow - 2);
  }
  void Press(TPoint p) {
    display->MouseMove(p.x, p.y);
    display->MouseDown(p.x, p.y);
    Pump();
  }
  void Release(TPoint p) {
    display->MouseUp(p.x, p.y);
    Pump();
  }
  // Lets time pass in the message loop.
  void Wait(uint64_t ms) {
    display->Advance(ms);
    Pump();
  }
  int x = 0;
  TPoint downArrow, trackBottom;
};

TEST_F(ScrollRepeatTest, HeldArrowStepsOnceThenRepeatsAfterTheDelayAtTheRate) {
  Press(downArrow);
  EXPECT_EQ(List().TopIndex(), 1);
  Wait(TComboListWindow::kRepeatDelay - 1);
  EXPECT_EQ(List().TopIndex(), 1);
  Wait(1);
  EXPECT_EQ(List().TopIndex(), 2);
  for (int i = 0; i < 3; ++i) Wait(TComboListWindow::kRepeatInterval);
  EXPECT_EQ(List().TopIndex(), 5);
  Release(downArrow);
  Wait(1000);
  EXPECT_EQ(List().TopIndex(), 5);
  EXPECT_TRUE(combo->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), 0);
}

TEST_F(ScrollRepeatTest, RepeatPausesWhileThePointerIsOffThePartAndStopsAtTheEnd) {
  Press(downArrow);
  Wait(TComboListWindow::kRepeatDelay);
  ASSERT_EQ(List().TopIndex(), 2);
  MoveTo(AtList(20, 20));  // off the arrow, onto an item
  for (int i = 0; i < 4; ++i) Wait(TComboListWindow::kRepeatInterval);
  EXPECT_EQ(List().TopIndex(), 2);
  EXPECT_EQ(List().HotIndex(), 0);  // no hot tracking while a part is held
  MoveTo(downArrow);
  for (int i = 0; i < 100; ++i) Wait(TComboListWindow::kRepeatInterval);
  EXPECT_EQ(List().TopIndex(), List().MaxTopIndex());
  Release(downArrow);
}

TEST_F(ScrollRepeatTest, HeldTrackPagesUntilTheThumbReachesThePointer) {
  int page = List().PageSize() - 1;
  Press(trackBottom);
  EXPECT_EQ(List().TopIndex(), page);
  for (int i = 0; i < 100; ++i) Wait(TComboListWindow::kRepeatInterval);
  // The thumb now lies under the pointer: paging stopped there, before the end of the
  // list unless the end came first.
  TPoint p = trackBottom;
  ScreenToClient(List().Handle(), &p);
  EXPECT_EQ(List().PartAt(p), TComboListWindow::TScrollPart::Thumb);
  Release(trackBottom);
}

// ---- the pointer and the keyboard -------------------------------------------------------

TEST_F(ComboDesktopTest, TheProgramHoldsThePointerExactlyWhileTheListIsOpen) {
  EXPECT_EQ(display->PointerWindow(), 0u);
  ClickField();
  ASSERT_TRUE(combo->DroppedDown());
  EXPECT_EQ(display->PointerWindow(), ListNative());
  // A press anywhere on the screen, outside every window, closes the list.
  Click(TPoint{790, 590});
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(display->PointerWindow(), 0u);
  EXPECT_EQ(combo->ItemIndex(), 5);

  // While the button that dropped the list is still held, the form holds it.
  TPoint field = Field();
  display->MouseMove(field.x, field.y);
  display->MouseDown(field.x, field.y);
  Pump();
  EXPECT_EQ(display->PointerWindow(), FormNative());
  display->MouseUp(field.x, field.y);
  Pump();
  EXPECT_EQ(display->PointerWindow(), ListNative());
  Key(VK_ESCAPE);
  EXPECT_EQ(display->PointerWindow(), 0u);
}

TEST_F(ComboDesktopTest, MovingHidingOrMinimisingTheFormClosesTheList) {
  enum What { Move, Minimise, Hide, MoveToTheSamePlace };
  for (What what : {Move, Minimise, Hide, MoveToTheSamePlace}) {
    if (!form->Visible()) {
      form->Show();
      combo->SetFocus();
      Pump();
    }
    ClickField();
    ASSERT_TRUE(combo->DroppedDown()) << what;
    combo->notes.clear();
    TRect r;
    GetWindowRect(form->Handle(), &r);
    switch (what) {
      case Move: Post(TInputEvent::Moved, FormNative(), TPoint{r.Left + 40, r.Top + 30}); break;
      case MoveToTheSamePlace: Post(TInputEvent::Moved, FormNative(), TPoint{r.Left, r.Top}); break;
      case Minimise: Post(TInputEvent::Hidden, FormNative()); break;
      case Hide:
        form->Hide();
        Pump();
        break;
    }
    bool closes = what != MoveToTheSamePlace;
    EXPECT_EQ(combo->DroppedDown(), !closes) << what;
    EXPECT_EQ(display->IsShown(ListNative()), !closes) << what;
    if (closes) {
      EXPECT_EQ(combo->notes, std::vector<uint16_t>{CBN_CLOSEUP}) << what;
      EXPECT_EQ(display->PointerWindow(), 0u) << what;
    } else {
      Key(VK_ESCAPE);
    }
  }
  // The form that moved knows its new place.
  EXPECT_EQ(form->Left(), display->WindowRect(FormNative()).Left + 40);
}

TEST_F(ComboDesktopTest, LosingTheKeyboardToAnotherProgramClosesTheListButHandingItToThePopupDoesNot) {
  ClickField();
  ASSERT_TRUE(combo->DroppedDown());
  // The display hands the keyboard to the program's own popup: the list stays.
  display->Activate(ListNative());
  Pump();
  EXPECT_TRUE(combo->DroppedDown());
  EXPECT_TRUE(combo->Focused());
  // Another program takes it: the list closes and the focus goes.
  display->Deactivate();
  Pump();
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(GetFocus(), nullptr);
  // Back to the form: its active control gets the focus again.
  display->Activate(FormNative());
  Pump();
  EXPECT_TRUE(combo->Focused());
}

TEST_F(ComboDesktopTest, APopupThatHadTheKeyboardGivesItBackToTheFormWhenItCloses) {
  display->SetPopupsTakeKeyboard(true);
  for (uint16_t close : {VK_RETURN, VK_ESCAPE}) {
    ClickField();
    ASSERT_EQ(display->KeyboardWindow(), ListNative());
    Key(close);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(display->KeyboardWindow(), FormNative()) << close;
  }
  // A click on an item, too; and keys reach the box again after it.
  ClickField();
  TRect item = List().ItemRect(7);
  Click(AtList(item.Left + 5, item.Top + 2));
  EXPECT_EQ(combo->ItemIndex(), 7);
  EXPECT_EQ(display->KeyboardWindow(), FormNative());
  Key(VK_DOWN);
  EXPECT_EQ(combo->ItemIndex(), 8);

  // A popup that did not have the keyboard asks for nothing.
  display->SetPopupsTakeKeyboard(false);
  int asked = display->KeyboardRequests();
  ClickField();
  Key(VK_ESCAPE);
  EXPECT_EQ(display->KeyboardRequests(), asked);
  EXPECT_EQ(display->KeyboardWindow(), FormNative());
}

}  // namespace
