#pragma once
// Damaged copies of the picture files that tests read (see PictureFiles.h): each cut at
// every 16th byte, and each with random bits flipped, the same on every run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/PictureFiles.h"

namespace testsupport {

struct PictureInput {
  std::string name;
  std::vector<uint8_t> bytes;
};

// The fixtures and the once-broken inputs.
inline std::vector<PictureInput> PictureInputs() {
  std::vector<PictureInput> out;
  for (const auto& f : PictureFixtures()) out.push_back({f.file, FixtureBytes(f)});
  for (const auto& e : std::filesystem::directory_iterator(PictureDataDir() + "/repro"))
    out.push_back({e.path().filename().string(), ReadBytes(e.path().string())});
  return out;
}

using DamagedPicture = std::function<void(const std::string& name, const std::vector<uint8_t>& bytes)>;

// Each input cut at 0, 16, 32, ... bytes; every copy holds exactly the bytes kept, so
// that a read past the cut is a sanitizer report.
inline void ForEachCutPicture(const DamagedPicture& f) {
  for (const PictureInput& input : PictureInputs())
    for (size_t cut = 0; cut < input.bytes.size(); cut += 16)
      f(input.name + " cut at " + std::to_string(cut),
        std::vector<uint8_t>(input.bytes.begin(), input.bytes.begin() + long(cut)));
}

// Each input 48 times with 1 to 4 bits flipped; half of the flips fall within the first
// 64 bytes, where the headers are.
inline void ForEachFlippedPicture(const DamagedPicture& f) {
  std::mt19937 random(20261219);
  for (const PictureInput& input : PictureInputs()) {
    if (input.bytes.empty()) continue;
    for (int variant = 0; variant < 48; ++variant) {
      std::vector<uint8_t> damaged = input.bytes;
      const int flips = 1 + int(random() % 4);
      std::string name = input.name + " with bits";
      for (int i = 0; i < flips; ++i) {
        const size_t span = random() % 2 ? std::min<size_t>(64, damaged.size()) : damaged.size();
        const size_t at = random() % span;
        const int bit = int(random() % 8);
        damaged[at] ^= uint8_t(1 << bit);
        name += ' ';
        name += std::to_string(at);
        name += '.';
        name += std::to_string(bit);
      }
      f(name, damaged);
    }
  }
}

}  // namespace testsupport
