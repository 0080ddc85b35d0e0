#include "htmcombo/engine/MarkupReading.h"

#include <cstdint>
#include <cstring>

namespace {

struct NamedColor {
  std::string_view Name;
  TColor Value;
};

// The sixteen basic colours; "clblack" is the one whose value is zero.
constexpr NamedColor kBasicColors[] = {
    {"clred", 0x0000FF},   {"clblack", 0x000000},  {"clblue", 0xFF0000},
    {"clgreen", 0x008000}, {"claqua", 0xFFFF00},   {"clyellow", 0x00FFFF},
    {"clfuchsia", 0xFF00FF}, {"clwhite", 0xFFFFFF}, {"cllime", 0x00FF00},
    {"clsilver", 0xC0C0C0}, {"clgray", 0x808080},  {"clolive", 0x008080},
    {"clnavy", 0x800000},  {"clpurple", 0x800080}, {"clteal", 0x808000},
    {"clmaroon", 0x000080},
};

// System colour names with their index.
struct NamedSystemColor {
  std::string_view Name;
  int Index;
};
constexpr NamedSystemColor kSystemColors[] = {
    {"clbackground", 1},        {"clactivecaption", 2},   {"clinactivecaption", 3},
    {"clmenu", 4},              {"clwindow", 5},          {"clwindowframe", 6},
    {"clmenutext", 7},          {"clwindowtext", 8},      {"clcaptiontext", 9},
    {"clactiveborder", 10},     {"clinactiveborder", 11}, {"clappworkspace", 12},
    {"clhighlight", 13},        {"clhighlighttext", 14},  {"clbtnface", 15},
    {"clbtnshadow", 16},        {"clgraytext", 17},       {"clbtntext", 18},
    {"clinactivecaptiontext", 19}, {"clbtnhighlight", 20}, {"cl3ddkshadow", 21},
    {"cl3dlight", 22},          {"clinfotext", 23},       {"clinfobk", 24},
};

struct Entity {
  std::string_view Name;
  std::string_view Replacement;
};
// Order matters: one sweep replaces one occurrence of each, in this order.
constexpr Entity kEntities[] = {
    {"&lt;", "<"},       {"&gt;", ">"},        {"&amp;", "&&"},      {"&quot;", "\""},
    {"&sect;", "\xA7"},  {"&permil;", "\x89"}, {"&reg;", "\xAE"},    {"&copy;", "\xA9"},
    {"&para;", "\xB6"},  {"&trade;", "\x99"},  {"&euro;", "\x80"},
};

int HexDigit(char c) {
  int code = uint8_t(c);
  return code < 'A' ? code - 48 : code - 55;
}

}  // namespace

int PosNoCaseFrom(std::string_view Sub, std::string_view S, int From) {
  if (Sub.empty() || From < 1 || Sub.size() > S.size()) return 0;
  const size_t last = S.size() - Sub.size();
  const char first = UpperAscii(Sub[0]);
  for (size_t i = size_t(From - 1); i <= last; ++i) {
    if (UpperAscii(S[i]) != first) continue;
    size_t k = 1;
    while (k < Sub.size() && UpperAscii(S[i + k]) == UpperAscii(Sub[k])) ++k;
    if (k == Sub.size()) return int(i) + 1;
  }
  return 0;
}

int PosNoCase(std::string_view Sub, std::string_view S) { return PosNoCaseFrom(Sub, S, 1); }

void AssignUpperCase(String& Out, std::string_view S) {
  const size_t n = S.size();
  Out.resize(n);
  char* const To = Out.data();
  size_t i = 0;
  // Eight characters at a time: per byte, the high bit of `lower` is set for the ASCII
  // letters "a" to "z" (seven-bit sums that cannot carry into the next byte), and
  // clearing bit 5 there upper-cases them.
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  for (; i + 8 <= n; i += 8) {
    uint64_t x;
    std::memcpy(&x, S.data() + i, 8);
    const uint64_t seven = x & ~kHigh;
    const uint64_t fromA = seven + kOnes * (0x80 - 'a');       // high bit: at least "a"
    const uint64_t pastZ = seven + kOnes * (0x80 - 'z' - 1);   // high bit: beyond "z"
    const uint64_t lower = fromA & ~pastZ & ~x & kHigh;
    x ^= lower >> 2;
    std::memcpy(To + i, &x, 8);
  }
  for (; i < n; ++i) To[i] = UpperAscii(S[i]);
}

bool ReplaceOnceNoCase(std::string_view Old, std::string_view New, String& S) {
  int p = PosNoCase(Old, S);
  if (p == 0) return false;
  Delete(S, p, int(Old.size()));
  Insert(New, S, p);
  return true;
}

TColor ColorFromName(std::string_view Name) {
  for (const NamedColor& c : kBasicColors)
    if (c.Name == Name && c.Value != 0) return c.Value;
  for (const NamedSystemColor& c : kSystemColors)
    if (c.Name == Name) return SystemColor(c.Index);
  return clBlack;
}

TColor ColorFromNameAnyCase(std::string_view Name) {
  // The names are short and ASCII: lower-cased on the stack, and only their letters
  // matter (no other byte lower-cases into one). A longer value names no colour.
  char Lower[32];
  if (Name.size() > sizeof Lower) return ColorFromName({});
  for (size_t i = 0; i < Name.size(); ++i) {
    const char c = Name[i];
    Lower[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  }
  return ColorFromName(std::string_view(Lower, Name.size()));
}

int HexPair(std::string_view S) {
  if (S.size() < 2) return 0;
  return HexDigit(S[0]) * 16 + HexDigit(S[1]);
}

TColor ColorFromHex(std::string_view S) {
  int value = HexPair(Copy(S, 2, 2)) + HexPair(Copy(S, 4, 2)) * 256 + HexPair(Copy(S, 6, 2)) * 65536;
  return TColor(uint32_t(value));
}

int ParseNumber(std::string_view S, bool& WholeTextRead) {
  size_t i = 0;
  const size_t n = S.size();
  while (i < n && S[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (S[i] == '+' || S[i] == '-')) {
    negative = S[i] == '-';
    ++i;
  }
  // -2147483648 is still inside the range, +2147483648 is not.
  const int64_t limit = negative ? int64_t(2147483648) : int64_t(2147483647);
  int base = 10;
  if (i < n && S[i] == '$') {
    base = 16;
    ++i;
  }
  int64_t value = 0;
  int digits = 0;
  for (; i < n; ++i) {
    char c = S[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      break;
    int64_t next = value * base + d;
    if (next > limit) break;
    value = next;
    ++digits;
  }
  WholeTextRead = digits > 0 && i == n;
  if (WholeTextRead && negative) return int(-value);
  // Without the sign the digits read so far give the value (2^31 wraps to its own negative).
  return int32_t(uint32_t(value));
}

int ParseNumber(std::string_view S) {
  bool whole;
  return ParseNumber(S, whole);
}

std::string_view AttributeValue(std::string_view Window, std::string_view Name, int Skip,
                                bool AnyCase) {
  return AttributeValueAt(Window, AnyCase ? PosNoCase(Name, Window) : Pos(Name, Window), Skip);
}

std::string_view AttributeValueAt(std::string_view Window, int p, int Skip) {
  if (p == 0) return {};
  const int from = p - 1 + Skip;  // Copy(Window, p + Skip, ...) counts a start below 1 as 1
  if (from >= int(Window.size())) return {};
  std::string_view Rest = Window.substr(size_t(from < 0 ? 0 : from));
  size_t quote = Rest.find('"');
  if (quote != std::string_view::npos) Rest.remove_prefix(quote + 1);
  size_t end = Rest.find('"');
  if (end == std::string_view::npos) return {};
  return Rest.substr(0, end);
}

// Why one pass gives what the sweeps give. Every entity name is "&", letters, ";": two
// occurrences can never overlap, and none is part of another. Replacing one occurrence
// changes no other and makes a new one only where its replacement ends in "&" (only
// "&amp;" does): that "&" followed by the text after the old occurrence, which is
// ordinary text since occurrences start with "&". Replacements therefore do not depend
// on each other's order, and what the sweeps end with, with nothing left to replace,
// is what replacing from left to right ends with, when the "&" that a replacement leaves
// is read again as the start of the next name.
namespace {

// The entity whose name begins at the "&" S[i], letter case ignored; null for none.
const Entity* EntityAt(std::string_view S, size_t i) {
  for (const Entity& e : kEntities) {
    const std::string_view Name = e.Name;
    if (S.size() - i < Name.size()) continue;
    size_t k = 1;
    while (k < Name.size() && UpperAscii(S[i + k]) == UpperAscii(Name[k])) ++k;
    if (k == Name.size()) return &e;
  }
  return nullptr;
}

}  // namespace

void ReplaceEntities(String& S) {
  if (Pos("&", S) == 0) return;
  String Out;
  Out.reserve(S.size());
  size_t i = 0;
  while (i < S.size()) {
    const char c = S[i];
    if (c != '&') {
      // Up to the next "&" in one piece.
      const size_t next = S.find('&', i);
      const size_t end = next == String::npos ? S.size() : next;
      Out.append(S, i, end - i);
      i = end;
      continue;
    }
    const Entity* e = EntityAt(S, i);
    if (!e) {
      Out += '&';
      ++i;
      continue;
    }
    const std::string_view Replacement = e->Replacement;
    // A replacement ending in "&" leaves that "&" where the name's last character was,
    // to be read again.
    if (Replacement.back() == '&') {
      Out.append(Replacement.substr(0, Replacement.size() - 1));
      i += e->Name.size() - 1;
      S[i] = '&';
    } else {
      Out.append(Replacement);
      i += e->Name.size();
    }
  }
  S.swap(Out);
}

void ReplaceNbsp(std::string_view Run, String& Out) {
  // "&nbsp;" cannot overlap itself and a blank cannot be part of it: no replacement
  // forms a new one, so the occurrences are those of the run, from left to right.
  Out.clear();
  Out.reserve(Run.size());
  size_t i = 0;
  for (;;) {
    const int p = PosNoCaseFrom("&nbsp;", Run, int(i) + 1);
    if (p == 0) break;
    Out.append(Run.substr(i, size_t(p - 1) - i));
    Out += ' ';
    i = size_t(p - 1) + 6;
  }
  Out.append(Run.substr(i));
}

String UnwrapHashTag(std::string_view S) {
  int p = Pos("<#", S);
  if (p == 0) return String(S);
  String After = CopyFrom(S, p + 1);
  int q = Pos(">", After);
  if (q > 0) Delete(After, q, 1);
  return Copy(S, 1, p - 1) + After;
}
