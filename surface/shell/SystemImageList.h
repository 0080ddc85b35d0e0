#pragma once
// The system icon lists: a small (16 x 16) and a large (32 x 32) image list sharing
// one index space, so that index i names the same icon in both, and the lookup of
// the icon index of a path. Icons come from the icon theme through the MIME
// database, or are drawn in code when no theme has them.
//
// The first indexes are fixed (TShellIcon) so that index numbers are the same on
// every machine; an icon name that a lookup meets for the first time is appended.
// Icons are read when a list is first asked for, once per index and size.
// Paths are only examined with stat(); nothing is ever opened, run or handed on.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "surface/core/Export.h"
#include "surface/raster/ImageList.h"

class TIconTheme;
class TMimeDatabase;

enum TShellIcon : int {
  siFile = 0,          // a file of unknown type
  siFolder = 1,
  siFolderOpen = 2,
  siDocument = 3,      // word processing
  siSpreadsheet = 4,
  siPresentation = 5,
  siText = 6,          // plain text
  siImage = 7,
  siAudio = 8,
  siVideo = 9,
  siArchive = 10,
  siExecutable = 11,
  siHtml = 12,
  siScript = 13,
  siDrawing = 14,
  siFont = 15,
  siFixedCount = 16
};

class TShellIconService {
 public:
  static constexpr int SmallIconSize = 16;
  static constexpr int LargeIconSize = 32;

  struct Roots {
    std::vector<std::string> mimeDirectories;  // each holding globs2, icons, generic-icons
    std::vector<std::string> themeDirectories;  // searched in order
  };
  // /usr/share/mime; the Adwaita theme, then hicolor.
  static Roots DefaultRoots();

  explicit TShellIconService(Roots roots = DefaultRoots());
  ~TShellIconService();
  TShellIconService(const TShellIconService&) = delete;
  TShellIconService& operator=(const TShellIconService&) = delete;

  // The service of the program, on the default roots, made on first use.
  static TShellIconService& Default();

  // The icon index of a path. Reading the disk (useFileAttributes false), an existing
  // folder gets the folder icon; anything else, and every path when useFileAttributes is
  // true, gets the icon of its type by name.
  int ShellIconIndex(const std::string& path, bool useFileAttributes);
  // The icon index for a MIME type (e.g. "application/msword"); siFile when no icon fits.
  int IconIndexForMimeType(std::string_view mimeType);

  // The small or large list, with an image for every index known so far. The handle stays
  // valid for the life of the service; indexes appended later are added to it.
  HIMAGELIST SystemImageList(bool large);

  int Count() const { return int(names_.size()); }
  // The theme icon name of an index ("" outside the list).
  std::string IconName(int index) const;

 private:
  // Hashes std::string and std::string_view alike, so that lookups need no copy.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  static constexpr size_t kRememberedFileNames = 4096;

  int IconIndexOfFileName(std::string_view path);
  int IndexOfIconName(const std::string& name);
  int Append(const std::string& name);
  void Fill(int list);  // loads every missing image of list 0 (small) or 1 (large)
  std::vector<uint32_t> LoadImage(const std::string& name, int size);

  std::unique_ptr<TMimeDatabase> mime_;
  std::unique_ptr<TIconTheme> theme_;
  std::vector<std::string> names_;                   // icon name of each index
  std::unordered_map<std::string, int> indexOfName_;
  std::unordered_map<std::string, int> indexOfMimeType_;
  // The index of each file name met (the part of a path after its last "/").
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> indexOfFileName_;
  std::array<ImageListObject, 2> lists_;
  std::array<bool, 2> listInUse_{false, false};  // filled since first asked for
};

// The program's system image lists and index lookup (on TShellIconService::Default()).
HTM_API int ShellIconIndex(const std::string& path, bool useFileAttributes);
HTM_API HIMAGELIST SystemImageList(bool large);
