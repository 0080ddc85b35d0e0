// Form texts and form data that are not forms: each is refused with a message that
// names where (line and column of a text, byte offset of binary data) and what was
// expected; cut-off input and deep nesting are refused without crashing.
#include <gtest/gtest.h>

#include "surface/streaming/FormText.h"

namespace {

// Takes the length from the array type, because a plain const char* would end at the first NUL
// byte. N counts the terminating zero, so S("TPF0\x00") gives five bytes, the last of them a zero.
template <size_t N>
String S(const char (&literal)[N]) {
  return String(literal, N - 1);
}

// Each text must throw EFormTextError, and the whole message is compared. The wording is therefore
// part of what is tested: a message changed in the parser has to be changed in this table too.
TEST(FormTextErrors, BadTextsNameLineColumnAndWhatWasExpected) {
  const String head = "object F: T\n";  // line 1
  struct Case {
    String text;
    int line, column;
    // The part after the "Line L, column C: " prefix. It is a String because some messages are
    // built at run time, such as the one where 100 x characters are quoted back as 64 and three
    // dots.
    String message;
  } cases[] = {
      {"", 1, 1, "expected 'object' at the start of the form, found the end of the text"},
      {"Left = 1", 1, 1, "expected 'object' at the start of the form, found Left"},
      {head + "  Left =\nend\n", 3, 1, "expected a value for Left, found end"},
      {head + "  Left 5\nend\n", 2, 8, "expected '=' after the property Left, found the number 5"},
      {head + "  Caption = 'abc\nend\n", 2, 13, "string not closed on its line"},
      {head + "  Caption = 'caf\xE9'\nend\n", 2, 17, "byte 0xE9 in a string; write it as #233"},
      {head + "  Caption = 'a\tb'\nend\n", 2, 15, "byte 0x09 in a string; write it as #9"},
      {head + "  Caption = 'a'#256\nend\n", 2, 16, "character code above #255"},
      {head + "  Caption = #\nend\n", 2, 14, "expected a character code after '#'"},
      {head + "  Caption = 'a' + 5\nend\n", 2, 19, "expected a string after '+', found the number 5"},
      {head + "  Left = 2147483648\nend\n", 2, 10, "integer out of the 32-bit range"},
      {head + "  Left = -2147483649\nend\n", 2, 10, "integer out of the 32-bit range"},
      {head + "  Left = $100000000\nend\n", 2, 10, "integer out of the 32-bit range"},
      {head + "  Left = $\nend\n", 2, 11, "expected hexadecimal digits after '$'"},
      {head + "  Left = 1.5\nend\n", 2, 10, "numbers with a fraction are not part of form data"},
      {head + "  Left = 12px\nend\n", 2, 12, "unexpected character 'p' after a number"},
      {head + "  Left = Int8(200)\nend\n", 2, 15, "200 does not fit in Int8"},
      {head + "  Left = Int16(40000)\nend\n", 2, 16, "40000 does not fit in Int16"},
      {head + "  Left = Int16('5')\nend\n", 2, 16, "expected an integer in Int16( ), found a string"},
      {head + "  Left = Int16(5\nend\n", 3, 1, "expected ')' to close Int16(, found end"},
      {head + "  Left = Ident(5)\nend\n", 2, 16, "expected a string in Ident( ), found the number 5"},
      {head + "  Left = Ident('" + String(256, 'a') + "')\nend\n", 2, 16, "an identifier longer than 255 characters"},
      {head + "  Left = @\nend\n", 2, 10, "unexpected character '@'"},
      {head + "  Left = \x80\nend\n", 2, 10,
       "unexpected byte 0x80; characters outside printable ASCII stand in strings as #NNN"},
      {head + "  Font. = 1\nend\n", 2, 8, "expected a name after '.'"},
      {head + "  Data = {0 12}\nend\n", 2, 11, "a lone hexadecimal digit; a byte takes two"},
      {head + "  Data = {012}\nend\n", 2, 13, "a lone hexadecimal digit; a byte takes two"},
      {head + "  Data = {G0}\nend\n", 2, 11, "expected a hexadecimal digit or '}', found 'G'"},
      {head + "  Data = {0G}\nend\n", 2, 11, "a lone hexadecimal digit; a byte takes two"},
      {head + "  Data = {\n    00\n", 2, 10, "binary value not closed: expected '}'"},
      {head + "  Style = [a b]\nend\n", 2, 14, "expected ',' or ']' in the set Style, found b"},
      {head + "  Style = [a, ]\nend\n", 2, 15, "expected an element of the set Style, found ']'"},
      {head + "  Style = [a, '']\nend\n", 2, 15, "an empty element in the set Style"},
      {head + "  Items = (\n    'a'\n", 4, 1, "expected ')' to close the list of Items (line 2)"},
      {head + "  Items = < foo >\nend\n", 2, 13, "expected 'item' or '>' in the collection Items, found foo"},
      {head + "  Items = <\n    item\n      Name = 'x'\n", 5, 1,
       "expected a property or 'end' of the item of Items (line 3), found the end of the text"},
      {head + "  Items = <\n    item\n      object G: T\n", 4, 7,
       "expected a property or 'end' of the item of Items (line 3), found object"},
      // A property named like a keyword must be quoted: "end" ends the form.
      {head + "  end = 1\nend\n", 2, 7, "expected nothing after the form's last 'end', found '='"},
      {head + "  item = 1\nend\n", 2, 3, "item is a reserved word; quote it ('item') to use it as a property name"},
      {head + "  '' = 1\nend\n", 2, 3, "a property needs a name"},
      {head + "  '" + String(256, 'p') + "' = 1\nend\n", 2, 3, "a property name longer than 255 characters"},
      {head + "  = 1\nend\n", 2, 3, "expected a property of F or 'end', found '='"},
      {head + "  Left = 1\n", 3, 1, "expected 'end' of F (line 1), found the end of the text"},
      {head + "  object G: T\n  end\n  Left = 1\nend\n", 4, 3, "a property of F after an object inside it; properties come first"},
      {head + "end\nend\n", 3, 1, "expected nothing after the form's last 'end', found end"},
      {"object F:\nend\n", 2, 1, "end is a reserved word; quote it ('end') to use it as a class name"},
      {"object F: ''\nend\n", 1, 11, "a component needs a class name"},
      {"object F: T [x]\nend\n", 1, 14, "expected the position of F, found x"},
      {"object F: T [" + String(100, 'x') + "]\nend\n", 1, 14,
       "expected the position of F, found " + String(64, 'x') + "..."},
      {"object F: T [1\nend\n", 2, 1, "expected ']' after the position of F, found end"},
      {"object F: T Flags($F2)\nend\n", 1, 13, "Flags( ) with the position flag $02 for a component without a position [ ]"},
      {"object F: T [1] Flags($F0)\nend\n", 1, 17, "Flags( ) without the position flag $02 for a component with a position"},
      {"object F: T Flags($F1)\nend\n", 1, 13, "these flags belong to 'inherited', not 'object'"},
      {"inline F: T Flags($F0)\nend\n", 1, 13, "these flags belong to 'object', not 'inline'"},
      {"object F: T Flags($E0)\nend\n", 1, 19, "expected a flag byte from $F0 to $FF in Flags( ), found the number 224"},
      {"object F: " + String(240, 'C') + "\nend\n", 1, 11,
       "a class name of 240 characters or more needs a flag byte before it; add Flags($F0)"},
  };
  for (const Case& c : cases) {
    try {
      // The result is dropped because only the exception matters. An exception of another type is
      // not caught here and makes the test fail.
      FormTextToData(c.text);
      // Reached only when the text was accepted. ADD_FAILURE does not leave the function, so the
      // remaining cases still run.
      ADD_FAILURE() << "no error for:\n" << c.text;
    } catch (const EFormTextError& e) {
      EXPECT_EQ(e.Message(), "Line " + std::to_string(c.line) + ", column " + std::to_string(c.column) + ": " + c.message)
          << c.text;
      // The position is checked apart from the message too, since the exception also offers it as
      // numbers.
      EXPECT_EQ(e.Line(), c.line);
      EXPECT_EQ(e.Column(), c.column);
    }
  }
}

TEST(FormTextErrors, BadFormDataNamesTheOffsetAndWhatWasRead) {
  // The literal is split before F because a hex escape takes in every hex digit that follows, so
  // \x01F would be a single character. The eight bytes are the signature (4), the class name T
  // with its length (2) and the name F with its length (2); a property list starts at offset 8.
  const String head = S("TPF0\x01T\x01" "F");  // 8 bytes
  struct Case {
    String data;
    // Counted from the first byte of the signature. Cut-off data is reported at its end: a string
    // said to hold 5 bytes with 2 present, its tag at offset 16, gives 20. A wrong tag is reported
    // at the tag itself, as with 0x13 at offset 13. A stated length of 2147483647 with two bytes
    // behind it counts as cut-off data as well.
    size_t offset;
    const char* message;
  } cases[] = {
      {"TPF", 0, "the signature TPF0 is missing"},
      {S("TPF1\x01T\x00\x00\x00"), 0, "the signature TPF0 is missing"},
      {"TPF0", 4, "the data ends inside the class name of a component"},
      {S("TPF0\x00"), 4, "a component without a class name"},
      {S("TPF0\x05TF"), 7, "the data ends inside the class name of a component"},
      {S("TPF0\x01T"), 6, "the data ends inside the name of a component of T"},
      {head, 8, "the data ends inside the name of a property of F"},
      {head + S("\x04Left"), 13, "the data ends inside the value of Left"},
      {head + S("\x04Left\x13"), 13, "unknown value tag 0x13 in the value of Left"},
      {head + S("\x04Left\x05"), 13, "unknown value tag 0x05 in the value of Left"},
      {head + S("\x04Left\x00"), 13, "the value of Left is missing (found the end tag 0x00)"},
      {head + S("\x04Left\x04\x01\x02"), 16, "the data ends inside the value of Left"},
      {head + S("\x07" "Caption\x06\x05" "ab"), 20, "the data ends inside the value of Caption"},
      {head + S("\x07" "Caption\x0C\xFF\xFF\xFF\x7F" "ab"), 23, "the data ends inside the value of Caption"},
      {head + S("\x04" "Blob\x0A\xFF\xFF\xFF\xFF\x01"), 19, "the data ends inside the binary value of Blob"},
      {head + S("\x04" "Blob\x0A\x01\x00"), 16, "the data ends inside the size of the binary value of Blob"},
      {head + S("\x05Style\x0B\x02" "ab"), 18, "the data ends inside the set of Style"},
      {head + S("\x05Items\x01\x06\x01" "a"), 18, "the data ends inside the list of Items"},
      {head + S("\x05Items\x0E\x02\x00"), 15, "an item of the collection Items must open with the list tag 0x01, found 0x02"},
      {head + S("\x05Items\x0E\x01\x00"), 17, "the data ends inside the collection of Items"},
      {head + S("\x00"), 9, "the data ends inside the children of F"},
      {head + S("\x00\x00\x00"), 10, "data after the end of the form"},
      {S("TPF0\xF2\x06\x01x\x01T\x00\x00\x00"), 5, "the position of a component must be an integer, found tag 0x06"},
      {S("TPF0\xF2"), 5, "the data ends inside the position of a component"},
  };
  for (const Case& c : cases) {
    try {
      // Only the refusal matters here too. A case that is accepted falls through to the failure
      // below, and the loop goes on.
      FormDataToText(c.data);
      ADD_FAILURE() << "no error: " << c.message;
    } catch (const EFormDataError& e) {
      EXPECT_EQ(e.Message(), "Offset " + std::to_string(c.offset) + ": " + c.message);
      EXPECT_EQ(e.Offset(), c.offset);
    }
  }
}

// Every proper prefix of a form is refused, whichever byte or character it stops at.
TEST(FormTextErrors, EveryCutOffFormIsRefused) {
  // One form with a string of codes, a marked integer, a set, a list holding marked values and a
  // collection, binary data, and an inherited child with position and flags, so the cuts below
  // fall inside each of these. The text has 15 lines.
  const String text =
      "object Form1: TForm1\n"
      "  Caption = 'a'#13'b'\n"
      "  Left = Int16(5)\n"
      "  Font.Style = [fsBold, 'x y']\n"
      "  Items = (\n"
      "    LString('s')\n"
      "    Ident('i j')\n"
      "    <\n"
      "      item\n"
      "        Data = {\n"
      "          0102}\n"
      "      end>)\n"
      "  inherited Label1: TLabel [2] Flags($FB)\n"
      "  end\n"
      "end\n";
  const String data = FormTextToData(text);
  // Proves that the uncut form is accepted and that the text is in the writer's own spelling.
  // Without this, the refusals below could come from a form that was bad to begin with.
  ASSERT_EQ(FormDataToText(data), text);
  for (size_t n = 0; n < data.size(); ++n) {
    try {
      FormDataToText(data.substr(0, n));
      ADD_FAILURE() << "a form cut to " << n << " bytes was accepted";
    } catch (const EFormDataError& e) {
      // With fewer than four bytes the signature itself is incomplete, which is reported at offset
      // 0. From four bytes on, the error stands at the end of the data, so a cut to 20 bytes must
      // report offset 20.
      EXPECT_EQ(e.Offset(), n < 4 ? 0 : n) << e.what();
    }
  }
  // The text without its last line break is still the whole form; anything shorter is not.
  for (size_t n = 0; n + 1 < text.size(); ++n) {
    try {
      FormTextToData(text.substr(0, n));
      ADD_FAILURE() << "a text cut to " << n << " characters was accepted";
    } catch (const EFormTextError& e) {
      EXPECT_LE(e.Line(), 15) << e.what();
    }
  }
}

TEST(FormTextErrors, NestingDeeperThanTheReaderReadsIsRefusedWithoutExhaustingTheStack) {
  // Each level takes four bytes: class name T with its length, an empty name and an empty property
  // list. The next level then stands in its children list, which takes one more zero to close.
  // Unclosed streams serve the case where reading must stop long before the end.
  auto components = [](int levels, bool closed) {
    String s = "TPF0";
    for (int i = 0; i < levels; ++i) s += S("\x01T\x00\x00");
    if (closed) s += String(size_t(levels), '\0');
    return s;
  };
  // One property X whose value is a list in a list: as many opening tags 0x01 as levels, then as
  // many zeros to close them. The last two zeros end the root's properties and its children.
  auto lists = [](int levels) {
    return S("TPF0\x01T\x00\x01X") + String(size_t(levels), '\x01') + String(size_t(levels), '\0') + S("\x00\x00");
  };
  // Each level is a property X holding a collection with one open item, and the next level is a
  // property of that item. Closing a level takes two zeros, one for the item's properties and one
  // for the collection.
  auto collections = [](int levels) {
    String s = S("TPF0\x01T\x00");
    for (int i = 0; i < levels; ++i) s += S("\x01X\x0E\x01");
    for (int i = 0; i < levels; ++i) s += S("\x00\x00");
    return s + S("\x00\x00");
  };
  // The root and 32 levels below it, 32 lists or collections inside each other: as deep as the reader reads.
  EXPECT_NO_THROW(FormTextToData(FormDataToText(components(33, true))));
  EXPECT_NO_THROW(FormTextToData(FormDataToText(lists(32))));
  EXPECT_NO_THROW(FormTextToData(FormDataToText(collections(32))));
  // These three go one level past the depths accepted above, so the limit is pinned from both
  // sides.
  EXPECT_THROW(FormDataToText(components(34, true)), EFormDataError);
  EXPECT_THROW(FormDataToText(lists(33)), EFormDataError);
  EXPECT_THROW(FormDataToText(collections(33)), EFormDataError);
  try {
    FormDataToText(components(100000, false));
    ADD_FAILURE();
  } catch (const EFormDataError& e) {
    // 33 components of four bytes follow the four-byte signature, and 4 + 33 * 4 = 136 is where
    // the 34th begins. The offset shows that reading stopped there and did not go on through the
    // other levels.
    EXPECT_EQ(e.Message(), "Offset 136: components nested more than 32 deep");
  }
  try {
    FormDataToText(lists(100000));
    ADD_FAILURE();
  } catch (const EFormDataError& e) {
    // Nine bytes precede the first list tag and 32 lists are allowed, so the tag of the 33rd list
    // stands at 9 + 32 = 41.
    EXPECT_EQ(e.Message(), "Offset 41: values nested more than 32 deep");
  }

  String objects, parens;
  for (int i = 0; i < 100000; ++i) objects += "object X: T\n";
  try {
    FormTextToData(objects);
    ADD_FAILURE();
  } catch (const EFormTextError& e) {
    EXPECT_EQ(e.Message(), "Line 34, column 1: objects nested more than 32 deep");
  }
  try {
    FormTextToData("object F: T\n  X = " + String(100000, '(') + "\n");
    ADD_FAILURE();
  } catch (const EFormTextError& e) {
    // "  X = " takes six columns, so the first parenthesis is at column 7 and the 33rd at 7 + 32 =
    // 39.
    EXPECT_EQ(e.Message(), "Line 2, column 39: values nested more than 32 deep");
  }
  try {
    String items;
    for (int i = 0; i < 100000; ++i) items += " X = < item";
    FormTextToData("object F: T\n" + items);
    ADD_FAILURE();
  } catch (const EFormTextError& e) {
    // Each repeated piece is 11 characters long with its '<' as the sixth. After 32 accepted
    // pieces the 33rd '<' stands at 11 * 32 + 6 = 358.
    EXPECT_EQ(e.Message(), "Line 2, column " + std::to_string(11 * 32 + 6) + ": values nested more than 32 deep");
  }
}

}  // namespace
