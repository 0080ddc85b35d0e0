// The benchmark's items in both markups. Colour names are written out as the values the
// engine gives them (clRed is #FF0000, clOlive #808000, ...); anchors in Pango are the
// engine's anchor style, blue and underlined.
#include "bench/engine/BenchItems.h"

#include <cctype>

// Gives the label for an item class as a string literal, so the pointer stays valid for the whole
// run and must not be freed.
const char* ClassName(ItemClass c) {
  // No default case on purpose of the enumeration: a compiler that checks switches over enums can
  // then point out an enumerator added without a label.
  switch (c) {
    case ItemClass::Text: return "text";
    case ItemClass::Pictures: return "pictures";
    case ItemClass::ShellIcons: return "shell icons";
  }
  // Reached just when c holds a value that is none of the enumerators above, such as one made by a
  // cast; the caller still gets a printable string, not null.
  return "?";
}

namespace {

// Builds the table by value, pairing each snippet in the engine's markup with a Pango text meant
// to show the same thing. The two texts are written by hand and nothing here compares them, so a
// change to one has to be carried over to the other.
std::vector<BenchItem> MakeItems() {
  // Short name for the one entry (demo 1.6) that gives a background colour: the fields are filled
  // by position, so the alignment before the colour has to be spelled out too.
  const ItemAlign left = ItemAlign::Left;
  // Order in an entry: name, engine markup, Pango text, tab positions, then optional alignment and
  // background. What the Pango text can't carry goes into the later fields: IND x="100" becomes a
  // tab character plus {100}, and a right-aligned P becomes ItemAlign::Right. Each picture is held
  // by one U+FFFC, so their number and order must match the IMG tags. Pango counts font sizes in
  // 1024ths of a point, so size 12 is written 12 * 1024 = 12288.
  return {
      // The demo's first list: tags combined.
      {"demo 1.1 line break", "Multiline text in the listbox can contain<BR>HTML tags such as :",
       "Multiline text in the listbox can contain\nHTML tags such as :", {}},
      {"demo 1.2 styles", "<B>Bold</B>, <I>italic</I> and <U>underline</U>",
       "<b>Bold</b>, <i>italic</i> and <u>underline</u>", {}},
      {"demo 1.3 colour and font",
       "Full <FONT color=\"clRed\">color</FONT> and <FONT face=\"Tahoma\" size=\"12\" "
       "color=\"clyellow\" bgcolor=\"clblue\">font</FONT> specification : ",
       "Full <span foreground=\"#FF0000\">color</span> and <span font_family=\"Tahoma\" "
       "size=\"12288\" foreground=\"#FFFF00\" background=\"#0000FF\">font</span> specification : ",
       {}},
      {"demo 1.4 right", "<P align=\"right\">Alignment can be right</P>", "Alignment can be right",
       {}, ItemAlign::Right},
      {"demo 1.5 centre", "<P align=\"center\">Alignment can be centered</P>",
       "Alignment can be centered", {}, ItemAlign::Center},
      {"demo 1.6 body", "<BODY bgcolor=\"clLime\">Background color", "Background color", {}, left,
       clLime},
      {"demo 1.7 image list", "Various images : <IMG src=\"idx:0\"> <IMG src=\"idx:1\">",
       "Various images : \uFFFC \uFFFC", {}},
      {"demo 1.8 system icons", "System-imagelist images : <IMG src=\"ssys:0\"> <IMG src=\"ssys:1\">",
       "System-imagelist images : \uFFFC \uFFFC", {}},
      {"demo 1.9 file icons",
       "File associated images : <IMG src=\"ssys:test.doc\"> <IMG src=\"ssys:test.xls\">",
       "File associated images : \uFFFC \uFFFC", {}},
      {"demo 1.10 mail anchor",
       "And anchors : <A href=\"mailto:info@htmcombo.example\">info@htmcombo.example</A>",
       "And anchors : <span foreground=\"#0000FF\" underline=\"single\">info@htmcombo.example</span>",
       {}},
      {"demo 1.11 web anchor", "Web : <A href=\"https://htmcombo.example\">htmcombo.example</A>",
       "Web : <span foreground=\"#0000FF\" underline=\"single\">htmcombo.example</span>", {}},
      {"demo 1.12 custom anchor", "Custom : <A href=\"action\">anchor</A>",
       "Custom : <span foreground=\"#0000FF\" underline=\"single\">anchor</span>", {}},
      // The second list: indentation.
      {"demo 2.1", "An indented combobox", "An indented combobox", {}},
      {"demo 2.2 indent", "<IND x=\"20\">Item 1", "\tItem 1", {20}},
      {"demo 2.3 indent image", "<IND x=\"40\"><IMG src=\"idx:0\">Sub Item A", "\t\uFFFCSub Item A",
       {40}},
      {"demo 2.4 indent image", "<IND x=\"40\"><IMG src=\"idx:1\">Sub Item B", "\t\uFFFCSub Item B",
       {40}},
      {"demo 2.5 indent image", "<IND x=\"40\"><IMG src=\"idx:2\">Sub Item C", "\t\uFFFCSub Item C",
       {40}},
      {"demo 2.6 indent", "<IND x=\"20\">Item 2", "\tItem 2", {20}},
      {"demo 2.7 indent", "<IND x=\"20\">Item 3", "\tItem 3", {20}},
      // The third list: two columns.
      {"demo 3.1", "A multi column combobox", "A multi column combobox", {}},
      {"demo 3.2 columns", "Copper<IND x=\"100\">Cu 29", "Copper\tCu 29", {100}},
      {"demo 3.3 columns", "Silver<IND x=\"100\">Ag 47", "Silver\tAg 47", {100}},
      {"demo 3.4 columns", "Gold<IND x=\"100\">Au 79", "Gold\tAu 79", {100}},
      // The fourth list: colours.
      {"demo 4.1 colour", "<font color=\"clred\">Alder</font>",
       "<span foreground=\"#FF0000\">Alder</span>", {}},
      {"demo 4.2 colour", "<font color=\"clolive\">ASH</font>",
       "<span foreground=\"#808000\">ASH</span>", {}},
      {"demo 4.3 colour", "<font color=\"clblue\">Birch</font>",
       "<span foreground=\"#0000FF\">Birch</span>", {}},
      {"demo 4.4 colour", "<font color=\"clnavy\">Mahogany</font>",
       "<span foreground=\"#000080\">Mahogany</span>", {}},
      {"demo 4.5 colour", "<font color=\"clgreen\">Myrtle</font>",
       "<span foreground=\"#008000\">Myrtle</span>", {}},
      {"demo 4.6 colour", "<font color=\"clmaroon\">Oak</font>",
       "<span foreground=\"#800000\">Oak</span>", {}},
      {"demo 4.7 colour", "<font color=\"clblack\">Spruce</font>",
       "<span foreground=\"#000000\">Spruce</span>", {}},
      // The fifth list: the picture container's pictures.
      {"demo 5.1 container", "<IMG src=\"BOX\" align=\"middle\"> Box", "\uFFFC Box", {}},
      {"demo 5.2 container", "<IMG src=\"BLOCKS\" align=\"middle\"> Blocks", "\uFFFC Blocks", {}},
      {"demo 5.3 container", "<IMG src=\"SCREEN\" align=\"middle\"> Screen", "\uFFFC Screen", {}},
      {"demo 5.4 container", "<IMG src=\"FLOPPY\" align=\"middle\"> Floppy", "\uFFFC Floppy", {}},

      // Longer and busier snippets than the demo's.
      {"paragraph",
       "The quick brown fox jumps over the lazy dog while the combo box measures every item of "
       "its list, wrapping long lines at the edge of the box so that nothing is cut.",
       "The quick brown fox jumps over the lazy dog while the combo box measures every item of "
       "its list, wrapping long lines at the edge of the box so that nothing is cut.",
       {}},
      {"styled paragraph",
       "<B>Note:</B> items are laid out <I>line by line</I>; a word that does not fit moves to "
       "the next line, and <U>underlined</U>, <S>struck</S> and <B><I>bold italic</I></B> runs "
       "keep their style across the break.",
       "<b>Note:</b> items are laid out <i>line by line</i>; a word that does not fit moves to "
       "the next line, and <u>underlined</u>, <s>struck</s> and <b><i>bold italic</i></b> runs "
       "keep their style across the break.",
       {}},
      {"many tags",
       "Tags <B>every</B> <I>few</I> <U>letters</U>: <B>o</B>n<I>e</I> <U>t</U>w<B>o</B> "
       "<I>th</I>r<U>ee</U> <B>fo</B>ur <I>fi</I><U>ve</U> <B>s</B><I>i</I><U>x</U>",
       "Tags <b>every</b> <i>few</i> <u>letters</u>: <b>o</b>n<i>e</i> <u>t</u>w<b>o</b> "
       "<i>th</i>r<u>ee</u> <b>fo</b>ur <i>fi</i><u>ve</u> <b>s</b><i>i</i><u>x</u>",
       {}},
      {"many colours",
       "<FONT color=\"clRed\">red</FONT> <FONT color=\"clGreen\">green</FONT> "
       "<FONT color=\"clBlue\">blue</FONT> <FONT color=\"clMaroon\">maroon</FONT> "
       "<FONT color=\"clNavy\">navy</FONT> <FONT color=\"clPurple\">purple</FONT> "
       "<FONT color=\"clTeal\">teal</FONT> <FONT color=\"clOlive\">olive</FONT>",
       "<span foreground=\"#FF0000\">red</span> <span foreground=\"#008000\">green</span> "
       "<span foreground=\"#0000FF\">blue</span> <span foreground=\"#800000\">maroon</span> "
       "<span foreground=\"#000080\">navy</span> <span foreground=\"#800080\">purple</span> "
       "<span foreground=\"#008080\">teal</span> <span foreground=\"#808000\">olive</span>",
       {}},
      {"marked text",
       "<FONT bgcolor=\"clYellow\">marked</FONT> text and <FONT bgcolor=\"clAqua\" "
       "color=\"clNavy\">another mark</FONT> in one line",
       "<span background=\"#FFFF00\">marked</span> text and <span background=\"#00FFFF\" "
       "foreground=\"#000080\">another mark</span> in one line",
       {}},
      {"three anchors",
       "See <A href=\"a\">the first</A>, <A href=\"b\">the second</A> and <A href=\"c\">the third "
       "link</A> of this item",
       "See <span foreground=\"#0000FF\" underline=\"single\">the first</span>, <span "
       "foreground=\"#0000FF\" underline=\"single\">the second</span> and <span "
       "foreground=\"#0000FF\" underline=\"single\">the third link</span> of this item",
       {}},
      {"long anchors",
       "Mail <A href=\"mailto:sales@htmcombo.example\">sales@htmcombo.example</A> or read <A "
       "href=\"https://htmcombo.example/docs\">the documentation on the web site</A> for more",
       "Mail <span foreground=\"#0000FF\" underline=\"single\">sales@htmcombo.example</span> or "
       "read <span foreground=\"#0000FF\" underline=\"single\">the documentation on the web "
       "site</span> for more",
       {}},
      {"list", "<UL><LI>First point<LI>Second point<LI>Third point</UL>",
       "\u2022\tFirst point\n\u2022\tSecond point\n\u2022\tThird point", {12}},
      {"nested list", "<UL><LI>Fruit<UL><LI>Apple<LI>Pear</UL><LI>Vegetables</UL>",
       "\u2022\tFruit\n\to\tApple\n\to\tPear\n\u2022\tVegetables", {12, 24}},
      {"several faces",
       "<FONT face=\"DejaVu Serif\">Serif</FONT>, <FONT face=\"DejaVu Sans Mono\">mono</FONT>, "
       "<FONT face=\"Liberation Sans\">Liberation</FONT> and <FONT face=\"Liberation Serif\" "
       "size=\"12\">a larger serif</FONT>",
       "<span font_family=\"DejaVu Serif\">Serif</span>, <span font_family=\"DejaVu Sans "
       "Mono\">mono</span>, <span font_family=\"Liberation Sans\">Liberation</span> and <span "
       "font_family=\"Liberation Serif\" size=\"12288\">a larger serif</span>",
       {}},
      {"several sizes",
       "<FONT size=\"7\">small</FONT> <FONT size=\"10\">medium</FONT> <FONT size=\"14\">large</FONT> "
       "<FONT size=\"18\">huge</FONT>",
       "<span size=\"7168\">small</span> <span size=\"10240\">medium</span> <span "
       "size=\"14336\">large</span> <span size=\"18432\">huge</span>",
       {}},
      {"sub and superscript", "H<SUB>2</SUB>O and E = mc<SUP>2</SUP>, x<SUB>i</SUB><SUP>n</SUP>",
       "H<sub>2</sub>O and E = mc<sup>2</sup>, x<sub>i</sub><sup>n</sup>", {}},
      {"three columns", "Name<IND x=\"70\">Symbol<IND x=\"140\">Number", "Name\tSymbol\tNumber",
       {70, 140}},
      {"right paragraph",
       "<P align=\"right\">A paragraph aligned to the right that is long enough to wrap</P>",
       "A paragraph aligned to the right that is long enough to wrap", {}, ItemAlign::Right},
      {"images in text",
       "Status <IMG src=\"idx:0\"> ready, <IMG src=\"idx:1\"> waiting, <IMG src=\"idx:2\"> "
       "stopped",
       "Status \uFFFC ready, \uFFFC waiting, \uFFFC stopped", {}},
      {"container pair",
       "<IMG src=\"BOX\" align=\"middle\"> and <IMG src=\"SCREEN\" align=\"middle\"> side by side "
       "with a caption that wraps",
       "\uFFFC and \uFFFC side by side with a caption that wraps", {}},
      {"picture paragraph",
       "<IND x=\"20\"><IMG src=\"FLOPPY\">A floppy disk at the start of a line long enough to "
       "wrap",
       "\t\uFFFCA floppy disk at the start of a line long enough to wrap", {20}},
      {"file icons",
       "Files <IMG src=\"ssys:test.doc\"> <IMG src=\"ssys:test.xls\"> <IMG src=\"ssys:test.txt\"> "
       "<IMG src=\"ssys:test.png\">",
       "Files \uFFFC \uFFFC \uFFFC \uFFFC", {}},
      {"system icons",
       "<IMG src=\"ssys:0\"> Folder <IMG src=\"ssys:1\"> File <IMG src=\"ssys:2\"> Other",
       "\uFFFC Folder \uFFFC File \uFFFC Other", {}},
  };
}

// Upper-cases the text but not the prefix, so the prefix must already be upper-case ASCII:
// "ssys:0" starts with "SSYS:", while a prefix of "ssys:" would match nothing. An empty prefix
// matches any text.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // Keeps text[i] in range below, as the loop runs over the prefix's length. An empty image source
  // ends here: 0 is less than the 5 of "SSYS:".
  if (text.size() < prefix.size()) return false;
  // The cast matters for bytes from 0x80 up, which the UTF-8 texts can hold: where char is signed
  // they would reach std::toupper as negative values, for which its behaviour is undefined.
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Tries each position from `from` on and returns the first match as an index into the whole text,
// not relative to `from`. The needle has to be upper case, as StartsWithNoCase requires. In "a
// <img", "<IMG" is found at 2.
size_t FindNoCase(std::string_view text, std::string_view upperNeedle, size_t from) {
  // Written as a sum because the sizes are unsigned: text.size() - upperNeedle.size() would wrap
  // round to a huge number for a text shorter than the needle. Here such a text, or a `from` past
  // the end, skips the loop and gives npos.
  for (size_t i = from; i + upperNeedle.size() <= text.size(); ++i)
    if (StartsWithNoCase(text.substr(i), upperNeedle)) return i;
  return std::string_view::npos;
}

}  // namespace

// Hands out one shared table, so references to its items stay valid until the program's static
// objects are destroyed.
const std::vector<BenchItem>& BenchItems() {
  // Built on the first call and kept; the language makes this initialisation happen once even when
  // several threads call at the same time.
  static const std::vector<BenchItem> items = MakeItems();
  return items;
}

// Finds the image tags by plain text search rather than by parsing the markup, and returns one
// entry per "<IMG" in order of appearance. Markup without images gives an empty vector.
std::vector<ImageTag> ImageTags(std::string_view markup) {
  std::vector<ImageTag> tags;
  // The step of 4 is the length of "<IMG"; it moves the search past the tag just handled, without
  // which the same tag would be found for ever.
  for (size_t at = FindNoCase(markup, "<IMG", 0); at != std::string_view::npos;
       at = FindNoCase(markup, "<IMG", at + 4)) {
    // For demo 1.7 the first tag starts at 17 and its '>' is at 33.
    const size_t end = markup.find('>', at);
    // Cutting the view before '>' keeps the attribute searches below inside this tag, so they
    // can't pick up the src or align of a later one. A tag that is never closed runs to the end of
    // the markup.
    const std::string_view tag = markup.substr(at, end == std::string_view::npos ? end : end - at);
    // Made anew for each tag, so a tag without src doesn't inherit the source of the one before.
    ImageTag image;
    // Matches src in either case, but just with the equals sign and a double quote directly after
    // it; in any other spelling the source keeps its initial value.
    const size_t src = FindNoCase(tag, "SRC=\"", 0);
    if (src != std::string_view::npos) {
      // Skips the 5 characters of SRC=" to the value. In the tag <IMG src="idx:0" the match is at
      // 5, the value starts at 10 and the closing quote is at 15, which leaves the 5 characters
      // idx:0.
      const size_t from = src + 5, to = tag.find('"', from);
      // The value keeps the case it has in the markup, as the upper-casing is done for comparison
      // alone. With no closing quote it takes the rest of the tag.
      image.source = tag.substr(from, to == std::string_view::npos ? to : to - from);
    }
    // True for align="middle" in either case and in double quotes, as in the demo 5 entries; any
    // other alignment, or none, gives false.
    image.middle = FindNoCase(tag, "ALIGN=\"MIDDLE\"", 0) != std::string_view::npos;
    tags.push_back(image);
  }
  return tags;
}

// Sorts an item by its image sources, with shell icons taking precedence: one such image decides
// the class whatever else the item shows. Demo 1.1 is Text, demo 1.7 with idx:0 is Pictures, and
// demo 1.8 with ssys:0 is ShellIcons.
ItemClass ClassOf(const BenchItem& item) {
  bool pictures = false;
  for (const ImageTag& tag : ImageTags(item.markup)) {
    // Returns at once, since no later tag can change the answer. Icons by number (ssys:0) and by
    // file name (ssys:test.doc) share this prefix.
    if (StartsWithNoCase(tag.source, "SSYS:")) return ItemClass::ShellIcons;
    // Only noted, not returned, because a later tag may still be a shell icon. A tag without a
    // source counts as a picture too.
    pictures = true;
  }
  return pictures ? ItemClass::Pictures : ItemClass::Text;
}
