// The combo box on a real X server: how long from the press on the field until the
// dropped list is on the screen (20 openings: median and worst), and how much processor
// time tools/combodemo takes over 10 seconds of idling with its list closed and open.
//
// Runs combodemo as a program of its own on a private Xvfb (no window manager), presses
// through XTest and reads the screen back. Without Xvfb every benchmark reports an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/x11/XDriver.h"
#include "tests/support/x11/XServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Where combodemo puts its flat combo box (client coordinates of its form) and the size.
constexpr int kBoxLeft = 8, kBoxTop = 24, kBoxHeight = 22;
const TColor kListFrame = ColorToRGB(clWindowFrame);
const TColor kFormFace = ColorToRGB(clBtnFace);

// The demo on its own X server, for the whole run.
class TDemo {
 public:
  static TDemo& Get() {
    static TDemo demo;
    return demo;
  }
  ~TDemo() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);  // SDL turns it into a request to quit
      for (int i = 0; i < 200 && waitpid(pid_, nullptr, WNOHANG) != pid_; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    driver_.reset();
    server_.Stop();
  }

  bool Ready() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }
  xdesktop::TXDriver& Driver() { return *driver_; }
  pid_t Pid() const { return pid_; }

  TPoint Field() const { return TPoint{form_.Left + kBoxLeft + 40, form_.Top + kBoxTop + kBoxHeight / 2}; }
  // The list's left frame shows below the box, over the form and below it.
  bool ListShown() {
    int x = form_.Left + kBoxLeft, top = form_.Top + kBoxTop + kBoxHeight;
    return driver_->Pixel(TPoint{x, top + 3}) == kListFrame &&
           driver_->Pixel(TPoint{x, top + 100}) == kListFrame;
  }
  // Polls the screen until the list is shown (or not); false after 10 seconds.
  bool WaitList(bool shown) {
    auto until = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < until)
      if (ListShown() == shown) return true;
    return false;
  }

 private:
  TDemo() {
    if (server_.Start(false) != xdesktop::TXServer::TStart::Started) {
      problem_ = server_.Problem();
      return;
    }
    driver_ = std::make_unique<xdesktop::TXDriver>(server_.Display());
    if (!driver_->Connected() || !driver_->HasXTest()) {
      problem_ = "cannot use the X server's XTest extension";
      return;
    }
    driver_->MoveTo(TPoint{2, 2});
    pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      setenv("DISPLAY", server_.Display().c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
      execl(COMBODEMO_PATH, COMBODEMO_PATH, static_cast<char*>(nullptr));
      _exit(127);
    }
    // Shown and painted: the form's face colour in its top-right corner.
    auto until = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < until) {
      xdesktop::XWin w = driver_->FindWindow("combodemo");
      if (w && driver_->Viewable(w)) {
        form_ = driver_->ScreenRect(w);
        if (driver_->Pixel(TPoint{form_.Right - 5, form_.Top + 5}) == kFormFace && !ListShown()) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    problem_ = "combodemo did not show its form";
  }

  xdesktop::TXServer server_;
  std::unique_ptr<xdesktop::TXDriver> driver_;
  pid_t pid_ = -1;
  TRect form_;
  std::string problem_;
};

// The processor time a process has used (user and system), in milliseconds.
double CpuMs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The fields after the command name (which may hold blanks) from its closing bracket.
  std::istringstream rest(all.substr(all.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// From the press on the closed box's field until the list's frame is on the screen.
void BM_ClickToList(benchmark::State& state) {
  TDemo& demo = TDemo::Get();
  if (!demo.Ready()) {
    state.SkipWithError(demo.Problem().c_str());
    return;
  }
  xdesktop::TXDriver& x = demo.Driver();
  for (auto _ : state) {
    x.MoveTo(demo.Field());
    auto pressed = Clock::now();
    x.Press();
    bool shown = demo.WaitList(true);
    auto seen = Clock::now();
    x.Release();
    state.SetIterationTime(std::chrono::duration<double>(seen - pressed).count());
    if (!shown) {
      state.SkipWithError("the list did not show");
      return;
    }
    // Closed again, untimed, for the next opening.
    x.Key("Escape");
    if (!demo.WaitList(false)) {
      state.SkipWithError("the list did not close");
      return;
    }
  }
}
BENCHMARK(BM_ClickToList)
    ->Iterations(1)
    ->Repetitions(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("worst", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

// Ten seconds of nothing happening, with the list closed (0) or open (1).
void BM_IdleCpu(benchmark::State& state) {
  TDemo& demo = TDemo::Get();
  if (!demo.Ready()) {
    state.SkipWithError(demo.Problem().c_str());
    return;
  }
  bool open = state.range(0) != 0;
  xdesktop::TXDriver& x = demo.Driver();
  if (open) {
    x.Click(demo.Field());
    if (!demo.WaitList(true)) {
      state.SkipWithError("the list did not show");
      return;
    }
  }
  x.MoveTo(TPoint{2, 2});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the opening's painting is done
  double cpu = 0;
  for (auto _ : state) {
    double before = CpuMs(demo.Pid());
    auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    cpu = CpuMs(demo.Pid()) - before;
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["cpu_ms"] = cpu;
  state.counters["cpu_percent"] = cpu / 10000.0 * 100.0;
  if (open) {
    x.Key("Escape");
    demo.WaitList(false);
  }
}
BENCHMARK(BM_IdleCpu)->ArgName("list_open")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
