// Windows and device contexts, paint cycles, forms and labels on the headless display.
#include "surface/gdi/Shapes.h"
#include "surface/gdi/Text.h"
#include "surface/ui/DCGuards.h"
#include "surface/ui/Label.h"
#include "tests/ui/HeadlessFixture.h"
#include "tests/ui/Probe.h"

namespace {

class WindowLayerTest : public HeadlessTest {
 protected:
  TProbe* AddProbe(TWinControl* parent, const std::string& name, TRect r, bool edge = false) {
    auto* p = new TProbe(form.get(), &log, name, edge);
    p->SetParent(parent);
    p->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return p;
  }
  std::vector<TLogEntry> log;
};

TEST_F(WindowLayerTest, SunkenEdgeLiesOutsideTheClientAreaWhileCtl3DIsOn) {
  MakeForm();
  TProbe* p = AddProbe(form.get(), "p", TRect{10, 10, 110, 40}, true);
  TRect window;
  GetWindowRect(p->Handle(), &window);
  EXPECT_EQ(window, (TRect{110, 110, 210, 140}));
  EXPECT_EQ(p->ClientRect(), (TRect{0, 0, 96, 26}));
  EXPECT_EQ(p->ClientToScreen(TPoint{0, 0}), (TPoint{112, 112}));
  Pump();
  // The edge is the platform's sunken one: shadow outside at the top left.
  EXPECT_EQ(WindowPixel(*p, 0, 10), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(WindowPixel(*p, 1, 10), GetSysColor(COLOR_3DDKSHADOW));

  p->SetCtl3D(false);  // the window is made again, without the edge
  EXPECT_EQ(p->creates, 2);
  EXPECT_EQ(p->ClientRect(), (TRect{0, 0, 100, 30}));
  EXPECT_FALSE(p->ParentCtl3D());
}

TEST_F(WindowLayerTest, WindowAndClientDCsAreClippedToTheParent) {
  MakeForm();
  TProbe* panel = AddProbe(form.get(), "panel", TRect{10, 10, 110, 110});
  TProbe* child = AddProbe(panel, "child", TRect{80, 10, 130, 30}, true);  // past the panel
  Pump();
  {
    TWindowDCGuard dc(child->Handle(), GetWindowDC(child->Handle()));
    TBrushGuard red(CreateSolidBrush(clRed));
    TRect all{0, 0, 50, 20};
    FillRect(dc.dc(), &all, red.get());
    TWindowDCGuard client(child->Handle(), GetDC(child->Handle()));
    SetPixel(client.dc(), 0, 0, clBlue);  // the client area starts inside the edge
  }
  Pump();
  const TBitmap& frame = *display->Frame(form->Handle()->native);
  EXPECT_EQ(frame.Pixel(90, 25), clRed);   // the child's left edge on the form
  EXPECT_EQ(frame.Pixel(109, 25), clRed);  // the panel's last column
  EXPECT_NE(frame.Pixel(110, 25), clRed);  // beyond the panel: clipped
  EXPECT_EQ(frame.Pixel(92, 22), clBlue);

  // A parent's drawing leaves its child windows alone.
  {
    TWindowDCGuard dc(panel->Handle(), GetDC(panel->Handle()));
    TBrushGuard green(CreateSolidBrush(clLime));
    TRect all{0, 0, 100, 100};
    FillRect(dc.dc(), &all, green.get());
  }
  Pump();
  const TBitmap& after = *display->Frame(form->Handle()->native);
  EXPECT_EQ(after.Pixel(15, 15), clLime);
  EXPECT_EQ(after.Pixel(95, 25), clRed);
}

// A window that a later window's paint handler invalidates is painted in the next round,
// not forgotten.
TEST_F(WindowLayerTest, InvalidationDuringAPaintRoundIsKeptForTheNext) {
  MakeForm();
  TProbe* first = AddProbe(form.get(), "first", TRect{10, 10, 60, 40});
  TProbe* second = AddProbe(form.get(), "second", TRect{70, 10, 120, 40});
  Pump();
  bool once = true;
  second->onPaint = [&] {
    if (once) first->Invalidate();
    once = false;
  };
  const int before = first->paints;
  second->Invalidate();
  Pump();
  Pump();
  EXPECT_GE(first->paints, before + 1);
  EXPECT_FALSE(once);
}

TEST_F(WindowLayerTest, InvalidationPaintsOnceAndRepaintPaintsAtOnce) {
  MakeForm();
  TProbe* p = AddProbe(form.get(), "p", TRect{10, 10, 60, 40});
  Pump();
  int paints = p->paints, frames = p->ncPaints;
  p->Invalidate();
  p->Invalidate();
  EXPECT_EQ(p->paints, paints);
  Pump();
  EXPECT_EQ(p->paints, paints + 1);
  EXPECT_EQ(p->ncPaints, frames + 1);  // the whole window: the frame too
  Pump();
  EXPECT_EQ(p->paints, paints + 1);
  p->Repaint();
  EXPECT_EQ(p->paints, paints + 2);

  TRect part{5, 5, 10, 10};
  InvalidateRect(p->Handle(), &part, false);
  EXPECT_EQ(p->Handle()->update, part);
  PAINTSTRUCT ps;
  BeginPaint(p->Handle(), &ps);
  EXPECT_EQ(ps.rcPaint, part);
  EXPECT_TRUE(p->Handle()->update.IsEmpty());
  EndPaint(p->Handle(), &ps);

  // Moving a child repaints the part of the parent it uncovered.
  Pump();
  p->SetBounds(100, 100, 50, 30);
  TRect formUpdate = form->Handle()->update;
  EXPECT_TRUE(formUpdate.Contains(TPoint{10, 10}));
  EXPECT_TRUE(formUpdate.Contains(TPoint{120, 110}));
  EXPECT_EQ(p->Left(), 100);
}

TEST_F(WindowLayerTest, FormIsCentredWithItsClientSizeAndCaption) {
  form = std::make_unique<TForm>(nullptr);
  form->SetBorderStyle(bsDialog);
  form->SetPosition(poScreenCenter);
  form->SetCaption("HTMLCombobox demo");
  form->SetClientWidth(223);
  form->SetClientHeight(413);
  form->Show();
  Pump();
  EXPECT_EQ(form->ClientWidth(), 223);
  EXPECT_EQ(form->ClientHeight(), 413);
  EXPECT_EQ(form->Left(), (800 - 223) / 2);
  EXPECT_EQ(form->Top(), (600 - 413) / 2);
  NativeId id = form->Handle()->native;
  EXPECT_TRUE(display->IsShown(id));
  EXPECT_EQ(display->Caption(id), "HTMLCombobox demo");
  EXPECT_EQ(display->WindowRect(id), (TRect{288, 93, 511, 506}));
  EXPECT_EQ(form->Font().Name(), "MS Sans Serif");
  EXPECT_EQ(form->Font().Height(), -11);
  EXPECT_EQ(display->Frame(id)->Pixel(5, 5), GetSysColor(COLOR_BTNFACE));
}

TEST_F(WindowLayerTest, LabelShowsADoubledAmpersandAsOne) {
  MakeForm();
  auto* label = new TLabel(form.get());
  label->SetParent(form.get());
  label->SetBounds(8, 20, 140, 13);
  label->SetCaption("lookup  && sort");
  Pump();
  // The expected picture: the same text with one ampersand and no prefix handling.
  TBitmap expected(label->Width(), label->Height());
  TCanvas& canvas = expected.Canvas();
  canvas.Font().Assign(form->Font());
  canvas.Brush().SetColor(form->Color());
  TRect r{0, 0, label->Width(), label->Height()};
  canvas.FillRect(r);
  canvas.Brush().SetStyle(bsClear);
  DrawTextA(canvas.Handle(), "lookup  & sort", -1, &r, DT_NOPREFIX | DT_EXPANDTABS);
  TRect size{0, 0, 0, 0};
  DrawTextA(canvas.Handle(), "lookup  & sort", -1, &size, DT_NOPREFIX | DT_CALCRECT);
  EXPECT_EQ(label->Width(), size.Width());  // AutoSize measures what is shown
  const TBitmap& frame = *display->Frame(form->Handle()->native);
  int differing = 0, ink = 0;
  for (int y = 0; y < label->Height(); ++y)
    for (int x = 0; x < label->Width(); ++x) {
      if (frame.Pixel(8 + x, 20 + y) != expected.Pixel(x, y)) ++differing;
      if (expected.Pixel(x, y) != ColorToRGB(form->Color())) ++ink;
    }
  EXPECT_GT(ink, 20);
  EXPECT_EQ(differing, 0);
  // A single ampersand underlines instead and shows nothing itself.
  label->SetCaption("&Sort");
  TRect plain{0, 0, 0, 0};
  DrawTextA(canvas.Handle(), "Sort", -1, &plain, DT_NOPREFIX | DT_CALCRECT);
  EXPECT_EQ(label->Width(), plain.Width());
}

}  // namespace
