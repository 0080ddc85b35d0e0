/*
 * Finds icons by name in theme folders and turns one into a square of pixels. The first call of
 * HasIcon or LoadIcon runs Scan, which fills files_ with paths only; that index then stays as it
 * is, so PNG files added later are not seen. LoadIcon picks one path from it, reads and decodes
 * the file on each call, and passes the pixels through ScaleIconPixels when their dimensions
 * differ from the size asked for.
 */
#include "surface/shell/IconTheme.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "surface/raster/PictureImage.h"

namespace fs = std::filesystem;

namespace {

// Icon files are small; anything far larger is not an icon worth reading.
constexpr std::uintmax_t kMaxIconFileSize = 8u << 20;

// The nominal size of a folder named "<n>x<n>"; 0 for any other name (scalable, @2 ...).
int FolderSize(const std::string& name) {
  // "16x16" gives 16, while "16x16@2x" gives 0 because "16@2x" differs from "16".
  size_t x = name.find('x');
  if (x == 0 || x == std::string::npos || name.substr(x + 1) != name.substr(0, x)) return 0;
  int n = 0;
  for (size_t i = 0; i < x; ++i) {
    // The bound is tested before each multiplication, so n stays far below the int limit however
    // long the name is.
    if (name[i] < '0' || name[i] > '9' || n > 10000) return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

std::optional<std::vector<uint8_t>> ReadFile(const std::string& path) {
  std::error_code ec;
  // A missing file or a folder sets ec here, and an oversized file is turned away before any of it
  // is read into memory.
  std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxIconFileSize) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes;
}

}  // namespace

TIconTheme::TIconTheme(std::vector<std::string> themeDirectories)
    : themes_(std::move(themeDirectories)) {}

// Collects "<theme>/<n>x<n>/<context>/<name>.png"; monochrome ".symbolic" icons are left out.
void TIconTheme::Scan() {
  // Set before the walk, so themes that are absent or empty are not walked again on each lookup.
  scanned_ = true;
  for (int t = 0; t < int(themes_.size()); ++t) {
    std::error_code ec;
    // With ec passed in, a theme folder that cannot be opened yields an empty range, and the next
    // theme is tried.
    for (const fs::directory_entry& sizeDir : fs::directory_iterator(themes_[size_t(t)], ec)) {
      int size = FolderSize(sizeDir.path().filename().string());
      if (size <= 0 || !sizeDir.is_directory(ec)) continue;
      std::error_code ec2;
      for (const fs::directory_entry& context : fs::directory_iterator(sizeDir.path(), ec2)) {
        if (!context.is_directory(ec2)) continue;
        std::error_code ec3;
        for (const fs::directory_entry& file : fs::directory_iterator(context.path(), ec3)) {
          const fs::path& p = file.path();
          if (p.extension() != ".png") continue;
          std::string name = p.stem().string();
          if (name.ends_with(".symbolic")) continue;
          std::vector<File>& files = files_[name];
          // One file is kept per theme and size; when two contexts hold the same name, the one met
          // first stays.
          bool known = std::any_of(files.begin(), files.end(), [&](const File& f) {
            return f.theme == t && f.size == size;
          });
          if (!known) files.push_back(File{t, size, p.string()});
        }
      }
    }
  }
}

// Looks at the index alone, so a name can be found here and LoadIcon still return none because its
// file does not decode.
bool TIconTheme::HasIcon(std::string_view name) {
  if (!scanned_) Scan();
  return files_.find(std::string(name)) != files_.end();
}

std::optional<std::vector<uint32_t>> TIconTheme::LoadIcon(std::string_view name, int size) {
  if (!scanned_) Scan();
  auto it = files_.find(std::string(name));
  if (it == files_.end() || size <= 0) return std::nullopt;

  // Within the first theme that has the icon: the exact size, else the smallest larger
  // one, else the largest smaller one.
  const File* best = nullptr;
  int firstTheme = it->second.front().theme;
  for (const File& f : it->second) firstTheme = std::min(firstTheme, f.theme);
  // Lower is better. For size 24 and folders 16, 32 and 48 the ranks are 100008, 8 and 24, so 32
  // is taken; the 100000 puts smaller folders behind larger ones.
  auto rank = [size](const File& f) {
    return f.size == size ? 0 : f.size > size ? f.size - size : 100000 + (size - f.size);
  };
  for (const File& f : it->second) {
    if (f.theme != firstTheme) continue;
    if (!best || rank(f) < rank(*best)) best = &f;
  }
  // Only the chosen file is tried: if it fails, no other size or theme takes its place.
  auto bytes = ReadFile(best->path);
  if (!bytes) return std::nullopt;
  auto image = TPictureImage::Decode(bytes->data(), bytes->size());
  if (!image || image->Width() <= 0 || image->Height() <= 0) return std::nullopt;
  // The decoded dimensions decide, not the folder's nominal size.
  if (image->Width() == size && image->Height() == size) return image->Pixels();
  return ScaleIconPixels(image->Pixels(), image->Width(), image->Height(), size);
}

std::vector<uint32_t> ScaleIconPixels(const std::vector<uint32_t>& pixels, int width, int height,
                                      int size) {
  // The size must not be negative, as the cast to size_t would make it a huge count; LoadIcon
  // turns away zero and below. Too few source pixels leave this square fully transparent.
  std::vector<uint32_t> out(size_t(size) * size_t(size), 0);
  if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height)) return out;
  // Source pixels per target pixel, separately for each axis, so an image that is not square is
  // stretched to fill the square.
  const double fx = double(width) / size;
  const double fy = double(height) / size;
  for (int oy = 0; oy < size; ++oy) {
    for (int ox = 0; ox < size; ++ox) {
      uint32_t& target = out[size_t(oy) * size_t(size) + size_t(ox)];
      if (fx <= 1.0 && fy <= 1.0) {  // growing: the pixel under the centre
        // From 16 to 32, fx is 0.5: targets 2 and 3 give 1.25 and 1.75, and both take source pixel
        // 1.
        int sx = std::min(width - 1, int((ox + 0.5) * fx));
        int sy = std::min(height - 1, int((oy + 0.5) * fy));
        target = pixels[size_t(sy) * size_t(width) + size_t(sx)];
        continue;
      }
      // Shrinking: every source pixel that the target pixel covers, by covered area,
      // colours weighted by alpha so that transparent pixels lend no colour.
      const double x0 = ox * fx, x1 = (ox + 1) * fx, y0 = oy * fy, y1 = (oy + 1) * fy;
      double a = 0, r = 0, g = 0, b = 0, area = 0;
      // From 48 to 32, target 1 spans 1.5 to 3.0: half of source pixel 1 and all of pixel 2. The
      // test against height stops a rounded-up edge from reading past the last row.
      for (int sy = int(y0); sy < int(std::ceil(y1)) && sy < height; ++sy) {
        double wy = std::min(y1, sy + 1.0) - std::max(y0, double(sy));
        for (int sx = int(x0); sx < int(std::ceil(x1)) && sx < width; ++sx) {
          double w = wy * (std::min(x1, sx + 1.0) - std::max(x0, double(sx)));
          uint32_t p = pixels[size_t(sy) * size_t(width) + size_t(sx)];
          double pa = (p >> 24) * w;
          a += pa;
          r += ((p >> 16) & 0xFF) * pa;
          g += ((p >> 8) & 0xFF) * pa;
          b += (p & 0xFF) * pa;
          area += w;
        }
      }
      // Nothing visible was covered: the target stays 0, and the divisions by a below are avoided.
      if (a <= 0 || area <= 0) continue;
      auto channel = [](double v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
      // Alpha is averaged over the area, colours over the summed alpha. Two opaque red and two
      // transparent pixels give alpha 510 / 4, rounded to 128, and red still 255.
      target = channel(a / area) << 24 | channel(r / a) << 16 | channel(g / a) << 8 |
               channel(b / a);
    }
  }
  return out;
}
