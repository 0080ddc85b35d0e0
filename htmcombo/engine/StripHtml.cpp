#include "htmcombo/engine/StripHtml.h"

#include "htmcombo/engine/MarkupReading.h"

namespace {

// Replaces every occurrence of Tag, found in any letter case, by one carriage return,
// from left to right, copying T once. Replacing the first occurrence again and again
// finds the same occurrences: a carriage return cannot be part of a tag, and a tag
// cannot overlap itself.
//
// All spellings ("<BR>", "<br>", "<Br>", ...) give the same single carriage return, so
// that items which differ only in how a tag is written sort alike.
void ReplaceEveryTag(String& T, std::string_view Tag) {
  int p = PosNoCase(Tag, T);
  if (p == 0) return;
  String Out;
  Out.reserve(T.size());
  size_t from = 0;
  do {
    Out.append(T, from, size_t(p - 1) - from);
    Out += '\r';
    from = size_t(p - 1) + Tag.size();
  } while ((p = PosNoCaseFrom(Tag, T, int(from) + 1)) > 0);
  Out.append(T, from, String::npos);
  T.swap(Out);
}

}  // namespace

String ReplaceOnce(std::string_view S, std::string_view Pattern, std::string_view Replacement) {
  if (S.empty()) return String();
  int p = Pos(Pattern, S);
  if (p == 0) return String(S);
  return Copy(S, 1, p - 1) + String(Replacement) + CopyFrom(S, p + int(Pattern.size()));
}

String StripHTML(std::string_view Snippet) {
  String T(Snippet);
  String R;
  R.reserve(T.size());

  // Line breaks, then rules.
  ReplaceEveryTag(T, "<BR>");
  ReplaceEveryTag(T, "<HR>");

  // Tags: the text before each "<" is kept, the tag up to its first ">" dropped; an
  // unterminated tag drops everything from its "<". Start is where T now begins.
  size_t Start = 0;
  for (;;) {
    size_t p = T.find('<', Start);
    if (p == String::npos) break;
    R.append(T, Start, p - Start);
    size_t q = T.find('>', p);
    if (q == String::npos) {
      Start = T.size();
      break;
    }
    Start = q + 1;
  }
  R.append(T, Start, String::npos);
  return R;
}
