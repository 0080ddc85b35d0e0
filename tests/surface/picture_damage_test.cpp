// Damaged pictures: every fixture and every once-broken input cut at every 16th byte
// and with random bits flipped. Each case gives a picture or a refusal with a reason,
// never a crash or a sanitizer report. A watchdog fails the run when one case hangs (no
// answer within 5 seconds); how fast they answer is measured by bench_picture_decode.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "surface/raster/PictureDecoder.h"
#include "surface/raster/PictureImage.h"
#include "tests/support/PictureFiles.h"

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

struct Input {
  std::string name;
  Bytes bytes;
};

std::vector<Input> Inputs() {
  std::vector<Input> out;
  for (const auto& f : testsupport::PictureFixtures()) out.push_back({f.file, testsupport::FixtureBytes(f)});
  for (const auto& e : std::filesystem::directory_iterator(testsupport::PictureDataDir() + "/repro"))
    out.push_back({e.path().filename().string(), testsupport::ReadBytes(e.path().string())});
  return out;
}

// A decoded picture is whole and within the limit; a refusal says why.
void ExpectPictureOrReason(const Bytes& bytes, size_t size, const std::string& name) {
  std::string why;
  auto picture = TPictureImage::Decode(bytes.data(), size, &why);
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
  const std::vector<Input> inputs = Inputs();
  ASSERT_GT(inputs.size(), 60u);
  for (const Input& input : inputs)
    for (size_t cut = 0; cut < input.bytes.size(); cut += 16) {
      const std::string name = input.name + " cut at " + std::to_string(cut);
      watchdog.Start(name);
      // A copy of exactly `cut` bytes, so that a read past the cut is a sanitizer report.
      const Bytes head(input.bytes.begin(), input.bytes.begin() + long(cut));
      ExpectPictureOrReason(head, head.size(), name);
    }
}

TEST(PictureDamage, RandomBitFlipsGiveAPictureOrAReason) {
  Watchdog watchdog(std::chrono::seconds(5));
  std::mt19937 random(20261219);
  for (const Input& input : Inputs()) {
    if (input.bytes.empty()) continue;
    for (int variant = 0; variant < 48; ++variant) {
      Bytes damaged = input.bytes;
      // Flips weighted to the front, where the headers are: half of them fall within
      // the first 64 bytes.
      const int flips = 1 + int(random() % 4);
      std::string name = input.name + " with bits";
      for (int i = 0; i < flips; ++i) {
        const size_t span = random() % 2 ? std::min<size_t>(64, damaged.size()) : damaged.size();
        const size_t at = random() % span;
        const int bit = int(random() % 8);
        damaged[at] ^= uint8_t(1 << bit);
        name += " " + std::to_string(at) + "." + std::to_string(bit);
      }
      watchdog.Start(name);
      ExpectPictureOrReason(damaged, damaged.size(), name);
    }
  }
}

}  // namespace
