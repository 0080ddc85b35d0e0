// The message loop: errors escaping handlers are reported and the loop goes on; Run
// ends when the main form closes.
#include "tests/ui/HeadlessFixture.h"
#include "tests/ui/Probe.h"

namespace {

using ApplicationTest = HeadlessTest;

TEST_F(ApplicationTest, AnErrorInAHandlerGoesToStandardErrorAndTheLoopGoesOn) {
  MakeForm();
  std::vector<TLogEntry> log;
  auto* p = new TProbe(form.get(), &log, "probe");
  p->SetParent(form.get());
  p->SetBounds(10, 10, 100, 30);
  p->throwOn = WM_LBUTTONDOWN;
  Pump();
  TPoint at = p->ClientToScreen(TPoint{5, 5});
  testing::internal::CaptureStderr();
  Click(at);
  Click(at);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "probe failed\nprobe failed\n");
  // The button-up events after each failure were still handled.
  int ups = 0;
  for (const auto& e : log) ups += e.msg == WM_LBUTTONUP;
  EXPECT_EQ(ups, 2);
}

TEST_F(ApplicationTest, RunShowsTheMainFormAndEndsWhenItCloses) {
  TApplication app(nullptr);
  TForm* main = nullptr;
  app.CreateForm(main);
  TForm* second = nullptr;
  app.CreateForm(second);
  EXPECT_EQ(app.MainForm(), main);
  bool shown = false;
  main->OnShow = [&](TObject*) {
    shown = true;
    display->Close(main->Handle()->native);  // the user closes the window
  };
  app.Run();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(app.Terminated());
  EXPECT_EQ(app.ComponentCount(), 0);  // the forms went with the loop
  EXPECT_TRUE(TWindowManager::Instance().topLevels.empty());
}

TEST_F(ApplicationTest, ACloseQueryCanKeepTheFormOpen) {
  TApplication app(nullptr);
  TForm* main = nullptr;
  app.CreateForm(main);
  int asked = 0;
  main->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++asked > 1; };
  main->Show();
  display->Close(main->Handle()->native);
  app.ProcessMessages();
  EXPECT_FALSE(app.Terminated());
  EXPECT_TRUE(main->Visible());
  display->Close(main->Handle()->native);
  app.ProcessMessages();
  EXPECT_TRUE(app.Terminated());
  EXPECT_FALSE(main->Visible());
  delete main;
}

}  // namespace
