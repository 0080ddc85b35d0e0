#include "surface/shell/SystemImageList.h"

#include <sys/stat.h>

#include "surface/shell/BuiltinIcons.h"
#include "surface/shell/IconTheme.h"
#include "surface/shell/MimeDatabase.h"

namespace {

// Theme icon names of the fixed indexes, in TShellIcon order.
constexpr const char* kFixedIcons[siFixedCount] = {
    "application-x-generic", "folder",          "folder-open",       "x-office-document",
    "x-office-spreadsheet",  "x-office-presentation", "text-x-generic", "image-x-generic",
    "audio-x-generic",       "video-x-generic", "package-x-generic", "application-x-executable",
    "text-html",             "text-x-script",   "x-office-drawing",  "font-x-generic",
};

constexpr int kSizes[2] = {TShellIconService::SmallIconSize, TShellIconService::LargeIconSize};

}  // namespace

TShellIconService::Roots TShellIconService::DefaultRoots() {
  return Roots{{"/usr/local/share/mime", "/usr/share/mime"},
               {"/usr/share/icons/Adwaita", "/usr/share/icons/hicolor"}};
}

TShellIconService::TShellIconService(Roots roots)
    : mime_(std::make_unique<TMimeDatabase>(roots.mimeDirectories)),
      theme_(std::make_unique<TIconTheme>(std::move(roots.themeDirectories))) {
  for (int i = 0; i < 2; ++i) lists_[size_t(i)].width = lists_[size_t(i)].height = kSizes[i];
  for (const char* name : kFixedIcons) Append(name);
}

TShellIconService::~TShellIconService() = default;

TShellIconService& TShellIconService::Default() {
  static TShellIconService service;
  return service;
}

int TShellIconService::ShellIconIndex(const std::string& path, bool useFileAttributes) {
  // A name with a NUL byte cannot be on the disk (stat would see only its first part).
  if (!useFileAttributes && path.find('\0') == std::string::npos) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return siFolder;
  }
  return IconIndexOfFileName(path);
}

// The index by name alone depends on nothing but the part after the last "/", so it is
// worked out once per name: the pattern matching costs far more than the lookup.
int TShellIconService::IconIndexOfFileName(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (auto it = indexOfFileName_.find(name); it != indexOfFileName_.end()) return it->second;
  const std::string mimeType = mime_->MimeTypeOfName(name);
  const int index = mimeType.empty() ? siFile : IconIndexForMimeType(mimeType);
  // Bounded: a program showing ever new names forgets the old ones wholesale.
  if (indexOfFileName_.size() >= kRememberedFileNames) indexOfFileName_.clear();
  indexOfFileName_.emplace(std::string(name), index);
  return index;
}

// The first of the type's icon names that is already in the list or that the theme has.
int TShellIconService::IconIndexForMimeType(std::string_view mimeType) {
  const std::string type(mimeType);
  if (auto it = indexOfMimeType_.find(type); it != indexOfMimeType_.end()) return it->second;
  int index = siFile;
  for (const std::string& name : mime_->IconNamesFor(type)) {
    if (int known = IndexOfIconName(name); known >= 0) {
      index = known;
      break;
    }
    if (theme_->HasIcon(name)) {
      index = Append(name);
      break;
    }
  }
  indexOfMimeType_.emplace(type, index);
  return index;
}

HIMAGELIST TShellIconService::SystemImageList(bool large) {
  const int list = large ? 1 : 0;
  listInUse_[size_t(list)] = true;
  Fill(list);
  return &lists_[size_t(list)];
}

std::string TShellIconService::IconName(int index) const {
  return index >= 0 && index < Count() ? names_[size_t(index)] : std::string();
}

int TShellIconService::IndexOfIconName(const std::string& name) {
  auto it = indexOfName_.find(name);
  return it == indexOfName_.end() ? -1 : it->second;
}

int TShellIconService::Append(const std::string& name) {
  const int index = Count();
  names_.push_back(name);
  indexOfName_.emplace(name, index);
  // A list already handed out keeps an image for every index.
  for (int list = 0; list < 2; ++list)
    if (listInUse_[size_t(list)]) Fill(list);
  return index;
}

void TShellIconService::Fill(int list) {
  auto& images = lists_[size_t(list)].images;
  while (images.size() < names_.size())
    images.push_back(LoadImage(names_[images.size()], kSizes[list]));
}

// The theme's icon, else the one drawn in code for that name, else the generic file.
std::vector<uint32_t> TShellIconService::LoadImage(const std::string& name, int size) {
  if (auto pixels = theme_->LoadIcon(name, size)) return std::move(*pixels);
  if (auto pixels = BuiltinIcon(name, size)) return std::move(*pixels);
  return std::move(*BuiltinIcon(kFixedIcons[siFile], size));
}

int ShellIconIndex(const std::string& path, bool useFileAttributes) {
  return TShellIconService::Default().ShellIconIndex(path, useFileAttributes);
}

HIMAGELIST SystemImageList(bool large) { return TShellIconService::Default().SystemImageList(large); }
