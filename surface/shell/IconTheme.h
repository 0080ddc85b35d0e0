#pragma once
// Icons of freedesktop icon themes, as the PNG files of their fixed-size folders
// ("<theme>/16x16/places/folder.png"). Themes are searched in the order given (a theme
// before the ones it inherits from); the folders are scanned once, on first use.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TIconTheme {
 public:
  explicit TIconTheme(std::vector<std::string> themeDirectories);

  // True when some theme has a PNG of that icon name, in any size.
  bool HasIcon(std::string_view name);
  // The icon as size x size pixels 0xAARRGGBB: from the first theme that has the name,
  // its PNG of that size, else the nearest larger (or, failing that, smaller) one scaled.
  // None when no theme has it or its file does not decode.
  std::optional<std::vector<uint32_t>> LoadIcon(std::string_view name, int size);

 private:
  struct File {
    int theme;  // index into themes_
    int size;   // nominal size of its folder
    std::string path;
  };
  void Scan();

  std::vector<std::string> themes_;
  bool scanned_ = false;
  std::unordered_map<std::string, std::vector<File>> files_;  // by icon name
};

// Scales width x height pixels (0xAARRGGBB, straight alpha) to a square of `size`:
// area averaging with alpha weighting when shrinking, nearest pixel when growing.
std::vector<uint32_t> ScaleIconPixels(const std::vector<uint32_t>& pixels, int width, int height,
                                      int size);
