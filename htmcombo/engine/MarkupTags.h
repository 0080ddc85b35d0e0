#pragma once
// Recognition of markup tags by their first letters. Tags are told apart by the
// letter after "<" or "</" and, for some, by the character after the letter; what
// the tables do not list is unrecognised and is removed without effect.
#include <cstdint>
#include <string_view>

enum class TagKind : uint8_t {
  Unrecognised,
  // Opening tags.
  AnchorStart,    // "<A"
  Bold,           // "<B>"
  LineBreak,      // "<BR"
  Blink,          // "<BL"
  Body,           // "<BO"
  Font,           // "<F"
  Rule,           // "<H"
  Italic,         // "<I>"
  Indent,         // "<IN"
  Image,          // "<IM"
  ListItem,       // "<L"
  Paragraph,      // "<P"
  Rotation,       // "<R"
  StrikeOut,      // "<S>"
  Shadow,         // "<SH"
  Subscript,      // "<SUB>"
  Superscript,    // "<SUP>"
  Underline,      // "<U>"
  ListLevelUp,    // "<U" and any other character
  Hidden,         // "<Z"
  // Closing tags.
  AnchorEnd,      // "</A"
  BoldEnd,        // "</B>"
  TextColorEnd,   // "</B" and any other character
  FontEnd,        // "</F"
  ItalicEnd,      // "</I"
  ParagraphEnd,   // "</P"
  RotationEnd,    // "</R"
  SubSupEnd,      // "</SU"
  ShadowEnd,      // "</SH"
  StrikeOutEnd,   // "</S" and any other character
  UnderlineEnd,   // "</U>"
  ListLevelDown,  // "</U" and any other character
  HiddenEnd,      // "</Z"
};

// The tag at the front of Text, which begins with "<" and has at least three characters.
// A closing tag needs more than three: "</B" alone reads as an opening tag of letter "/".
TagKind RecognizeTag(std::string_view Text);
