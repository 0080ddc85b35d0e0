#pragma once
// Small on-disk fixtures for the shell icon tests: a temporary directory and files in it.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "surface/raster/Bitmap.h"

namespace shell_test {

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "htm-shell-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // Creates the file (and its folders) with the given text; returns its path.
  std::string Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path p = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  // Writes a PNG whose pixel (x, y) is pixel(x, y), 0xAARRGGBB.
  std::string WritePng(const std::string& relative, int width, int height,
                       const std::function<uint32_t(int, int)>& pixel) const {
    std::filesystem::path p = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(p.parent_path());
    TBitmap b(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) b.Scanline(y)[x] = pixel(x, y);
    b.SaveToPNG(p.string());
    return p.string();
  }

 private:
  std::string path_;
};

}  // namespace shell_test
