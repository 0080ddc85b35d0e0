// The markup reading routines and tag recognition, as tables of cases.
#include <gtest/gtest.h>

#include <string>

#include "htmcombo/engine/MarkupReading.h"
#include "htmcombo/engine/MarkupTags.h"

namespace {

// Positions count from 1, and 0 means not found, so an empty search text gives 0 just like a
// missing one. In "font color=" the match for "COLOR" starts at the sixth character, hence 6. "aa"
// in "xaAa" fits at 2 and at 3, and the earlier place must win.
TEST(MarkupReading, PosNoCaseIgnoresAsciiCaseOnly) {
  struct Case { const char* sub; const char* s; int pos; } cases[] = {
      {"<br>", "a<BR>b", 2}, {"COLOR", "font color=", 6}, {"x", "IND X=", 5},
      {"abc", "ab", 0},      {"", "abc", 0},             {"b", "", 0},
      {"\xE9", "\xC9\xE9", 2},  // accented letters are not folded
      {"aa", "xaAa", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(PosNoCase(c.sub, c.s), c.pos) << c.sub << " in " << c.s;
  // The start is itself a position counted from 1, and the answer still counts from the beginning
  // of the text, not from the start: searching "aXa" from 2 gives 3. A start behind the last
  // character finds nothing and gives 0.
  EXPECT_EQ(PosNoCaseFrom("a", "aXa", 2), 3);
  EXPECT_EQ(PosNoCaseFrom("a", "aXa", 4), 0);
}

// Upper-casing works on groups of eight characters and the rest one by one: every byte
// value in every place of a group and of the rest, and the letters' neighbours.
TEST(MarkupReading, AssignUpperCaseFoldsAsciiLettersOnly) {
  struct Case { std::string in, out; } cases[] = {
      {"", ""},
      {"font color=\"clred\"", "FONT COLOR=\"CLRED\""},
      {"`az{@AZ[", "`AZ{@AZ["},                    // the neighbours of both ranges
      {"\xE0\xE9\xFF\x80\xE1z\x7F\x01a", "\xE0\xE9\xFF\x80\xE1Z\x7F\x01A"},
  };
  // One string serves all the calls and begins longer than the first results, so AssignUpperCase
  // has to replace both content and length. The first case, an empty input, must leave it empty.
  String out = "previous content that is longer";
  for (const Case& c : cases) {
    AssignUpperCase(out, c.in);
    EXPECT_EQ(out, c.out) << c.in;
  }
  // 7 is all rest, 8 is one full group, 9 is a group and one more, and 17 is two groups and one
  // more.
  for (size_t length : {size_t(7), size_t(8), size_t(9), size_t(17)}) {
    for (int value = 0; value < 256; ++value) {
      for (size_t at = 0; at < length; ++at) {
        // The filler is itself a letter that must change, so a byte that disturbs its neighbours
        // in the group shows up as a wrong "Q" beside it. Building by length keeps the zero byte
        // as content instead of ending the text there.
        std::string in(length, 'q');
        in[at] = char(value);
        std::string expected(length, 'Q');
        // Only codes 97 to 122 move down by 32, as "a" (97) to "A" (65); bytes from 128 up stay as
        // they are.
        expected[at] = value >= 'a' && value <= 'z' ? char(value - 32) : char(value);
        AssignUpperCase(out, in);
        // An assertion that stops at the first mismatch, since the loops make 256 * 41 = 10496
        // comparisons.
        ASSERT_EQ(out, expected) << "byte " << value << " at " << at << " of " << length;
      }
    }
  }
}

// The match ignores case, so the upper-case entity goes first because it stands first. The result
// tells whether anything was replaced, which is what ends loops that call this until nothing is
// left; on false the text must be untouched.
TEST(MarkupReading, ReplaceOnceNoCaseReplacesTheFirstOccurrenceOnly) {
  String s = "x&NBSP;y&nbsp;z";
  EXPECT_TRUE(ReplaceOnceNoCase("&nbsp;", " ", s));
  EXPECT_EQ(s, "x y&nbsp;z");
  String unchanged = "abc";
  EXPECT_FALSE(ReplaceOnceNoCase("d", "e", unchanged));
  EXPECT_EQ(unchanged, "abc");
}

// Plain colours hold red in the lowest byte, so red is 0x0000FF and blue 0xFF0000. System colours
// are 0x80000000 plus an index. An unknown name gives 0, the same value as black, so a caller
// cannot tell the two apart from the result.
TEST(MarkupReading, ColorFromNameCoversTheWholeTable) {
  struct Case { const char* name; TColor color; } cases[] = {
      {"clred", 0x0000FF},        {"clblack", 0x000000},      {"clblue", 0xFF0000},
      {"clgreen", 0x008000},      {"claqua", 0xFFFF00},       {"clyellow", 0x00FFFF},
      {"clfuchsia", 0xFF00FF},    {"clwhite", 0xFFFFFF},      {"cllime", 0x00FF00},
      {"clsilver", 0xC0C0C0},     {"clgray", 0x808080},       {"clolive", 0x008080},
      {"clnavy", 0x800000},       {"clpurple", 0x800080},     {"clteal", 0x808000},
      {"clmaroon", 0x000080},
      {"clbackground", 0x80000001}, {"clactivecaption", 0x80000002},
      {"clinactivecaption", 0x80000003}, {"clmenu", 0x80000004}, {"clwindow", 0x80000005},
      {"clwindowframe", 0x80000006}, {"clmenutext", 0x80000007}, {"clwindowtext", 0x80000008},
      {"clcaptiontext", 0x80000009}, {"clactiveborder", 0x8000000A},
      {"clinactiveborder", 0x8000000B}, {"clappworkspace", 0x8000000C},
      {"clhighlight", 0x8000000D}, {"clhighlighttext", 0x8000000E}, {"clbtnface", 0x8000000F},
      {"clbtnshadow", 0x80000010}, {"clgraytext", 0x80000011},  {"clbtntext", 0x80000012},
      {"clinactivecaptiontext", 0x80000013}, {"clbtnhighlight", 0x80000014},
      {"cl3ddkshadow", 0x80000015}, {"cl3dlight", 0x80000016}, {"clinfotext", 0x80000017},
      {"clinfobk", 0x80000018},
      // Exact and case-sensitive: callers lower-case first.
      {"clRed", 0}, {"CLRED", 0}, {"red", 0}, {"", 0}, {"clred ", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorFromName(c.name), c.color) << c.name;
  // The way the tags read a name: lower-cased first, so both spellings are red; the
  // lower-casing on the stack gives what AnsiLowerCase gives, for any bytes and length.
  EXPECT_EQ(ColorFromName(AnsiLowerCase("clRed")), clRed);
  EXPECT_EQ(ColorFromName(AnsiLowerCase("CLRED")), clRed);
  // The literal is split before "D" because a hexadecimal escape takes every hex digit that
  // follows it.
  for (const char* name : {"clRed", "CLRED", "clWindowText", "CLINACTIVECAPTIONTEXT", "clR\xC9" "D",
                           "cl\xC0qua", "", "clred ", "clBtnFace and more text than any name has"}) {
    EXPECT_EQ(ColorFromNameAnyCase(name), ColorFromName(AnsiLowerCase(name))) << name;
  }
  // The loop above only compares the two routes with each other and would pass if both gave 0, so
  // one long name is also held to a fixed colour: index 19 is 0x80000013.
  EXPECT_EQ(ColorFromNameAnyCase("CLINACTIVECAPTIONTEXT"), SystemColor(19));
}

TEST(MarkupReading, HexPairAndColorFromHex) {
  // The first two characters count and later ones are ignored; fewer than two give 0. "f" is code
  // 102, so 102 - 55 = 47, and "ff" makes 799, more than a byte holds.
  struct Pair { const char* s; int value; } pairs[] = {
      {"FF", 255}, {"00", 0}, {"A0", 160}, {"9F", 159}, {"F", 0}, {"", 0},
      {"ff", 47 * 16 + 47},  // lower-case digits count their code minus 55
      {"FFx", 255},
  };
  for (const Pair& p : pairs) EXPECT_EQ(HexPair(p.s), p.value) << p.s;

  // The text runs red, green, blue while the colour keeps red lowest, so "#123456" becomes
  // 0x563412. Pairs that are missing count as 0, which leaves "#FF" plain red.
  struct Hex { const char* s; TColor color; } colors[] = {
      {"#FF0000", 0x0000FF}, {"#00FF00", 0x00FF00}, {"#0000FF", 0xFF0000},
      {"#123456", 0x563412}, {"#FF", 0x0000FF},     {"#", 0},
  };
  for (const Hex& h : colors) EXPECT_EQ(ColorFromHex(h.s), h.color) << h.s;
  // "#ff0000" read from an upper-cased window is red as well.
  const std::string window = UpperCase(R"( color="#ff0000")");
  EXPECT_EQ(ColorFromHex(AttributeValue(window, " COLOR", 6)), clRed);
  // Lower-case digits are added without masking.
  EXPECT_EQ(ColorFromHex("#ff0000"), TColor(47 * 16 + 47));
}

TEST(MarkupReading, ParseNumberIsLenientAndReportsAWholeRead) {
  // When a further digit would leave the range, reading stops and keeps what it has: 214748364 *
  // 10 + 8 is too large, so 214748364 remains and the read is not whole. The negative side reaches
  // one further. Leading blanks are skipped, but a trailing one makes the read incomplete.
  struct Case { const char* s; int value; bool whole; } cases[] = {
      {"", 0, false},
      {"0", 0, true},
      {"20", 20, true},
      {"  20", 20, true},
      {"+7", 7, true},
      {"-12", -12, true},
      {"-12x", 12, false},  // the sign counts only when the whole text was read
      {"12px", 12, false},
      {"20 ", 20, false},
      {"abc", 0, false},
      {"-", 0, false},
      {"$FF", 255, true},
      {"$ff", 255, true},
      {"-$10", -16, true},
      {"$", 0, false},
      {"$1G", 1, false},
      {"2147483647", 2147483647, true},
      {"2147483648", 214748364, false},  // stops before leaving the range
      {"99999999999", 999999999, false},
      {"-2147483648", -2147483647 - 1, true},
      {"$7FFFFFFF", 2147483647, true},
      {"$80000000", 0x8000000, false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected flag, so a call that never sets it fails.
    bool whole = !c.whole;
    EXPECT_EQ(ParseNumber(c.s, whole), c.value) << '"' << c.s << '"';
    EXPECT_EQ(whole, c.whole) << '"' << c.s << '"';
    EXPECT_EQ(ParseNumber(c.s), c.value);
  }
}

TEST(MarkupReading, AttributeValueNeedsDoubleQuotes) {
  // The skip is the length of the name and leads from the match to what follows it. In the row
  // with "SIZE" as a face, the first match ends at that value's closing quote, which is taken for
  // an opening one, so the value runs to the next quote and is " SIZE=". Absent, unquoted and
  // unterminated values all come back empty.
  struct Case { const char* window; const char* name; int skip; bool anyCase; const char* value; } cases[] = {
      {R"(T COLOR="CLRED")", " COLOR", 6, false, "CLRED"},
      {R"(T COLOR=CLRED)", " COLOR", 6, false, ""},          // unquoted
      {R"(T COLOR='CLRED')", " COLOR", 6, false, ""},        // single quotes
      {R"(T SIZE=12)", "SIZE", 4, false, ""},
      {R"(T BGCOLOR="CLBLUE")", " COLOR", 6, false, ""},     // the blank keeps BGCOLOR out
      {R"(T BGCOLOR="CLBLUE")", "BGCOLOR", 7, false, "CLBLUE"},
      {R"(T FACE="TAHOMA" SIZE="12")", "SIZE", 4, false, "12"},
      {R"(T FACE="SIZE" SIZE="12")", "SIZE", 4, false, " SIZE="},  // found inside a value
      {R"(D X="40")", "x", 2, true, "40"},
      {R"(D X="40")", "x", 2, false, ""},
      {R"(T FACE="UNTERMINATED)", "FACE", 4, false, ""},
      {R"(T FACE)", "FACE", 4, false, ""},
      {"", "FACE", 4, false, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AttributeValue(c.window, c.name, c.skip, c.anyCase), c.value) << c.window;
}

// "&amp;" turns into two ampersands, and the second can begin a new entity with the text behind
// it, which is why one sweep is not enough.
TEST(MarkupReading, ReplaceEntitiesSweepsUntilNothingChanges) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"a &lt;b&gt; c", "a <b> c"},
      {"&AMP;", "&&"},
      {"&amp;lt;", "&<"},  // the first sweep makes "&&lt;", the next "&<"
      {"&quot;x&quot;", "\"x\""},
      {"&sect;&permil;&reg;&copy;&para;&trade;&euro;", "\xA7\x89\xAE\xA9\xB6\x99\x80"},
      {"&nbsp;", "&nbsp;"},  // left for the text runs
      {"&unknown; & ;", "&unknown; & ;"},
      {"&lt;&lt;&lt;", "<<<"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // A copy, because the replacement works in place.
    String s = c.in;
    ReplaceEntities(s);
    EXPECT_EQ(s, c.out) << c.in;
  }
}

TEST(MarkupReading, UnwrapHashTagUnwrapsTheFirstOnly) {
  // The "<" goes even when no ">" follows, as in "ab<#cd", while the "#" stays in the text. A
  // second "<#" is left whole, so unwrapping them all takes repeated calls.
  struct Case { const char* in; const char* out; } cases[] = {
      {"ab<#cd>ef", "ab#cdef"},
      {"<#x>y<#z>w", "#xy<#z>w"},
      {"ab<#cd", "ab#cd"},
      {"abc", "abc"},
      {"a>b<#c", "a>b#c"},  // only a ">" after the "<#" goes
  };
  for (const Case& c : cases) EXPECT_EQ(UnwrapHashTag(c.in), c.out) << c.in;
}

TEST(MarkupTags, RecognitionFollowsTheLettersAndTheDecidingCharacter) {
  // For several letters the character right after decides: "<U>" underlines, but "<u >" is a list
  // level because a blank stands where ">" would. In the same way "</b >" ends a text colour and
  // not bold. Some tags are settled by their first letters, as "<in>" is, while "<SUBX>" fails on
  // the character after "SUB".
  struct Case { const char* text; TagKind kind; } cases[] = {
      {"<A href=\"x\">", TagKind::AnchorStart},
      {"<B>", TagKind::Bold},           {"<b>", TagKind::Bold},
      {"<BR>", TagKind::LineBreak},     {"<br>", TagKind::LineBreak},
      {"<BL>", TagKind::Blink},         {"<BODY bgcolor>", TagKind::Body},
      {"<BX>", TagKind::Unrecognised},  {"<B x>", TagKind::Unrecognised},
      {"<FONT>", TagKind::Font},        {"<H>", TagKind::Rule},   {"<HR>", TagKind::Rule},
      {"<I>", TagKind::Italic},         {"<IND x=\"2\">", TagKind::Indent},
      {"<in>", TagKind::Indent},        {"<IMG>", TagKind::Image},
      {"<IX>", TagKind::Unrecognised},  {"<LI>", TagKind::ListItem},
      {"<P>", TagKind::Paragraph},      {"<R a=\"9\">", TagKind::Rotation},
      {"<S>", TagKind::StrikeOut},      {"<s>", TagKind::StrikeOut},
      {"<SH>", TagKind::Shadow},        {"<sh>", TagKind::Shadow},
      {"<SUB>", TagKind::Subscript},    {"<sub>", TagKind::Subscript},
      {"<SUP>", TagKind::Superscript},  {"<SuP>", TagKind::Superscript},
      {"<SUBX>", TagKind::Unrecognised}, {"<SU>", TagKind::Unrecognised},
      {"<U>", TagKind::Underline},      {"<UL>", TagKind::ListLevelUp},
      {"<u >", TagKind::ListLevelUp},   {"<Z>", TagKind::Hidden},
      {"<#x>", TagKind::Unrecognised},  {"<1>", TagKind::Unrecognised},
      {"</A>", TagKind::AnchorEnd},     {"</B>", TagKind::BoldEnd},
      {"</BL>", TagKind::TextColorEnd}, {"</b >", TagKind::TextColorEnd},
      {"</FONT>", TagKind::FontEnd},    {"</I>", TagKind::ItalicEnd},
      {"</P>", TagKind::ParagraphEnd},  {"</R>", TagKind::RotationEnd},
      {"</SUB>", TagKind::SubSupEnd},   {"</sup>", TagKind::SubSupEnd},
      {"</SH>", TagKind::ShadowEnd},    {"</S>", TagKind::StrikeOutEnd},
      {"</STRIKE>", TagKind::StrikeOutEnd},
      {"</U>", TagKind::UnderlineEnd},  {"</UL>", TagKind::ListLevelDown},
      {"</u>", TagKind::UnderlineEnd},  {"</Z>", TagKind::HiddenEnd},
      {"</H>", TagKind::Unrecognised},
      // A closing tag needs more than three characters: "</B" reads as letter "/".
      {"</B", TagKind::Unrecognised},
      {"<B", TagKind::Unrecognised},
  };
  for (const Case& c : cases) EXPECT_EQ(RecognizeTag(c.text), c.kind) << c.text;
}

}  // namespace
