// The markup engine's one-pass replacements and searches against the literal step-by-step
// algorithms they stand in for, kept here as references, on random markup made of the
// pieces that matter to them (entity names in any case and cut short, ampersands, tag
// letters, blanks, brackets).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "htmcombo/engine/ForwardSearch.h"
#include "htmcombo/engine/MarkupReading.h"
#include "htmcombo/engine/StripHtml.h"

namespace {

// ---- The literal algorithms -------------------------------------------------------

// Sweeps that each replace the first occurrence of every entity once, in the table's
// order, until a sweep replaces nothing.
void SweepEntities(String& S) {
  static const char* const kEntities[][2] = {
      {"&lt;", "<"},      {"&gt;", ">"},        {"&amp;", "&&"},   {"&quot;", "\""},
      {"&sect;", "\xA7"}, {"&permil;", "\x89"}, {"&reg;", "\xAE"}, {"&copy;", "\xA9"},
      {"&para;", "\xB6"}, {"&trade;", "\x99"},  {"&euro;", "\x80"},
  };
  if (Pos("&", S) == 0) return;
  bool replaced;
  do {
    replaced = false;
    for (const auto& e : kEntities)
      if (ReplaceOnceNoCase(e[0], e[1], S)) replaced = true;
  } while (replaced);
}

// The first "&nbsp;" replaced by a blank until there is none.
String NbspOneByOne(std::string_view Run) {
  String S(Run);
  while (ReplaceOnceNoCase("&nbsp;", " ", S)) {
  }
  return S;
}

// Every "<BR>", then every "<HR>" (any case), replaced by a carriage return as the
// first occurrence again and again; then the text outside tags.
String StripOneByOne(std::string_view Snippet) {
  String T(Snippet);
  for (const char* tag : {"<BR>", "<HR>"}) {
    int p;
    while ((p = PosNoCase(tag, T)) > 0) {
      Delete(T, p, 4);
      Insert("\r", T, p);
    }
  }
  String R;
  for (;;) {
    const size_t p = T.find('<');
    if (p == String::npos) break;
    R += T.substr(0, p);
    const size_t q = T.find('>', p);  // the first ">" at or after the "<"
    if (q == String::npos) {
      T.clear();
      break;
    }
    T.erase(0, q + 1);
  }
  return R + T;
}

// ---- Random markup ------------------------------------------------------------------

String RandomMarkup(std::mt19937& random, size_t pieces) {
  static const char* const kPieces[] = {
      "&",    "&amp;", "&AMP;",  "&Amp;", "amp;",  "&lt;",  "lt;",    "&gt;",   "&quot;",
      "&sect;", "&PERMIL;", "&reg;", "&copy;", "&para;", "&trade;", "&euro;", "&nbsp;", "&NbSp;",
      "nbsp;", "&nbsp",  "&am",   ";",     "a",     "b",     " ",     "  ",     "<",
      ">",    "<BR>",  "<br>",  "<Br",   "R>",    "<HR>",  "<hr>",  "<B>",    "</B>",
      "<",    "\r",    "x y",   "\xE9",  "&&",    "&&amp;", "&amp;amp;", "&amp;lt;", "<<BR>",
  };
  std::uniform_int_distribution<size_t> pick(0, std::size(kPieces) - 1);
  String s;
  for (size_t i = 0; i < pieces; ++i) s += kPieces[pick(random)];
  return s;
}

TEST(LinearReference, EntitiesInOnePassAreWhatTheSweepsMake) {
  std::mt19937 random(13);
  for (int round = 0; round < 4000; ++round) {
    const String markup = RandomMarkup(random, 1 + round % 40);
    String swept = markup, once = markup;
    SweepEntities(swept);
    ReplaceEntities(once);
    ASSERT_EQ(once, swept) << "markup: " << markup;
  }
  // Chains that the sweeps undo one link per sweep.
  for (const char* chain : {"&amp;amp;amp;amp;lt;", "&AMP;AmP;aMp;gt;x", "&&amp;&amp;&", "&amp;&lt;"}) {
    String swept = chain, once = chain;
    SweepEntities(swept);
    ReplaceEntities(once);
    EXPECT_EQ(once, swept) << chain;
  }
}

TEST(LinearReference, NbspInOnePassIsWhatReplacingOneByOneMakes) {
  std::mt19937 random(17);
  String out;
  for (int round = 0; round < 4000; ++round) {
    const String run = RandomMarkup(random, 1 + round % 30);
    ReplaceNbsp(run, out);
    ASSERT_EQ(out, NbspOneByOne(run)) << "run: " << run;
  }
}

TEST(LinearReference, StripHtmlInOnePassIsWhatReplacingOneByOneMakes) {
  std::mt19937 random(19);
  for (int round = 0; round < 4000; ++round) {
    const String markup = RandomMarkup(random, 1 + round % 40);
    ASSERT_EQ(StripHTML(markup), StripOneByOne(markup)) << "markup: " << markup;
  }
}

// The searches of the passes ask, stream by stream, for the next "<" or blank of a view
// that begins where the stream has come to and ends anywhere before the end of the
// text; a measuring stream and a positioning stream interleave, and one may ask for the
// same place again. Every answer is the view's own find.
TEST(LinearReference, ForwardSearchAnswersAsFindDoesForStreamsThatMoveForward) {
  std::mt19937 random(23);
  for (int round = 0; round < 2000; ++round) {
    const String text = RandomMarkup(random, 1 + round % 60);
    const char* const end = text.data() + text.size();
    ForwardSearch tags[2] = {ForwardSearch('<'), ForwardSearch('<')};
    ForwardSearch blanks[2] = {ForwardSearch(' '), ForwardSearch(' ')};
    size_t at[2] = {0, 0};
    for (int step = 0; step < 200 && at[0] <= text.size(); ++step) {
      const int stream = int(random() % 2);
      size_t& from = at[stream];
      if (from > text.size()) continue;
      const size_t length = random() % (text.size() - from + 1);
      const std::string_view view(text.data() + from, length);
      ASSERT_EQ(tags[stream].Find(view, end), view.find('<')) << text << " from " << from;
      ASSERT_EQ(blanks[stream].Find(view, end), view.find(' ')) << text << " from " << from;
      from += random() % 4 == 0 ? 0 : random() % (length + 2);
    }
  }
}

}  // namespace
