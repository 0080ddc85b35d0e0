// Typed characters looking items up by their visible text, and sorting by the plain
// text in the locale's order.
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "htmcombo/engine/StripHtml.h"
#include "surface/core/Collation.h"
#include "tests/controls/HTMLComboFixture.h"

namespace {

const char* const kTrees[] = {
    "<font color=\"clred\">Alder</font>",     "<font color=\"clolive\">ASH</font>",
    "<font color=\"clblue\">Birch</font>",    "<font color=\"clnavy\">Mahogany</font>",
    "<font color=\"clgreen\">Myrtle</font>",  "<font color=\"clmaroon\">Oak</font>",
    "<font color=\"clblack\">Spruce</font>",
};

class LookupTest : public HTMLComboFixture {
 protected:
  void SetUp() override {
    HTMLComboFixture::SetUp();
    Fill(std::vector<String>(std::begin(kTrees), std::end(kTrees)));
    combo->SetItemIndex(0);
    combo->SetFocus();
    Pump();
  }
  void Fill(const std::vector<String>& items) {
    combo->Items().Clear();
    for (const String& s : items) combo->Items().Add(s);
  }
  void Char(char c) {
    combo->Perform(WM_CHAR, uint8_t(c), 0);
    Pump();
  }
};

TEST_F(LookupTest, IncrementalLookupGrowsThePrefixAndStartsAgainWhenNothingMatches) {
  combo->SetIncrLookup(true);
  struct Step {
    char typed;
    int selected;
    const char* lookup;
  };
  const Step steps[] = {
      {'a', 0, "a"},    // Alder, the current item, is tested first
      {'s', 1, "as"},   // ASH
      {'x', 1, "x"},    // nothing begins with "asx" nor with "x"
      {'m', 3, "m"},    // "xm" matches nothing: a new prefix
      {'y', 4, "my"},   // Myrtle, after the current item
      {'b', 2, "b"},    // "myb": none from the current item on, none from the top; "b" is Birch
  };
  for (const Step& s : steps) {
    Type(String(1, s.typed));
    EXPECT_EQ(combo->ItemIndex(), s.selected) << s.typed;
    EXPECT_EQ(combo->LookupText(), s.lookup) << s.typed;
  }
  ExpectHandlesBack();
}

TEST_F(LookupTest, BackspaceEscapeAndNavigationKeysOnThePrefix) {
  combo->SetIncrLookup(true);
  Type("as");
  ASSERT_EQ(combo->ItemIndex(), 1);
  // Backspace takes off one character; its character message then starts a prefix of
  // its own, which no item begins with.
  Key(VK_BACK);
  EXPECT_EQ(combo->LookupText(), "\b");
  EXPECT_EQ(combo->ItemIndex(), 1);
  Type("o");
  EXPECT_EQ(combo->LookupText(), "o");
  EXPECT_EQ(combo->ItemIndex(), 5);
  Key(VK_ESCAPE);
  EXPECT_EQ(combo->LookupText(), "\x1b");
  EXPECT_EQ(combo->ItemIndex(), 5);
  Type("s");
  Key(VK_UP);  // a navigation key empties it; the host moves the selection
  EXPECT_EQ(combo->LookupText(), "");
  // So does the focus coming back.
  Type("m");
  form->SetFocus();
  combo->SetFocus();
  Pump();
  EXPECT_EQ(combo->LookupText(), "");
  ExpectHandlesBack();
}

TEST_F(LookupTest, WithoutIncrementalLookupEachCharacterStandsAlone) {
  combo->SetItemIndex(3);  // Mahogany
  Char('m');
  EXPECT_EQ(combo->ItemIndex(), 3);  // the selected item matches its own first letter
  EXPECT_EQ(combo->LookupText(), "m");
  Char('z');
  EXPECT_EQ(combo->ItemIndex(), 3);
  Char('a');
  EXPECT_EQ(combo->ItemIndex(), 0);  // from the current item on nothing; then from the top
  Char('s');
  EXPECT_EQ(combo->ItemIndex(), 6);  // Spruce: "s" alone, not "as"
  ExpectHandlesBack();
}

TEST_F(LookupTest, MarkupIsNotMatchedAndOnlyAToZIgnoreCase) {
  Fill({"<B></B>", "<IMG src=\"idx:0\">", "<I>b</I>ee", "\xC9" "cole", "\xE9t\xE9", "[x]"});
  combo->SetItemIndex(-1);
  struct Case {
    char typed;
    int selected;
  };
  // The host's own first-letter selection reads the raw text: "<" picks the first item,
  // which no visible text matches, so that choice stands. After it the lookup proper.
  const Case cases[] = {
      {'<', 0}, {'B', 2}, {'e', 2}, {char(0xE9), 4}, {char(0xC9), 3}, {'[', 5}, {'{', 5},
  };
  for (const Case& c : cases) {
    Char(c.typed);
    EXPECT_EQ(combo->ItemIndex(), c.selected) << int(uint8_t(c.typed));
  }
  ExpectHandlesBack();
}

TEST_F(LookupTest, TheKeyPressEventCanChangeTheCharacterFirst) {
  combo->OnKeyPress = [](TObject*, char& key) {
    if (key == 'q') key = 'o';
  };
  Char('q');
  EXPECT_EQ(combo->ItemIndex(), 5);  // Oak
  EXPECT_EQ(combo->LookupText(), "o");
  ExpectHandlesBack();
}

// ---- sorting -------------------------------------------------------------------------

// The sort written out with a plain-text conversion and a locale comparison per step,
// to compare the control's result with.
void ReferenceSort(std::vector<String>& list, int L, int R) {
  auto cmp = [](const String& a, const String& b) { return LocaleCompare(a, b); };
  int I = L, J = R;
  String P = StripHTML(list[size_t((L + R) / 2)]);
  do {
    while (cmp(P, StripHTML(list[size_t(I)])) > 0 && I < R) ++I;
    while (cmp(P, StripHTML(list[size_t(J)])) < 0 && J > L) --J;
    if (I <= J) {
      if (I != J && cmp(StripHTML(list[size_t(I)]), StripHTML(list[size_t(J)])) != 0)
        std::swap(list[size_t(I)], list[size_t(J)]);
      ++I;
      --J;
    }
  } while (I <= J);
  if (L < J) ReferenceSort(list, L, J);
  if (I < R) ReferenceSort(list, I, R);
}

std::vector<String> ItemsOf(THTMLComboBox& c) {
  std::vector<String> out;
  for (int i = 0; i < c.Items().Count(); ++i) out.push_back(c.Items()[i]);
  return out;
}

TEST_F(LookupTest, SortingItemsInOrderChangesNothing) {
  combo->SetItemIndex(2);
  combo->SetSorted(true);
  EXPECT_EQ(ItemsOf(*combo), std::vector<String>(std::begin(kTrees), std::end(kTrees)));
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_TRUE(combo->Sorted());
  ExpectHandlesBack();
}

TEST_F(LookupTest, SortingPutsPlainTextsInLocaleOrderKeepingPositionsAndObjects) {
  Fill({"<B>Oak</B>", "ASH", "<I>alder</I>", "Birch", "ash"});
  TObject objects[5];
  for (int i = 0; i < 5; ++i) combo->Items().PutObject(i, &objects[i]);
  combo->SetItemIndex(1);
  combo->SetSorted(true);
  // Byte order would put "ASH" and "Birch" before "alder"; case decides only between
  // texts that are otherwise equal.
  EXPECT_EQ(ItemsOf(*combo), (std::vector<String>{"<I>alder</I>", "ash", "ASH", "Birch", "<B>Oak</B>"}));
  EXPECT_EQ(combo->ItemIndex(), 1);  // the same position, now another item
  for (int i = 0; i < 5; ++i) EXPECT_EQ(combo->Items().Objects(i), &objects[i]) << i;
  combo->SetSorted(false);
  EXPECT_FALSE(combo->Sorted());
  ExpectHandlesBack();
}

TEST_F(LookupTest, ZeroOrOneItemSortsNothingAndKeepsTheSelection) {
  Fill({});
  combo->SetSorted(true);
  EXPECT_EQ(combo->Items().Count(), 0);
  EXPECT_EQ(combo->ItemIndex(), -1);
  Fill({"<B>only</B>"});
  combo->SetItemIndex(0);
  combo->SetSorted(true);
  EXPECT_EQ(ItemsOf(*combo), std::vector<String>{"<B>only</B>"});
  EXPECT_EQ(combo->ItemIndex(), 0);
  ExpectHandlesBack();
}

TEST_F(LookupTest, SortingGivesExactlyWhatComparingPlainTextsAtEveryStepGives) {
  std::mt19937 random(12345);
  const char* words[] = {"alder", "Alder", "ASH", "ash", "birch", "\xE9" "cole", "Ecole", "10", "9",
                         "", "oak", "Oak", "z", "_x"};
  const char* wraps[] = {"%s", "<B>%s</B>", "<FONT color=\"clRed\">%s</FONT>", "%s<BR>", "<Z>%s</Z>"};
  for (int round = 0; round < 20; ++round) {
    std::vector<String> items;
    int n = 2 + int(random() % 60);
    for (int i = 0; i < n; ++i) {
      char buf[96];
      std::snprintf(buf, sizeof buf, wraps[random() % std::size(wraps)], words[random() % std::size(words)]);
      items.push_back(buf);
    }
    Fill(items);
    combo->SetSorted(true);
    std::vector<String> expected = items;
    ReferenceSort(expected, 0, int(expected.size()) - 1);
    ASSERT_EQ(ItemsOf(*combo), expected) << "round " << round;
  }
  ExpectHandlesBack();
}

TEST_F(LookupTest, SortingKeepsLongItemsWhole) {
  String longItem = "b" + String(10000, 'x');
  Fill({longItem, "a"});
  combo->SetSorted(true);
  EXPECT_EQ(static_cast<TComboBoxStrings&>(combo->Items()).RawText(1), longItem);
  ExpectHandlesBack();
}

TEST_F(LookupTest, TheDemoOrderHoldsInTheCommonLocales) {
  const char* saved = std::getenv("LANG");
  std::string savedLang = saved ? saved : "";
  for (const char* lang : {"C", "C.UTF-8", "en_US.UTF-8", "POSIX"}) {
    setenv("LANG", lang, 1);
    unsetenv("LC_ALL");
    unsetenv("LC_COLLATE");
    ResetLocaleCollation();
    Fill({kTrees[6], kTrees[2], kTrees[0], kTrees[5], kTrees[1], kTrees[4], kTrees[3]});
    combo->SetSorted(true);
    EXPECT_EQ(ItemsOf(*combo), std::vector<String>(std::begin(kTrees), std::end(kTrees))) << lang;
  }
  if (saved)
    setenv("LANG", savedLang.c_str(), 1);
  else
    unsetenv("LANG");
  ResetLocaleCollation();
  ExpectHandlesBack();
}

}  // namespace
