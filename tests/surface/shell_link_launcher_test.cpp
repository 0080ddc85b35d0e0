#include "surface/shell/LinkLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/surface/shell_test_files.h"

using shell_test::TempDir;

namespace {

// ---- Children of this process, read from /proc without reaping any ------------

struct TChild {
  int pid;
  char state;  // 'Z' for a zombie
};

std::vector<TChild> OwnChildren() {
  std::vector<TChild> children;
  const pid_t self = getpid();
  // Processes come and go while we look: a vanished one is skipped.
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    int fd = open((it->path() / "stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char buffer[1024];
    ssize_t got = read(fd, buffer, sizeof buffer);
    close(fd);
    if (got <= 0) continue;
    const std::string stat(buffer, size_t(got));
    size_t nameEnd = stat.rfind(')');  // the command name may hold anything
    if (nameEnd == std::string::npos) continue;
    std::istringstream rest(stat.substr(nameEnd + 1));
    char state = 0;
    int ppid = 0;
    if (rest >> state >> ppid && ppid == self) children.push_back({std::stoi(name), state});
  }
  return children;
}

std::string Describe(const std::vector<TChild>& children) {
  std::string s;
  for (const TChild& c : children) s += std::to_string(c.pid) + ":" + c.state + " ";
  return s;
}

// Waits until every child has ended and been reaped; gives back those left at the
// deadline. Handlers end within moments; the deadline only stops a faulty run.
std::vector<TChild> ChildrenLeftAfterWaiting() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::vector<TChild> left = OwnChildren();
  while (!left.empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    left = OwnChildren();
  }
  return left;
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sets an environment variable for the scope and puts the old value back.
class TScopedEnv {
 public:
  TScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~TScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A descriptor of this process that a child must not inherit: opened without
// close-on-exec at a number no shell uses for itself.
constexpr int kLeakFd = 77;

// A signal set from a /proc status line ("SigBlk:\t0000000000000200").
uint64_t SignalMask(const std::string& status, const std::string& field) {
  size_t at = status.find(field);
  if (at == std::string::npos) throw std::runtime_error("no " + field + " in " + status);
  return std::stoull(status.substr(at + field.size()), nullptr, 16);
}
uint64_t SignalBit(int signal) { return uint64_t(1) << (signal - 1); }

// ---- A stand-in xdg-open first on PATH ------------------------------------------

// It writes, per run, calls/<pid>: its argument count and arguments, each ended by a
// zero byte; and surroundings/<pid>: what its standard input is, whether descriptor
// 77 is open, its blocked and ignored signals, and its session and process ids.
// Each file appears whole (written, then renamed). With `waitFor`, it waits (at
// most 20 s) for that file to exist before ending.
class LinkLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.Path().empty());
    std::filesystem::create_directories(dir.Path() + "/calls");
    std::filesystem::create_directories(dir.Path() + "/surroundings");
    std::filesystem::create_directories(dir.Path() + "/bin");
    std::filesystem::create_directories(dir.Path() + "/empty");
    ASSERT_TRUE(OwnChildren().empty()) << Describe(OwnChildren());
  }

  void InstallStandIn(const std::string& waitFor = "") {
    const std::string d = dir.Path();
    std::string script =
        "#!/bin/sh\n"
        "printf '%s\\0' \"$#\" \"$@\" > '" + d + "/calls/.'$$\n"
        "mv '" + d + "/calls/.'$$ '" + d + "/calls/'$$\n"
        "{\n"
        // The signal lines are read with builtins: while the shell waits for a
        // command it runs, it blocks every signal.
        "  while IFS= read -r line; do case $line in SigBlk:*|SigIgn:*) echo \"$line\";; esac;"
        " done < /proc/$$/status\n"
        "  echo \"stdin=$(readlink /proc/$$/fd/0)\"\n"
        "  if [ -e /proc/$$/fd/77 ]; then echo fd77=open; else echo fd77=closed; fi\n"
        "  echo \"session=$(cut -d' ' -f6 /proc/$$/stat) pid=$$\"\n"
        "} > '" + d + "/surroundings/.'$$\n"
        "mv '" + d + "/surroundings/.'$$ '" + d + "/surroundings/'$$\n";
    if (!waitFor.empty())
      script += "n=0\nwhile [ ! -e '" + waitFor + "' ] && [ $n -lt 400 ]; do sleep 0.05; n=$((n+1)); done\n";
    std::string path = dir.Write("bin/xdg-open", script);
    chmod(path.c_str(), 0755);
    path_.emplace("PATH", d + "/bin:" + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin"));
  }

  std::vector<std::vector<std::string>> Calls() const {
    std::vector<std::vector<std::string>> calls;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() + "/calls")) {
      if (entry.path().filename().string().front() == '.') continue;
      std::string record = ReadFile(entry.path());
      std::vector<std::string> fields;
      size_t start = 0;
      for (size_t end; (end = record.find('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back(record.substr(start, end - start));
      if (fields.empty()) throw std::runtime_error("empty record " + entry.path().string());
      const size_t count = std::stoul(fields.front());
      if (fields.size() != count + 1) throw std::runtime_error("torn record " + entry.path().string());
      calls.emplace_back(fields.begin() + 1, fields.end());
    }
    return calls;
  }

  std::vector<std::string> Surroundings() const {
    std::vector<std::string> all;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() + "/surroundings"))
      if (entry.path().filename().string().front() != '.') all.push_back(ReadFile(entry.path()));
    return all;
  }

  TempDir dir;
  std::optional<TScopedEnv> path_;
};

class TRecordingLauncher : public TLinkLauncher {
 public:
  void Open(const String& target) override { opened.push_back(target); }
  std::vector<String> opened;
};

}  // namespace

// ---- The desktop launcher ------------------------------------------------------

TEST_F(LinkLauncherTest, HandsTheTargetOverAsOneByteExactUtf8Argument) {
  InstallStandIn();
  const std::string marker = dir.Path() + "/ran";
  // Every character a shell would act on, and Windows-1252 letters beyond ASCII:
  // é (E9), the euro sign (80), ÿ (FF), an undefined byte (81).
  const String target = "http://example.com/a b\t\"c\" 'd';e|f&g>h<i*?~ $(touch " + marker +
                        ") `touch " + marker + "` $HOME \\n\xE9\x80\xFF\x81";
  const std::string expected = "http://example.com/a b\t\"c\" 'd';e|f&g>h<i*?~ $(touch " +
                               marker + ") `touch " + marker +
                               "` $HOME \\n\xC3\xA9\xE2\x82\xAC\xC3\xBF\xC2\x81";
  OpenLink(target);
  ASSERT_TRUE(ChildrenLeftAfterWaiting().empty());

  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].size(), 1u);
  EXPECT_EQ(calls[0][0], expected);
  EXPECT_FALSE(std::filesystem::exists(marker)) << "a shell ran the target";
}

TEST_F(LinkLauncherTest, TargetsThatAreNoLinkArgumentAreNotPassedOn) {
  InstallStandIn();
  const String refused[] = {
      "",
      "-x",
      "--help",                       // xdg-open would print its help instead
      "--manual",
      "-://looks-like-a-link",
      String("http://a\0-x", 11),     // a zero byte would cut the argument short
  };
  for (const String& target : refused) OpenLink(target);
  OpenLink("mailto:after@example.com");
  OpenLink(" -x");  // begins with a blank: no option to xdg-open
  ASSERT_TRUE(ChildrenLeftAfterWaiting().empty());

  auto calls = Calls();
  std::sort(calls.begin(), calls.end());
  const std::vector<std::vector<std::string>> expected = {{" -x"}, {"mailto:after@example.com"}};
  EXPECT_EQ(calls, expected);
}

TEST_F(LinkLauncherTest, ChildReadsDevNullInheritsNoDescriptorAndHasItsOwnSession) {
  InstallStandIn();
  // A descriptor without close-on-exec, and a blocked and an ignored signal, in this
  // thread: none of them may reach the handler.
  int fd = open("/dev/null", O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(dup2(fd, kLeakFd), kLeakFd);
  close(fd);
  sigset_t usr1, previousMask;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &usr1, &previousMask);
  struct sigaction ignore {}, previousUsr2 {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGUSR2, &ignore, &previousUsr2);

  OpenLink("http://example.com/");

  sigaction(SIGUSR2, &previousUsr2, nullptr);
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  close(kLeakFd);
  ASSERT_TRUE(ChildrenLeftAfterWaiting().empty());

  const auto surroundings = Surroundings();
  ASSERT_EQ(surroundings.size(), 1u);
  const std::string& s = surroundings[0];
  EXPECT_NE(s.find("stdin=/dev/null\n"), std::string::npos) << s;
  EXPECT_NE(s.find("fd77=closed\n"), std::string::npos) << s;
  // The C library keeps its own two real-time signals as they are; ours are reset.
  EXPECT_EQ(SignalMask(s, "SigBlk:"), 0u) << s;
  EXPECT_EQ(SignalMask(s, "SigIgn:") & (SignalBit(SIGUSR1) | SignalBit(SIGUSR2)), 0u) << s;
  // Its own session: the session id is its own pid.
  size_t session = s.find("session=");
  ASSERT_NE(session, std::string::npos) << s;
  std::istringstream line(s.substr(session + 8));
  std::string sid, pidField;
  line >> sid >> pidField;
  EXPECT_EQ("pid=" + sid, pidField) << s;
}

TEST_F(LinkLauncherTest, OpenReturnsWhileTheHandlerRunsAndTheChildIsReapedWhenItEnds) {
  const std::string go = dir.Path() + "/go";
  InstallStandIn(go);
  OpenLink("http://example.com/slow");
  // The handler waits for "go" (for 20 s at most), so it is still running unless
  // Open waited for it.
  auto running = OwnChildren();
  ASSERT_EQ(running.size(), 1u) << Describe(running);
  EXPECT_NE(running[0].state, 'Z');
  dir.Write("go", "");
  const auto left = ChildrenLeftAfterWaiting();
  EXPECT_TRUE(left.empty()) << Describe(left);
  EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(LinkLauncherTest, ManyOpensLeaveNoZombie) {
  InstallStandIn();
  constexpr int kOpens = 200;
  for (int i = 0; i < kOpens; ++i) OpenLink("http://example.com/" + std::to_string(i));
  const auto left = ChildrenLeftAfterWaiting();
  EXPECT_TRUE(left.empty()) << left.size() << " children left: " << Describe(left);
  EXPECT_EQ(Calls().size(), size_t(kOpens));
}

// A handler that cannot be started is dropped without a word and without a child
// left behind.
TEST_F(LinkLauncherTest, HandlerThatCannotStartIsIgnored) {
  struct Case {
    const char* what;
    const char* script;  // the xdg-open on PATH; null for none at all
    mode_t mode;
  };
  const Case cases[] = {
      {"no xdg-open on PATH", nullptr, 0},
      {"xdg-open not executable", "#!/bin/sh\ntouch \"$0.ran\"\n", 0644},
      {"xdg-open with a missing interpreter", "#!/nonexistent/sh\n", 0755},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir.Path() + "/empty");
    std::filesystem::create_directories(dir.Path() + "/empty");
    if (c.script) {
      std::string path = dir.Write("empty/xdg-open", c.script);
      chmod(path.c_str(), c.mode);
    }
    TScopedEnv path("PATH", dir.Path() + "/empty");
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(OpenLink("http://example.com/"));
    EXPECT_NO_THROW(TDesktopLinkLauncher().Open("http://example.com/"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const auto left = ChildrenLeftAfterWaiting();
    EXPECT_TRUE(left.empty()) << Describe(left);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/empty/xdg-open.ran"));
  }
}

// ---- Replacing the launcher ----------------------------------------------------

TEST(LinkLauncherScope, ScopedLaunchersReceiveTheCallsAndPutThePreviousOneBack) {
  TLinkLauncher& desktop = CurrentLinkLauncher();
  EXPECT_NE(dynamic_cast<TDesktopLinkLauncher*>(&desktop), nullptr);

  TRecordingLauncher outer, inner;
  {
    TScopedLinkLauncher outerScope(outer);
    EXPECT_EQ(&CurrentLinkLauncher(), &outer);
    OpenLink("http://one/");
    {
      TScopedLinkLauncher innerScope(inner);
      EXPECT_EQ(&CurrentLinkLauncher(), &inner);
      OpenLink("mailto:two");
      OpenLink("-x");  // the replacement sees what the caller handed over
    }
    EXPECT_EQ(&CurrentLinkLauncher(), &outer);
    OpenLink("http://three/");
  }
  EXPECT_EQ(&CurrentLinkLauncher(), &desktop);
  EXPECT_EQ(outer.opened, (std::vector<String>{"http://one/", "http://three/"}));
  EXPECT_EQ(inner.opened, (std::vector<String>{"mailto:two", "-x"}));
}

TEST(LinkLauncherScope, OpenLinkSwallowsWhatALauncherThrows) {
  struct TThrowing : TLinkLauncher {
    void Open(const String&) override { throw std::runtime_error("no handler"); }
  } throwing;
  TScopedLinkLauncher scope(throwing);
  EXPECT_NO_THROW(OpenLink("http://example.com/"));
}
