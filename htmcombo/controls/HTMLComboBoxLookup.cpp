// THTMLComboBox: lookup of typed characters by the items' visible text, and
// sorting by their plain text in the user locale's order.
#include <algorithm>
#include <vector>

#include "htmcombo/controls/HTMLComboBox.h"
#include "htmcombo/engine/StripHtml.h"
#include "surface/core/Collation.h"
#include "surface/core/StringList.h"

namespace {
// Only a to z are folded; every other character must match exactly.
String UpperAZ(String s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}
}  // namespace

// ---- lookup ------------------------------------------------------------------------

void THTMLComboBox::KeyDown(uint16_t& key, TShiftState shift) {
  TBaseCustomComboBox::KeyDown(key, shift);
  if (key == VK_ESCAPE || (key >= VK_PRIOR && key <= VK_DOWN))
    lookupText_.clear();
  else if (key == VK_BACK && !lookupText_.empty())
    lookupText_.pop_back();
}

void THTMLComboBox::DoEnter() {
  TBaseCustomComboBox::DoEnter();
  lookupText_.clear();
}

bool THTMLComboBox::LookupFrom(int first) {
  const String wanted = UpperAZ(lookupText_);
  for (int i = first; i < Items().Count(); ++i) {
    // Each item is laid out afresh: what the user sees, not the markup, is matched.
    String text = GetItemText(i);
    if (!text.empty() && UpperAZ(std::move(text)).starts_with(wanted)) {
      SetItemIndex(i);
      return true;
    }
  }
  return false;
}

void THTMLComboBox::HandleChar(TMessage& m) {
  // The key-press event and the host's own first-letter selection come first.
  TBaseCustomComboBox::WndProc(m);
  const char c = char(uint8_t(m.WParam));
  if (incrLookup_)
    lookupText_ += c;
  else
    lookupText_ = String(1, c);
  int current = ItemIndex();
  if ((current >= 0 || incrLookup_) && LookupFrom(std::max(current, 0))) return;
  if (LookupFrom(0)) return;
  if (incrLookup_) {
    // Nothing begins with the whole prefix: start a new one with this character.
    lookupText_ = String(1, c);
    LookupFrom(0);
  }
}

// ---- sorting -----------------------------------------------------------------------

namespace {
// The entries being sorted with the collation key of each one's plain text. Keys
// travel with their texts, so each is worked out once, and comparing two keys gives
// what comparing the two plain texts in the locale's order gives.
struct TSortEntries {
  TStrings& list;
  std::vector<std::string> keys;

  int Cmp(const std::string& a, const std::string& b) const { return a.compare(b); }
  // Texts change places through the list's indexed write; the objects stay put.
  void Exchange(int i, int j) {
    String textI = list.Get(i);
    list.Put(i, list.Get(j));
    list.Put(j, textI);
    std::swap(keys[size_t(i)], keys[size_t(j)]);
  }
};

// Hoare partitioning around the middle entry's plain text. Of the two ranges left,
// the smaller is sorted by recursion and the larger by the loop, which gives the same
// result as sorting both by recursion (they are disjoint) with a stack depth that
// stays logarithmic whatever the input.
void QuickSortKeys(TSortEntries& e, int L, int R) {
  while (L < R) {
    int I = L, J = R;
    const std::string P = e.keys[size_t((L + R) / 2)];
    do {
      while (e.Cmp(P, e.keys[size_t(I)]) > 0 && I < R) ++I;
      while (e.Cmp(P, e.keys[size_t(J)]) < 0 && J > L) --J;
      if (I <= J) {
        if (I != J && e.Cmp(e.keys[size_t(I)], e.keys[size_t(J)]) != 0) e.Exchange(I, J);
        ++I;
        --J;
      }
    } while (I <= J);
    if (J - L < R - I) {
      if (L < J) QuickSortKeys(e, L, J);
      L = I;
    } else {
      if (I < R) QuickSortKeys(e, I, R);
      R = J;
    }
  }
}
}  // namespace

void THTMLComboBox::QuickSortByText(TStrings& list, int L, int R) {
  TSortEntries entries{list, {}};
  entries.keys.reserve(size_t(list.Count()));
  for (int i = 0; i < list.Count(); ++i) entries.keys.push_back(LocaleSortKey(StripHTML(list.Get(i))));
  QuickSortKeys(entries, L, R);
}

void THTMLComboBox::SetSorted(bool value) {
  sorted_ = value;
  if (!value) return;
  const int selected = ItemIndex();
  TStringList list;
  // The whole texts, not the window's 4095-character reading of them, so that sorting
  // loses nothing of a long item.
  list.BeginUpdate();
  for (int i = 0; i < Items().Count(); ++i)
    list.AddObject(static_cast<TComboBoxStrings&>(Items()).RawText(i), Items().Objects(i));
  list.EndUpdate();
  if (list.Count() > 1) QuickSortByText(list, 0, list.Count() - 1);
  Items().Assign(list);
  SetItemIndex(selected);
}
