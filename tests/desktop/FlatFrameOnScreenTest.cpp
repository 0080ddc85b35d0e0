// The flat frame as the X server shows it: the box with the sunken edge of Ctl3D and the
// one without show the same pixels in each state (cold, hovered, focused, dropped,
// disabled), and the arrow is whole and centred on the button face.
#include "tests/desktop/DesktopFixture.h"

#include "surface/gdi/Shapes.h"

namespace desktoptest {
namespace {

class FlatFrameOnScreen : public NoWindowManager {
 protected:
  // The box's window as the screen shows it, once two reads in a row agree.
  std::vector<TColor> Shot(TLoggingCombo& combo) {
    std::vector<TColor> shot, again;
    Until([&] {
      shot = again;
      again = driver->Grab(OnScreen(combo));
      return !shot.empty() && shot == again;
    });
    return again;
  }

  // The arrow's pixels on the button face (W - BW, 2, W - 2, H - 2): their number and
  // bounding box.
  struct Glyph {
    int count = 0, left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  };
  static Glyph FindGlyph(const std::vector<TColor>& shot, int w, int h, int bw) {
    Glyph g;
    for (int y = 2; y < h - 2; ++y)
      for (int x = w - bw; x < w - 2; ++x) {
        if (shot[size_t(y * w + x)] != GetSysColor(COLOR_BTNTEXT)) continue;
        ++g.count;
        g.left = std::min(g.left, x);
        g.right = std::max(g.right, x);
        g.top = std::min(g.top, y);
        g.bottom = std::max(g.bottom, y);
      }
    return g;
  }

  void ExpectSameAndWholeArrow(const char* state) {
    TLoggingCombo& on = *form->flat;
    TLoggingCombo& off = *form->flatNoEdge;
    ASSERT_TRUE(on.Ctl3D());
    ASSERT_FALSE(off.Ctl3D());
    std::vector<TColor> a = shots[0], b = shots[1];
    ASSERT_EQ(a.size(), b.size()) << state;
    int differing = 0;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) ++differing;
    EXPECT_EQ(differing, 0) << state;
    int w = on.Handle()->Width(), h = on.Handle()->Height(), bw = on.ButtonWidth();
    for (const std::vector<TColor>* shot : {&a, &b}) {
      Glyph g = FindGlyph(*shot, w, h, bw);
      int depth = std::max(1, (std::min(bw - 2, h - 2) + 2) / 4);
      EXPECT_EQ(g.count, depth * depth) << state;
      EXPECT_EQ(g.right - g.left + 1, 2 * depth - 1) << state;
      // Centred on the face to within half a pixel (twice the centres stay integral).
      EXPECT_LE(std::abs((g.left + g.right) - ((w - bw) + (w - 3))), 1) << state;
      EXPECT_LE(std::abs((g.top + g.bottom) - (2 + (h - 3))), 1) << state;
    }
  }

  std::vector<TColor> shots[2];
};

TEST_F(FlatFrameOnScreen, SamePicturesWithAndWithoutTheSunkenEdgeAndAWholeCentredArrow) {
  TLoggingCombo* boxes[2] = {form->flat, form->flatNoEdge};
  // Cold: the focus on the plain box, the pointer away.
  form->plain->SetFocus();
  for (int i = 0; i < 2; ++i) shots[i] = Shot(*boxes[i]);
  ExpectSameAndWholeArrow("cold");

  // Hovered, each in turn.
  for (int i = 0; i < 2; ++i) {
    driver->MoveTo(FieldPoint(*boxes[i]));
    ASSERT_TRUE(Until([&] { return boxes[i]->MouseInControl(); }));
    shots[i] = Shot(*boxes[i]);
  }
  driver->MoveTo(TPoint{5, 5});
  ExpectSameAndWholeArrow("hovered");

  // Focused, each in turn (the pointer away).
  for (int i = 0; i < 2; ++i) {
    boxes[i]->SetFocus();
    ASSERT_TRUE(Until([&] { return !boxes[i]->MouseInControl() && boxes[i]->Focused(); }));
    shots[i] = Shot(*boxes[i]);
  }
  ExpectSameAndWholeArrow("focused");

  // Dropped, each in turn.
  for (int i = 0; i < 2; ++i) {
    driver->Click(FieldPoint(*boxes[i]));
    ASSERT_TRUE(Until([&] { return ListShown(*boxes[i]); }));
    shots[i] = Shot(*boxes[i]);
    driver->Key("Escape");
    ASSERT_TRUE(Until([&] { return !ListShown(*boxes[i]); }));
  }
  ExpectSameAndWholeArrow("dropped");

  // Disabled.
  driver->MoveTo(TPoint{5, 5});
  form->plain->SetFocus();
  for (int i = 0; i < 2; ++i) {
    boxes[i]->SetEnabled(false);
    shots[i] = Shot(*boxes[i]);
  }
  ExpectSameAndWholeArrow("disabled");
}

}  // namespace
}  // namespace desktoptest
