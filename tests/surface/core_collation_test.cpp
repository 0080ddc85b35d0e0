#include "surface/core/Collation.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

// Readable failure messages for Windows-1252 bytes.
std::string Shown(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F) {
      out += char(c);
    } else {
      const char* hex = "0123456789ABCDEF";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out + "\"";
}

// The locale variables as a test sets them (nullopt: unset); the values found at
// the start are put back at the end, and the order is read again both times.
class Collation : public ::testing::Test {
 protected:
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_COLLATE", "LANG"};

  void SetUp() override {
    for (int i = 0; i < 3; ++i)
      if (const char* v = getenv(kVariables[i])) saved_[i] = v;
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) Put(kVariables[i], saved_[i]);
    ResetLocaleCollation();
  }

  static void Put(const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  // Only LANG set.
  static void UseLang(const std::string& lang) {
    SetLocaleVariables(std::nullopt, std::nullopt, lang);
  }
  static void SetLocaleVariables(std::optional<std::string> all, std::optional<std::string> collate,
                                 std::optional<std::string> lang) {
    Put("LC_ALL", all);
    Put("LC_COLLATE", collate);
    Put("LANG", lang);
    ResetLocaleCollation();
  }

 private:
  std::optional<std::string> saved_[3];
};

// The demo's sorted list, in the order it must keep.
const std::vector<std::string> kTrees = {"Alder", "ASH", "Birch", "Mahogany", "Myrtle", "Oak", "Spruce"};

}  // namespace

TEST(CollationLocaleName, PosixNamesBecomeIcuLocales) {
  struct Case {
    const char* posix;
    const char* icu;
  };
  const Case cases[] = {
      {"", "root"},
      {"C", "root"},
      {"POSIX", "root"},
      {"C.UTF-8", "root"},
      {"C.utf8", "root"},
      {"POSIX@modifier", "root"},
      {"en_US.UTF-8", "en_US"},
      {"en_US", "en_US"},
      {"en", "en"},
      {"sv_SE.ISO-8859-1", "sv_SE"},
      {"de_DE@euro", "de_DE"},           // a modifier that does not change the order
      {"de_DE.ISO-8859-15@euro", "de_DE"},
      {"sr_RS@latin", "sr_Latn_RS"},     // one that names the script
      {"uz_UZ.UTF-8@cyrillic", "uz_Cyrl_UZ"},
      {"ast_ES.UTF-8", "ast_ES"},        // three-letter language
      {"es_419.UTF-8", "es_419"},        // numeric region
      {"EN_us", "en_US"},
      {"/usr/lib/locale/en_US", "root"}, // a path is no locale name
      {"en_USA", "root"},
      {"e1_US", "root"},
      {"en_US_POSIX", "root"},
  };
  for (const Case& c : cases) EXPECT_EQ(IcuLocaleForPosixName(c.posix), c.icu) << c.posix;
}

TEST_F(Collation, LocaleVariablesCountInPosixOrder) {
  using V = std::optional<std::string>;
  struct Case {
    V all, collate, lang;
    const char* locale;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, "root"},
      {std::nullopt, std::nullopt, "en_US.UTF-8", "en_US"},
      {std::nullopt, "sv_SE.UTF-8", "en_US.UTF-8", "sv_SE"},
      {"cs_CZ.UTF-8", "sv_SE.UTF-8", "en_US.UTF-8", "cs_CZ"},
      {"C", "sv_SE.UTF-8", "en_US.UTF-8", "root"},     // LC_ALL=C wins over the rest
      {"", "", "de_DE.UTF-8", "de_DE"},                // set but empty counts as unset
      {"", "C.UTF-8", "de_DE.UTF-8", "root"},
  };
  for (const Case& c : cases) {
    SetLocaleVariables(c.all, c.collate, c.lang);
    EXPECT_EQ(CollationLocale(), c.locale)
        << "LC_ALL=" << c.all.value_or("(unset)") << " LC_COLLATE=" << c.collate.value_or("(unset)")
        << " LANG=" << c.lang.value_or("(unset)");
  }
}

TEST_F(Collation, EnvironmentIsReadOnceUntilReset) {
  UseLang("sv_SE.UTF-8");
  EXPECT_LT(LocaleCompare("z", "\xE4"), 0);
  setenv("LANG", "en_US.UTF-8", 1);  // not looked at before the reset
  EXPECT_LT(LocaleCompare("z", "\xE4"), 0);
  EXPECT_EQ(CollationLocale(), "sv_SE");
  ResetLocaleCollation();
  EXPECT_GT(LocaleCompare("z", "\xE4"), 0);
  EXPECT_EQ(CollationLocale(), "en_US");
}

TEST_F(Collation, DemoTreesKeepTheirOrderInEveryLocale) {
  for (const char* lang : {"C", "POSIX", "C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "sv_SE.UTF-8"}) {
    SCOPED_TRACE(lang);
    UseLang(lang);
    for (size_t i = 0; i < kTrees.size(); ++i)
      for (size_t j = 0; j < kTrees.size(); ++j) {
        EXPECT_EQ(Sign(LocaleCompare(kTrees[i], kTrees[j])), Sign(int(i) - int(j)))
            << kTrees[i] << " vs " << kTrees[j];
        EXPECT_EQ(Sign(LocaleSortKey(kTrees[i]).compare(LocaleSortKey(kTrees[j]))),
                  Sign(int(i) - int(j)))
            << "keys of " << kTrees[i] << " vs " << kTrees[j];
      }
    // Sorting from the reverse order, both ways, gives the demo's order.
    std::vector<std::string> byCompare(kTrees.rbegin(), kTrees.rend());
    std::sort(byCompare.begin(), byCompare.end(),
              [](const std::string& a, const std::string& b) { return LocaleCompare(a, b) < 0; });
    EXPECT_EQ(byCompare, kTrees);
    std::vector<std::string> byKey(kTrees.rbegin(), kTrees.rend());
    std::sort(byKey.begin(), byKey.end(), [](const std::string& a, const std::string& b) {
      return LocaleSortKey(a) < LocaleSortKey(b);
    });
    EXPECT_EQ(byKey, kTrees);
  }
}

TEST_F(Collation, LetterCaseOnlyBreaksTies) {
  for (const char* lang : {"C", "en_US.UTF-8"}) {
    SCOPED_TRACE(lang);
    UseLang(lang);
    // Each differs from the next, small letters first; all ash come after the alders
    // and before the birches, though in byte order "ASH" < "Alder" and "ash" > "Birch".
    const std::vector<std::string> ordered = {"alder", "Alder", "ash", "Ash", "ASH", "birch", "Birch"};
    for (size_t i = 0; i + 1 < ordered.size(); ++i) {
      EXPECT_LT(LocaleCompare(ordered[i], ordered[i + 1]), 0) << ordered[i] << " vs " << ordered[i + 1];
      EXPECT_LT(LocaleSortKey(ordered[i]), LocaleSortKey(ordered[i + 1]))
          << ordered[i] << " vs " << ordered[i + 1];
    }
    // Case decides only when nothing else does: the letters of "ASHES" outweigh the
    // capitals of "ASH" over "ash".
    EXPECT_LT(LocaleCompare("ASH", "ashes"), 0);
    EXPECT_LT(LocaleCompare("ash", "ASH"), 0);
  }
}

TEST_F(Collation, KeysAgreeWithComparisons) {
  const std::string longText(300, 'a');  // longer than the converter's buffer on the stack
  struct Pair {
    std::string a, b;
  };
  const Pair pairs[] = {
      {"", ""},
      {"", "a"},
      {"", " "},
      {"a", "a"},
      {"\xE9", "e"},        // é
      {"\xE9", "f"},
      {"\xE9", "E"},
      {"\xC9", "\xE9"},     // É, é
      {"e\xE9", "\xE9" "e"},
      {"c\xF4te", "cot\xE9"},  // côte, coté: French accents order from the end
      {"\xDF", "ss"},       // ß
      {"\xC6", "AE"},       // Æ
      {"\xE4", "z"},        // ä
      {"\xE5", "\xE4"},     // å, ä
      {"\xF8", "o"},        // ø
      {"chata", "hrad"},
      {"9", "10"},
      {"a1", "a01"},
      {"a-b", "ab"},
      {"co-op", "coop"},
      {"a b", "ab"},
      {"a.b", "a,b"},
      {"!", "?"},
      {"$", "\x80"},        // the euro sign
      {"\x81", "\x8D"},     // bytes Windows-1252 leaves undefined
      {"\x01", ""},         // a control character
      {std::string("a\0b", 3), "ab"},
      {"\xA0", " "},        // no-break space
      {longText, longText + "b"},
      {longText + "a", longText + "B"},
      {"Ab", "aB"},
  };
  for (const char* lang : {"C", "en_US.UTF-8", "sv_SE.UTF-8", "cs_CZ.UTF-8", "fr_CA.UTF-8", "da_DK.UTF-8"}) {
    SCOPED_TRACE(lang);
    UseLang(lang);
    for (const Pair& p : pairs) {
      const int ab = LocaleCompare(p.a, p.b);
      EXPECT_EQ(Sign(LocaleSortKey(p.a).compare(LocaleSortKey(p.b))), Sign(ab))
          << Shown(p.a) << " vs " << Shown(p.b);
      EXPECT_EQ(Sign(LocaleCompare(p.b, p.a)), -Sign(ab)) << Shown(p.a) << " vs " << Shown(p.b);
      EXPECT_EQ(LocaleCompare(p.a, p.a), 0) << Shown(p.a);
      EXPECT_EQ(LocaleSortKey(p.a).find('\0'), std::string::npos) << Shown(p.a);
    }
  }
}

// ICU carries its own locale data: these orders hold whether or not the machine has
// the system locales generated (`locale -a`).
TEST_F(Collation, LocalesTailorTheOrderAwayFromBytes) {
  struct Case {
    const char* lang;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"en_US.UTF-8", "\xE4", "z"},       // ä among the a's
      {"en_US.UTF-8", "a", "\xE4"},
      {"en_US.UTF-8", "\xE4", "b"},
      {"sv_SE.UTF-8", "z", "\xE5"},       // Swedish: z, å, ä, ö
      {"sv_SE.UTF-8", "\xE5", "\xE4"},
      {"sv_SE.UTF-8", "\xE4", "\xF6"},
      {"en_US.UTF-8", "chata", "hrad"},
      {"cs_CZ.UTF-8", "hrad", "chata"},   // Czech: "ch" is a letter after "h"
      {"cs_CZ.UTF-8", "chata", "i"},
      {"da_DK.UTF-8", "z", "aa"},         // Danish: "aa" is å, after z
      {"C", "aa", "z"},
  };
  for (const Case& c : cases) {
    UseLang(c.lang);
    EXPECT_LT(LocaleCompare(c.first, c.second), 0) << c.lang << ": " << Shown(c.first) << " < " << Shown(c.second);
    EXPECT_LT(LocaleSortKey(c.first), LocaleSortKey(c.second)) << c.lang << ": keys";
  }
  // Under English "ä" < "z" although the byte 0xE4 is above 'z': the order is the
  // locale's, not the bytes'.
  EXPECT_GT(std::string("\xE4").compare("z"), 0);
}

TEST_F(Collation, FirstUseFromManyThreadsOpensOneOrder) {
  UseLang("sv_SE.UTF-8");  // reset: the threads race to open it
  std::vector<int> results(8, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&results, t] {
      int less = 0;
      for (int i = 0; i < 200; ++i) less += LocaleCompare("z", "\xE4") < 0;
      results[size_t(t)] = less;
    });
  for (std::thread& th : threads) th.join();
  for (int less : results) EXPECT_EQ(less, 200);
  EXPECT_EQ(CollationLocale(), "sv_SE");
}
