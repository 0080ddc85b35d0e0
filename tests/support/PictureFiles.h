#pragma once
// The picture files that decoding tests read: the fixtures made by
// scripts/make-picture-fixtures.sh with their expected pixels, and inputs that once
// broke the decoders.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::string PictureDataDir() { return std::string(HTM_TEST_DATA_DIR) + "/pictures"; }

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One line of the fixtures' manifest.
struct PictureFixture {
  std::string file;       // under fixtures/
  std::string reference;  // under fixtures/ref/: width x height RGBA bytes, rows top-down
  int width = 0;
  int height = 0;
  int tolerance = 0;  // largest difference allowed in any channel
};

inline std::vector<PictureFixture> PictureFixtures() {
  std::vector<PictureFixture> out;
  std::ifstream in(PictureDataDir() + "/fixtures/manifest.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    PictureFixture f;
    fields >> f.file >> f.reference >> f.width >> f.height >> f.tolerance;
    out.push_back(f);
  }
  return out;
}

inline std::vector<uint8_t> FixtureBytes(const PictureFixture& f) {
  return ReadBytes(PictureDataDir() + "/fixtures/" + f.file);
}

// The expected pixels as 0xAARRGGBB.
inline std::vector<uint32_t> FixtureReference(const PictureFixture& f) {
  const std::vector<uint8_t> rgba = ReadBytes(PictureDataDir() + "/fixtures/ref/" + f.reference);
  std::vector<uint32_t> out;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    out.push_back(uint32_t(rgba[i + 3]) << 24 | uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
  return out;
}

inline std::vector<uint8_t> ReproBytes(const std::string& name) {
  return ReadBytes(PictureDataDir() + "/repro/" + name);
}

}  // namespace testsupport
