/*
 * Decides which names can stand in a form text without quotes.
 */
#include "surface/streaming/FormTextSyntax.h"

#include "surface/streaming/SameText.h"

namespace form_text {

bool IsReservedWord(std::string_view word) {
  for (std::string_view reserved : {"object", "inherited", "inline", "end", "item", "True", "False", "nil"})
    if (SameText(word, reserved)) return true;
  return false;
}

bool IsBareName(std::string_view name) {
  // True at the start and after each dot. ".A" and "A..B" therefore fail at a dot, "A." and an
  // empty name at the final test.
  bool partStart = true;
  for (char c : name) {
    if (c == '.') {
      if (partStart) return false;
      partStart = true;
    } else if (partStart ? IsNameStart(c) : IsNamePart(c)) {
      partStart = false;
    } else {
      return false;
    }
  }
  return !partStart && !IsReservedWord(name);
}

}  // namespace form_text
