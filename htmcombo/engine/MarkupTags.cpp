/*
 * Maps the letters after "<" or "</" to a TagKind, reading no attributes and keeping no state.
 * RecognizeTag checks the length and picks the opening or closing table; each table switches on
 * the upper-cased letter and, for some letters, on the character after it. Matching is by prefix,
 * so longer names share an entry: "<HR>" and "<HTML>" both give Rule.
 */
#include "htmcombo/engine/MarkupTags.h"

#include "htmcombo/engine/MarkupReading.h"

namespace {

// "<SUB>" and "<SUP>" are compared whole, in any case.
bool StartsNoCase(std::string_view Text, std::string_view Tag) {
  if (Text.size() < Tag.size()) return false;
  // Only Text is folded to upper case, so Tag has to be passed in upper case.
  for (size_t i = 0; i < Tag.size(); ++i)
    if (UpperAscii(Text[i]) != Tag[i]) return false;
  return true;
}

TagKind Opening(char Letter, char Next, std::string_view Text) {
  switch (Letter) {
    case 'A': return TagKind::AnchorStart;
    case 'B':
      switch (UpperAscii(Next)) {
        case '>': return TagKind::Bold;
        case 'R': return TagKind::LineBreak;
        case 'L': return TagKind::Blink;
        case 'O': return TagKind::Body;
        default: return TagKind::Unrecognised;
      }
    case 'F': return TagKind::Font;
    case 'H': return TagKind::Rule;
    case 'I':
      switch (UpperAscii(Next)) {
        case '>': return TagKind::Italic;
        case 'N': return TagKind::Indent;
        case 'M': return TagKind::Image;
        default: return TagKind::Unrecognised;
      }
    case 'L': return TagKind::ListItem;
    case 'P': return TagKind::Paragraph;
    case 'R': return TagKind::Rotation;
    case 'S':
      switch (UpperAscii(Next)) {
        case '>': return TagKind::StrikeOut;
        case 'H': return TagKind::Shadow;
        default:
          // The "U" after "S" does not decide yet: the whole tag is compared, and "<SUMMARY>" ends
          // as Unrecognised.
          if (StartsNoCase(Text, "<SUB>")) return TagKind::Subscript;
          if (StartsNoCase(Text, "<SUP>")) return TagKind::Superscript;
          return TagKind::Unrecognised;
      }
    case 'U': return Next == '>' ? TagKind::Underline : TagKind::ListLevelUp;
    case 'Z': return TagKind::Hidden;
    default: return TagKind::Unrecognised;
  }
}

TagKind Closing(char Letter, char Next) {
  switch (Letter) {
    case 'A': return TagKind::AnchorEnd;
    // Only ">" right after the letter ends bold, so "</BODY>" and "</BLINK>" give TextColorEnd.
    case 'B': return Next == '>' ? TagKind::BoldEnd : TagKind::TextColorEnd;
    case 'F': return TagKind::FontEnd;
    case 'I': return TagKind::ItalicEnd;
    case 'P': return TagKind::ParagraphEnd;
    case 'R': return TagKind::RotationEnd;
    case 'S':
      switch (UpperAscii(Next)) {
        case 'U': return TagKind::SubSupEnd;
        case 'H': return TagKind::ShadowEnd;
        default: return TagKind::StrikeOutEnd;
      }
    case 'U': return Next == '>' ? TagKind::UnderlineEnd : TagKind::ListLevelDown;
    case 'Z': return TagKind::HiddenEnd;
    default: return TagKind::Unrecognised;
  }
}

}  // namespace

TagKind RecognizeTag(std::string_view Text) {
  if (Text.size() < 3 || Text[0] != '<') return TagKind::Unrecognised;
  // The length check keeps Text[3] in range; a bare "</B" goes to Opening, where "/" has no case.
  if (Text[1] == '/' && Text.size() > 3) return Closing(UpperAscii(Text[2]), Text[3]);
  return Opening(UpperAscii(Text[1]), Text[2], Text);
}
