// Binary form data to its text form: one pass over the bytes, each value written as
// it is read. Where a stream stores a value differently from what the writer would
// (a wider integer tag, a short vaLString, an unusual flag byte), the text says so.
#include <cstdio>
#include <cstring>
#include <vector>

#include "surface/streaming/FormText.h"
#include "surface/streaming/FormTextSyntax.h"

namespace {

using form_text::kHexBytesPerLine;
using form_text::kIndentPerLevel;
using form_text::kStringPieceColumns;

// Two digits even for small values, so 0x0A gives "0A": the reader of a binary block takes its
// digits in pairs.
String HexByte(uint8_t b) {
  static const char kDigits[] = "0123456789ABCDEF";
  return String{kDigits[b >> 4], kDigits[b & 15]};
}

// A string as quoted runs and #NNN codes, split into pieces of about `columns`
// columns (never inside a run's doubled quote or a code).
std::vector<String> StringPieces(std::string_view s, size_t columns) {
  // The width is tested before a character is added, so a piece can end a few columns beyond
  // `columns`: a doubled quote or a code such as #255 is finished first, and then the closing
  // quote.
  std::vector<String> pieces;
  String piece;
  bool quoted = false;
  for (char c : s) {
    if (piece.size() >= columns) {
      // Each piece must be a complete literal on its own line, so an open run is closed here and
      // the next printable character opens a new one.
      if (quoted) piece += '\'';
      pieces.push_back(std::move(piece));
      piece.clear();
      quoted = false;
    }
    if (form_text::IsPrintable(c)) {
      if (!quoted) piece += '\'';
      quoted = true;
      piece += c;
      if (c == '\'') piece += c;
    } else {
      if (quoted) piece += '\'';
      quoted = false;
      // The cast to uint8_t matters where char is signed: byte 0xE9 must come out as #233, not as
      // a negative number.
      piece += '#' + std::to_string(unsigned(uint8_t(c)));
    }
  }
  if (quoted) piece += '\'';
  // Within the loop a finished piece is followed at once by another character, so the last piece
  // is empty only for an empty string, which still needs a token to stand for it.
  if (piece.empty()) piece = "''";
  pieces.push_back(std::move(piece));
  return pieces;
}

// With SIZE_MAX as the width no split happens, so the first piece is the whole string. Names and
// casts rely on this, as they must stay on one line.
String Literal(std::string_view s) { return StringPieces(s, SIZE_MAX).front(); }

// The smallest integer tag that holds v, as the writer chooses it.
TValueType SmallestIntegerTag(int64_t v) {
  // For example 127 takes vaInt8, 128 takes vaInt16 and 32768 takes vaInt32.
  if (v >= -128 && v <= 127) return vaInt8;
  if (v >= -32768 && v <= 32767) return vaInt16;
  return vaInt32;
}

String IntegerText(TValueType tag, int64_t v) {
  const String digits = std::to_string(v);
  // 5 stored as vaInt8 gives "5", but stored as vaInt16 it gives "Int16(5)". A value read from a
  // single byte fits vaInt8, so no cast is needed for that tag.
  if (tag == SmallestIntegerTag(v)) return digits;
  return (tag == vaInt16 ? "Int16(" : "Int32(") + digits + ")";
}

// Where a value stands: after "Name =" on the property's line, or on a line of its own in a list.
enum class TPlace { AfterEquals, OwnLine };

// Walks the bytes once from front to back, with pos_ as the read position and out_ collecting the
// text. Component, Properties and Value call each other along the nesting of the data, and each
// consumes exactly the bytes of its construct, including the end tag. An object serves for one
// Run, which moves the text out.
class TDataToText {
 public:
  explicit TDataToText(std::string_view data) : data_(data) {}

  String Run() {
    if (data_.size() < 4 || std::memcmp(data_.data(), kFormSignature, 4) != 0)
      throw EFormDataError(0, "the signature TPF0 is missing");
    pos_ = 4;
    Component(0);
    if (pos_ != data_.size()) throw EFormDataError(pos_, "data after the end of the form");
    // NewLine puts the break before a line, so the last "end" still lacks one.
    out_ += '\n';
    return std::move(out_);
  }

 private:
  // Reading. `what` and `of` name the thing being read for the error message.
  [[noreturn]] void CutShort(const char* what, const String& of) {
    throw EFormDataError(data_.size(), String("the data ends inside ") + what + (of.empty() ? "" : " of " + of));
  }
  void Need(size_t count, const char* what, const String& of) {
    // Compares by subtraction because a count taken from the stream can be close to 4 GiB and pos_
    // + count could wrap where size_t has 32 bits. pos_ never passes the end, so the difference
    // cannot go below zero.
    if (data_.size() - pos_ < count) CutShort(what, of);
  }
  uint8_t PeekByte(const char* what, const String& of) {
    Need(1, what, of);
    return uint8_t(data_[pos_]);
  }
  uint8_t Byte(const char* what, const String& of) {
    uint8_t b = PeekByte(what, of);
    ++pos_;
    return b;
  }
  std::string_view Bytes(size_t count, const char* what, const String& of) {
    Need(count, what, of);
    // A view into the caller's bytes, not a copy.
    std::string_view bytes = data_.substr(pos_, count);
    pos_ += count;
    return bytes;
  }
  uint32_t LittleEndian32(const char* what, const String& of) {
    std::string_view b = Bytes(4, what, of);
    // Each byte is made unsigned before it is widened; a negative char would otherwise set all the
    // higher bits.
    return uint32_t(uint8_t(b[0])) | (uint32_t(uint8_t(b[1])) << 8) | (uint32_t(uint8_t(b[2])) << 16) |
           (uint32_t(uint8_t(b[3])) << 24);
  }
  String Str(const char* what, const String& of) {
    uint8_t n = Byte(what, of);
    return String(Bytes(n, what, of));
  }
  // The value after an integer tag.
  int64_t IntegerBody(uint8_t tag, const char* what, const String& of) {
    // The conversion to int8_t restores the sign, so byte 0xFF reads as -1; the wider tags do the
    // same with their own width.
    if (tag == vaInt8) return int8_t(Byte(what, of));
    if (tag == vaInt16) {
      std::string_view b = Bytes(2, what, of);
      return int16_t(uint16_t(uint8_t(b[0]) | (uint8_t(b[1]) << 8)));
    }
    return int32_t(LittleEndian32(what, of));
  }
  static bool IsIntegerTag(uint8_t tag) { return tag == vaInt8 || tag == vaInt16 || tag == vaInt32; }

  // Writing.
  void NewLine(int level) {
    out_ += '\n';
    out_.append(size_t(level) * kIndentPerLevel, ' ');
  }
  void Name(std::string_view name) { out_ += form_text::IsBareName(name) ? String(name) : Literal(name); }

  void Component(int depth) {
    // The root has depth 0, so a component at depth 32 is still accepted and one at 33 is refused.
    if (depth > kMaxFormNesting)
      throw EFormDataError(pos_, "components nested more than " + std::to_string(kMaxFormNesting) + " deep");
    const int level = depth;
    uint8_t flags = 0;
    bool hasFlags = false, hasPosition = false;
    String position;
    // A byte from 0xF0 up in this place is a flag byte, not the length of the class name. A class
    // name of 240 or more characters can therefore only follow a flag byte.
    if (PeekByte("the class name of a component", "") >= 0xF0) {
      flags = Byte("", "");
      hasFlags = true;
      if (flags & 0x02) {
        const size_t at = pos_;
        uint8_t tag = Byte("the position of a component", "");
        if (!IsIntegerTag(tag))
          throw EFormDataError(at, "the position of a component must be an integer, found tag 0x" + HexByte(tag));
        // The bytes hold the position before the class name, but the text shows it after, so it is
        // kept until the header is written.
        position = IntegerText(TValueType(tag), IntegerBody(tag, "the position of a component", ""));
        hasPosition = true;
      }
    }
    const size_t classAt = pos_;
    const String className = Str("the class name of a component", "");
    if (className.empty()) throw EFormDataError(classAt, "a component without a class name");
    const String name = Str("the name of a component", className);
    // Error messages name the component, or its class when it has no name.
    const String& where = name.empty() ? className : name;

    if (depth > 0) NewLine(level);
    // Inline wins when both bits are set; the Flags( ) part below then preserves the inherited
    // bit.
    const uint8_t kind = (flags & 0x04) ? 0x04 : (flags & 0x01);
    out_ += kind == 0x04 ? "inline " : kind == 0x01 ? "inherited " : "object ";
    if (!name.empty()) {
      Name(name);
      out_ += ": ";
    }
    Name(className);
    if (hasPosition) out_ += " [" + position + "]";
    // The bits that the keyword and the brackets already express. Flags 0xF3 with a position
    // implies 0x03 and needs nothing more. 0xF5 implies only 0x04, so Flags($F5) is added. 0xF0
    // implies nothing, and a plain "object" would read back without a flag byte, so it is written
    // out too.
    const uint8_t implied = kind | (hasPosition ? 0x02 : 0);
    if (hasFlags && (implied == 0 || flags != (0xF0 | implied))) out_ += " Flags($" + HexByte(flags) + ")";

    Properties(level + 1, where, 0);
    while (PeekByte("the children", where) != vaNull) Component(depth + 1);
    // Steps over the end tag that the loop has only peeked at.
    ++pos_;
    NewLine(level);
    out_ += "end";
  }

  void Properties(int level, const String& where, int depth) {
    for (;;) {
      const String name = Str("the name of a property", where);
      // The zero length byte of an empty name is the same byte as vaNull, so reading it also
      // consumes the end of the list.
      if (name.empty()) return;
      NewLine(level);
      Name(name);
      out_ += " =";
      Value(level, TPlace::AfterEquals, name, depth);
    }
  }

  void Value(int level, TPlace place, const String& property, int depth) {
    // Kept so that an error points at the tag and not at the byte after it.
    const size_t at = pos_;
    const uint8_t tag = Byte("the value", property);
    const char* lead = place == TPlace::AfterEquals ? " " : "";
    switch (tag) {
      case vaInt8:
      case vaInt16:
      case vaInt32:
        out_ += lead + IntegerText(TValueType(tag), IntegerBody(tag, "the value", property));
        return;
      case vaString:
        StringValue(Str("the value", property), level, place);
        return;
      case vaLString: {
        const uint32_t n = LittleEndian32("the length of the value", property);
        std::string_view s = Bytes(n, "the value", property);
        // Up to 255 characters the text reader would choose vaString, so the cast keeps the tag.
        // From 256 on it chooses vaLString by itself and no mark is needed.
        if (n <= 255)
          out_ += lead + String("LString(") + Literal(s) + ")";
        else
          StringValue(s, level, place);
        return;
      }
      case vaIdent: {
        const String ident = Str("the value", property);
        out_ += lead;
        // An identifier spelled "True", for instance, would read back as vaTrue if it stood bare.
        out_ += form_text::IsBareName(ident) ? ident : "Ident(" + Literal(ident) + ")";
        return;
      }
      case vaFalse:
        out_ += lead + String("False");
        return;
      case vaTrue:
        out_ += lead + String("True");
        return;
      case vaNil:
        out_ += lead + String("nil");
        return;
      case vaSet: {
        out_ += lead + String("[");
        bool first = true;
        for (String element = Str("the set", property); !element.empty(); element = Str("the set", property)) {
          if (!first) out_ += ", ";
          first = false;
          Name(element);
        }
        out_ += ']';
        return;
      }
      case vaList:
        // Checked before going deeper, which bounds the recursion whatever the data holds.
        Nest(at, depth);
        out_ += lead + String("(");
        while (PeekByte("the list", property) != vaNull) {
          NewLine(level + 1);
          Value(level + 1, TPlace::OwnLine, property, depth + 1);
        }
        ++pos_;
        out_ += ')';
        return;
      case vaCollection:
        Nest(at, depth);
        out_ += lead + String("<");
        for (;;) {
          const size_t itemAt = pos_;
          const uint8_t itemTag = Byte("the collection", property);
          if (itemTag == vaNull) break;
          if (itemTag != vaList)
            throw EFormDataError(itemAt, "an item of the collection " + property +
                                             " must open with the list tag 0x01, found 0x" + HexByte(itemTag));
          NewLine(level + 1);
          out_ += "item";
          // Reads up to the empty name that ends the properties, which is at the same time the
          // vaNull that closes the item.
          Properties(level + 2, property, depth + 1);
          NewLine(level + 1);
          out_ += "end";
        }
        out_ += '>';
        return;
      case vaBinary: {
        const uint32_t n = LittleEndian32("the size of the binary value", property);
        std::string_view bytes = Bytes(n, "the binary value", property);
        out_ += lead + String("{");
        for (size_t i = 0; i < bytes.size(); ++i) {
          // Starts a line before bytes 0, 32, 64 and so on; an empty value stays "{}".
          if (i % kHexBytesPerLine == 0) NewLine(level + 1);
          out_ += HexByte(uint8_t(bytes[i]));
        }
        out_ += '}';
        return;
      }
      case vaNull:
        throw EFormDataError(at, "the value of " + property + " is missing (found the end tag 0x00)");
      default:
        throw EFormDataError(at, "unknown value tag 0x" + HexByte(tag) + " in the value of " + property);
    }
  }

  // Before a list or collection at `at` that would lie one deeper than depth.
  void Nest(size_t at, int depth) {
    if (depth + 1 > kMaxFormNesting)
      throw EFormDataError(at, "values nested more than " + std::to_string(kMaxFormNesting) + " deep");
  }

  // Writes its own leading blank, because whether one is wanted depends on the number of pieces: a
  // split string starts on a new line and must leave no blank after the "=".
  void StringValue(std::string_view s, int level, TPlace place) {
    const std::vector<String> pieces = StringPieces(s, kStringPieceColumns);
    if (pieces.size() == 1) {
      if (place == TPlace::AfterEquals) out_ += ' ';
      out_ += pieces[0];
      return;
    }
    // A long string continues on lines of its own, one level in from its property.
    const int pieceLevel = place == TPlace::AfterEquals ? level + 1 : level;
    for (size_t i = 0; i < pieces.size(); ++i) {
      // In a list the caller has already begun the line for the first piece.
      if (i > 0 || place == TPlace::AfterEquals) NewLine(pieceLevel);
      out_ += pieces[i];
      if (i + 1 < pieces.size()) out_ += " +";
    }
  }

  std::string_view data_;
  size_t pos_ = 0;
  String out_;
};

}  // namespace

// Looks at the signature alone; damage further on shows only when the data is converted.
bool IsFormData(std::string_view bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), kFormSignature, 4) == 0;
}

String FormDataToText(std::string_view data) { return TDataToText(data).Run(); }
