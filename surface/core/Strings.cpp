/*
 * Offers 1-based substring editing, case mapping and conversion between Windows-1252 and UTF-8 on
 * plain byte strings. The position helpers shift to 0-based offsets and bound them before calling
 * the standard string functions, so odd indexes give a clamped or empty result instead of an
 * exception. Both conversion directions share the kHigh table, read by index one way and searched
 * the other.
 */
#include "surface/core/Strings.h"

int Pos(std::string_view sub, std::string_view s) { return PosFrom(sub, s, 1); }

int PosFrom(std::string_view sub, std::string_view s, int from) {
  if (sub.empty() || from < 1 || size_t(from - 1) > s.size()) return 0;
  // The 0-based result is shifted back: "lo" in "hello" is found at 3 and returned as 4.
  size_t at = s.find(sub, size_t(from - 1));
  return at == std::string_view::npos ? 0 : int(at) + 1;
}

String Copy(std::string_view s, int index, int count) {
  // Raising the index does not shorten count: index -1 with count 3 still gives the first three
  // characters.
  if (index < 1) index = 1;
  if (count <= 0 || size_t(index) > s.size()) return String();
  return String(s.substr(size_t(index - 1), size_t(count)));
}

String CopyFrom(std::string_view s, int index) {
  if (index < 1) index = 1;
  if (size_t(index) > s.size()) return String();
  return String(s.substr(size_t(index - 1)));
}

void Delete(String& s, int index, int count) {
  // Unlike Copy, an index below 1 is not clamped here; nothing is removed.
  if (index < 1 || count <= 0 || size_t(index) > s.size()) return;
  s.erase(size_t(index - 1), size_t(count));
}

void Insert(std::string_view what, String& s, int index) {
  if (index < 1) index = 1;
  size_t at = std::min(size_t(index - 1), s.size());
  s.insert(at, what);
}

String UpperCase(std::string_view s) {
  String r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

String LowerCase(std::string_view s) {
  String r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return r;
}

String AnsiLowerCase(std::string_view s) {
  String r(s);
  for (char& ch : r) {
    // char may be signed, so the comparisons with values from 0x80 up need the unsigned byte.
    uint8_t c = uint8_t(ch);
    // 0xD7 is the multiplication sign, which sits among the accented capitals but has no lower
    // case.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
      c = uint8_t(c + 0x20);
    else if (c == 0x8A || c == 0x8C || c == 0x8E)
      c = uint8_t(c + 0x10);
    else if (c == 0x9F)
      c = 0xFF;
    ch = char(c);
  }
  return r;
}

namespace {
// 0x80..0x9F of Windows-1252; the five undefined bytes map to themselves.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The lead byte carries the length and the top bits, and each further byte carries six: 0x20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}
}  // namespace

char32_t Cp1252ToUnicode(uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
  return byte;
}

std::string Cp1252ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) AppendUtf8(out, Cp1252ToUnicode(uint8_t(c)));
  return out;
}

String Utf8ToCp1252(std::string_view utf8) {
  String out;
  size_t i = 0;
  while (i < utf8.size()) {
    uint8_t c = uint8_t(utf8[i]);
    char32_t cp;
    size_t len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
    else { out += '?'; ++i; continue; }
    if (i + len > utf8.size()) { out += '?'; break; }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      uint8_t cc = uint8_t(utf8[i + k]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // After a bad continuation byte only the lead byte is skipped, so the next byte is decoded
    // afresh: C3 41 gives "?A".
    i += ok ? len : 1;
    if (!ok) { out += '?'; continue; }
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) { out += char(cp); continue; }
    char mapped = '?';
    // Searches the table backwards: E2 82 AC decodes to 0x20AC, found at entry 0, so the byte is
    // 0x80. The undefined bytes survive a round trip because they stand in the table as
    // themselves.
    for (int k = 0; k < 32; ++k)
      if (kHigh[k] == cp) { mapped = char(0x80 + k); break; }
    out += mapped;
  }
  return out;
}
