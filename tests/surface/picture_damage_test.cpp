// Damaged pictures: every fixture and every once-broken input cut at every 16th byte
// and with random bits flipped. Each case gives a picture or a refusal with a reason,
// never a crash or a sanitizer report. A watchdog fails the run when one case hangs (no
// answer within 5 seconds); how fast they answer is measured by bench_picture_decode.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "surface/raster/PictureDecoder.h"
#include "surface/raster/PictureImage.h"
#include "tests/support/PictureDamage.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Aborts the test program when the case being run has not returned within the limit.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  // Marks the start of a case; its name is printed if it hangs.
  void Start(std::string name) {
    std::lock_guard<std::mutex> lock(mutex_);
    name_ = std::move(name);
    ++cases_;
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!done_) {
      const uint64_t seen = cases_;
      if (wake_.wait_for(lock, limit_, [&] { return done_ || cases_ != seen; })) continue;
      std::fprintf(stderr, "picture decoding hangs on %s\n", name_.c_str());
      std::abort();
    }
  }

  std::chrono::seconds limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string name_;
  uint64_t cases_ = 0;
  bool done_ = false;
  std::thread thread_;
};

// A decoded picture is whole and within the limit; a refusal says why.
void ExpectPictureOrReason(const Bytes& bytes, const std::string& name) {
  std::string why;
  auto picture = TPictureImage::Decode(bytes.data(), bytes.size(), &why);
  if (!picture) {
    EXPECT_FALSE(why.empty()) << name;
    return;
  }
  EXPECT_GT(picture->Width(), 0) << name;
  EXPECT_GT(picture->Height(), 0) << name;
  EXPECT_TRUE(WithinPictureLimit(uint64_t(picture->Width()), uint64_t(picture->Height()))) << name;
  EXPECT_EQ(picture->Pixels().size(), size_t(picture->Width()) * size_t(picture->Height())) << name;
}

TEST(PictureDamage, EveryCutGivesAPictureOrAReason) {
  Watchdog watchdog(std::chrono::seconds(5));
  int cases = 0;
  testsupport::ForEachCutPicture([&](const std::string& name, const Bytes& bytes) {
    watchdog.Start(name);
    ExpectPictureOrReason(bytes, name);
    ++cases;
  });
  EXPECT_GT(cases, 2000);
}

TEST(PictureDamage, RandomBitFlipsGiveAPictureOrAReason) {
  Watchdog watchdog(std::chrono::seconds(5));
  int cases = 0;
  testsupport::ForEachFlippedPicture([&](const std::string& name, const Bytes& bytes) {
    watchdog.Start(name);
    ExpectPictureOrReason(bytes, name);
    ++cases;
  });
  EXPECT_GT(cases, 2000);
}

}  // namespace
