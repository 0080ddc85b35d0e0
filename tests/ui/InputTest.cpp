// Focus and the tab order, pointer enter/leave, capture, cursors and hints, driven
// through the headless display.
#include "surface/ui/HintWindow.h"
#include "surface/ui/Label.h"
#include "tests/ui/HeadlessFixture.h"
#include "tests/ui/Probe.h"

namespace {

// Three probes stacked 50 pixels apart on one form write to the same log, so a test can check the
// order of messages across controls as well as their arrival.
class InputTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(100, 100, 300, 200);
    a = Add("a", 10);
    b = Add("b", 60);
    c = Add("c", 110);
    form->Show();
    Pump();
    // Showing the form has already put the focus on a; clearing here keeps messages from that out
    // of what a test compares.
    log.clear();
  }
  TProbe* Add(const std::string& name, int top) {
    auto* p = new TProbe(form.get(), &log, name);
    p->SetParent(form.get());
    p->SetBounds(10, top, 100, 30);
    return p;
  }
  TPoint Center(TControl& c) { return c.ClientToScreen(TPoint{c.Width() / 2, c.Height() / 2}); }
  // The log drives the outer loop, so the result keeps the order of arrival whatever the order of
  // msgs. A message listed twice in msgs would come out twice.
  std::vector<TLogEntry> Only(std::initializer_list<uint32_t> msgs) {
    std::vector<TLogEntry> out;
    for (const auto& e : log)
      for (uint32_t m : msgs)
        if (e.msg == m) out.push_back(e);
    return out;
  }

  std::vector<TLogEntry> log;
  TProbe *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(InputTest, ShowingTheFormFocusesTheFirstControlInTabOrder) {
  EXPECT_TRUE(a->Focused());
  EXPECT_EQ(form->ActiveControl(), a);
}

TEST_F(InputTest, TabMovesTheFocusInTabOrderSkippingWhatCannotTakeIt) {
  c->SetTabOrder(0);  // order: c, a, b
  b->SetEnabled(false);
  c->SetFocus();
  // Drops the enter that SetFocus caused on c, so the expected list can begin with c's exit.
  log.clear();
  Key(VK_TAB);
  EXPECT_TRUE(a->Focused());
  Key(VK_TAB);  // b is disabled
  EXPECT_TRUE(c->Focused());
  // c is first in the order, so going back wraps to the end, passes over disabled b and lands on
  // a.
  Key(VK_TAB, kModShift);
  EXPECT_TRUE(a->Focused());
  EXPECT_EQ(Only({CM_ENTER, CM_EXIT}),
            (std::vector<TLogEntry>{{"c", CM_EXIT}, {"a", CM_ENTER}, {"a", CM_EXIT},
                                    {"c", CM_ENTER}, {"c", CM_EXIT}, {"a", CM_ENTER}}));
}

TEST_F(InputTest, EnterAndExitEventsFollowTheFocus) {
  std::vector<std::string> events;
  a->OnExit = [&](TObject*) { events.push_back("a exit"); };
  b->OnEnter = [&](TObject*) { events.push_back("b enter"); };
  b->SetFocus();
  EXPECT_EQ(events, (std::vector<std::string>{"a exit", "b enter"}));
  // Only the focus window sees the keyboard; disabling it moves the focus away.
  b->SetEnabled(false);
  EXPECT_FALSE(b->Focused());
  EXPECT_THROW(b->SetFocus(), EInvalidOperation);
}

TEST_F(InputTest, PointerEnterAndLeaveAreToldInOrderAlsoToDisabledControls) {
  b->SetEnabled(false);
  MoveTo(Center(*a));
  MoveTo(Center(*b));
  // A second move to the same place must not log another enter for b.
  MoveTo(Center(*b));
  MoveTo(TPoint{350, 280});  // the form, outside the probes
  EXPECT_EQ(Only({CM_MOUSEENTER, CM_MOUSELEAVE}),
            (std::vector<TLogEntry>{{"a", CM_MOUSEENTER}, {"a", CM_MOUSELEAVE},
                                    {"b", CM_MOUSEENTER}, {"b", CM_MOUSELEAVE}}));
  // A disabled control gets no clicks.
  Click(Center(*b));
  EXPECT_TRUE(Only({WM_LBUTTONDOWN}).empty());
  // Leaving every window of the program is a leave too.
  MoveTo(Center(*c));
  TInputEvent leave;
  leave.type = TInputEvent::MouseLeave;
  display->Post(leave);
  Pump();
  EXPECT_EQ(log.back(), (TLogEntry{"c", CM_MOUSELEAVE}));
}

TEST_F(InputTest, ControlsWithoutWindowsGetEnterAndClicks) {
  auto* label = new TLabel(form.get());
  label->SetParent(form.get());
  label->SetBounds(150, 10, 80, 13);
  label->SetCaption("caption");
  int clicks = 0;
  label->OnClick = [&](TObject*) { ++clicks; };
  MoveTo(label->ClientToScreen(TPoint{5, 5}));
  EXPECT_EQ(Application->MouseControl(), label);
  Click(label->ClientToScreen(TPoint{5, 5}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, CaptureSendsThePointerToOneWindow) {
  SetCapture(a->Handle());
  MoveTo(Center(*b));
  EXPECT_EQ(a->lastMouse, (TPoint{50, 65}));  // b's centre in a's client coordinates
  // (-1, -1) is the probe's starting value, so b has seen no move at all while a held the capture.
  EXPECT_EQ(b->lastMouse, (TPoint{-1, -1}));
  ReleaseCapture();
  MoveTo(Center(*b) );
  // One pixel to the right gives b 51 instead of the centre's 50, so the check below proves that
  // this last move arrived.
  display->MouseMove(Center(*b).x + 1, Center(*b).y);
  Pump();
  EXPECT_EQ(b->lastMouse, (TPoint{51, 15}));
}

TEST_F(InputTest, CursorIsTheOneOfTheControlUnderThePointer) {
  b->SetCursor(crHandPoint);
  MoveTo(Center(*b));
  EXPECT_EQ(display->Cursor(), crHandPoint);
  MoveTo(Center(*a));
  EXPECT_EQ(display->Cursor(), crDefault);
  MoveTo(Center(*b));
  b->SetCursor(crDefault);  // changes show at once while the pointer is over it
  EXPECT_EQ(display->Cursor(), crDefault);
}

class HintTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    b->SetShowHint(true);
    // The tests expect the hint window to show just the part before the bar.
    b->SetHint("Short|the long part");
    Application->SetHintPause(500);
    Application->SetHintHidePause(2500);
  }
  // Moves the display's clock instead of sleeping, then pumps so that what has come due is handled
  // before the next check.
  void Wait(int ms) {
    display->Advance(uint64_t(ms));
    Pump();
  }
  String ShownHint() {
    return Application->HintShowing() ? Application->HintWindow()->Caption() : String("<none>");
  }
};

TEST_F(HintTest, HintShowsAfterThePauseNearThePointerAndGoes) {
  MoveTo(Center(*b));
  Wait(400);
  EXPECT_EQ(ShownHint(), "<none>");
  // 400 + 200 = 600 ms lies past the 500 ms pause, which the first wait alone did not reach. The
  // later 2600 ms likewise exceed the 2500 ms hide pause.
  Wait(200);
  EXPECT_EQ(ShownHint(), "Short");
  TRect hint;
  GetWindowRect(Application->HintWindow()->Handle(), &hint);
  EXPECT_EQ(hint.Left, Center(*b).x);
  EXPECT_GT(hint.Top, Center(*b).y);
  EXPECT_TRUE(display->IsShown(Application->HintWindow()->Handle()->native));
  Wait(2600);
  EXPECT_EQ(ShownHint(), "<none>");
  // Controls that do not show hints (a) never get one.
  MoveTo(Center(*a));
  Wait(1000);
  EXPECT_EQ(ShownHint(), "<none>");
}

TEST_F(HintTest, TheHintRequestCanChangeOrRefuseTheHint) {
  TPoint requestedAt;
  // A result of 0 lets the hint appear with the text the handler left in HintStr, and 1 refuses
  // it. The last case below shows that an emptied HintStr suppresses the hint even with 0.
  b->onHint = [&](THintInfo& info) -> LRESULT {
    EXPECT_EQ(info.HintControl, b);
    EXPECT_EQ(info.HintStr, "Short");
    requestedAt = info.CursorPos;
    info.HintStr = "Changed";
    return 0;
  };
  MoveTo(Center(*b));
  Wait(600);
  EXPECT_EQ(ShownHint(), "Changed");
  // CursorPos is in b's client coordinates: the centre of a 100 by 30 control.
  EXPECT_EQ(requestedAt, (TPoint{50, 15}));
  MoveTo(Center(*a));  // leaving the control ends it
  EXPECT_EQ(ShownHint(), "<none>");

  b->onHint = [](THintInfo&) -> LRESULT { return 1; };
  MoveTo(Center(*b));
  Wait(600);
  EXPECT_EQ(ShownHint(), "<none>");

  b->onHint = [](THintInfo& info) -> LRESULT {
    info.HintStr.clear();
    return 0;
  };
  // The pointer still rests on b from the refused case, so it goes to a first and then enters b
  // afresh for a new request.
  MoveTo(Center(*a));
  MoveTo(Center(*b));
  Wait(600);
  EXPECT_EQ(ShownHint(), "<none>");
}

TEST_F(HintTest, AFailingHintRequestIsReportedAndShowsNothing) {
  std::vector<std::string> errors;
  Application->OnException = [&](TObject*, const std::exception& e) { errors.push_back(e.what()); };
  b->onHint = [](THintInfo&) -> LRESULT { throw Exception("Item index out of range"); };
  MoveTo(Center(*b));
  // The exception leaves the probe's WndProc and ends in OnException, so this wait returns
  // normally. The single entry expected in errors also means that the failed request was not
  // repeated within the 600 ms.
  Wait(600);
  EXPECT_EQ(ShownHint(), "<none>");
  EXPECT_EQ(errors, std::vector<std::string>{"Item index out of range"});
}

}  // namespace
