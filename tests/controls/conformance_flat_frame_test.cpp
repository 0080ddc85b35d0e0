// The flat combo frame, pixel by pixel: what WM_PAINT leaves in the button strip,
// where the flat arrow goes, the exact edges of the cold button, the frame painted
// at once by each focus and hover notification and by WM_NCPAINT, and the colours
// given back when a flat control is enabled again.
#include <vector>

#include "htmcombo/controls/BaseCustomComboBox.h"
#include "surface/gdi/Shapes.h"
#include "surface/ui/DCGuards.h"
#include "tests/ui/HeadlessFixture.h"

namespace {

constexpr TColor kParent = 0x808000;
constexpr TColor kOlive = 0x008080;
const TColor kFace = GetSysColor(COLOR_BTNFACE);
const TColor kWindow = GetSysColor(COLOR_WINDOW);

class ConformanceFlatFrame : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    MakeForm();
    form->SetColor(kParent);
    combo = new TBaseCustomComboBox(form.get());
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetParent(form.get());
    combo->SetBounds(20, 20, 150, 22);
    combo->Items().Add("one");
    combo->SetItemIndex(0);
    other = new TBaseCustomComboBox(form.get());
    other->SetParent(form.get());
    other->SetBounds(20, 120, 150, 22);
    other->SetFocus();
    Pump();
  }

  // Starts over with a new form and controls.
  void Reset() {
    TearDown();
    SetUp();
  }

  void SetCtl3D(bool on) {
    if (!on) {
      combo->SetFlat(false);
      combo->SetFlat(true);
    }
    ASSERT_EQ(combo->Ctl3D(), on);
    Pump();
  }

  int W() { return combo->Handle()->Width(); }
  int H() { return combo->Handle()->Height(); }
  int Edge() { return combo->Ctl3D() ? 2 : 0; }

  // What the window holds now, in window coordinates, without waiting for a paint cycle.
  TColor Now(int x, int y) {
    HWND h = combo->Handle();
    TPoint o = h->OriginInTop();
    return h->TopLevel()->backing->Pixel(o.x + x, o.y + y);
  }

  // Paints the whole window red through its window DC.
  void MarkRed() {
    TWindowDCGuard dc(combo->Handle(), GetWindowDC(combo->Handle()));
    TBrushGuard red(CreateSolidBrush(clRed));
    TRect all{0, 0, W(), H()};
    FillRect(dc.dc(), &all, red.get());
  }

  TBaseCustomComboBox* combo = nullptr;
  TBaseCustomComboBox* other = nullptr;
};

// The host's own painting stops BW + 2 pixels before the window's right edge; the strip
// from there on shows the control's brush where neither arrow nor button covers it. The
// sunken edge of Ctl3D moves none of it.
TEST_F(ConformanceFlatFrame, HostPaintingStopsTwoPixelsLeftOfTheButtonStrip) {
  struct Case {
    bool ctl3D;
    int buttonWidth;
    bool hot;
  } cases[] = {{false, 18, false}, {false, 24, false}, {false, 30, false}, {true, 18, true},
               {true, 24, true},   {true, 18, false},  {false, 24, true}};
  for (const Case& c : cases) {
    Reset();
    SetCtl3D(c.ctl3D);
    combo->SetButtonWidth(c.buttonWidth);
    combo->OnDrawItem = [this](TObject*, int, TRect r, TOwnerDrawState) {
      combo->Canvas().Brush().SetColor(clRed);
      combo->Canvas().FillRect(r);
    };
    if (c.hot) MoveTo(AtWindow(*combo, 30, H() / 2));
    ASSERT_EQ(combo->MouseInControl(), c.hot);
    MarkRed();
    combo->Invalidate();
    Pump();
    int firstExcluded = W() - combo->ButtonWidth() - 2, y = H() / 2;
    EXPECT_EQ(Now(firstExcluded - 1, y), clRed) << c.ctl3D << " " << c.buttonWidth;
    EXPECT_EQ(Now(firstExcluded, y), kWindow) << c.ctl3D << " " << c.buttonWidth;
    EXPECT_EQ(Now(firstExcluded + 1, y), kWindow) << c.ctl3D << " " << c.buttonWidth;
  }
}

// The flat arrow is DrawFrameControl(DFC_SCROLL, 0x4005) over (W - BW + 1, 1, W - 1, H - 1)
// of the window; inside (W - BW + 4, 4, W - 4, H - 4) the cold button leaves it as drawn.
TEST_F(ConformanceFlatFrame, ArrowIsTheFlatFrameControlOverItsRectangle) {
  for (bool ctl3D : {false, true}) {
    for (int bw : {14, 18, 27, 32}) {
      Reset();
      SetCtl3D(ctl3D);
      combo->SetButtonWidth(bw);
      combo->Repaint();
      Pump();
      int w = W(), h = H();
      TBitmap reference(w, h);
      reference.Canvas().Brush().SetColor(clWhite);
      reference.Canvas().FillRect(TRect{0, 0, w, h});
      TRect arrow{w - bw + 1, 1, w - 1, h - 1};
      DrawFrameControl(reference.Canvas().Handle(), &arrow, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT);
      int differing = 0, glyph = 0;
      for (int y = 4; y < h - 4; ++y)
        for (int x = w - bw + 4; x < w - 4; ++x) {
          if (reference.Pixel(x, y) == GetSysColor(COLOR_BTNTEXT)) ++glyph;
          if (Now(x, y) != reference.Pixel(x, y)) ++differing;
        }
      EXPECT_GT(glyph, 0) << ctl3D << " " << bw;
      EXPECT_EQ(differing, 0) << ctl3D << " " << bw;
    }
  }
}

// Cold: button face exactly over (W - BW, 3, W - 3, H - 3), the inner ring outside it.
TEST_F(ConformanceFlatFrame, ColdButtonFaceHasItsExactEdges) {
  for (bool ctl3D : {false, true}) {
    Reset();
    SetCtl3D(ctl3D);
    int w = W(), h = H(), left = w - combo->ButtonWidth(), y = h / 2;
    struct Probe {
      int x, y;
      TColor expected;
    } probes[] = {
        {left, 3, kFace},          {left, h - 4, kFace},          {w - 4, 3, kFace},
        {w - 4, h - 4, kFace},     {left + 2, y, kFace},          {w - 3, y, kWindow},
        {left + 5, 2, kWindow},    {left + 5, h - 3, kWindow},    {left - 1, y, kWindow},
    };
    for (const Probe& p : probes) EXPECT_EQ(Now(p.x, p.y), p.expected) << ctl3D << " " << p.x << "," << p.y;
  }
}

// Each of these repaints the frame through the window DC at once: no paint cycle runs.
TEST_F(ConformanceFlatFrame, NotificationsRepaintTheFrameAtOnce) {
  struct Case {
    const char* name;
    unsigned msg;
    bool mouseInBefore;
  } cases[] = {
      {"CM_ENTER", CM_ENTER, false},
      {"CM_EXIT", CM_EXIT, false},
      {"CM_MOUSEENTER", CM_MOUSEENTER, false},
      {"CM_MOUSELEAVE", CM_MOUSELEAVE, true},
      {"WM_NCPAINT", WM_NCPAINT, false},
  };
  for (const Case& c : cases) {
    Reset();
    if (c.mouseInBefore) combo->Perform(CM_MOUSEENTER);
    ASSERT_EQ(combo->MouseInControl(), c.mouseInBefore);
    Pump();
    MarkRed();
    ASSERT_TRUE(combo->Handle()->update.IsEmpty());
    combo->Perform(c.msg, c.msg == WM_NCPAINT ? 1 : 0, 0);
    int y = H() / 2;
    // The two outer rings are the parent's colour (the sunken edge of WM_NCPAINT is covered).
    EXPECT_EQ(Now(0, y), kParent) << c.name;
    EXPECT_EQ(Now(1, y), kParent) << c.name;
    EXPECT_EQ(Now(2, y), kWindow) << c.name;
    // The button strip is painted too; the field and the arrow are not.
    int left = W() - combo->ButtonWidth();
    EXPECT_NE(Now(left, 3), clRed) << c.name;
    EXPECT_EQ(Now(30, y), clRed) << c.name;
    EXPECT_EQ(Now(left + 6, y), clRed) << c.name;
  }
}

// ParentColor comes back before Color: a control that followed its parent when it was
// disabled gets the colour it had then, as its own colour, when the parent has changed
// colour meanwhile.
TEST_F(ConformanceFlatFrame, EnablingGivesParentColorBackBeforeColor) {
  combo->SetParentColor(true);
  ASSERT_EQ(combo->Color(), kParent);
  combo->SetEnabled(false);
  form->SetColor(kOlive);
  ASSERT_EQ(combo->Color(), kOlive);
  combo->SetEnabled(true);
  EXPECT_EQ(combo->Color(), kParent);
  EXPECT_FALSE(combo->ParentColor());

  // With the parent's colour unchanged, the control follows its parent again.
  other->SetParentColor(true);
  other->SetEnabled(false);
  other->SetEnabled(true);
  EXPECT_EQ(other->Color(), kOlive);
  EXPECT_TRUE(other->ParentColor());
}

// Only a flat control saves and swaps its colours; what comes back is what was saved
// at the last disabling while flat, or at construction.
TEST_F(ConformanceFlatFrame, ColoursAreSavedOnlyWhileFlat) {
  combo->SetFlat(false);
  combo->SetColor(clYellow);
  combo->SetEnabled(false);
  EXPECT_FALSE(combo->ParentColor());
  EXPECT_EQ(combo->Color(), clYellow);
  combo->SetFlat(true);
  combo->SetEnabled(true);
  EXPECT_EQ(combo->Color(), clWindow);  // saved at construction
  EXPECT_FALSE(combo->ParentColor());
}

TEST_F(ConformanceFlatFrame, ListNotificationsInvalidateTheWholeStripHeight) {
  for (uint16_t code : {uint16_t(CBN_DROPDOWN), uint16_t(CBN_CLOSEUP)}) {
    Pump();
    combo->Perform(CN_COMMAND, MAKEWPARAM(0, code), 0);
    TRect strip = combo->Handle()->update;
    EXPECT_EQ(strip, (TRect{combo->ClientWidth() - combo->ButtonWidth(), 0, combo->ClientWidth(),
                            combo->ClientHeight()}))
        << code;
    EXPECT_FALSE(combo->Handle()->updateErase) << code;
    Pump();
  }
}


// Leaving the flat look switches the sunken edge on; a control whose edge is on already
// (it follows its form) keeps following the form, and one whose edge was off stops.
TEST_F(ConformanceFlatFrame, FlatOffFollowsTheParentsCtl3DUnlessItChangesIt) {
  ASSERT_TRUE(combo->Ctl3D());
  ASSERT_TRUE(combo->ParentCtl3D());
  combo->SetFlat(false);
  EXPECT_TRUE(combo->Ctl3D());
  EXPECT_TRUE(combo->ParentCtl3D());
  form->SetCtl3D(false);
  EXPECT_FALSE(combo->Ctl3D());
  EXPECT_EQ(combo->ClientWidth(), combo->Width());

  combo->SetFlat(true);   // the edge was off: no change of Ctl3D
  combo->SetFlat(false);  // switches it on, and so stops following
  EXPECT_TRUE(combo->Ctl3D());
  EXPECT_FALSE(combo->ParentCtl3D());
  form->SetCtl3D(true);
  form->SetCtl3D(false);
  EXPECT_TRUE(combo->Ctl3D());
}

}  // namespace
