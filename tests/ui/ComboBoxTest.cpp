// The host combo box on the headless display: dropping, list geometry, item heights,
// scrolling, selection by mouse and keys with their notifications, lookup, owner drawing.
#include <tuple>
#include <vector>

#include "surface/ui/ComboBox.h"
#include "surface/ui/ComboListWindow.h"
#include "tests/ui/HeadlessFixture.h"

namespace {

// Drives a combo box with simulated mouse, wheel and key input, or with window messages, and
// checks what it reports, selects and paints. The recording subclass logs notification codes, draw
// calls, measuring and window creation, then usually passes the call on to the real control. The
// fixture builds a fresh combo with 20 items and item 0 selected, empties the notification log and
// takes a handle baseline. Tests then act, let the message queue run, and compare the logs, the
// geometry or single pixels. Logs accumulate until cleared, so a test that needs one step's
// entries clears them first.
class TRecordingCombo : public TCustomComboBox {
 public:
  using TCustomComboBox::TCustomComboBox;
  using TCustomComboBox::SetStyle;

  struct Draw {
    // For the field this is the selected item; odComboBoxEdit in the state tells a field draw from
    // a list draw.
    int index;
    TRect rect;
    TOwnerDrawState state;
  };
  // Codes in order of arrival, so one comparison checks both which notifications came and their
  // order.
  std::vector<uint16_t> notes;
  std::vector<Draw> draws;
  int measures = 0;
  // SetUp already accounts for one creation, so a value of 2 in a test means the window was
  // recreated once.
  int creates = 0;
  int ownDropHeight = 0;  // > 0: size the list here instead of the host
  // Runs inside CBN_DROPDOWN, which lets a test look at the state at that very moment.
  std::function<void()> onDropDownNote;

  // The code is logged before the base class handles the message, so it is recorded even when the
  // drop-down branch returns early.
  void WndProc(TMessage& m) override {
    if (m.Msg == CN_COMMAND) {
      uint16_t code = HIWORD(m.WParam);
      notes.push_back(code);
      if (code == CBN_DROPDOWN) {
        if (onDropDownNote) onDropDownNote();
        if (ownDropHeight > 0) {
          // The requested list height is added to the control's height: 22 + 100 makes 122.
          // Returning without the base call keeps its handling of the notification from replacing
          // this size.
          MoveWindow(Handle(), Left(), Top(), Width(), Height() + ownDropHeight, true);
          m.Result = 0;
          return;
        }
      }
    }
    TCustomComboBox::WndProc(m);
  }

 protected:
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override {
    draws.push_back({index, rect, state});
    TCustomComboBox::DrawItem(index, rect, state);
  }
  void MeasureItem(int, int& height) override {
    ++measures;
    // Differs from the default of 16, so a height of 20 read back must have come from here.
    height = 20;
  }
  void CreateWnd() override {
    ++creates;
    TCustomComboBox::CreateWnd();
  }
};

class ComboTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    MakeForm();
    combo = new TRecordingCombo(form.get());
    // Set before the parent is assigned, so the window is first created in this style and the
    // creation count stays at 1.
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetParent(form.get());
    combo->SetBounds(10, 10, 150, 22);
    for (int i = 0; i < 20; ++i) combo->Items().Add("Item " + std::to_string(i));
    combo->SetItemIndex(0);
    Pump();
    // Setup may itself notify; clearing after the pump leaves tests only their own entries.
    combo->notes.clear();
    // Taken after the pump, so handles used by the first painting are not part of the count.
    baseline = LiveHandles();
  }

  // The handles taken by a scenario are all back once its painting is done.
  void ExpectHandlesBack() {
    Pump();
    EXPECT_EQ(LiveHandles(), baseline);
  }

  // Dereferences without a check, so the list window must exist. It may be hidden: tests also call
  // this before the list opens and after it closes.
  TComboListWindow& List() { return *combo->ListWindow(); }
  // In screen coordinates, comparable with the window rectangles of the combo and the form.
  TRect ListRect() {
    TRect r;
    GetWindowRect(List().Handle(), &r);
    return r;
  }
  // Screen point in the middle of item `index` of the open list.
  TPoint ListItemPoint(int index) {
    TRect item = List().ItemRect(index);
    TPoint p{item.Left + 20, (item.Top + item.Bottom) / 2};
    ClientToScreen(List().Handle(), &p);
    return p;
  }
  // Toggles: it opens a closed list and closes an open one.
  void ClickField() { Click(AtWindow(*combo, 30, 10)); }

  TRecordingCombo* combo = nullptr;
  HandleCounts baseline;
};

TEST_F(ComboTest, FieldAndItemHeightsStartAtSixteenAndChangeSeparately) {
  EXPECT_EQ(SendMessage(combo->Handle(), CB_GETITEMHEIGHT, WPARAM(-1), 0), 16);
  EXPECT_EQ(SendMessage(combo->Handle(), CB_GETITEMHEIGHT, 0, 0), 16);
  // The control is 6 pixels higher than its field: 16 + 6 = 22 here, and 30 + 6 = 36 further down.
  EXPECT_EQ(combo->Height(), 22);
  // The sunken edge lies outside the client area.
  EXPECT_EQ(combo->ClientWidth(), combo->Width() - 4);
  EXPECT_EQ(combo->ClientHeight(), combo->Height() - 4);

  // Index -1 addresses the field, index 0 the list items.
  SendMessage(combo->Handle(), CB_SETITEMHEIGHT, WPARAM(-1), 30);
  EXPECT_EQ(SendMessage(combo->Handle(), CB_GETITEMHEIGHT, WPARAM(-1), 0), 30);
  EXPECT_EQ(SendMessage(combo->Handle(), CB_GETITEMHEIGHT, 0, 0), 16);
  EXPECT_EQ(combo->Height(), 36);

  SendMessage(combo->Handle(), CB_SETITEMHEIGHT, 0, 20);
  EXPECT_EQ(SendMessage(combo->Handle(), CB_GETITEMHEIGHT, 0, 0), 20);
  EXPECT_EQ(combo->Height(), 36);
  // A height of zero is refused.
  EXPECT_EQ(SendMessage(combo->Handle(), CB_SETITEMHEIGHT, 0, 0), CB_ERR);
  ExpectHandlesBack();
}

TEST_F(ComboTest, ItemHeightsBelongToTheWindowAndGoWithIt) {
  SendMessage(combo->Handle(), CB_SETITEMHEIGHT, WPARAM(-1), 30);
  SendMessage(combo->Handle(), CB_SETDROPPEDWIDTH, 250, 0);
  combo->SetCtl3D(false);  // a new window
  EXPECT_EQ(combo->creates, 2);
  EXPECT_EQ(SendMessage(combo->Handle(), CB_GETITEMHEIGHT, WPARAM(-1), 0), 16);
  // The 250 set above is gone, so the dropped width is the control's own width again.
  EXPECT_EQ(SendMessage(combo->Handle(), CB_GETDROPPEDWIDTH, 0, 0), combo->Width());
  // Without the sunken edge the client area spans the full width.
  EXPECT_EQ(combo->ClientWidth(), combo->Width());
  // Items and selection belong to the control.
  EXPECT_EQ(combo->Items().Count(), 20);
  EXPECT_EQ(combo->ItemIndex(), 0);
}

TEST_F(ComboTest, ItemsReadLikeTheWindowBuffer) {
  // Reading out of range gives an empty string, whereas Put and Delete out of range throw, as
  // checked below.
  EXPECT_EQ(combo->Items()[-1], "");
  EXPECT_EQ(combo->Items()[20], "");
  combo->Items().Add(String(5000, 'x'));
  // Index 20 is the item just added; of its 5000 characters 4095 are read back.
  EXPECT_EQ(combo->Items()[20].size(), 4095u);
  TObject a, b;
  combo->Items().Clear();
  combo->Items().AddObject("one", &a);
  combo->Items().AddObject("two", &b);
  // Put replaces the text only; the object attached to the item stays.
  combo->Items().Put(0, "uno");
  EXPECT_EQ(combo->Items()[0], "uno");
  EXPECT_EQ(combo->Items().Objects(0), &a);
  EXPECT_THROW(combo->Items().Put(2, "x"), EStringListError);
  EXPECT_THROW(combo->Items().Delete(-1), EStringListError);
}

TEST_F(ComboTest, ClickDropsTheListBelowTheControlAfterTheDropDownNotification) {
  // Starts as true so that the test also fails if the notification never comes.
  bool shownAtNotification = true;
  combo->onDropDownNote = [&] { shownAtNotification = List().IsOpen() || combo->DroppedDown(); };
  combo->SetTop(170);  // near the bottom of the form: the list reaches beyond it
  ClickField();
  EXPECT_FALSE(shownAtNotification);
  EXPECT_EQ(combo->notes, std::vector<uint16_t>{CBN_DROPDOWN});
  ASSERT_TRUE(combo->DroppedDown());
  EXPECT_EQ(SendMessage(combo->Handle(), CB_GETDROPPEDSTATE, 0, 0), 1);
  EXPECT_TRUE(combo->Focused());
  TRect window, formRect;
  GetWindowRect(combo->Handle(), &window);
  GetWindowRect(form->Handle(), &formRect);
  EXPECT_EQ(ListRect().Left, window.Left);
  EXPECT_EQ(ListRect().Top, window.Bottom);
  EXPECT_GT(ListRect().Bottom, formRect.Bottom);
  EXPECT_TRUE(display->IsShown(List().Handle()->native));
  // The host sizes the list for eight items.
  EXPECT_EQ(ListRect().Height(), 8 * 16 + 2);
  Key(VK_ESCAPE);
  EXPECT_FALSE(combo->DroppedDown());
  ExpectHandlesBack();
}

TEST_F(ComboTest, ListHeightIsTheMovedWindowHeightLessTheField) {
  combo->ownDropHeight = 100;
  ClickField();
  ASSERT_TRUE(combo->DroppedDown());
  // The moved height of 122 less the field's 22. The 20 items need 320 pixels, hence the scroll
  // bar.
  EXPECT_EQ(ListRect().Height(), 100);
  EXPECT_TRUE(List().HasScrollBar());
  EXPECT_EQ(combo->Height(), 22);  // the control keeps the field's height
  Key(VK_ESCAPE);

  // Fewer items than room: the list is as high as its items.
  combo->Items().Clear();
  for (const char* s : {"a", "b", "c"}) combo->Items().Add(s);
  ClickField();
  // 3 * 16 + 2 = 50, less than the 100 offered.
  EXPECT_EQ(ListRect().Height(), 3 * 16 + 2);
  EXPECT_FALSE(List().HasScrollBar());
  Key(VK_ESCAPE);
  ExpectHandlesBack();
}

TEST_F(ComboTest, DroppedWidthIsAMinimum) {
  struct Case {
    int set;
    int listWidth;
  };
  // The list is as wide as the larger of the set width and the control's 150, so 100 and 0 both
  // give 150.
  for (Case c : {Case{250, 250}, Case{100, 150}, Case{0, 150}}) {
    SendMessage(combo->Handle(), CB_SETDROPPEDWIDTH, WPARAM(c.set), 0);
    ClickField();
    EXPECT_EQ(ListRect().Width(), c.listWidth) << c.set;
    Key(VK_ESCAPE);
  }
  SendMessage(combo->Handle(), CB_SETDROPPEDWIDTH, 250, 0);
  EXPECT_EQ(SendMessage(combo->Handle(), CB_GETDROPPEDWIDTH, 0, 0), 250);
  ExpectHandlesBack();
}

TEST_F(ComboTest, OverflowingListScrollsByWheelArrowsAndKeys) {
  // (100 - 2) / 16 leaves room for six whole items.
  combo->ownDropHeight = 100;  // six items fit
  ClickField();
  ASSERT_TRUE(List().HasScrollBar());
  EXPECT_EQ(List().TopIndex(), 0);
  // One notch towards the user moves the list three lines, from top index 0 to 3.
  display->Wheel(ListItemPoint(1).x, ListItemPoint(1).y, -WHEEL_DELTA);
  Pump();
  EXPECT_EQ(List().TopIndex(), 3);
  // The up arrow of the scroll bar scrolls one line back.
  TRect sb = List().ScrollBarRect();
  TPoint up{(sb.Left + sb.Right) / 2, sb.Top + 4};
  ClientToScreen(List().Handle(), &up);
  Click(up);
  EXPECT_EQ(List().TopIndex(), 2);
  EXPECT_TRUE(combo->DroppedDown());
  // End selects the last item and brings it into view.
  Key(VK_END);
  EXPECT_EQ(combo->ItemIndex(), 19);
  EXPECT_EQ(List().TopIndex(), List().MaxTopIndex());
  // The last item has to end above the bottom pixel row of the client area, so it is not cut off.
  EXPECT_LE(List().ItemRect(19).Bottom, List().ClientHeight() - 1);
  // The scroll bar shows: its track is painted in the scroll bar colour.
  TRect thumb = List().ThumbRect();
  // Picks a spot 17 pixels in from one end of the bar that the thumb does not cover: near the top
  // when the thumb has moved more than 20 pixels down, otherwise near the bottom.
  int trackY = thumb.Top > sb.Top + 20 ? sb.Top + 17 : sb.Bottom - 17;
  EXPECT_EQ(WindowPixel(List(), sb.Left + 8, trackY), ColorToRGB(clScrollBar));
  Key(VK_ESCAPE);
  ExpectHandlesBack();
}

TEST_F(ComboTest, ClickOnAnItemSelectsItThenClosesTheList) {
  int changes = 0;
  combo->OnChange = [&](TObject*) { ++changes; };
  ClickField();
  Click(ListItemPoint(2));
  // The selection is reported while the list is still to be closed, so CBN_SELCHANGE precedes
  // CBN_CLOSEUP.
  EXPECT_EQ(combo->notes, (std::vector<uint16_t>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}));
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(combo->DroppedDown());
  // Closing hides the list window but keeps it, so List() still works here.
  EXPECT_FALSE(display->IsShown(List().Handle()->native));
  ExpectHandlesBack();
}

TEST_F(ComboTest, PressOnTheFieldAndReleaseOnAnItemSelectsIt) {
  TPoint field = AtWindow(*combo, 30, 10);
  display->MouseMove(field.x, field.y);
  display->MouseDown(field.x, field.y);
  // The press alone must open the list; without this pump there would be no open list to take the
  // item's position from.
  Pump();
  TPoint item = ListItemPoint(3);
  display->MouseMove(item.x, item.y);
  display->MouseUp(item.x, item.y);
  Pump();
  EXPECT_EQ(combo->ItemIndex(), 3);
  EXPECT_EQ(combo->notes, (std::vector<uint16_t>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}));
}

TEST_F(ComboTest, HoverHighlightsTheItemUnderThePointer) {
  ClickField();
  MoveTo(ListItemPoint(4));
  EXPECT_EQ(List().HotIndex(), 4);
  TRect item4 = List().ItemRect(4), item0 = List().ItemRect(0);
  // Sampled near the right edge, away from the item's text.
  EXPECT_EQ(WindowPixel(List(), item4.Right - 3, item4.Top + 2), ColorToRGB(clHighlight));
  // Item 0 is still the selected one, yet it is painted plain: in the open list the highlight
  // follows the pointer, not the selection.
  EXPECT_EQ(WindowPixel(List(), item0.Right - 3, item0.Top + 2), ColorToRGB(clWindow));
  EXPECT_EQ(combo->ItemIndex(), 0);  // hovering selects nothing
  Key(VK_RETURN);                    // Enter takes the highlighted item
  EXPECT_EQ(combo->ItemIndex(), 4);
  EXPECT_EQ(combo->notes, (std::vector<uint16_t>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}));
  ExpectHandlesBack();
}

TEST_F(ComboTest, ClickOutsideClosesWithoutSelecting) {
  ClickField();
  Click(TPoint{350, 250});  // on the form, far from the list
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(combo->notes, (std::vector<uint16_t>{CBN_DROPDOWN, CBN_CLOSEUP}));
  // A click on the field while the list is open closes it too.
  ClickField();
  // The second click must close the list rather than close and reopen it.
  ClickField();
  EXPECT_FALSE(combo->DroppedDown());
  ExpectHandlesBack();
}

// Each step starts from the index the previous one left. Paging moves by seven, one less than the
// eight items shown: 19 to 12, and 0 to 7. A key that cannot move the selection, such as Down on
// item 19, sends no notification.
TEST_F(ComboTest, NavigationKeysChangeTheSelectionWithNotification) {
  combo->SetFocus();
  Pump();
  combo->notes.clear();
  struct Step {
    uint16_t key;
    int index;
    bool notified;
  };
  // The closed list pages by the items the host's list would show (eight).
  const Step steps[] = {{VK_DOWN, 1, true},  {VK_RIGHT, 2, true}, {VK_END, 19, true},
                        {VK_DOWN, 19, false}, {VK_PRIOR, 12, true}, {VK_HOME, 0, true},
                        {VK_UP, 0, false},    {VK_NEXT, 7, true},   {VK_LEFT, 6, true}};
  for (const Step& s : steps) {
    combo->notes.clear();
    Key(s.key);
    EXPECT_EQ(combo->ItemIndex(), s.index) << s.key;
    EXPECT_EQ(combo->notes.size(), s.notified ? 1u : 0u) << s.key;
    if (s.notified) {
      EXPECT_EQ(combo->notes[0], CBN_SELCHANGE);
    }
  }
  EXPECT_FALSE(combo->DroppedDown());
}

TEST_F(ComboTest, F4AndAltArrowsToggleTheListAndKeysWorkWhileDropped) {
  combo->SetFocus();
  Pump();
  Key(VK_F4);
  EXPECT_TRUE(combo->DroppedDown());
  Key(VK_DOWN);
  EXPECT_EQ(combo->ItemIndex(), 1);
  // In the open list an arrow key moves highlight and selection together, and the change is
  // notified at once.
  EXPECT_EQ(List().HotIndex(), 1);
  Key(VK_F4);
  EXPECT_FALSE(combo->DroppedDown());
  Key(VK_DOWN, kModAlt);
  EXPECT_TRUE(combo->DroppedDown());
  Key(VK_UP, kModAlt);
  EXPECT_FALSE(combo->DroppedDown());
  Key(VK_DOWN, kModAlt);
  Key(VK_ESCAPE);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), 1);
  // Three openings: F4, Down, F4; then Alt+Down, Alt+Up; then Alt+Down, Escape. Only the plain
  // Down changes the selection, so CBN_SELCHANGE occurs once.
  EXPECT_EQ(combo->notes, (std::vector<uint16_t>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP,
                                                 CBN_DROPDOWN, CBN_CLOSEUP, CBN_DROPDOWN,
                                                 CBN_CLOSEUP}));
  ExpectHandlesBack();
}

TEST_F(ComboTest, FirstCharacterLookupCyclesThroughMatchingItems) {
  combo->Items().Clear();
  for (const char* s : {"Apple", "Banana", "avocado", "Cherry"}) combo->Items().Add(s);
  combo->SetItemIndex(0);
  combo->SetFocus();
  Pump();
  struct Case {
    const char* typed;
    int index;
  };
  // The search starts after the current item, wraps round and ignores case. From Apple (0), "a"
  // finds avocado (2) and "A" wraps to Apple. "c" gives 3, "z" matches nothing and stays there,
  // and "b" wraps to 1.
  for (Case c : {Case{"a", 2}, Case{"A", 0}, Case{"c", 3}, Case{"z", 3}, Case{"b", 1}}) {
    combo->notes.clear();
    int before = combo->ItemIndex();
    Type(c.typed);
    EXPECT_EQ(combo->ItemIndex(), c.index) << c.typed;
    EXPECT_EQ(combo->notes.size(), before != c.index ? 1u : 0u) << c.typed;
  }
}

TEST_F(ComboTest, SetCurSelRaisesNothing) {
  int changes = 0;
  combo->OnChange = [&](TObject*) { ++changes; };
  EXPECT_EQ(SendMessage(combo->Handle(), CB_SETCURSEL, 5, 0), 5);
  EXPECT_EQ(combo->ItemIndex(), 5);
  // Index -1 clears the selection, and CB_ERR is the result even though that worked.
  EXPECT_EQ(SendMessage(combo->Handle(), CB_SETCURSEL, WPARAM(-1), 0), CB_ERR);
  EXPECT_EQ(combo->ItemIndex(), -1);
  // One past the last index, 19.
  EXPECT_EQ(SendMessage(combo->Handle(), CB_SETCURSEL, 20, 0), CB_ERR);
  EXPECT_TRUE(combo->notes.empty());
  EXPECT_EQ(changes, 0);
}

TEST_F(ComboTest, FieldIsDrawnSelectedWithFocusRectOnlyWhileFocusedAndClosed) {
  // Repaints and returns the selected and focused bits of the first field draw. 0 means drawn
  // plainly, -1 that DrawItem was not called for the field at all.
  auto fieldState = [&] {
    combo->draws.clear();
    combo->Repaint();
    Pump();
    for (const auto& d : combo->draws)
      if (d.state & odComboBoxEdit) return int(d.state & (odSelected | odFocused));
    return -1;
  };
  EXPECT_EQ(fieldState(), 0);
  combo->SetFocus();
  EXPECT_EQ(fieldState(), int(odSelected | odFocused));
  // Focus rectangle: the field's outline is dotted over the highlight, the inside is not.
  TRect field = combo->draws.back().rect;
  // The recorded rectangle is in client coordinates and the pixels are read in window coordinates;
  // the sunken edge shifts them by 2.
  int border = 2;
  EXPECT_EQ(WindowPixel(*combo, border + field.Left + 5, border + field.Top + 5), ColorToRGB(clHighlight));
  int dotted = 0;
  for (int x = field.Left; x < field.Right; ++x)
    if (WindowPixel(*combo, border + x, border + field.Top) != ColorToRGB(clHighlight)) ++dotted;
  // Only part of the outline differs from the highlight because it is dotted, so a quarter of the
  // width is enough to prove it is there.
  EXPECT_GT(dotted, field.Width() / 4);
  Key(VK_F4);
  // The control is still in use, but with the list open the field loses both selection and focus
  // rectangle.
  EXPECT_EQ(fieldState(), 0);
  Key(VK_ESCAPE);
  // No selection: the field is only filled.
  combo->SetItemIndex(-1);
  EXPECT_EQ(fieldState(), -1);
  ExpectHandlesBack();
}

TEST_F(ComboTest, ListItemsAreDrawnWithTheHighlightedOneSelected) {
  ClickField();
  // Drops the draws made on opening, when item 3 was not yet highlighted.
  combo->draws.clear();
  MoveTo(ListItemPoint(3));
  Pump();
  bool sawHot = false;
  for (const auto& d : combo->draws) {
    if (d.state & odComboBoxEdit) continue;
    EXPECT_EQ((d.state & odSelected) != 0, d.index == 3) << d.index;
    EXPECT_FALSE(d.state & odFocused);
    sawHot |= d.index == 3;
  }
  // Without this the loop would also pass if item 3 had never been redrawn.
  EXPECT_TRUE(sawHot);
  Key(VK_ESCAPE);
}

TEST_F(ComboTest, MeasureItemIsAskedOnlyInTheVariableStyle) {
  ClickField();
  Key(VK_ESCAPE);
  combo->Items().Add("more");
  EXPECT_EQ(combo->measures, 0);
  combo->SetStyle(csOwnerDrawVariable);
  EXPECT_EQ(combo->creates, 2);
  // There are 21 items by now, so asking for each of them takes more than 20 calls.
  EXPECT_GT(combo->measures, 20);
  EXPECT_EQ(SendMessage(combo->Handle(), CB_GETITEMHEIGHT, 3, 0), 20);
  combo->SetStyle(csOwnerDrawVariable);  // same style: no new window
  EXPECT_EQ(combo->creates, 2);
}

TEST_F(ComboTest, ExceptionInDrawItemGivesEverythingBack) {
  combo->OnDrawItem = [](TObject*, int, TRect, TOwnerDrawState) { throw Exception("draw failed"); };
  combo->Invalidate();
  // Update paints at once, so the exception reaches this call instead of surfacing later in the
  // message loop.
  EXPECT_THROW(combo->Update(), Exception);
  // Removed before the next painting, which would throw again; the handle count then shows whether
  // the failed draw kept anything.
  combo->OnDrawItem = nullptr;
  combo->Repaint();
  ExpectHandlesBack();
}

}  // namespace
