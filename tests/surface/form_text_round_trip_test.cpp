// Form data and its text form: what the writer produces comes back byte for byte
// through the text, streams that store values unusually say so in the text and
// come back too, and the spellings a person may use read as the writer's values.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "surface/streaming/FormText.h"
#include "surface/streaming/Reader.h"
#include "form_text_sample.h"

namespace {

using namespace form_text_test;

// A string literal with any NUL bytes in it.
template <size_t N>
String S(const char (&literal)[N]) {
  // N includes the terminating zero, which is not part of the data. Many literals below are split
  // in two so that a letter such as the "a" of "abc" is not taken for another digit of the hex
  // escape before it.
  return String(literal, N - 1);
}

// bin -> text -> bin gives the same bytes, and the text comes back as it was.
void ExpectRoundTrip(const String& data, const String& label) {
  // Declared outside the try block so that a failure while reading the text back can still print
  // the text that was produced.
  String text;
  try {
    text = FormDataToText(data);
    EXPECT_EQ(FormTextToData(text), data) << label << "\n" << text;
    // Goes round once more starting from the text. Comparing the bytes alone would not show
    // whether the same data gives the same text a second time.
    EXPECT_EQ(FormDataToText(FormTextToData(text)), text) << label;
  } catch (const EReadError& e) {
    // Turns a refusal into a failure of this one case, so the loops that call this function go on
    // to their next case.
    ADD_FAILURE() << label << ": " << e.what() << "\n" << text;
  }
}

struct FormText : testing::Test {
  // googletest calls this before each test of the fixture, so the registration runs repeatedly in
  // one process and has to allow that. The last test needs it, because its data names the child's
  // class only as a string.
  void SetUp() override { RegisterTextSampleClasses(); }
};

TEST_F(FormText, WhatTheWriterProducesComesBackByteForByte) {
  struct Case {
    const char* label;
    // A plain function pointer is enough because the lambdas capture nothing; everything a case
    // changes hangs on the root passed to it.
    void (*fill)(TTextSample& root);
  } cases[] = {
      {"defaults only", [](TTextSample&) {}},
      {"integer limits", [](TTextSample& r) { r.count = INT32_MIN; r.SetTag(INT32_MAX); }},
      {"8-bit edge", [](TTextSample& r) { r.count = -128; r.SetTag(127); }},
      {"16-bit edge", [](TTextSample& r) { r.count = -32769; r.SetTag(32768); }},
      {"past 8 bits", [](TTextSample& r) { r.count = 128; r.SetTag(-129); }},
      {"a quote, controls and Windows-1252 letters",
       [](TTextSample& r) { r.caption = S("It's\r\n\t\x00" "caf\xE9 \xA9 ''"); }},
      {"255 characters", [](TTextSample& r) { r.caption = String(255, 'y'); }},
      {"256 characters: a long string", [](TTextSample& r) { r.caption = String(256, 'z'); }},
      {"a long string of codes",
       [](TTextSample& r) {
         // 37 is odd, so i * 37 runs through all 256 byte values in every 256 steps. A thousand
         // characters are also too many for the one-byte length, which ends at 255.
         for (int i = 0; i < 1000; ++i) r.caption += char(i * 37);
       }},
      {"enumeration, named and unnamed colour",
       [](TTextSample& r) {
         r.shape = shStar;
         r.colour = 0x00123456;
       }},
      {"named colour and false", [](TTextSample& r) { r.colour = clRed; r.enabled = false; }},
      {"strings", [](TTextSample& r) { r.lines = {"", "first item", "an item with a quote ' inside", String(300, 'L')}; }},
      {"sub-properties and sets",
       [](TTextSample& r) {
         r.font.name = "Tahoma";
         r.font.size = -11;
         r.font.style = 0b1011;
       }},
      {"empty set", [](TTextSample& r) { r.font.style = 0; r.font.size = 9; }},
      {"rows within rows with references",
       [](TTextSample& r) {
         auto* row = static_cast<TTextRow*>(r.rows.Add());
         row->caption = "BOX";
         row->link = &r;
         auto* inner = static_cast<TTextRow*>(row->rows.Add());
         // Does not fit in 16 bits, so the 32-bit integer tag is used inside a nested row as well.
         inner->size = 70000;
         static_cast<TTextRow*>(inner->rows.Add());
         r.rows.Add();
       }},
      {"event and binary",
       [](TTextSample& r) {
         r.OnClick = [](TObject*) {};
         // 100 bytes make three full lines of 32 and one of 4 in the text.
         for (int i = 0; i < 100; ++i) r.blob.push_back(uint8_t(i * 7));
       }},
      {"children nested three deep, referring to each other",
       [](TTextSample& r) {
         auto* a = new TTextSample(&r);
         a->SetName("Panel1");
         auto* b = new TTextSample(&r);
         b->SetName("Label1");
         b->caption = "&Name:";
         auto* c = new TTextSample(&r);
         c->SetName("Box1");
         // With the next line this gives one reference to a sibling and one to a parent; the kids
         // lists below, not these references, make the nesting.
         c->buddy = b;
         b->buddy = a;
         r.kids = {a};
         a->kids = {b, c};
         c->kids = {new TTextSample(&r)};  // unnamed
       }},
  };
  for (const Case& c : cases) {
    // A new root for each case, so nothing set by one fill function shows up in the stream of the
    // next.
    TTextSample root(nullptr);
    root.SetName("Form1");
    c.fill(root);
    const String data = WriteForm(root);
    ExpectRoundTrip(data, c.label);
    // The writer stores every value the usual way, so the text needs no marks.
    const String text = FormDataToText(data);
    // Each mark is searched for with its opening parenthesis, because the bare words could also
    // stand as ordinary identifiers.
    for (const char* mark : {"Int8(", "Int16(", "Int32(", "LString(", "Ident(", "Flags("})
      EXPECT_EQ(text.find(mark), String::npos) << c.label << ": " << mark << "\n" << text;
  }
}

TEST_F(FormText, TheTextOfAFormReadsLikeTheFormItself) {
  TTextSample root(nullptr);
  root.SetName("Form1");
  root.count = 756;
  root.caption = "HTMLCombobox demo";
  root.colour = clBtnFace;
  // No Font.Style line is expected for the empty set, while the changed size on the next line does
  // appear as Font.Size.
  root.font.style = 0;
  root.font.size = -11;
  root.lines = {"first item", "an item with a quote ' inside", "caf\xE9"};
  root.blob = {0x00, 0x00, 0x01, 0x00, 0xFF};
  auto* row = static_cast<TTextRow*>(root.rows.Add());
  // The row's own rows stay empty and are still written, which is why the expected text has "Rows
  // = <>" under the caption.
  row->caption = "BOX";
  auto* label = new TTextSample(&root);
  label->SetName("Label1");
  label->buddy = &root;
  label->shape = shRound;
  // The lambda has no name of its own. The expected text shows the handler as the component's name
  // followed by Click: Label1Click.
  label->OnClick = [](TObject*) {};
  root.kids = {label};
  const String expected =
      "object Form1: TTextSample\n"
      "  Count = 756\n"
      "  Caption = 'HTMLCombobox demo'\n"
      "  Color = clBtnFace\n"
      "  Lines = (\n"
      "    'first item'\n"
      "    'an item with a quote '' inside'\n"
      "    'caf'#233)\n"
      "  Font.Size = -11\n"
      "  Rows = <\n"
      "    item\n"
      "      Caption = 'BOX'\n"
      "      Rows = <>\n"
      "    end>\n"
      "  Blob = {\n"
      "    00000100FF}\n"
      "  object Label1: TTextSample\n"
      "    Shape = shRound\n"
      "    Rows = <>\n"
      "    Buddy = Form1\n"
      "    OnClick = Label1Click\n"
      "  end\n"
      "end\n";
  const String data = WriteForm(root);
  // Both directions are checked against fixed text and data. A round trip alone would also pass if
  // writer and parser shared the same mistake.
  EXPECT_EQ(FormDataToText(data), expected);
  EXPECT_EQ(FormTextToData(expected), data);
}

// A form "F" of class "T" around the given properties.
String Form(const String& properties) { return S("TPF0\x01T\x01" "F") + properties + S("\x00\x00"); }

TEST_F(FormText, ValuesStoredUnusuallyAreMarkedAndComeBack) {
  struct Case {
    // The raw bytes of a property list without its end: name length, name, tag, value. In 01 X 03
    // 05 00 the tag 3 stores 5 in two bytes although one would do, so the text must say Int16(5).
    // 200 does not fit in a signed byte, so tag 3 is its usual form and needs no mark.
    String properties;
    const char* lines;
  } cases[] = {
      {S("\x01X\x03\x05\x00"), "  X = Int16(5)\n"},
      {S("\x01X\x04\x05\x00\x00\x00"), "  X = Int32(5)\n"},
      {S("\x01X\x04\xC8\x00\x00\x00"), "  X = Int32(200)\n"},
      {S("\x01X\x03\xC8\x00"), "  X = 200\n"},  // the smallest tag for 200: no mark
      {S("\x01X\x03\x80\xFF"), "  X = Int16(-128)\n"},
      {S("\x01X\x04\x00\x80\xFF\xFF"), "  X = Int32(-32768)\n"},
      {S("\x01X\x0C\x03\x00\x00\x00" "abc"), "  X = LString('abc')\n"},
      {S("\x01X\x0C\x00\x00\x00\x00"), "  X = LString('')\n"},
      {S("\x01X\x07\x04True"), "  X = Ident('True')\n"},
      {S("\x01X\x07\x03nil"), "  X = Ident('nil')\n"},
      {S("\x01X\x07\x03" "end"), "  X = Ident('end')\n"},
      {S("\x01X\x07\x00"), "  X = Ident('')\n"},
      {S("\x01X\x07\x03" "a b"), "  X = Ident('a b')\n"},
      {S("\x01X\x07\x02" "a."), "  X = Ident('a.')\n"},
      {S("\x01X\x07\x02\xE9" "a"), "  X = Ident(#233'a')\n"},
      {S("\x01X\x07\x10" "Form2.ImageList1"), "  X = Form2.ImageList1\n"},
      // A mark's name on its own is an identifier; in a list the next value stands on its own line.
      {S("\x01X\x07\x05Int16"), "  X = Int16\n"},
      {S("\x01X\x01\x07\x05Int16\x01\x02\x05\x00\x00"), "  X = (\n    Int16\n    (\n      5))\n"},
      {S("\x03" "end\x02\x01"), "  'end' = 1\n"},
      {S("\x04item\x02\x01"), "  'item' = 1\n"},
      {S("\x02\xE9t\x02\x01"), "  #233't' = 1\n"},
      {S("\x03" "a.b\x02\x01"), "  a.b = 1\n"},
      {S("\x01X\x0B\x03x y\x03" "end\x02ok\x00"), "  X = ['x y', 'end', ok]\n"},
      {S("\x01X\x06\x02\x00\xFF"), "  X = #0#255\n"},
      {S("\x01X\x06\x00"), "  X = ''\n"},
      {S("\x01X\x0D\x01Y\x08\x01Z\x09"), "  X = nil\n  Y = False\n  Z = True\n"},
      {S("\x01X\x0E\x00\x01Y\x0A\x00\x00\x00\x00\x01Z\x01\x00"), "  X = <>\n  Y = {}\n  Z = ()\n"},
      // Values that the reader's properties never hold, but the format does.
      {S("\x01X\x01\x0E\x01\x00\x00\x0A\x01\x00\x00\x00\x2A\x0B\x00\x00"),
       "  X = (\n    <\n      item\n      end>\n    {\n      2A}\n    [])\n"},
  };
  for (const Case& c : cases) {
    const String data = Form(c.properties);
    // Only the property lines differ between cases; the header and the final end belong to the
    // frame that Form puts around the bytes.
    const String expected = String("object F: T\n") + c.lines + "end\n";
    try {
      EXPECT_EQ(FormDataToText(data), expected);
      EXPECT_EQ(FormTextToData(expected), data) << expected;
    } catch (const EReadError& e) {
      ADD_FAILURE() << expected << e.what();
    }
  }
}

TEST_F(FormText, HeadersOfInheritedFormsComeBack) {
  struct Case {
    // An optional flag byte from 0xF0 to 0xFF, a position if its bit 0x02 is set, then class name
    // and name. F3 02 02 is thus an inherited component at position 2, stored with the 8-bit tag.
    // A class name of 240 characters has the length byte 0xF0, which would itself read as a flag
    // byte, so a real one stands before it.
    String header;
    String line;
  } cases[] = {
      {S("\x01T\x01" "F"), "object F: T"},
      {S("\xF1\x01T\x01" "F"), "inherited F: T"},
      {S("\xF4\x01T\x01" "F"), "inline F: T"},
      {S("\xF3\x02\x02\x01T\x01" "F"), "inherited F: T [2]"},
      {S("\xF2\x03\x02\x00\x01T\x01" "F"), "object F: T [Int16(2)]"},
      {S("\xF6\x02\xFF\x01T\x01" "F"), "inline F: T [-1]"},
      // Flag bytes that keyword and position cannot express.
      {S("\xF0\x01T\x01" "F"), "object F: T Flags($F0)"},
      {S("\xF5\x01T\x01" "F"), "inline F: T Flags($F5)"},
      {S("\xF8\x01T\x01" "F"), "object F: T Flags($F8)"},
      {S("\xFF\x02\x01\x01T\x01" "F"), "inline F: T [1] Flags($FF)"},
      {S("\x01T\x00"), "object T"},
      {S("\x01T\x03" "a b"), "object 'a b': T"},
      {S("\x03T T\x06object"), "object 'object': 'T T'"},
      {S("\xF0\xF0") + String(240, 'C') + S("\x00"), "object " + String(240, 'C') + " Flags($F0)"},
  };
  for (const Case& c : cases) {
    // As the root and as a child.
    const String asRoot = String("TPF0") + c.header + S("\x00\x00");
    // The root R has no name and no properties, so the header follows as its first child. Of the
    // three zeros at the end, two close the child's properties and children and the third closes
    // the children of R.
    const String asChild = S("TPF0\x01R\x00\x00") + c.header + S("\x00\x00\x00");
    EXPECT_EQ(FormDataToText(asRoot), c.line + "\nend\n");
    EXPECT_EQ(FormDataToText(asChild), "object R\n  " + c.line + "\n  end\nend\n");
    ExpectRoundTrip(asRoot, c.line);
    ExpectRoundTrip(asChild, c.line);
  }
}

TEST_F(FormText, SpellingsAPersonMayUseGiveTheWritersValues) {
  struct Case {
    // Written after "X = " and parsed. $FFFFFFFF is taken as a 32-bit pattern and comes back as
    // -1. Int16(200) loses its mark because 16 bits are the smallest size for 200 anyway, while
    // int16(5) keeps its mark in the writer's spelling.
    String value;
    // What the writer makes of the same value. The string of 300 characters is broken into four
    // pieces of 63 and one of 48, and loses its LString mark because a string over 255 characters
    // is stored that way in any case.
    String canonical;
  } cases[] = {
      {"$10", "16"},
      {"-$10", "-16"},
      {"$FFFFFFFF", "-1"},
      {"$80000000", "-2147483648"},
      {"+5", "5"},
      {"-0", "0"},
      {"'a' + 'b'", "'ab'"},
      {"'a'\n    +\n    'b'", "'ab'"},
      {"'a'#66'c'", "'aBc'"},
      {"#0065", "'A'"},
      {"'it''s'", "'it''s'"},
      {"Int16(200)", "200"},
      {"int16(5)", "Int16(5)"},
      {"INT32(-1)", "Int32(-1)"},
      {"Int8(-1)", "-1"},
      {"true", "True"},
      {"NIL", "nil"},
      {"[ a ,b ]", "[a, b]"},
      {"['a', 'b.c']", "[a, b.c]"},
      {"Ident('abc')", "abc"},
      {"LString('" + String(300, 'x') + "')", "\n    '" + String(63, 'x') + "' +\n    '" + String(63, 'x') + "' +\n    '" +
                                                   String(63, 'x') + "' +\n    '" + String(63, 'x') + "' +\n    '" +
                                                   String(48, 'x') + "'"},
      {"( 1 2 )", "(\n    1\n    2)"},
      {"<item end>", "<\n    item\n    end>"},
      {"{ 0a0B\n 0c }", "{\n    0A0B0C}"},
  };
  for (const Case& c : cases) {
    const String text = "object F: T\n  X = " + c.value + "\nend\n";
    // A value that begins on its own line follows the equals sign directly, so the space is added
    // only when the expected value does not start with a line break.
    const String canonical = "object F: T\n  X =" + String(c.canonical[0] == '\n' ? "" : " ") + c.canonical + "\nend\n";
    try {
      EXPECT_EQ(FormDataToText(FormTextToData(text)), canonical) << text;
    } catch (const EReadError& e) {
      ADD_FAILURE() << text << e.what();
    }
  }
  // Keywords in any case, quoted names that need no quotes, the layout of an editor elsewhere.
  const String canonical = "object F: T\n  Left = 1\n  object G: T\n  end\nend\n";
  // The third text starts with the three bytes of a UTF-8 byte order mark and uses tabs and CR LF
  // line ends; none of these may show in the result.
  for (const String& text : {String("OBJECT F: T Left = 1 Object G: T END End"),
                            String("object 'F': 'T'\n  'Left' = 1\n  object G: T\n  end\nend"),
                            String("\xEF\xBB\xBFobject F: T\r\n\tLeft = 1\r\n\tobject G: T\r\n\tend\r\nend\r\n")})
    EXPECT_EQ(FormDataToText(FormTextToData(text)), canonical) << text;
}

TEST_F(FormText, APictureOf3262BytesIsHexLinesOf32Bytes) {
  TTextSample root(nullptr);
  root.SetName("PictureContainer1");
  // The low byte of i * 7 + 3 gives 03, 0A, 11 and so on, the sequence the first hex line is
  // compared with below.
  for (int i = 0; i < 3262; ++i) root.blob.push_back(uint8_t(i * 7 + 3));
  const String data = WriteForm(root);
  const String text = FormDataToText(data);
  EXPECT_EQ(FormTextToData(text), data);

  const size_t open = text.find("Blob = {\n");
  ASSERT_NE(open, String::npos) << text;
  std::vector<String> lines;
  // Skips the nine characters of "Blob = {" and its line break, so the first line collected is the
  // first one with hex digits.
  size_t at = open + 9;
  for (size_t end; (end = text.find('\n', at)) != String::npos; at = end + 1) {
    lines.push_back(text.substr(at, end - at));
    // The closing brace stands at the end of the last hex line, so the lines of the form after it
    // are not collected.
    if (lines.back().back() == '}') break;
  }
  // 101 * 32 + 30 = 3262. Stopping the test here on a wrong count also protects the access to the
  // first and last line below.
  ASSERT_EQ(lines.size(), 102u);  // 101 lines of 32 bytes and one of 30
  // Four spaces of indent and two digits for each of 32 bytes. The last line is left out because
  // it holds 30 bytes and the brace.
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 4u + 64u) << i;
  EXPECT_EQ(lines[0], "    030A11181F262D343B424950575E656C737A81888F969DA4ABB2B9C0C7CED5DC");
  String last = "    ";
  // 3232 is 101 * 32, the index of the first byte on the last line.
  for (int i = 3232; i < 3262; ++i) {
    char hex[3];
    // The cast to uint8_t keeps the number to two digits, which with the terminating zero fill the
    // buffer; unsigned is the type that %X takes.
    std::snprintf(hex, sizeof hex, "%02X", unsigned(uint8_t(i * 7 + 3)));
    last += hex;
  }
  EXPECT_EQ(lines.back(), last + "}");
}

// A small random stream of form data: every value tag, integers with any tag that
// holds them, names of any bytes, flag bytes, nesting.
class TRandomForm {
 public:
  // The sequence of mt19937 is fixed by the standard, so the seed named in a failure brings the
  // same stream back.
  explicit TRandomForm(unsigned seed) : rng_(seed) {}

  // Starts the output afresh but lets the generator run on, so a second call on the same object
  // makes a different stream.
  String Make() {
    out_ = "TPF0";
    Component(0);
    return out_;
  }

 private:
  // Gives 0 to n - 1. n must be above zero because it is the divisor.
  int Below(int n) { return int(rng_() % unsigned(n)); }
  void Byte(int b) { out_ += char(uint8_t(b)); }
  // Lowest byte first: 200 in two bytes becomes C8 00. Negative numbers arrive as their two's
  // complement pattern, so -1 in two bytes becomes FF FF.
  void LittleEndian(uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) Byte(int(v >> (8 * i)) & 0xFF);
  }
  // One name in three is a word the text form could take for something else, such as end, True or
  // Int16. Half of the other characters are arbitrary bytes. At most one character is appended, so
  // minLength works for 0 and 1.
  String Name(size_t minLength) {
    static const char* kWords[] = {"Left", "Font.Name", "end", "True", "Int16", "a.b.c", "_x9", "Flags", "item"};
    String s;
    if (Below(3) == 0) {
      s = kWords[Below(9)];
    } else {
      // Usually up to 11 characters, and one time in eight up to 255, the longest that the
      // one-byte length in Str can state.
      const int n = Below(Below(8) == 0 ? 256 : 12);
      for (int i = 0; i < n; ++i) s += char(Below(2) ? 'a' + Below(26) : Below(256));
    }
    if (s.size() < minLength) s += 'N';
    return s;
  }
  void Str(const String& s) {
    Byte(int(s.size()));
    out_ += s;
  }
  void Integer() {
    static const int64_t kValues[] = {0, 1, -1, 127, -128, 128, -129, 32767, -32768, 32768, -32769, INT32_MAX, INT32_MIN};
    const int64_t v = Below(2) ? kValues[Below(13)] : int64_t(int32_t(rng_()));
    int tag = v >= -128 && v <= 127 ? 2 : v >= -32768 && v <= 32767 ? 3 : 4;
    // Below(5 - tag) keeps the result between the smallest tag that holds the value and 4. For 5
    // the tag may be 2, 3 or 4; for 70000 it stays 4.
    tag += Below(5 - tag);  // the smallest tag or a wider one
    Byte(tag);
    LittleEndian(uint32_t(int32_t(v)), tag == 2 ? 1 : tag == 3 ? 2 : 4);
  }
  void Value(int depth) {
    // From depth 3 on only the first nine choices remain, and none of them calls Value or
    // Properties. This is what ends the recursion.
    switch (Below(depth < 3 ? 12 : 9)) {
      case 0: Integer(); return;
      case 1: {
        String s;
        const int n = Below(Below(4) == 0 ? 400 : 20);
        for (int i = 0; i < n; ++i) s += char(Below(256));
        // Over 255 characters the long form is required, because Str writes a one-byte length. One
        // in four of the shorter strings takes it as well, to produce the LString mark.
        if (s.size() > 255 || Below(4) == 0) {
          Byte(vaLString);
          LittleEndian(uint32_t(s.size()), 4);
          out_ += s;
        } else {
          Byte(vaString);
          Str(s);
        }
        return;
      }
      case 2: Byte(vaIdent); Str(Name(0)); return;
      case 3: Byte(vaFalse); return;
      case 4: Byte(vaTrue); return;
      case 5: Byte(vaNil); return;
      case 6: {
        Byte(vaSet);
        // Elements need at least one character, because a length of zero is the byte that ends the
        // set.
        for (int n = Below(4); n > 0; --n) Str(Name(1));
        Byte(0);
        return;
      }
      case 7:
      case 8: {
        Byte(vaBinary);
        // 0 to 79 bytes cover empty data, a single line of 32 and several lines.
        const int n = Below(80);
        LittleEndian(uint32_t(n), 4);
        for (int i = 0; i < n; ++i) Byte(Below(256));
        return;
      }
      case 9:
      case 10: {
        Byte(vaList);
        for (int n = Below(4); n > 0; --n) Value(depth + 1);
        Byte(0);
        return;
      }
      default: {
        Byte(vaCollection);
        for (int n = Below(3); n > 0; --n) {
          // Each item of a collection opens with the list tag and is followed by its properties;
          // the reader refuses any other byte there except the closing zero.
          Byte(vaList);
          Properties(depth + 1);
        }
        Byte(0);
        return;
      }
    }
  }
  void Properties(int depth) {
    for (int n = Below(5); n > 0; --n) {
      // A property name must not be empty, because its length byte would be the zero that ends the
      // property list.
      Str(Name(1));
      Value(depth);
    }
    Byte(0);
  }
  void Component(int depth) {
    String className = Name(1);
    if (Below(4) == 0) {
      const int flags = 0xF0 + Below(16);
      Byte(flags);
      // Bit 0x02 of the flag byte announces a position, which is an integer with its own tag, so
      // any integer size may stand here.
      if (flags & 0x02) Integer();
    } else if (className.size() >= 0xF0) {
      className.resize(0xEF);  // a class name this long would read as a flag byte
    }
    Str(className);
    Str(Below(4) ? Name(0) : String());
    // The depth of values starts at 0 again in each component, separately from the depth of
    // components.
    Properties(0);
    // Up to two children at each of the first three levels, so a stream is at most four components
    // deep, well within the 32 levels below the root that the reader accepts.
    for (int n = depth < 3 ? Below(3) : 0; n > 0; --n) Component(depth + 1);
    Byte(0);
  }

  std::mt19937 rng_;
  String out_;
};

TEST_F(FormText, RandomStreamsComeBackByteForByte) {
  // The label carries the seed, which is all that is needed to build a failing stream again.
  for (unsigned seed = 1; seed <= 400; ++seed) ExpectRoundTrip(TRandomForm(seed).Make(), "seed " + std::to_string(seed));
}

TEST_F(FormText, ATextReadsIntoComponentsThroughTheReader) {
  const String text =
      "object Form1: TTextSample\n"
      "  Caption = 'Copyright '#169' ''97'\n"
      "  Shape = shStar\n"
      "  Color = $00FF8000\n"
      "  Font.Style = [fsBold, fsUnderline]\n"
      "  Lines = (\n"
      "    'one'\n"
      "    'two')\n"
      "  Rows = <\n"
      "    item\n"
      "      Caption = 'BOX'\n"
      "      Link = Label1\n"
      "    end>\n"
      "  Blob = {\n"
      "    0102 03}\n"
      "  object Label1: TTextSample\n"
      "    Count = Int32(7)\n"
      "    Buddy = Form1\n"
      "  end\n"
      "end\n";
  const String data = FormTextToData(text);
  TMemoryStream in;
  // The data goes in with its explicit size because it contains zero bytes.
  in.LoadFromBuffer(data.data(), data.size());
  TTextSample form(nullptr);
  TReader(in).ReadRootComponent(form);
  EXPECT_EQ(form.Name(), "Form1");
  EXPECT_EQ(form.caption, "Copyright \xA9 '97");
  EXPECT_EQ(form.shape, shStar);
  EXPECT_EQ(form.colour, TColor(0x00FF8000));
  // fsBold is bit 0 and fsUnderline bit 2, so the set reads as binary 101.
  EXPECT_EQ(form.font.style, 0b101);
  EXPECT_EQ(form.lines, (std::vector<String>{"one", "two"}));
  EXPECT_EQ(form.blob, (std::vector<uint8_t>{1, 2, 3}));
  auto* label = dynamic_cast<TTextSample*>(form.FindComponent("Label1"));
  // Ends the test when the child is missing or of another class, because the lines below use the
  // pointer.
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->count, 7);
  EXPECT_EQ(label->buddy, &form);
  ASSERT_EQ(form.rows.Count(), 1);
  // The row names Label1 before the text declares that component, so the reference can be filled
  // in only once the child exists.
  EXPECT_EQ(static_cast<TTextRow*>(form.rows.Items(0))->link, label);
}

}  // namespace
