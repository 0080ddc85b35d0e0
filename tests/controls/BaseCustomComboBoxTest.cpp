// The flat combo frame on the headless display: settings, the border rings and the
// button in each state read back from the pixels, colours across disabling, hover,
// AutoFocus and design time.
#include <array>

#include "htmcombo/controls/BaseCustomComboBox.h"
#include "surface/gdi/Shapes.h"
#include "surface/ui/DCGuards.h"
#include "tests/ui/HeadlessFixture.h"

namespace {

// Drives combo boxes on a headless form with simulated pointer, keyboard and messages, then judges
// them by window pixels, the pending update region and properties. Each test gets two combos with
// the focus on the second, so the first starts neither focused nor hovered. Setters and messages
// leave painting pending, so tests pump before they read pixels. Most tests end by comparing the
// live handle counts with those taken at set-up, which catches a brush or device context that was
// not given back.
constexpr TColor kParent = 0x808000;  // the form's colour (teal), unlike the button face
const TColor kFace = GetSysColor(COLOR_BTNFACE);
const TColor kShadow = GetSysColor(COLOR_BTNSHADOW);
const TColor kLight = GetSysColor(COLOR_3DLIGHT);
const TColor kDark = GetSysColor(COLOR_3DDKSHADOW);
const TColor kHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
const TColor kWindow = GetSysColor(COLOR_WINDOW);

// The button strip: its outer top-left and bottom-right corners and its inner left edge.
struct Button {
  TColor topLeft, bottomRight, innerLeft;
  // Comparing the three samples as one value lets a whole button state be checked by a single
  // EXPECT_EQ.
  friend bool operator==(const Button&, const Button&) = default;
};

class FlatFrameTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    MakeForm();
    form->SetColor(kParent);
    combo = MakeCombo(20, 20);
    other = MakeCombo(20, 120);
    // Focus alone makes a button hot, so it is parked on the second combo to leave the first one
    // cold.
    other->SetFocus();
    Pump();
    // Counted after the pump, so that handles which the first paint creates and keeps belong to
    // the baseline.
    baseline = LiveHandles();
  }

  TBaseCustomComboBox* MakeCombo(int left, int top) {
    auto* c = new TBaseCustomComboBox(form.get());
    // Owner drawing makes painting go through OnDrawItem, which the failing paint test uses to
    // throw in the middle of a paint.
    c->SetStyle(csOwnerDrawFixed);
    c->SetParent(form.get());
    c->SetBounds(left, top, 150, 22);
    for (const char* s : {"one", "two", "three"}) c->Items().Add(s);
    c->SetItemIndex(0);
    return c;
  }

  void ExpectHandlesBack() {
    // Pending paints are finished first, so the counts are compared at rest, as the baseline was
    // taken.
    Pump();
    EXPECT_EQ(LiveHandles(), baseline);
  }

  // Size of the whole window including its non-client edge, matching the window coordinates of the
  // pixel reads; the client area can be 4 pixels narrower.
  int W(TBaseCustomComboBox& c) { return c.Handle()->Width(); }
  int H(TBaseCustomComboBox& c) { return c.Handle()->Height(); }

  // The three rings, read on the left edge halfway down.
  std::array<TColor, 3> Rings(TBaseCustomComboBox& c) {
    // Halfway down, the top and bottom edges are far away, so x = 0, 1 and 2 each meet just one
    // ring.
    int y = H(c) / 2;
    return {WindowPixel(c, 0, y), WindowPixel(c, 1, y), WindowPixel(c, 2, y)};
  }

  Button ButtonPixels(TBaseCustomComboBox& c) {
    // For a window 150 wide and a button of 18, left is 132: the samples are taken at x = 132, x =
    // 147 and x = 133. Row 2 and the third row from the bottom are the first ones inside the two
    // outer rings.
    int left = W(c) - c.ButtonWidth();
    return {WindowPixel(c, left, 2), WindowPixel(c, W(c) - 3, H(c) - 3),
            WindowPixel(c, left + 1, H(c) / 2)};
  }

  // Over the text, well left of the button, so a hot button here comes from hovering the control
  // as a whole.
  TPoint Inside(TBaseCustomComboBox& c) { return AtWindow(c, 30, H(c) / 2); }
  // Right of both combos, which end at client x = 170.
  TPoint Outside() { return TPoint{form->Left() + 280, form->Top() + 190}; }

  TBaseCustomComboBox* combo = nullptr;
  TBaseCustomComboBox* other = nullptr;
  HandleCounts baseline;
};

// Expected samples per state. Cold, the outer corners merge with the window colour and only the
// face is visible.
const Button kCold{kWindow, kWindow, kFace};
// Hot: light at the top left, dark at the bottom right and a highlight line inside.
const Button kRaised{kLight, kDark, kHighlight};
const Button kEtched{kShadow, kHighlight, kHighlight};
const Button kFlatEdge{kShadow, kShadow, kFace};

TEST_F(FlatFrameTest, StartsFlatWithTheHostsCtl3DAndDefaults) {
  // Without owner or parent, so these are the constructor's own values and nothing is inherited
  // from a form.
  TBaseCustomComboBox fresh(nullptr);
  EXPECT_TRUE(fresh.Flat());
  EXPECT_TRUE(fresh.Ctl3D());
  EXPECT_FALSE(fresh.AutoFocus());
  EXPECT_FALSE(fresh.Etched());
  EXPECT_FALSE(fresh.FocusBorder());
  EXPECT_FALSE(fresh.MouseInControl());
  EXPECT_EQ(fresh.ButtonWidth(), GetSystemMetrics(SM_CXVSCROLL) + 2);
  // Pins the metric behind the 18 (16 + 2) that other tests write as a plain number.
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
}

TEST_F(FlatFrameTest, ButtonWidthKeepsOnlyValuesFrom14To32AndRepaints) {
  struct Case {
    int value;
    int stored;
    bool repaints;
  };
  // The cases share one combo, so each starts from the width the last one stored: -5 is refused
  // and leaves the 32 set just before it.
  for (Case c : {Case{13, 18, false}, Case{33, 18, false}, Case{14, 14, true}, Case{32, 32, true},
                 Case{-5, 32, false}}) {
    // Empties the update region, so anything found in it afterwards was put there by the setter.
    Pump();
    ASSERT_TRUE(combo->Handle()->update.IsEmpty());
    combo->SetButtonWidth(c.value);
    EXPECT_EQ(combo->ButtonWidth(), c.stored) << c.value;
    EXPECT_EQ(!combo->Handle()->update.IsEmpty(), c.repaints) << c.value;
  }
  // The stored width moves the button's left edge.
  combo->SetButtonWidth(24);
  // The highlight line marking the button's inner edge is drawn only while hot; cold, that pixel
  // would be the plain face.
  MoveTo(Inside(*combo));
  int left = W(*combo) - 24;
  EXPECT_EQ(WindowPixel(*combo, left + 1, H(*combo) / 2), kHighlight);
  EXPECT_EQ(WindowPixel(*combo, left - 1, H(*combo) / 2), kWindow);
  ExpectHandlesBack();
}

TEST_F(FlatFrameTest, FlatTogglesCtl3DAndAnEqualValueChangesNothing) {
  // Kept to show that setting an equal value does not recreate the window.
  HWND before = combo->Handle();
  combo->SetFlat(true);
  EXPECT_TRUE(combo->Ctl3D());
  EXPECT_TRUE(combo->ParentCtl3D());
  EXPECT_EQ(combo->Handle(), before);
  EXPECT_TRUE(combo->Handle()->update.IsEmpty());

  combo->SetFlat(true);
  // Leaving the flat state turns Ctl3D on, which it already was here; the change becomes visible
  // only after the next switch to flat, which turns it off.
  combo->SetFlat(false);
  EXPECT_FALSE(combo->Flat());
  EXPECT_TRUE(combo->Ctl3D());
  Pump();
  // Without the flat frame the host's sunken edge shows.
  EXPECT_EQ(Rings(*combo)[0], kShadow);
  EXPECT_EQ(Rings(*combo)[1], kDark);

  combo->SetFlat(true);
  EXPECT_FALSE(combo->Ctl3D());
  EXPECT_FALSE(combo->ParentCtl3D());
  EXPECT_EQ(combo->ClientWidth(), combo->Width());  // the window lost its edge

  combo->SetFlat(false);
  EXPECT_TRUE(combo->Ctl3D());
  // The sunken edge is back, 2 pixels on each side.
  EXPECT_EQ(combo->ClientWidth(), combo->Width() - 4);
  ExpectHandlesBack();
}

TEST_F(FlatFrameTest, FrameIsTheSameWithCtl3DOnAndOff) {
  // `other` keeps Ctl3D on (as constructed); `combo` gets it switched off.
  combo->SetFlat(false);
  combo->SetFlat(true);
  ASSERT_FALSE(combo->Ctl3D());
  ASSERT_TRUE(other->Ctl3D());
  Pump();
  ::SetFocus(form->Handle());
  Pump();
  // Equal sizes are required, because the loop compares the two windows at the same coordinates.
  ASSERT_EQ(W(*combo), W(*other));
  ASSERT_EQ(H(*combo), H(*other));
  int w = W(*combo), h = H(*combo), differing = 0, ringPixels = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Just the rim of 3 pixels is compared. It is where a window with a non-client edge and one
      // without could differ.
      bool inRings = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
      if (!inRings) continue;
      ++ringPixels;
      // Counted instead of asserted per pixel, so a broken frame gives one message with its
      // extent.
      if (WindowPixel(*combo, x, y) != WindowPixel(*other, x, y)) ++differing;
    }
  EXPECT_EQ(differing, 0) << "of " << ringPixels;
  // Equality alone would also hold if both frames were wrong in the same way, so one is checked
  // against the cold colours.
  EXPECT_EQ(Rings(*other), (std::array<TColor, 3>{kParent, kParent, kWindow}));
  ExpectHandlesBack();
}

TEST_F(FlatFrameTest, ColdHotAndDroppedRingsAndButton) {
  // Cold: the border is invisible (parent colour), the button a flat face.
  EXPECT_EQ(Rings(*combo), (std::array<TColor, 3>{kParent, kParent, kWindow}));
  EXPECT_EQ(ButtonPixels(*combo), kCold);
  // The arrow inside the button is kept.
  int w = W(*combo), bw = combo->ButtonWidth();
  int arrowPixels = 0;
  // Starts 4 pixels inside the strip to skip the button's edges. Any text-coloured pixel in the
  // middle row will do, so the arrow's exact shape is left open.
  for (int x = w - bw + 4; x < w - 4; ++x)
    if (WindowPixel(*combo, x, H(*combo) / 2) == GetSysColor(COLOR_BTNTEXT)) ++arrowPixels;
  EXPECT_GT(arrowPixels, 0);

  MoveTo(Inside(*combo));
  EXPECT_TRUE(combo->MouseInControl());
  EXPECT_EQ(ButtonPixels(*combo), kRaised);
  EXPECT_EQ(Rings(*combo), (std::array<TColor, 3>{kParent, kParent, kWindow}));

  // The pointer is still inside, so this switches the hot look from raised to etched.
  combo->SetEtched(true);
  Pump();
  EXPECT_EQ(ButtonPixels(*combo), kEtched);
  combo->SetEtched(false);
  Pump();

  Click(Inside(*combo));
  ASSERT_TRUE(combo->DroppedDown());
  EXPECT_EQ(ButtonPixels(*combo), kFlatEdge);
  Key(VK_ESCAPE);
  EXPECT_EQ(ButtonPixels(*combo), kRaised);  // focused and hovered

  // The click left the combo focused, and either focus or hover keeps it hot, so both must go
  // before it is cold.
  other->SetFocus();
  MoveTo(Outside());
  EXPECT_FALSE(combo->MouseInControl());
  EXPECT_EQ(ButtonPixels(*combo), kCold);
  ExpectHandlesBack();
}

TEST_F(FlatFrameTest, FocusAloneMakesTheButtonHot) {
  combo->SetFocus();
  Pump();
  EXPECT_EQ(ButtonPixels(*combo), kRaised);
  other->SetFocus();
  Pump();
  EXPECT_EQ(ButtonPixels(*combo), kCold);
}

TEST_F(FlatFrameTest, FocusBorderShowsWhileHot) {
  combo->SetFocusBorder(true);
  Pump();
  EXPECT_EQ(Rings(*combo), (std::array<TColor, 3>{kParent, kParent, kWindow}));
  MoveTo(Inside(*combo));
  // Sunken look: shadow on the left and top, highlight on the right and bottom, with a ring of
  // face colour inside.
  EXPECT_EQ(Rings(*combo), (std::array<TColor, 3>{kShadow, kFace, kWindow}));
  EXPECT_EQ(WindowPixel(*combo, W(*combo) - 1, H(*combo) / 2), kHighlight);
  EXPECT_EQ(WindowPixel(*combo, 40, 0), kShadow);
  EXPECT_EQ(WindowPixel(*combo, 40, H(*combo) - 1), kHighlight);
  MoveTo(Outside());
  EXPECT_EQ(Rings(*combo), (std::array<TColor, 3>{kParent, kParent, kWindow}));
  // Focused, it stays while the pointer is away.
  combo->SetFocus();
  Pump();
  EXPECT_EQ(Rings(*combo), (std::array<TColor, 3>{kShadow, kFace, kWindow}));
  combo->SetFocusBorder(false);
  // An explicit repaint, so the check does not depend on the setter invalidating the frame.
  combo->Repaint();
  Pump();
  EXPECT_EQ(Rings(*combo), (std::array<TColor, 3>{kParent, kParent, kWindow}));
  ExpectHandlesBack();
}

TEST_F(FlatFrameTest, DisablingShowsTheParentColourAndEnablingRestoresColorAndParentColor) {
  ASSERT_EQ(combo->Color(), clWindow);
  ASSERT_FALSE(combo->ParentColor());
  combo->SetEnabled(false);
  // Disabling switches ParentColor on, and the form's colour follows from that.
  EXPECT_TRUE(combo->ParentColor());
  EXPECT_EQ(combo->Color(), form->Color());
  Pump();
  EXPECT_EQ(Rings(*combo)[2], kParent);
  combo->SetEnabled(true);
  EXPECT_FALSE(combo->ParentColor());
  EXPECT_EQ(combo->Color(), clWindow);
  Pump();
  EXPECT_EQ(Rings(*combo)[2], kWindow);

  // What comes back is what was in force at the last disabling.
  combo->SetColor(clYellow);
  // A second round with another colour fails if the values saved at the first disabling were
  // restored again.
  combo->SetEnabled(false);
  combo->SetEnabled(true);
  EXPECT_EQ(combo->Color(), clYellow);
  EXPECT_FALSE(combo->ParentColor());
  ExpectHandlesBack();
}

TEST_F(FlatFrameTest, MouseInControlDoesNotChangeWhileDisabled) {
  MoveTo(Inside(*combo));
  ASSERT_TRUE(combo->MouseInControl());
  combo->SetEnabled(false);
  MoveTo(Outside());
  EXPECT_TRUE(combo->MouseInControl());
  combo->Repaint();
  Pump();
  // The inner edge tells the states apart: highlight when hot, face when cold.
  EXPECT_EQ(ButtonPixels(*combo).innerLeft, kHighlight);  // still drawn hot
  combo->SetEnabled(true);
  EXPECT_TRUE(combo->MouseInControl());
  // The flag was left set by the move made while disabled; a full enter and leave while enabled
  // clears it.
  MoveTo(Inside(*combo));
  MoveTo(Outside());
  EXPECT_FALSE(combo->MouseInControl());
  // Entering a disabled control does not set it either.
  combo->SetEnabled(false);
  MoveTo(Inside(*combo));
  EXPECT_FALSE(combo->MouseInControl());
  ExpectHandlesBack();
}

TEST_F(FlatFrameTest, AutoFocusTakesTheFocusAtEveryMouseEnter) {
  combo->SetAutoFocus(true);
  MoveTo(Inside(*combo));
  EXPECT_TRUE(combo->Focused());
  other->SetFocus();
  ASSERT_TRUE(combo->MouseInControl());
  // Sent directly because the pointer never left: the focus is taken even though MouseInControl is
  // already true.
  combo->Perform(CM_MOUSEENTER);
  EXPECT_TRUE(combo->Focused());

  // A control that cannot take the focus is not asked to.
  other->SetFocus();
  MoveTo(Outside());
  combo->SetEnabled(false);
  EXPECT_NO_THROW(MoveTo(Inside(*combo)));
  EXPECT_TRUE(other->Focused());
  combo->SetEnabled(true);
  combo->Hide();
  // A hidden control is not under the pointer, so the message is sent by hand.
  EXPECT_NO_THROW(combo->Perform(CM_MOUSEENTER));
  EXPECT_TRUE(other->Focused());
  // The platform itself refuses such a request with an error.
  EXPECT_THROW(combo->SetFocus(), EInvalidOperation);
}

TEST_F(FlatFrameTest, AtDesignTimeFocusDoesNotRepaintAndTheButtonIsHotWhenEnabled) {
  combo->SetDesigning(true);
  combo->SetFocusBorder(true);
  combo->Repaint();
  Pump();
  EXPECT_EQ(ButtonPixels(*combo), kRaised);  // hot although neither hovered nor focused
  MoveTo(Inside(*combo));
  // FocusBorder is on and the pointer is inside, yet the rings keep the parent colour: the border
  // is not shown at design time.
  EXPECT_EQ(Rings(*combo), (std::array<TColor, 3>{kParent, kParent, kWindow}));

  // Mark the frame, then move the focus: nothing repaints it.
  {
    // The block ends before the messages are sent, so the guards have released the DC and the
    // brush by then. FrameRect draws one pixel wide, which covers exactly the outermost ring.
    TWindowDCGuard dc(combo->Handle(), GetWindowDC(combo->Handle()));
    TBrushGuard red(CreateSolidBrush(clRed));
    TRect all{0, 0, W(*combo), H(*combo)};
    FrameRect(dc.dc(), &all, red.get());
  }
  combo->Perform(CM_ENTER);
  combo->Perform(CM_EXIT);
  Pump();
  // Any repaint of the frame would have replaced the red.
  EXPECT_EQ(Rings(*combo)[0], clRed);

  // Disabled, it is cold (and shows its parent's colour).
  combo->SetEnabled(false);
  combo->Repaint();
  Pump();
  // The corners, normally in the window colour, follow the parent colour that disabling brings.
  EXPECT_EQ(ButtonPixels(*combo), (Button{kParent, kParent, kFace}));
  ExpectHandlesBack();
}

TEST_F(FlatFrameTest, NotificationsReachTheHostAndInvalidateTheButtonStrip) {
  int dropDowns = 0;
  combo->OnDropDown = [&](TObject*) { ++dropDowns; };
  Pump();
  combo->Perform(CN_COMMAND, MAKEWPARAM(0, CBN_CLOSEUP), 0);
  TRect strip = combo->Handle()->update;
  // In client coordinates: with the edge present the client area is 146 wide, so a button of 18
  // gives a strip from 128 to 146.
  EXPECT_EQ(strip.Left, combo->ClientWidth() - combo->ButtonWidth());
  EXPECT_EQ(strip.Right, combo->ClientWidth());
  EXPECT_FALSE(combo->Handle()->updateErase);
  Pump();
  // A selection change passes through without touching the button.
  combo->Perform(CN_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), 0);
  EXPECT_TRUE(combo->Handle()->update.IsEmpty());
  combo->Perform(CN_COMMAND, MAKEWPARAM(0, CBN_DROPDOWN), 0);
  EXPECT_EQ(dropDowns, 1);
  EXPECT_FALSE(combo->Handle()->update.IsEmpty());
}

TEST_F(FlatFrameTest, FailingPaintGivesBackEveryBrushAndDC) {
  combo->OnDrawItem = [](TObject*, int, TRect, TOwnerDrawState) { throw Exception("draw failed"); };
  combo->Invalidate();
  // The exception must reach the caller of Update, past the brushes and DCs held at that moment.
  EXPECT_THROW(combo->Update(), Exception);
  // Cleared first, or the repaint and the pump inside ExpectHandlesBack would throw again.
  combo->OnDrawItem = nullptr;
  combo->Repaint();
  ExpectHandlesBack();
}

}  // namespace
