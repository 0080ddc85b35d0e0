#include "surface/core/Collation.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <new>

#include "surface/core/Strings.h"

namespace {

// ---- The locale's name ------------------------------------------------------

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool AllOf(std::string_view s, bool (*test)(char)) { return std::all_of(s.begin(), s.end(), test); }

// The script a POSIX modifier stands for ("sr_RS@latin"); other modifiers ("@euro")
// do not change the order.
std::string_view ScriptOfModifier(std::string_view modifier) {
  if (modifier == "latin") return "Latn";
  if (modifier == "cyrillic") return "Cyrl";
  if (modifier == "devanagari") return "Deva";
  return {};
}

// The first of LC_ALL, LC_COLLATE and LANG that is set and not empty.
std::string_view PosixCollateName() {
  for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return {};
}

// ---- The order in use --------------------------------------------------------

struct TCollation {
  UCollator* collator = nullptr;  // none: byte order
  std::string locale;             // the ICU locale opened, "" for byte order
  ~TCollation() {
    if (collator) ucol_close(collator);
  }
};

TCollation* OpenCollation() {
  auto collation = new TCollation;
  std::string wanted = IcuLocaleForPosixName(PosixCollateName());
  for (const std::string& locale : {wanted, std::string("root")}) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(locale.c_str(), &status);
    if (U_SUCCESS(status) && collator) {
      collation->collator = collator;
      collation->locale = locale;
      break;
    }
    if (collator) ucol_close(collator);
  }
  return collation;
}

// Opened on first use by whichever thread gets there first; the others wait for it.
class TCollationSlot {
 public:
  ~TCollationSlot() { delete current_.load(); }

  const TCollation& Current() {
    TCollation* collation = current_.load(std::memory_order_acquire);
    if (collation) return *collation;
    std::lock_guard guard(opening_);
    collation = current_.load(std::memory_order_relaxed);
    if (!collation) {
      collation = OpenCollation();
      current_.store(collation, std::memory_order_release);
    }
    return *collation;
  }

  void Reset() {
    std::lock_guard guard(opening_);
    delete current_.exchange(nullptr);
  }

 private:
  std::atomic<TCollation*> current_{nullptr};
  std::mutex opening_;
};

TCollationSlot& Slot() {
  static TCollationSlot slot;
  return slot;
}

// ---- Windows-1252 text as UTF-16 for ICU ---------------------------------------

// Short texts (the usual ones) are converted on the stack. ICU lengths are 32-bit;
// a longer text is compared by its first 2^31 - 1 characters.
class TUtf16 {
 public:
  explicit TUtf16(std::string_view s)
      : length_(int32_t(std::min<size_t>(s.size(), INT32_MAX))) {
    UChar* out = local_;
    if (size_t(length_) > kLocal) {
      heap_.resize(size_t(length_));
      out = heap_.data();
    }
    for (int32_t i = 0; i < length_; ++i) out[i] = UChar(Cp1252ToUnicode(uint8_t(s[size_t(i)])));
    data_ = out;
  }
  TUtf16(const TUtf16&) = delete;
  TUtf16& operator=(const TUtf16&) = delete;

  const UChar* Data() const { return data_; }
  int32_t Length() const { return length_; }

 private:
  static constexpr size_t kLocal = 128;
  UChar local_[kLocal];
  std::u16string heap_;
  const UChar* data_ = nullptr;
  int32_t length_;
};

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

std::string IcuLocaleForPosixName(std::string_view name) {
  // language[_territory][.codeset][@modifier]
  std::string_view modifier;
  if (size_t at = name.find('@'); at != std::string_view::npos) {
    modifier = name.substr(at + 1);
    name = name.substr(0, at);
  }
  if (size_t dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  std::string_view language = name, territory;
  if (size_t underscore = name.find('_'); underscore != std::string_view::npos) {
    language = name.substr(0, underscore);
    territory = name.substr(underscore + 1);
  }
  // "C" and "POSIX" fail here too: no language is one letter or five.
  bool languageOk = (language.size() == 2 || language.size() == 3) && AllOf(language, IsAsciiLetter);
  bool territoryOk = territory.empty() ||
                     (territory.size() == 2 && AllOf(territory, IsAsciiLetter)) ||
                     (territory.size() == 3 && AllOf(territory, IsAsciiDigit));
  if (!languageOk || !territoryOk) return "root";

  std::string locale = LowerCase(language);
  if (std::string_view script = ScriptOfModifier(modifier); !script.empty()) {
    locale += '_';
    locale += script;
  }
  if (!territory.empty()) {
    locale += '_';
    locale += UpperCase(territory);
  }
  return locale;
}

int LocaleCompare(std::string_view a, std::string_view b) {
  const TCollation& collation = Slot().Current();
  if (!collation.collator) return Sign(a.compare(b));
  TUtf16 ua(a), ub(b);
  return int(ucol_strcoll(collation.collator, ua.Data(), ua.Length(), ub.Data(), ub.Length()));
}

std::string LocaleSortKey(std::string_view s) {
  const TCollation& collation = Slot().Current();
  if (!collation.collator) return std::string(s);
  TUtf16 text(s);
  // Keys run to a few bytes per character; one retry with the size ICU asks for.
  std::string key(size_t(text.Length()) * 4 + 16, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    int32_t needed = ucol_getSortKey(collation.collator, text.Data(), text.Length(),
                                     reinterpret_cast<uint8_t*>(key.data()),
                                     int32_t(std::min<size_t>(key.size(), INT32_MAX)));
    // ICU fails (0) only when it cannot allocate.
    if (needed <= 0) throw std::bad_alloc();
    if (size_t(needed) <= key.size()) {
      key.resize(size_t(needed) - 1);  // without the closing zero byte, the only zero in it
      return key;
    }
    key.assign(size_t(needed), '\0');
  }
  throw std::bad_alloc();
}

std::string CollationLocale() { return Slot().Current().locale; }

void ResetLocaleCollation() { Slot().Reset(); }
