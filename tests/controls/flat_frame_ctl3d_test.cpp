// The flat frame with and without the sunken edge of Ctl3D: in every state (cold, hovered,
// etched, focused, with the focus border, dropped, disabled) and for several button
// widths the window shows the same pixels either way, and the arrow is whole (every
// pixel of its triangle) and centred on the button face.
#include <string>
#include <vector>

#include "htmcombo/controls/BaseCustomComboBox.h"
#include "surface/gdi/Shapes.h"
#include "tests/ui/HeadlessFixture.h"

namespace {

constexpr TColor kParent = 0x808000;
const TColor kGlyph = GetSysColor(COLOR_BTNTEXT);

struct Picture {
  int width = 0, height = 0;
  std::vector<TColor> pixels;
  TColor At(int x, int y) const { return pixels[size_t(y * width + x)]; }
};

// The arrow as found on the picture: its pixels and their bounding box.
struct Glyph {
  int count = 0;
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
};

enum class Look { Cold, Hovered, HoveredEtched, Focused, FocusBorder, Dropped, Disabled, Repainted };

struct State {
  Look look;
  const char* name;
};

class FlatFrameCtl3D : public HeadlessTest {
 protected:
  void Apply(Look look) {
    switch (look) {
      case Look::Cold: break;
      case Look::Hovered: MoveTo(Inside()); break;
      case Look::HoveredEtched:
        combo->SetEtched(true);
        MoveTo(Inside());
        break;
      case Look::Focused: combo->SetFocus(); break;
      case Look::FocusBorder:
        combo->SetFocusBorder(true);
        MoveTo(Inside());
        break;
      case Look::Dropped: Click(Inside()); break;
      case Look::Disabled: combo->SetEnabled(false); break;
      case Look::Repainted:
        // A paint cycle after the hover, not only the notification's direct painting.
        MoveTo(Inside());
        combo->Invalidate();
        break;
    }
    Pump();
  }

  // A form with the flat combo box and a second control that holds the focus.
  void Build(bool ctl3D, int buttonWidth) {
    TearDown();
    HeadlessTest::SetUp();
    MakeForm();
    form->SetColor(kParent);
    combo = new TBaseCustomComboBox(form.get());
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetParent(form.get());
    combo->SetBounds(20, 20, 150, 22);
    for (const char* s : {"one", "two", "three"}) combo->Items().Add(s);
    combo->SetItemIndex(0);
    other = new TBaseCustomComboBox(form.get());
    other->SetParent(form.get());
    other->SetBounds(20, 120, 150, 22);
    other->SetFocus();
    if (!ctl3D) {
      combo->SetFlat(false);
      combo->SetFlat(true);
    }
    ASSERT_EQ(combo->Ctl3D(), ctl3D);
    combo->SetButtonWidth(buttonWidth);
    Pump();
  }

  Picture Take() {
    Picture p;
    p.width = combo->Handle()->Width();
    p.height = combo->Handle()->Height();
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) p.pixels.push_back(WindowPixel(*combo, x, y));
    return p;
  }

  // The arrow's pixels inside the button strip (W - BW, 2, W - 2, H - 2).
  static Glyph FindGlyph(const Picture& p, int buttonWidth) {
    Glyph g;
    for (int y = 2; y < p.height - 2; ++y)
      for (int x = p.width - buttonWidth; x < p.width - 2; ++x) {
        if (p.At(x, y) != kGlyph) continue;
        ++g.count;
        g.left = std::min(g.left, x);
        g.right = std::max(g.right, x);
        g.top = std::min(g.top, y);
        g.bottom = std::max(g.bottom, y);
      }
    return g;
  }

  TPoint Inside() { return AtWindow(*combo, 30, combo->Handle()->Height() / 2); }

  TBaseCustomComboBox* combo = nullptr;
  TBaseCustomComboBox* other = nullptr;
};

TEST_F(FlatFrameCtl3D, SamePicturesAndAWholeCentredArrowInEveryState) {
  const State states[] = {
      {Look::Cold, "cold"},       {Look::Hovered, "hovered"},
      {Look::HoveredEtched, "hovered etched"}, {Look::Focused, "focused"},
      {Look::FocusBorder, "focus border"},     {Look::Dropped, "dropped"},
      {Look::Disabled, "disabled"},            {Look::Repainted, "hovered, repainted"},
  };
  for (int bw : {18, 14, 24, 32}) {
    for (const State& state : states) {
      Picture pictures[2];
      for (bool ctl3D : {true, false}) {
        Build(ctl3D, bw);
        Apply(state.look);
        if (state.look == Look::Dropped) {
          ASSERT_TRUE(combo->DroppedDown());
        }
        pictures[ctl3D ? 1 : 0] = Take();
      }
      const std::string what = std::string(state.name) + ", button width " + std::to_string(bw);
      int differing = 0;
      for (size_t i = 0; i < pictures[0].pixels.size(); ++i)
        if (pictures[0].pixels[i] != pictures[1].pixels[i]) ++differing;
      EXPECT_EQ(differing, 0) << what;

      // The triangle DrawFrameControl makes for the arrow rectangle (BW - 2 by H - 2).
      const Picture& p = pictures[1];
      int side = std::min(bw - 2, p.height - 2);
      int depth = std::max(1, (side + 2) / 4);
      Glyph g = FindGlyph(p, bw);
      EXPECT_EQ(g.count, depth * depth) << what;
      EXPECT_EQ(g.right - g.left + 1, 2 * depth - 1) << what;
      EXPECT_EQ(g.bottom - g.top + 1, depth) << what;
      // Centred on the face (W - BW, 2, W - 2, H - 2) to within half a pixel, the best an
      // odd-sized triangle does on an even-sized face. Twice the centres keep it integral.
      int faceCentre2 = (p.width - bw) + (p.width - 3);
      int glyphCentre2 = g.left + g.right;
      EXPECT_LE(std::abs(glyphCentre2 - faceCentre2), 1) << what;
      EXPECT_LE(std::abs((g.top + g.bottom) - (2 + p.height - 3)), 1) << what;
    }
  }
}

}  // namespace
