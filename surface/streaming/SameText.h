#pragma once
// Names in form data (classes, properties, identifiers, colours) match whatever their
// letter case.
#include <string_view>

// UpperCase(a) == UpperCase(b), without making the upper-cased copies.
inline bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}
