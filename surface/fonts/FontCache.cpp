// The font cache: one instance per distinct LOGFONTA, shared by every handle made from
// an equal description. Face names are matched through fontconfig, with the classic
// desktop faces of /usr/share/wine/fonts added as application fonts when that folder
// exists. Bitmap-only faces there ("MS Sans Serif") are kept in a set of our own, since
// the system configuration usually rejects bitmap fonts; they take part in matching
// like any other face. A bitmap-only face without a fitting strike falls back to an
// outline sans face; when nothing at all can be opened, the test face stands in.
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
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <fontconfig/fontconfig.h>

#include "surface/fonts/FontSources.h"

namespace {
constexpr const char* kAppFontDir = "/usr/share/wine/fonts";

struct FaceFile {
  std::string path;
  int index = 0;
};

// The whole LOGFONTA, with the bytes after the face name's terminator zeroed.
struct FontKey {
  std::array<char, sizeof(LOGFONTA)> bytes;
  bool operator==(const FontKey& o) const { return bytes == o.bytes; }
};
struct FontKeyHash {
  size_t operator()(const FontKey& k) const {
    return std::hash<std::string_view>()(std::string_view(k.bytes.data(), k.bytes.size()));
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
    lru_.clear();
    library_.reset();
    if (bitmapSet_) FcFontSetDestroy(bitmapSet_);
    if (config_) FcConfigDestroy(config_);
  }

  std::shared_ptr<const FontInstance> Lookup(const LOGFONTA& requested) {
    LOGFONTA lf = requested;
    size_t n = strnlen(lf.lfFaceName, sizeof lf.lfFaceName);
    if (n < sizeof lf.lfFaceName) std::memset(lf.lfFaceName + n, 0, sizeof lf.lfFaceName - n);
    FontKey key;
    std::memcpy(key.bytes.data(), &lf, sizeof lf);
    auto it = map_.find(key);
    if (it != map_.end()) {
      lru_.splice(lru_.begin(), lru_, it->second);  // now the most recently used
      return it->second->instance;
    }
    std::shared_ptr<const FontInstance> instance = Make(lf);
    lru_.push_front(Entry{key, instance});
    map_.emplace(key, lru_.begin());
    Trim();
    return instance;
  }

  size_t Size() const { return map_.size(); }
  size_t GlyphBytes() const {
    size_t bytes = 0;
    for (const Entry& e : lru_) bytes += e.instance->GlyphBytes();
    return bytes;
  }

 private:
  struct Entry {
    FontKey key;
    std::shared_ptr<const FontInstance> instance;
  };

  FontCache() : library_(std::make_shared<FtLibrary>()) {}

  // Gives back the least recently used instances that no one else holds while the
  // cache is over its bounds.
  void Trim() {
    size_t bytes = GlyphBytes();
    auto over = [&] { return lru_.size() > kFontCacheInstances || bytes > kFontCacheGlyphBytes; };
    for (auto it = lru_.end(); it != lru_.begin() && over();) {
      --it;
      if (it->instance.use_count() > 1) continue;
      bytes -= it->instance->GlyphBytes();
      map_.erase(it->key);
      it = lru_.erase(it);
    }
  }

  std::unique_ptr<FontInstance> Make(const LOGFONTA& lf) {
    if (IsTestBoxName(lf.lfFaceName)) return MakeTestBoxInstance(lf);
    const char* name = lf.lfFaceName[0] ? lf.lfFaceName : "MS Sans Serif";
    int weight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    if (auto face = Match({name}, weight, lf.lfItalic != 0, true))
      if (auto instance = MakeFreeTypeInstance(lf, face->path, face->index, library_))
        return instance;
    if (auto face = Match({"Liberation Sans", "sans-serif"}, weight, lf.lfItalic != 0, false))
      if (auto instance = MakeFreeTypeInstance(lf, face->path, face->index, library_))
        return instance;
    if (auto face = Match({"DejaVu Sans"}, weight, lf.lfItalic != 0, false))
      if (auto instance = MakeFreeTypeInstance(lf, face->path, face->index, library_))
        return instance;
    return MakeTestBoxInstance(lf);
  }

  void InitFontconfig() {
    if (triedConfig_) return;
    triedConfig_ = true;
    config_ = FcInitLoadConfigAndFonts();
    if (!config_) return;
    struct stat st;
    if (stat(kAppFontDir, &st) != 0 || !S_ISDIR(st.st_mode)) return;
    FcConfigAppFontAddDir(config_, reinterpret_cast<const FcChar8*>(kAppFontDir));
    // The bitmap-only TrueType faces of the folder, which the configuration may reject.
    bitmapSet_ = FcFontSetCreate();
    if (DIR* dir = opendir(kAppFontDir)) {
      while (dirent* entry = readdir(dir)) {
        std::string file = entry->d_name;
        if (file.size() < 4 || strcasecmp(file.c_str() + file.size() - 4, ".ttf") != 0) continue;
        std::string path = std::string(kAppFontDir) + "/" + file;
        FcFontSet* found = FcFontSetCreate();
        FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(path.c_str()), -1, nullptr, nullptr,
                           found);
        for (int i = 0; i < found->nfont; ++i) {
          FcBool scalable = FcTrue;
          FcPatternGetBool(found->fonts[i], FC_SCALABLE, 0, &scalable);
          if (!scalable) {
            FcPatternReference(found->fonts[i]);
            FcFontSetAdd(bitmapSet_, found->fonts[i]);
          }
        }
        FcFontSetDestroy(found);
      }
      closedir(dir);
    }
  }

  std::optional<FaceFile> Match(std::initializer_list<const char*> families, int weight,
                                bool italic, bool withBitmapFaces) {
    InitFontconfig();
    if (!config_) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    for (const char* family : families)
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (!withBitmapFaces) FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcFontSet* sets[3];
    int nsets = 0;
    if (FcFontSet* s = FcConfigGetFonts(config_, FcSetSystem)) sets[nsets++] = s;
    if (FcFontSet* s = FcConfigGetFonts(config_, FcSetApplication)) sets[nsets++] = s;
    if (withBitmapFaces && bitmapSet_ && bitmapSet_->nfont > 0) sets[nsets++] = bitmapSet_;
    FcResult result = FcResultNoMatch;
    FcPattern* match = nsets ? FcFontSetMatch(config_, sets, nsets, pattern, &result) : nullptr;
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FaceFile> face;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      face = FaceFile{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return face;
  }

  std::list<Entry> lru_;  // the most recently used first
  std::unordered_map<FontKey, std::list<Entry>::iterator, FontKeyHash> map_;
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

size_t FontCacheSize() { return FontCache::Get().Size(); }
size_t FontCacheGlyphBytes() { return FontCache::Get().GlyphBytes(); }
