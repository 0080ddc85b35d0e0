// Anchors of the selected item under the mouse and under a click, the visible text of
// an item, and the hint request.
#include <string>
#include <vector>

#include "surface/shell/LinkLauncher.h"
#include "surface/ui/HintWindow.h"
#include "tests/controls/HTMLComboFixture.h"

namespace {

// Moves and clicks the pointer over a combo whose selected item contains links, and compares the
// anchor events, cursor, opened links and hints with what is expected. Target points are found by
// laying the markup out separately and scanning for the wanted anchor. The event handlers turn
// each call into a line of text, which a test takes out and compares step by step. A recording
// launcher stands in for the real one, so clicked links are noted and not opened.
class TRecordingLauncher : public TLinkLauncher {
 public:
  void Open(const String& target) override { opened.push_back(target); }
  std::vector<String> opened;
};

class AnchorTest : public HTMLComboFixture {
 protected:
  void SetUp() override {
    HTMLComboFixture::SetUp();
    // Two anchors with plain text before and between them, so moves between text and anchor and
    // from anchor to anchor can all be made.
    combo->Items().Put(0, "lead <A href=\"one\">first</A> gap <A href=\"two\">second</A>");
    combo->SetItemIndex(0);
    combo->OnAnchorEnter = [&](TObject* s, int i, const String& a) { Log(s, "enter", i, a); };
    combo->OnAnchorExit = [&](TObject* s, int i, const String& a) { Log(s, "exit", i, a); };
    combo->OnAnchorClick = [&](TObject* s, int i, const String& a) { Log(s, "click", i, a); };
    Pump();
  }

  void Log(TObject* sender, const char* what, int index, const String& anchor) {
    // A wrong sender puts "?" in front, so the comparison fails without a separate check. A normal
    // line reads: enter 0 'one'.
    events.push_back(std::string(sender == combo ? "" : "?") + what + " " + std::to_string(index) +
                     " '" + anchor + "'");
  }

  // The anchor at a client point as the control lays the selected item out for hit
  // tests: the whole client area, a new canvas's font.
  String AnchorAt(const String& markup, TPoint p) {
    return ScratchLayout(markup, combo->ClientRect(), p, /*measureOnly=*/false).anchor;
  }
  // The first client point of the middle row whose anchor is `anchor` ("" for plain
  // text after the first character).
  TPoint PointOn(const String& anchor) {
    // Needs a selected item, so tests that clear the selection work out their point beforehand or
    // use a fixed one.
    const String markup = combo->Items()[combo->ItemIndex()];
    int y = combo->ClientHeight() / 2;
    // Stops 20 pixels before the right edge to keep off the drop-down button.
    for (int x = 3; x < combo->ClientWidth() - 20; ++x)
      if (AnchorAt(markup, TPoint{x, y}) == anchor) return TPoint{x + 1, y};
    // Marks the test as failed but lets it run on, with a point at the left edge.
    ADD_FAILURE() << "no point over '" << anchor << "'";
    return TPoint{0, y};
  }
  void MoveOn(const String& anchor) { MoveTo(combo->ClientToScreen(PointOn(anchor))); }

  std::vector<std::string> Take() {
    std::vector<std::string> out;
    // Swapping empties the log, so each check sees just the events since the previous one.
    out.swap(events);
    return out;
  }

  std::vector<std::string> events;
};

using V = std::vector<std::string>;

TEST_F(AnchorTest, HoverTellsEachTransitionAndSetsTheCursor) {
  struct Step {
    const char* onto;  // "" is plain text
    V events;
    TCursor cursor;
  };
  // The steps build on each other, as the expected exit names the anchor of the step before.
  // Coming from plain text, that name is empty: exit 0 '' precedes enter 0 'one'.
  const Step steps[] = {
      {"", {}, crDefault},
      {"one", {"exit 0 ''", "enter 0 'one'"}, crHandPoint},
      {"one", {"enter 0 'one'"}, crHandPoint},  // at every move over the anchor
      {"two", {"exit 0 'one'", "enter 0 'two'"}, crHandPoint},
      {"", {"exit 0 'two'"}, crDefault},
      {"", {}, crDefault},
  };
  for (const Step& s : steps) {
    MoveOn(s.onto);
    EXPECT_EQ(Take(), s.events) << "onto '" << s.onto << "'";
    EXPECT_EQ(combo->Cursor(), s.cursor) << s.onto;
    EXPECT_EQ(combo->HoveredAnchor(), s.onto);
  }
  MoveOn("one");
  EXPECT_EQ(display->Cursor(), crHandPoint);  // the pointer shows it
  ExpectHandlesBack();
}

TEST_F(AnchorTest, LeavingOverAnAnchorRaisesNothingUntilTheNextMoveOverTheControl) {
  MoveOn("one");
  Take();
  // A point on the form outside the combo. Leaving resets nothing, so the anchor stays hovered
  // until a move over the control finds something else.
  MoveTo(form->ClientToScreen(TPoint{300, 250}));
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(combo->HoveredAnchor(), "one");
  MoveOn("");
  EXPECT_EQ(Take(), V{"exit 0 'one'"});
  ExpectHandlesBack();
}

TEST_F(AnchorTest, TheProgramsOwnCursorIsTakenBackOffAnchors) {
  MoveOn("");
  combo->SetCursor(crHourGlass);
  // The same point again: the anchor has not changed, but a cursor other than the default over
  // plain text is enough to raise the exit event and reset the cursor.
  MoveOn("");
  EXPECT_EQ(Take(), V{"exit 0 ''"});
  EXPECT_EQ(combo->Cursor(), crDefault);
  ExpectHandlesBack();
}

TEST_F(AnchorTest, WithoutASelectionMovesChangeNothing) {
  MoveOn("one");
  Take();
  // Found before the selection is cleared, because the search reads the selected item's markup.
  TPoint onOne = PointOn("one");
  combo->SetItemIndex(-1);
  combo->SetCursor(crCross);
  MoveTo(combo->ClientToScreen(onOne));
  // One pixel further on, so the pointer really moves within the control.
  MoveTo(combo->ClientToScreen(TPoint{onOne.x + 1, onOne.y}));
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(combo->Cursor(), crCross);
  EXPECT_EQ(combo->HoveredAnchor(), "one");
  ExpectHandlesBack();
}

TEST_F(AnchorTest, HitTestsUseTheClientAreaFromItsLeftEdge) {
  // Painted 2 pixels further right than laid out for the hit test; the hit test wins.
  TPoint start = PointOn("one");
  // PointOn returns one pixel past the first match, so subtracting 1 gives the first column of the
  // anchor and subtracting 2 the plain text before it.
  MoveTo(combo->ClientToScreen(TPoint{start.x - 1, start.y}));  // the anchor's first column
  EXPECT_EQ(combo->HoveredAnchor(), "one");
  MoveTo(combo->ClientToScreen(TPoint{start.x - 2, start.y}));
  EXPECT_EQ(combo->HoveredAnchor(), "");
  ExpectHandlesBack();
}

TEST_F(AnchorTest, ClicksOpenLinksOrRaiseOnAnchorClickAndNeverDropTheList) {
  TRecordingLauncher launcher;
  // Declared after the launcher, so it is destroyed first and never refers to a launcher that is
  // gone.
  TScopedLinkLauncher scope(launcher);
  struct Case {
    const char* href;
    bool opened;
  };
  const Case cases[] = {
      {"mailto:someone@example.org", true},
      {"https://example.org/page?a=1", true},
      {"see mailto:x@y", true},  // anywhere in the target
      {"ftp://x", true},
      {"action", false},
      {"MAILTO:upper@example.org", false},  // the tests are case-sensitive
      {"Mailto:x", false},
  };
  for (const Case& c : cases) {
    combo->Items().Put(3, String("x <A href=\"") + c.href + "\">link</A>");
    combo->SetItemIndex(3);
    Pump();
    // The launcher lives through all cases, so links from the previous one are dropped.
    launcher.opened.clear();
    // The href is also the name the layout reports for the anchor, so it serves to find the point.
    Click(combo->ClientToScreen(PointOn(c.href)));
    EXPECT_FALSE(combo->DroppedDown()) << c.href;
    EXPECT_EQ(combo->ItemIndex(), 3) << c.href;
    V clicks;
    // Moving to the link raises enter and exit events too; only the clicks matter here.
    for (const std::string& e : Take())
      if (e.starts_with("click")) clicks.push_back(e);
    // A target is either opened or reported through OnAnchorClick, never both.
    if (c.opened) {
      EXPECT_EQ(launcher.opened, std::vector<String>{c.href});
      EXPECT_TRUE(clicks.empty()) << c.href;
    } else {
      EXPECT_TRUE(launcher.opened.empty()) << c.href;
      EXPECT_EQ(clicks, V{"click 3 '" + std::string(c.href) + "'"});
    }
    MoveTo(form->ClientToScreen(TPoint{300, 250}));
  }
  ExpectHandlesBack();
}

TEST_F(AnchorTest, ClicksOffAnchorsOrWithoutASelectionDropTheList) {
  Click(combo->ClientToScreen(PointOn("")));
  EXPECT_TRUE(combo->DroppedDown());
  // Closes the list, so the second click starts from a closed one.
  Key(VK_ESCAPE);
  combo->SetItemIndex(-1);
  // A fixed point, since without a selection there is no markup to search.
  Click(combo->ClientToScreen(TPoint{20, combo->ClientHeight() / 2}));
  EXPECT_TRUE(combo->DroppedDown());
  Key(VK_ESCAPE);
  ExpectHandlesBack();
}

TEST_F(AnchorTest, GetItemTextIsTheEnginesVisibleTextAndRefusesIndexesOutsideTheList) {
  combo->Items().Put(2, "<B>one</B><BR>two &amp; <Z>hidden</Z>");
  const String plain = ScratchLayout(combo->Items()[2], combo->ClientRect(), TPoint{0, 0}, true).plainText;
  EXPECT_EQ(combo->GetItemText(2), plain);
  EXPECT_NE(plain.find('\r'), String::npos);  // the line break is in it
  // Just below the range, just past its end, and far beyond it.
  for (int bad : {-1, combo->Items().Count(), 1 << 30}) {
    try {
      combo->GetItemText(bad);
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << bad;
    } catch (const EHTMLComboBoxError& e) {
      EXPECT_STREQ(e.what(), "Item index out of range");
    }
  }
  ExpectHandlesBack();
}

TEST_F(AnchorTest, HintShowsTheSelectedItemsTextOrMarkupBelowTheControl) {
  combo->Items().Put(1, "<B>Bold</B> words");
  combo->SetItemIndex(1);
  combo->SetHint("own hint");
  // Sends one hint request and returns the record as the control left it. The odd position (-7,
  // -7) shows whether the control changed it.
  auto request = [&] {
    THintInfo info;
    info.HintStr = combo->Hint();
    info.HintPos = TPoint{-7, -7};
    LRESULT result = combo->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(result, 0);
    return info;
  };
  TRect window;
  GetWindowRect(combo->Handle(), &window);
  // The client area's left edge, but the bottom of the whole window, both in screen coordinates,
  // so the hint clears the non-client edge.
  const TPoint below{combo->ClientToScreen(TPoint{0, 0}).x, window.Bottom};

  THintInfo plain = request();
  EXPECT_EQ(plain.HintStr, "own hint");
  // Without ItemHint the request goes through untouched.
  EXPECT_EQ(plain.HintPos, (TPoint{-7, -7}));

  combo->SetItemHint(true);
  THintInfo text = request();
  EXPECT_EQ(text.HintStr, "Bold words");
  EXPECT_EQ(text.HintPos, below);

  combo->SetHTMLHint(true);
  EXPECT_EQ(request().HintStr, "<B>Bold</B> words");

  combo->SetItemIndex(-1);
  // With HTMLHint a missing selection gives an empty hint, while the plain text variant below
  // raises an error.
  EXPECT_EQ(request().HintStr, "");
  combo->SetHTMLHint(false);
  THintInfo info;
  EXPECT_THROW(combo->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), EHTMLComboBoxError);
  ExpectHandlesBack();
}

TEST_F(AnchorTest, AFailingHintGoesToTheMessageLoopsErrorHandlingWhichLivesOn) {
  std::vector<std::string> errors;
  Application->OnException = [&](TObject*, const std::exception& e) { errors.push_back(e.what()); };
  Application->SetHintPause(500);
  combo->SetShowHint(true);
  combo->SetHint("own hint");
  combo->SetItemHint(true);
  // With ItemHint on and nothing selected, the coming hint request throws inside the message loop.
  combo->SetItemIndex(-1);
  MoveOn("");
  // Past the pause of 500, so the hint falls due in the following pump.
  display->Advance(600);
  Pump();
  EXPECT_EQ(errors, std::vector<std::string>{"Item index out of range"});
  EXPECT_FALSE(Application->HintShowing());
  // The loop goes on: the next hint, with an item selected, shows its text.
  combo->SetItemIndex(1);
  // Leaves the control first, so that coming back starts a new hint.
  MoveTo(form->ClientToScreen(TPoint{300, 250}));
  MoveOn("");
  display->Advance(600);
  Pump();
  ASSERT_TRUE(Application->HintShowing());
  EXPECT_EQ(Application->HintWindow()->Caption(), "plain");
  Application->CancelHint();
  // The hint window is released before the handle counts are compared.
  Application->FreeHintWindow();
  ExpectHandlesBack();
}

}  // namespace
