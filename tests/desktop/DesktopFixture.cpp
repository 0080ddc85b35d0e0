/*
 * Brings up a private X server, the program's SDL backend on it and a form of three combo boxes,
 * then answers questions about them from screen pixels. SetUp builds these from the server upwards
 * and TearDown takes them down from the form. Between them, tests poll through Pump, so the
 * program handles its messages while a condition is awaited. Item texts differ in length, which
 * lets InkRun turn a row of pixels back into an item index.
 */
#include "tests/desktop/DesktopFixture.h"

#include <cstdlib>
#include <thread>

#include "surface/backend/sdl/SdlBackend.h"
#include "surface/ui/Application.h"
#include "surface/ui/WindowManager.h"

namespace desktoptest {

const char* const kFormCaption = "htmcombo desktop test";

// The other first letters run from C to V, since index % 20 is at most 19, so no further item can
// start with B. Item 4 is "Bxxxx", five characters.
String ItemText(int index) {
  char first = (index == 1 || index == 4 || index == 9) ? 'B' : char('C' + index % 20);
  return String(1, first) + String(size_t(index), 'x');
}

// The code is noted before the base class acts on it, so notes keep the order of arrival even if
// handling one notification sends another.
void TLoggingCombo::WndProc(TMessage& m) {
  if (m.Msg == CN_COMMAND) notes.push_back(HIWORD(m.WParam));
  TBaseCustomComboBox::WndProc(m);
}

TDesktopForm::TDesktopForm(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsDialog);
  SetCaption(kFormCaption);
  // Side by side and far enough apart that no list covers another box.
  SetBounds(100, 100, 460, 240);
  TFont font;
  font.SetName("TestBox");
  font.SetHeight(-kEm);
  Font().Assign(font);
  auto make = [this](int left, int top) {
    auto* c = new TLoggingCombo(this);
    c->SetParent(this);
    c->SetStyle(csOwnerDrawFixed);
    c->SetBounds(left, top, 209, 22);
    for (int i = 0; i < kItems; ++i) c->Items().Add(ItemText(i));
    c->SetItemIndex(0);
    return c;
  };
  flat = make(8, 24);
  plain = make(240, 24);
  plain->SetFlat(false);
  // Switching the flat look off and on again leaves Ctl3D off, unlike on the first box, which
  // stays as constructed.
  flatNoEdge = make(8, 200);
  flatNoEdge->SetFlat(false);
  flatNoEdge->SetFlat(true);
}

void DesktopTest::SetUp() {
  switch (server.Start(windowManager_)) {
    case xdesktop::TXServer::TStart::Started: break;
    case xdesktop::TXServer::TStart::NoServer:
      GTEST_SKIP() << "Skipped: no X server can be started here (" << server.Problem() << ")";
    case xdesktop::TXServer::TStart::NoWindowManager:
      FAIL() << "The window manager did not start: " << server.Problem();
  }
  // SDL reads the environment when it starts, so these variables must be set before the backend is
  // created.
  setenv("DISPLAY", server.Display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  driver = std::make_unique<xdesktop::TXDriver>(server.Display());
  ASSERT_TRUE(driver->Connected()) << server.Display();
  ASSERT_TRUE(driver->HasXTest());
  driver->MoveTo(TPoint{5, 5});
  // SDL would talk to the user's session and system buses (screen saver, input methods):
  // the tests keep to their own X server.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/htmcombo-test-bus", 1);
  setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/htmcombo-test-bus", 1);
  ASSERT_NO_THROW(TWindowManager::Instance().SetBackend(CreateSdlBackend()));
  Application->OnException = [](TObject*, const std::exception& e) {
    ADD_FAILURE() << "A handler raised: " << e.what();
  };
  form = std::make_unique<TDesktopForm>(nullptr);
  form->Show();
  // Shown, placed (a window manager may move it), known to the program where it is, and
  // painted on the screen.
  ASSERT_TRUE(Until([&] {
    formWindow = driver->FindWindow(kFormCaption);
    if (!formWindow || !driver->Viewable(formWindow)) return false;
    TRect x = driver->ScreenRect(formWindow), mine;
    GetWindowRect(form->Handle(), &mine);
    // The point (230, 10) is bare form face: above the boxes, which start at 24, and between the
    // first one's right edge at 217 and the second's left at 240.
    return x == mine && driver->Pixel(TPoint{x.Left + 230, x.Top + 10}) == ColorToRGB(clBtnFace);
  })) << "the form did not show";
  if (windowManager_) {
    ASSERT_TRUE(Until([&] { return FormHasKeyboard(); })) << "the window manager did not activate the form";
  }
  ASSERT_TRUE(form->flat->Focused());
  // Tests compare the whole list of notifications, so those from showing the form must not remain
  // in it.
  form->flat->notes.clear();
}

// Also runs after a skipped or failed SetUp, when form and driver may still be null. The form goes
// while its backend and server still exist, and the exception hook outlives it.
void DesktopTest::TearDown() {
  form.reset();
  Application->FreeHintWindow();
  Application->OnException = nullptr;
  TWindowManager::Instance().SetBackend(nullptr);
  driver.reset();
  server.Stop();
  unsetenv("DISPLAY");
}

void DesktopTest::Pump() {
  Application->ProcessMessages();
  TWindowManager::Instance().Backend().WaitEvent(2);
  Application->ProcessMessages();
}

void DesktopTest::PumpFor(std::chrono::milliseconds time) {
  auto until = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < until) Pump();
}

TRect DesktopTest::FormOnScreen() { return driver->ScreenRect(formWindow); }

// With the form at (100, 100), a 209 x 22 box whose origin is (8, 24) gives (108, 124) to (317,
// 146).
TRect DesktopTest::OnScreen(TWinControl& c) {
  TRect form = FormOnScreen();
  TPoint o = c.Handle()->OriginInTop();
  return TRect{form.Left + o.x, form.Top + o.y, form.Left + o.x + c.Handle()->Width(),
               form.Top + o.y + c.Handle()->Height()};
}

TPoint DesktopTest::FieldPoint(TWinControl& combo) {
  TRect r = OnScreen(combo);
  return TPoint{r.Left + 40, r.Top + r.Height() / 2};
}

TRect DesktopTest::ListOnScreen(TCustomComboBox& combo) {
  TRect r;
  GetWindowRect(combo.ListWindow()->Handle(), &r);
  return r;
}

bool DesktopTest::ListShown(TCustomComboBox& combo) {
  if (!combo.ListWindow()->HandleAllocated()) return false;
  TRect r = ListOnScreen(combo);
  std::vector<TColor> left = driver->Grab(TRect{r.Left, r.Top, r.Left + 1, r.Bottom});
  if (left.empty()) return false;
  for (TColor c : left)
    if (c != ColorToRGB(clWindowFrame)) return false;
  // A uniformly dark area would pass the edge test alone, so the inside must differ from the
  // frame.
  return driver->Pixel(TPoint{r.Left + 2, r.Top + 2}) != ColorToRGB(clWindowFrame);
}

// The pixel left of `start` sets the background. A run of 20 pixels gives 4, no ink gives 0, and a
// length that is no multiple of kEm gives -1, as when something covers the text.
int DesktopTest::InkRun(TPoint start, int maxWidth) {
  std::vector<TColor> row = driver->Grab(TRect{start.x - 1, start.y, start.x + maxWidth, start.y + 1});
  if (row.size() < 2) return -1;
  TColor background = row[0];
  size_t n = 1;
  while (n < row.size() && row[n] != background) ++n;
  int run = int(n - 1);
  return run % kEm == 0 ? run / kEm : -1;
}

int DesktopTest::FieldItemOnScreen(TCustomComboBox& combo) {
  // The item is drawn 2 pixels into the field, which starts 3 pixels into the window.
  TRect r = OnScreen(combo);
  // The limit is 10 pixels more than the longest item needs, so its end is still seen.
  int chars = InkRun(TPoint{r.Left + 5, r.Top + r.Height() / 2}, kItems * kEm + 10);
  return chars > 0 ? chars - 1 : -1;
}

// Rows count from the top visible one, whatever item it shows. The point lies at the text's left
// edge, halfway down the row.
TPoint DesktopTest::ListRowPoint(TCustomComboBox& combo, int row) {
  TRect r = ListOnScreen(combo);
  int border = TComboListWindow::kBorder;
  return TPoint{r.Left + border + 2, r.Top + border + row * kItemHeight + kItemHeight / 2};
}

int DesktopTest::ListRowItemOnScreen(TCustomComboBox& combo, int row, bool* highlighted) {
  TPoint p = ListRowPoint(combo, row);
  // This is the pixel InkRun takes as background, so highlighted rows are read just as well.
  if (highlighted) *highlighted = driver->Pixel(TPoint{p.x - 1, p.y}) == ColorToRGB(clHighlight);
  int chars = InkRun(p, kItems * kEm + 10);
  return chars > 0 ? chars - 1 : -1;
}

}  // namespace desktoptest
