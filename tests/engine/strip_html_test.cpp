// Plain text of markup without layout, and the exact single replacement it builds on.
#include <gtest/gtest.h>

#include "htmcombo/engine/StripHtml.h"

namespace {

TEST(StripHTML, TagsGoAndLineTagsBecomeCarriageReturns) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"", ""},
      {"plain > text", "plain > text"},
      {"Multiline text in the listbox can contain<BR>HTML tags such as :",
       "Multiline text in the listbox can contain\rHTML tags such as :"},
      {"a<BR><BR>b", "a\r\rb"},
      {"<HR>", "\r"},
      {"<font color=\"clred\">Alder</font>", "Alder"},
      {"a > b<B>c</B>", "a > bc"},  // a ">" before a tag is kept once, nothing repeats
      {"text <unterminated tag", "text "},
      {"x&nbsp;y &amp;", "x&nbsp;y &amp;"},
      {"<A href=\"a>b\">link</A>", "b\">link"},  // a tag ends at its first ">"
      {"<<BR>BR>", ""},  // after the replacement "<\rBR>" is one tag
      // Every spelling of the two line tags gives the same single carriage return.
      {"a<br>b<Br>c<hR>d", "a\rb\rc\rd"},
      {"<B>Bold</B>, <I>italic</I> and <U>underline</U>", "Bold, italic and underline"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripHTML(c.in), c.out) << c.in;
}

TEST(StripHTML, LeavesItsArgumentAlone) {
  const String snippet = "<B>x</B><BR>";
  String copy = snippet;
  EXPECT_EQ(StripHTML(copy), "x\r");
  EXPECT_EQ(copy, snippet);
}

TEST(StripHTML, EndsOnLongRunsOfTags) {
  String many;
  for (int i = 0; i < 20000; ++i) many += "<BR><b>";
  many += "<";
  EXPECT_EQ(StripHTML(many), String(20000, '\r'));
}

TEST(ReplaceOnce, ReplacesTheFirstExactOccurrence) {
  struct Case { const char* s; const char* pattern; const char* with; const char* out; } cases[] = {
      {"", "a", "b", ""},
      {"abc", "x", "y", "abc"},
      {"a<BR>b<BR>", "<BR>", "\r", "a\rb<BR>"},
      {"a<br>", "<BR>", "\r", "a<br>"},  // letter case counts
      {"abc", "abc", "", ""},
      {"abc", "c", "xyz", "abxyz"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceOnce(c.s, c.pattern, c.with), c.out) << c.s;
}

}  // namespace
