#pragma once
// A form on the headless display with one HTML combo box laid out in the test face,
// for the tests of the control.
#include <vector>

#include "htmcombo/controls/HTMLComboBox.h"
#include "surface/ui/ComboListWindow.h"
#include "tests/engine/render_fixture.h"
#include "tests/ui/HeadlessFixture.h"

// What RenderHTML gives for markup laid out the way the control lays an item out
// outside painting: on a canvas of its own with a new canvas's font, in the selected
// look, hit testing only.
struct TScratchLayout {
  bool hit;
  String anchor;
  String plainText;
  int totalHeight;
};
inline TScratchLayout ScratchLayout(const String& markup, TRect bounds, TPoint point, bool measureOnly) {
  RenderCall call(std::max(1, bounds.Width()), std::max(1, bounds.Height()));
  call.canvas().Font().Assign(TFont());
  call.bounds = bounds;
  call.pointX = point.x;
  call.pointY = point.y;
  call.hitTestOnly = true;
  call.measureOnly = measureOnly;
  call.selected = true;
  bool hit = call.Run(markup);
  return {hit, hit ? call.hitAnchor : String(), call.plainText, call.totalHeight};
}

// Records what the window is told about its height and exposes the owner-draw calls.
class TTestCombo : public THTMLComboBox {
 public:
  using THTMLComboBox::THTMLComboBox;
  using THTMLComboBox::MeasureItem;

  std::vector<int> movedHeights;  // the height of every move asked of the window
  int paints = 0;

  void WndProc(TMessage& m) override {
    if (m.Msg == WM_WINDOWPOSCHANGING) movedHeights.push_back(reinterpret_cast<WINDOWPOS*>(m.LParam)->cy);
    if (m.Msg == WM_PAINT) ++paints;
    THTMLComboBox::WndProc(m);
  }
};

inline const TColor kWindow = ColorToRGB(clWindow);
inline const TColor kWindowText = ColorToRGB(clWindowText);
inline const TColor kHighlight = ColorToRGB(clHighlight);
inline const TColor kHighlightText = ColorToRGB(clHighlightText);
constexpr TColor kLink = 0x0000C000;  // a URLColor unlike every system colour used
// Text starts 3 pixels into the item: moved 2 right by the control, 1 more by the engine.
constexpr int kInset = 3;

class HTMLComboFixture : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    MakeForm(400, 300);
    // The items are laid out with the test face, whose glyphs are solid 10 x 10 boxes.
    form->Font().SetName("TestBox");
    form->Font().SetHeight(-10);
    Pump();
    // Taken before the control exists: whatever it takes it gives back when it goes.
    baseline = LiveHandles();
    combo = new TTestCombo(form.get());
    combo->SetParent(form.get());
    combo->SetBounds(10, 10, 200, 22);
    combo->SetURLColor(kLink);
    for (const char* s : {"ab<A href=\"x\">cd</A>", "plain", "<B>bold</B> text", "fourth", "fifth"})
      combo->Items().Add(s);
    combo->SetItemIndex(0);
    Pump();
  }

  // Ends the scenario: the control goes, and with it every handle it held.
  void ExpectHandlesBack() {
    Pump();
    delete combo;
    combo = nullptr;
    Pump();
    EXPECT_EQ(LiveHandles(), baseline);
  }


  TComboListWindow& List() { return *combo->ListWindow(); }
  TPoint ListItemPoint(int index) {
    TRect item = List().ItemRect(index);
    TPoint p{item.Right - 20, (item.Top + item.Bottom) / 2};
    ClientToScreen(List().Handle(), &p);
    return p;
  }
  TPoint Field() { return AtWindow(*combo, 60, 10); }
  void ClickField() { Click(Field()); }

  TTestCombo* combo = nullptr;
  HandleCounts baseline;
};

