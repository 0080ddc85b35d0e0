// Loading by location: embedded resources, files and remote locations, and the
// download worker that a remote location starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "PictureTestSupport.h"
#include "surface/resources/Resources.h"
#include "tests/support/IconFile.h"

using namespace picturetest;

namespace {

const uint8_t kBadResource[] = {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
const TResourceRegistration kBad("badlogo", RT_RCDATA, kBadResource, sizeof kBadResource);

// Waits until every self-freeing worker has freed itself.
bool WorkersGone() {
  for (int i = 0; i < 2000; ++i) {
    if (TThread::RunningSelfFreeing() == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(Resources, EmbeddedFileIsFoundByAnyCaseOfItsName) {
  const TResourceBytes* logo = FindResource(HInstance, "logo", RT_RCDATA);
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->size, 3262u);
  EXPECT_EQ(FindResource(HInstance, "LOGO", RT_RCDATA), logo);
  EXPECT_EQ(FindResource(HInstance, "LOGO", 3), nullptr);  // another type
  EXPECT_EQ(FindResource(nullptr, "LOGO", RT_RCDATA), nullptr);
  EXPECT_EQ(FindResource(HInstance, "NOSUCH", RT_RCDATA), nullptr);

  TResourceStream s(HInstance, "Logo", RT_RCDATA);
  EXPECT_EQ(s.Size(), 3262);
  uint8_t head[4];
  s.ReadBuffer(head, 4);
  EXPECT_EQ(head[2], 1);  // an icon directory
  EXPECT_EQ(s.Write("x", 1), 0u);  // read-only
  EXPECT_THROW(TResourceStream(HInstance, "NOSUCH", RT_RCDATA), EResNotFound);
}

TEST(LoadFromLocation, LowerCaseResourceLocation) {
  THTMLPicture p;
  p.LoadFromLocation("res://logo");
  EXPECT_EQ(p.ID(), "RES://LOGO");
  EXPECT_FALSE(p.Empty());
  EXPECT_EQ(p.Width(), 32);
  const TResourceBytes* logo = FindResource(HInstance, "LOGO", RT_RCDATA);
  EXPECT_EQ(Bytes(p.Data()), std::vector<uint8_t>(logo->data, logo->data + logo->size));
  EXPECT_EQ(p.URL(), "");
}

TEST(LoadFromLocation, NothingToLoadIsNoError) {
  for (const char* location : {"RES://", "FILE://", "res://nosuch", "file:///no/such/file.ico"}) {
    THTMLPicture p;
    EXPECT_NO_THROW(p.LoadFromLocation(location)) << location;
    EXPECT_EQ(p.ID(), UpperCase(location));
    EXPECT_TRUE(p.Empty()) << location;
    EXPECT_EQ(p.Data().ByteCount(), 0u) << location;
  }
}

TEST(LoadFromLocation, UndecodableResourcePassesTheFailureOn) {
  THTMLPicture p;
  EXPECT_TRUE(IsInvalidFormat(MessageOf([&] { p.LoadFromLocation("RES://BADLOGO"); })));
  EXPECT_EQ(p.ID(), "RES://BADLOGO");
  EXPECT_FALSE(p.Empty());
  EXPECT_EQ(p.Data().ByteCount(), sizeof kBadResource);
  // LoadFromResourceName directly: the same; a missing name does nothing.
  THTMLPicture q;
  EXPECT_ANY_THROW(q.LoadFromResourceName(HInstance, "badlogo"));
  THTMLPicture r;
  EXPECT_NO_THROW(r.LoadFromResourceName(HInstance, "NOSUCH"));
  EXPECT_TRUE(r.Empty());
}

TEST(LoadFromLocation, FileLocationOpensTheUpperCasedPath) {
  // The location is upper-cased as a whole, path included; this relative path
  // stays as it is, so the file is found.
  std::filesystem::path dir = "HTMLOCATION_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  auto icon = testsupport::MakeIcon32x24([](int, int) { return 0x123456u; }, [](int, int) { return false; });
  String path = (dir / "PIC.ICO").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(icon.data()), long(icon.size()));
  THTMLPicture p;
  p.LoadFromLocation("file://" + path);
  THTMLPicture lower;
  lower.LoadFromLocation("file://" + LowerCase(path));  // looks for the upper-cased name
  EXPECT_FALSE(lower.Empty());
  EXPECT_EQ(p.ID(), "FILE://" + UpperCase(path));
  EXPECT_FALSE(p.Empty());
  EXPECT_EQ(Bytes(p.Data()), icon);
  std::filesystem::remove_all(dir);
}

TEST(LoadFromLocation, RemoteWithoutAsyncDownLoadIsOnlyRecorded) {
  THTMLPicture p;
  p.SetAsyncDownLoad(false);
  p.LoadFromLocation("http://example.invalid/a.gif");
  EXPECT_EQ(p.URL(), "HTTP://EXAMPLE.INVALID/A.GIF");
  EXPECT_EQ(p.ID(), "HTTP://EXAMPLE.INVALID/A.GIF");
  EXPECT_TRUE(p.Empty());
  EXPECT_FALSE(p.DownLoadUnderWay());
}

TEST(LoadFromLocation, RemoteWithAsyncDownLoadStartsOneWorker) {
  THTMLPicture p;
  p.LoadFromLocation("http://a.invalid/1.gif");
  EXPECT_EQ(p.URL(), "HTTP://A.INVALID/1.GIF");
  EXPECT_EQ(p.ID(), "");
  EXPECT_TRUE(p.DownLoadUnderWay());
  EXPECT_TRUE(p.Empty());
  p.LoadFromLocation("http://b.invalid/2.gif");  // a download is under way: nothing
  EXPECT_EQ(p.URL(), "HTTP://A.INVALID/1.GIF");
  EXPECT_EQ(p.ID(), "");
  // The worker ends at once and frees itself (a leak would show under LeakSanitizer).
  EXPECT_TRUE(WorkersGone());
}

TEST(DownLoadThread, IsSetUpBeforeItRunsAndFreesItself) {
  THTMLPicture p;
  for (int i = 0; i < 200; ++i) new TDownLoadThread(&p);
  EXPECT_TRUE(WorkersGone());
}

TEST(DownLoadThread, WorkerAliveAtProgramExitIsWaitedFor) {
  // The program ends straight after starting workers: it must neither crash nor
  // leak (LeakSanitizer would change the exit code) while they finish.
  EXPECT_EXIT(
      {
        static THTMLPicture p;
        for (int i = 0; i < 20; ++i) new TDownLoadThread(&p);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
