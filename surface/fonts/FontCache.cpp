// The font cache: one instance per distinct LOGFONTA, shared by every handle made from
// an equal description. Face names are matched through fontconfig, with the classic
// desktop faces of /usr/share/wine/fonts added as application fonts when that folder
// exists. Bitmap-only faces there ("MS Sans Serif") are kept in a set of our own, since
// the system configuration usually rejects bitmap fonts; they take part in matching
// like any other face. A bitmap-only face without a fitting strike falls back to an
// outline sans face; when nothing at all can be opened, the test face stands in.
//
// A new instance costs little: fontconfig is asked once per face name and style (the
// answers kept, at most kFontMatchesKept), a face file is opened once and shared by the
// instances of all its sizes while any of them lives, and an instance loads no glyph
// until it measures or draws one. So the cache can hold enough instances for a list
// whose items use a hundred faces and sizes.
//
// Markup can name any number of faces, sizes, styles and angles, so the instances that
// no font handle holds any more are only kept while they are few and small: the least
// recently looked up of them go once the cache has more than kFontCacheInstances or
// their glyph images take more than kFontCacheGlyphBytes. An instance that a handle
// holds always stays, so an equal font made meanwhile shares it.
//
// At exit the cache gives back its instances, the FreeType library once the last face
// is closed, its set of bitmap faces and its fontconfig configuration. It leaves
// fontconfig itself initialised: another part of the process (a text stack, a toolkit)
// may still hold fonts of fontconfig's caches, and finishing the library under it
// (FcFini) fails an assertion. What fontconfig keeps past that is reachable from its
// own globals, so the leak checker stays quiet.
//
// Fontconfig holds the parts of a pattern (its elements, values, character sets) by
// offsets from the pattern rather than by pointers, so that patterns can live in
// memory-mapped caches. The leak checker follows pointers only: every pattern built on
// the heap and still alive (the bitmap faces, the configuration's own rules) looks
// leaked to a check made while the program runs, as the fuzzer makes after an input.
// The configuration is therefore built with the leak checker looking away; it is all
// given back at exit, where the checker sees that it was.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "surface/fonts/FontSources.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define HTM_LEAK_CHECKER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(HTM_LEAK_CHECKER)
#define HTM_LEAK_CHECKER 1
#endif
#ifdef HTM_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace {
constexpr const char* kAppFontDir = "/usr/share/wine/fonts";

// While alive, what is allocated is not reported as leaked (see the top of the file).
class LeakCheckerLooksAway {
 public:
#ifdef HTM_LEAK_CHECKER
  LeakCheckerLooksAway() { __lsan_disable(); }
  ~LeakCheckerLooksAway() { __lsan_enable(); }
#else
  LeakCheckerLooksAway() {}
  ~LeakCheckerLooksAway() {}
#endif
  LeakCheckerLooksAway(const LeakCheckerLooksAway&) = delete;
  LeakCheckerLooksAway& operator=(const LeakCheckerLooksAway&) = delete;
};

// Owners of fontconfig's objects and of a directory listing.
struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct DirDeleter {
  void operator()(DIR* d) const { closedir(d); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;
using DirPtr = std::unique_ptr<DIR, DirDeleter>;

struct FaceFile {
  std::string path;
  int index = 0;
};

// The whole LOGFONTA, with the bytes after the face name's terminator zeroed, as whole
// words for a quick hash and comparison.
struct FontKey {
  static constexpr size_t kWords = (sizeof(LOGFONTA) + 7) / 8;
  std::array<uint64_t, kWords> words{};
  explicit FontKey(const LOGFONTA& lf) { std::memcpy(words.data(), &lf, sizeof lf); }
  bool operator==(const FontKey& o) const { return words == o.words; }
};
struct FontKeyHash {
  size_t operator()(const FontKey& k) const {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (uint64_t w : k.words) h = (h ^ w) * 0xBF58476D1CE4E5B9ull, h ^= h >> 31;
    return size_t(h);
  }
};

class FontCache {
 public:
  static FontCache& Get() {
    static FontCache cache;
    return cache;
  }
  ~FontCache() {
    map_.clear();
    faces_.clear();
    matches_.clear();
    library_.reset();
    if (bitmapSet_) FcFontSetDestroy(bitmapSet_);
    if (config_) FcConfigDestroy(config_);
  }

  std::shared_ptr<const FontInstance> Lookup(const LOGFONTA& requested) {
    const LOGFONTA lf = Normalised(requested);
    const FontKey key(lf);
    auto it = map_.find(key);
    if (it != map_.end()) {
      it->second.lastUse = ++clock_;
      return it->second.instance;
    }
    std::shared_ptr<const FontInstance> instance = Make(lf, true);
    map_.emplace(key, Entry{instance, ++clock_});
    Trim();
    return instance;
  }

  // An instance made outside the cache, on face files opened for it alone.
  std::shared_ptr<const FontInstance> Fresh(const LOGFONTA& lf) { return Make(Normalised(lf), false); }

  size_t Size() const { return map_.size(); }
  size_t FixedBytes() const {
    size_t bytes = 0;
    for (const auto& [key, e] : map_) bytes += e.instance->FixedBytes();
    return bytes;
  }
  size_t OpenFaces() const {
    return size_t(std::count_if(faces_.begin(), faces_.end(), [](const auto& e) { return !e.second.expired(); }));
  }
  size_t MatchesKept() const { return matches_.size(); }
  size_t GlyphBytes() const {
    size_t bytes = 0;
    for (const auto& [key, e] : map_) bytes += e.instance->GlyphBytes();
    return bytes;
  }

 private:
  struct Entry {
    std::shared_ptr<const FontInstance> instance;
    uint64_t lastUse = 0;  // the lookup clock at its last lookup
  };
  using Map = std::unordered_map<FontKey, Entry, FontKeyHash>;

  FontCache() : library_(std::make_shared<FtLibrary>()) {}

  // Gives back the least recently used instances that no one else holds while the
  // cache is over its bounds. Over by one instance, the oldest goes; over the glyph
  // bytes, as many of the oldest as it takes.
  void Trim() {
    size_t bytes = GlyphBytes();
    auto over = [&] { return map_.size() > kFontCacheInstances || bytes > kFontCacheGlyphBytes; };
    if (!over()) return;
    std::vector<Map::iterator> unheld;
    for (auto it = map_.begin(); it != map_.end(); ++it)
      if (it->second.instance.use_count() == 1) unheld.push_back(it);
    auto older = [](Map::iterator a, Map::iterator b) { return a->second.lastUse < b->second.lastUse; };
    if (unheld.empty()) return;
    if (bytes <= kFontCacheGlyphBytes && map_.size() == kFontCacheInstances + 1)
      std::iter_swap(unheld.begin(), std::min_element(unheld.begin(), unheld.end(), older));
    else
      std::sort(unheld.begin(), unheld.end(), older);
    for (Map::iterator it : unheld) {
      if (!over()) break;
      bytes -= it->second.instance->GlyphBytes();
      map_.erase(it);
    }
  }

  // The face name ends within its field (as a handle's always does) and the bytes after
  // it are zero, so that equal fonts have equal keys.
  static LOGFONTA Normalised(const LOGFONTA& requested) {
    LOGFONTA lf = requested;
    lf.lfFaceName[sizeof lf.lfFaceName - 1] = 0;
    size_t n = std::strlen(lf.lfFaceName);
    std::memset(lf.lfFaceName + n, 0, sizeof lf.lfFaceName - n);
    return lf;
  }

  // Makes the instance of a logical font: its named face when that can draw it, else an
  // outline sans face, else the test face. `shareFaces` off opens every face file anew
  // rather than taking an open one.
  std::unique_ptr<FontInstance> Make(const LOGFONTA& lf, bool shareFaces) {
    if (IsTestBoxName(lf.lfFaceName)) return MakeTestBoxInstance(lf);
    const char* name = lf.lfFaceName[0] ? lf.lfFaceName : "MS Sans Serif";
    int weight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    const bool italic = lf.lfItalic != 0;
    auto attempt = [&](std::initializer_list<const char*> families, bool withBitmapFaces) {
      std::unique_ptr<FontInstance> instance;
      if (const std::optional<FaceFile>& file = MatchOnce(families, weight, italic, withBitmapFaces))
        instance = MakeFreeTypeInstance(lf, shareFaces ? Face(*file)
                                                       : OpenFtFace(file->path, file->index, library_));
      return instance;
    };
    if (auto instance = attempt({name}, true)) return instance;
    if (auto instance = attempt({"Liberation Sans", "sans-serif"}, false)) return instance;
    if (auto instance = attempt({"DejaVu Sans"}, false)) return instance;
    return MakeTestBoxInstance(lf);
  }

  // The open face of a file, opened now when no instance holds it.
  std::shared_ptr<const FtFace> Face(const FaceFile& file) {
    std::string key = file.path;
    key.push_back('\0');
    key += std::to_string(file.index);
    std::weak_ptr<const FtFace>& slot = faces_[key];
    if (std::shared_ptr<const FtFace> face = slot.lock()) return face;
    std::shared_ptr<const FtFace> face = OpenFtFace(file.path, file.index, library_);
    slot = face;
    // Forget the files whose faces were closed with their last instance.
    if (faces_.size() > kFacesBeforeSweep) std::erase_if(faces_, [](const auto& e) { return e.second.expired(); });
    return face;
  }

  // Matches a face once per request: the answer of fontconfig does not change while the
  // program runs. The answers kept are bounded, since markup can name any number of faces.
  const std::optional<FaceFile>& MatchOnce(std::initializer_list<const char*> families, int weight,
                                           bool italic, bool withBitmapFaces) {
    std::string key;
    for (const char* family : families) {
      key += family;
      key.push_back('\0');
    }
    key += std::to_string(weight);
    key.push_back(italic ? 'i' : 'r');
    key.push_back(withBitmapFaces ? 'b' : 'o');
    auto it = matches_.find(key);
    if (it != matches_.end()) return it->second;
    if (matches_.size() >= kFontMatchesKept) matches_.clear();
    return matches_.emplace(std::move(key), Match(families, weight, italic, withBitmapFaces))
        .first->second;
  }

  void InitFontconfig() {
    if (triedConfig_) return;
    triedConfig_ = true;
    const LeakCheckerLooksAway lookAway;
    config_ = FcInitLoadConfigAndFonts();
    if (!config_) return;
    struct stat st;
    if (stat(kAppFontDir, &st) != 0 || !S_ISDIR(st.st_mode)) return;
    FcConfigAppFontAddDir(config_, reinterpret_cast<const FcChar8*>(kAppFontDir));
    // The bitmap-only TrueType faces of the folder, which the configuration may reject.
    FontSetPtr bitmaps(FcFontSetCreate());
    if (!bitmaps) return;
    if (DirPtr dir{opendir(kAppFontDir)}) {
      while (dirent* entry = readdir(dir.get())) {
        std::string file = entry->d_name;
        if (file.size() < 4 || strcasecmp(file.c_str() + file.size() - 4, ".ttf") != 0) continue;
        std::string path = std::string(kAppFontDir) + "/" + file;
        FontSetPtr found(FcFontSetCreate());
        if (!found) continue;
        FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(path.c_str()), -1, nullptr, nullptr,
                           found.get());
        for (int i = 0; i < found->nfont; ++i) {
          FcBool scalable = FcTrue;
          FcPatternGetBool(found->fonts[i], FC_SCALABLE, 0, &scalable);
          if (scalable) continue;
          FcPatternReference(found->fonts[i]);
          if (!FcFontSetAdd(bitmaps.get(), found->fonts[i])) FcPatternDestroy(found->fonts[i]);
        }
      }
    }
    bitmapSet_ = bitmaps.release();
  }

  std::optional<FaceFile> Match(std::initializer_list<const char*> families, int weight,
                                bool italic, bool withBitmapFaces) {
    InitFontconfig();
    if (!config_) return std::nullopt;
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    for (const char* family : families)
      FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (!withBitmapFaces) FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcFontSet* sets[3];
    int nsets = 0;
    if (FcFontSet* s = FcConfigGetFonts(config_, FcSetSystem)) sets[nsets++] = s;
    if (FcFontSet* s = FcConfigGetFonts(config_, FcSetApplication)) sets[nsets++] = s;
    if (withBitmapFaces && bitmapSet_ && bitmapSet_->nfont > 0) sets[nsets++] = bitmapSet_;
    if (nsets == 0) return std::nullopt;
    FcResult result = FcResultNoMatch;
    const PatternPtr match(FcFontSetMatch(config_, sets, nsets, pattern.get(), &result));
    if (!match) return std::nullopt;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    return FaceFile{reinterpret_cast<const char*>(file), index};
  }

  static constexpr size_t kFacesBeforeSweep = 64;

  Map map_;
  uint64_t clock_ = 0;  // counts lookups
  std::unordered_map<std::string, std::weak_ptr<const FtFace>> faces_;  // by file and index
  std::unordered_map<std::string, std::optional<FaceFile>> matches_;
  std::shared_ptr<FtLibrary> library_;
  bool triedConfig_ = false;
  FcConfig* config_ = nullptr;
  FcFontSet* bitmapSet_ = nullptr;
};
}  // namespace

std::shared_ptr<const FontInstance> FontInstanceFor(const LOGFONTA& lf) {
  return FontCache::Get().Lookup(lf);
}

const FontInstance& ResolveFont(HFONT font) {
  if (!font) font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  if (!font->instance) font->instance = FontInstanceFor(font->logfont);
  return *font->instance;
}

std::shared_ptr<const FontInstance> FreshFontInstance(const LOGFONTA& lf) {
  return FontCache::Get().Fresh(lf);
}

size_t FontCacheSize() { return FontCache::Get().Size(); }
size_t FontCacheFixedBytes() { return FontCache::Get().FixedBytes(); }
size_t FontCacheOpenFaces() { return FontCache::Get().OpenFaces(); }
size_t FontCacheMatchesKept() { return FontCache::Get().MatchesKept(); }
size_t FontCacheGlyphBytes() { return FontCache::Get().GlyphBytes(); }
