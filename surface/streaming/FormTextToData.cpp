// Form text to binary form data: a recursive descent over the tokens that writes
// the bytes as it goes, integers with the smallest tag and strings as vaString up
// to 255 characters, the way the writer stores them, unless the text says otherwise.
#include <climits>

#include "surface/streaming/FormText.h"
#include "surface/streaming/FormTextScanner.h"
#include "surface/streaming/FormTextSyntax.h"

namespace {

using Kind = TFormTokenKind;

// "end" and "item" are reserved too but open no component, so they are not included here.
bool IsComponentKeyword(const TFormToken& t) {
  return t.IsWord("object") || t.IsWord("inherited") || t.IsWord("inline");
}

// Must agree with the choice made when binary data is turned into text: there the cast is left out
// exactly when the tag is the smallest, and here that tag has to be found again from the number
// alone.
TValueType SmallestIntegerTag(int64_t v) {
  if (v >= -128 && v <= 127) return vaInt8;
  if (v >= -32768 && v <= 32767) return vaInt16;
  return vaInt32;
}

// The value must fit its tag, because only the tag's number of low bytes is written.
struct TInteger {
  int64_t value;
  TValueType tag;
};

// Component, Property and Value follow the nesting of the text and call each other through List
// and Collection. Each takes its construct from the scanner up to the last token and leaves the
// next one unread. Bytes are only ever appended to out_, so whatever must come first in the binary
// form has to be parsed before anything is written. An error throws and leaves the partial output
// behind with the object.
class TTextToData {
 public:
  explicit TTextToData(std::string_view text) : scan_(text) {}

  String Run() {
    out_.append(kFormSignature, 4);
    const TFormToken& first = scan_.Peek();
    if (!IsComponentKeyword(first))
      Fail(first, "expected 'object' at the start of the form, found " + first.Describe());
    Component(0);
    // The binary form has room for one root component, so a second object after it is refused.
    const TFormToken& rest = scan_.Peek();
    if (rest.kind != Kind::End) Fail(rest, "expected nothing after the form's last 'end', found " + rest.Describe());
    return std::move(out_);
  }

 private:
  [[noreturn]] static void Fail(const TFormToken& at, const String& what) { TFormTextScanner::Fail(at, what); }

  // Writing.
  void Tag(uint8_t tag) { out_ += char(tag); }
  void LittleEndian32(uint32_t v) {
    // Lowest byte first, whatever the byte order of the machine.
    for (int shift = 0; shift < 32; shift += 8) out_ += char(uint8_t(v >> shift));
  }
  void Str(const String& s, const TFormToken& at, const char* what) {
    // The length is stored in one byte; a longer string would wrap the count and shift all that
    // follows.
    if (s.size() > 255) Fail(at, String(what) + " longer than 255 characters");
    out_ += char(uint8_t(s.size()));
    out_ += s;
  }
  void Integer(TInteger n) {
    Tag(n.tag);
    // Gives the two's complement bits, so -2 as vaInt16 is written as FE FF.
    const uint32_t bits = uint32_t(int32_t(n.value));
    const int bytes = n.tag == vaInt8 ? 1 : n.tag == vaInt16 ? 2 : 4;
    for (int i = 0; i < bytes; ++i) out_ += char(uint8_t(bits >> (8 * i)));
  }
  void Bytes(TValueType tag, const String& bytes, const TFormToken& at) {
    // The size is stored as an unsigned 32-bit count.
    if (bytes.size() > UINT32_MAX) Fail(at, "value longer than 4 GiB");
    Tag(tag);
    LittleEndian32(uint32_t(bytes.size()));
    out_ += bytes;
  }

  // Reading.
  void Expect(char symbol, const String& where) {
    const TFormToken t = scan_.Next();
    if (!t.Is(symbol)) Fail(t, String("expected '") + symbol + "' " + where + ", found " + t.Describe());
  }

  // Quoted parts joined by "+".
  String StringValue() {
    // The caller has already seen that a string comes next, so the first token is taken unchecked.
    String s = scan_.Next().text;
    while (scan_.Peek().Is('+')) {
      scan_.Next();
      TFormToken part = scan_.Next();
      if (part.kind != Kind::String) Fail(part, "expected a string after '+', found " + part.Describe());
      s += part.text;
    }
    return s;
  }

  // A bare name or a quoted one.
  String NameValue(const String& what) {
    const TFormToken& t = scan_.Peek();
    // A quoted name may be joined with "+" and may be empty. Callers that cannot store an empty
    // one check for it themselves; an empty component name is allowed.
    if (t.kind == Kind::String) return StringValue();
    if (t.kind == Kind::Name && !form_text::IsReservedWord(t.text)) return scan_.Next().text;
    if (t.kind == Kind::Name) Fail(t, t.text + " is a reserved word; quote it ('" + t.text + "') to use it as " + what);
    Fail(t, "expected " + what + ", found " + t.Describe());
  }

  static bool IsIntegerCast(const TFormToken& t) {
    // The "(" tells a cast from an identifier that happens to be spelled Int8.
    return t.parenFollows && (t.IsWord("Int8") || t.IsWord("Int16") || t.IsWord("Int32"));
  }

  // A number, or Int8/Int16/Int32(number) for a wider tag than the number needs.
  TInteger IntegerValue(const String& what) {
    TFormToken t = scan_.Next();
    if (t.kind == Kind::Integer) return {t.number, SmallestIntegerTag(t.number)};
    if (!IsIntegerCast(t)) Fail(t, "expected " + what + ", found " + t.Describe());
    // Takes the "(", whose presence parenFollows has already shown.
    scan_.Next();
    const TFormToken n = scan_.Next();
    if (n.kind != Kind::Integer) Fail(n, "expected an integer in " + t.text + "( ), found " + n.Describe());
    Expect(')', "to close " + t.text + "(");
    const TValueType tag = t.IsWord("Int8") ? vaInt8 : t.IsWord("Int16") ? vaInt16 : vaInt32;
    // The three tags rise with their width, so they can be compared. 300 needs vaInt16, which is
    // above vaInt8, and Int8(300) fails; Int32(5) passes and keeps its wide tag.
    if (SmallestIntegerTag(n.number) > tag) Fail(n, std::to_string(n.number) + " does not fit in " + t.text);
    return {n.number, tag};
  }

  // The text gives name, class and position in that order, while the bytes hold flag byte,
  // position, class and name. The header is therefore parsed completely before its first byte is
  // written.
  void Component(int depth) {
    const TFormToken keyword = scan_.Next();
    if (depth > kMaxFormNesting)
      Fail(keyword, "objects nested more than " + std::to_string(kMaxFormNesting) + " deep");
    const uint8_t kind = keyword.IsWord("inherited") ? 0x01 : keyword.IsWord("inline") ? 0x04 : 0;

    // A copy, because the peeked token is gone once NameValue takes it, and errors about the name
    // still need its place.
    const TFormToken nameAt = scan_.Peek();
    String name = NameValue("a component or class name");
    TFormToken classAt = nameAt;
    String className;
    // Without a ":" the single name is the class: "object TPanel" has the class TPanel and an
    // empty component name.
    if (scan_.Peek().Is(':')) {
      scan_.Next();
      classAt = scan_.Peek();
      className = NameValue("a class name");
    } else {
      className = std::move(name);
      name.clear();
    }
    if (className.empty()) Fail(classAt, "a component needs a class name");
    const String& where = name.empty() ? className : name;

    bool hasPosition = false;
    TInteger position{};
    if (scan_.Peek().Is('[')) {
      scan_.Next();
      position = IntegerValue("the position of " + where);
      Expect(']', "after the position of " + where);
      hasPosition = true;
    }
    // "inherited Button1: TButton [2]" gives 0x01 | 0x02 and so the flag byte 0xF3. A plain object
    // without a position gives 0, and -1 then means that no flag byte is written.
    const uint8_t implied = kind | (hasPosition ? 0x02 : 0);
    int flagByte = implied ? 0xF0 | implied : -1;
    // The test for "(" leaves a property that is called Flags, followed by "=", to the property
    // loop.
    if (scan_.Peek().IsWord("Flags") && scan_.Peek().parenFollows) flagByte = FlagByte(keyword, hasPosition);
    // Without a flag byte the length of the class name comes first, and from 0xF0 up it would
    // itself be read as a flag byte.
    if (flagByte < 0 && className.size() >= 0xF0)
      Fail(classAt, "a class name of 240 characters or more needs a flag byte before it; add Flags($F0)");

    if (flagByte >= 0) Tag(uint8_t(flagByte));
    if (hasPosition) Integer(position);
    Str(className, classAt, "a class name");
    Str(name, nameAt, "a component name");

    // Stops at "end" or at the first child without taking the token, so the second loop can decide
    // on it.
    for (;;) {
      const TFormToken& t = scan_.Peek();
      if (t.IsWord("end") || IsComponentKeyword(t)) break;
      if (t.kind == Kind::End) Unclosed(t, where, keyword);
      Property(where, 0);
    }
    // Closes the property list, and is needed even when there are no properties.
    Tag(vaNull);
    for (;;) {
      const TFormToken& t = scan_.Peek();
      if (t.IsWord("end")) break;
      if (IsComponentKeyword(t)) {
        Component(depth + 1);
        continue;
      }
      if (t.kind == Kind::End) Unclosed(t, where, keyword);
      // The property list is already closed in the output, so a later property has no place to go;
      // this common slip gets its own message.
      if (t.kind == Kind::String || (t.kind == Kind::Name && !form_text::IsReservedWord(t.text)))
        Fail(t, "a property of " + where + " after an object inside it; properties come first");
      Fail(t, "expected 'object' or 'end' in " + where + ", found " + t.Describe());
    }
    scan_.Next();
    // Ends the children, and with them the component.
    Tag(vaNull);
  }

  [[noreturn]] void Unclosed(const TFormToken& at, const String& where, const TFormToken& keyword) {
    Fail(at, "expected 'end' of " + where + " (line " + std::to_string(keyword.line) + "), found " + at.Describe());
  }

  // Flags($Fx) after a header: the flag byte as stored, which must agree with the
  // header's keyword and position.
  int FlagByte(const TFormToken& keyword, bool hasPosition) {
    const TFormToken at = scan_.Next();
    // Takes the "(" that the caller has seen through parenFollows.
    scan_.Next();
    const TFormToken n = scan_.Next();
    if (n.kind != Kind::Integer || n.number < 0xF0 || n.number > 0xFF)
      Fail(n, "expected a flag byte from $F0 to $FF in Flags( ), found " + n.Describe());
    Expect(')', "to close Flags(");
    const int flags = int(n.number);
    // The 0x02 bit announces a position ahead of the class name. If bit and brackets disagreed,
    // the class name would be read as a position, or the position as the class name.
    if (bool(flags & 0x02) != hasPosition)
      Fail(at, hasPosition ? "Flags( ) without the position flag $02 for a component with a position"
                           : "Flags( ) with the position flag $02 for a component without a position [ ]");
    // Inline goes before inherited, as in the conversion to text, so $F5 belongs to "inline".
    const char* implied = (flags & 0x04) ? "inline" : (flags & 0x01) ? "inherited" : "object";
    if (!keyword.IsWord(implied)) Fail(at, "these flags belong to '" + String(implied) + "', not '" + keyword.text + "'");
    return flags;
  }

  void Property(const String& where, int depth) {
    const TFormToken at = scan_.Peek();
    if (at.kind != Kind::Name && at.kind != Kind::String)
      Fail(at, "expected a property of " + where + " or 'end', found " + at.Describe());
    const String name = NameValue("a property name");
    // An empty name is a zero byte, which would end the property list at this point.
    if (name.empty()) Fail(at, "a property needs a name");
    Str(name, at, "a property name");
    Expect('=', "after the property " + name);
    Value(name, depth);
  }

  void Value(const String& property, int depth) {
    // Refers to the scanner's peeked token, so the cases below copy it, or finish with it, before
    // they take it.
    const TFormToken& t = scan_.Peek();
    switch (t.kind) {
      case Kind::Integer:
        Integer(IntegerValue("a value"));
        return;
      case Kind::String: {
        const TFormToken at = t;
        const String s = StringValue();
        // 255 characters still fit the length byte of vaString; 256 need vaLString.
        if (s.size() > 255) {
          Bytes(vaLString, s, at);
        } else {
          Tag(vaString);
          Str(s, at, "a string");
        }
        return;
      }
      case Kind::Name:
        if (IsIntegerCast(t)) {
          Integer(IntegerValue("a value"));
        } else if (t.parenFollows && (t.IsWord("LString") || t.IsWord("Ident"))) {
          Cast();
        } else if (t.IsWord("True") || t.IsWord("False") || t.IsWord("nil")) {
          Tag(t.IsWord("True") ? vaTrue : t.IsWord("False") ? vaFalse : vaNil);
          scan_.Next();
        } else if (form_text::IsReservedWord(t.text)) {
          // To store such a word as an identifier value, the text has to say Ident('end').
          Fail(t, "expected a value for " + property + ", found " + t.text);
        } else {
          // A cast name such as LString without a "(" ends up here as well and is stored as an
          // ordinary identifier.
          const TFormToken at = scan_.Next();
          Tag(vaIdent);
          Str(at.text, at, "an identifier");
        }
        return;
      case Kind::Symbol:
        if (t.Is('[')) return Set(property);
        if (t.Is('(')) return List(property, depth);
        if (t.Is('<')) return Collection(property, depth);
        if (t.Is('{')) {
          const TFormToken open = scan_.Next();
          // Has to follow the Next directly: a Peek in between would scan the digits as tokens.
          return Bytes(vaBinary, scan_.HexBlock(open), open);
        }
        // Any other symbol, such as a stray ")", shares the error after the switch.
        break;
      case Kind::End:
        break;
    }
    Fail(t, "expected a value for " + property + ", found " + t.Describe());
  }

  // LString('...') and Ident('...').
  void Cast() {
    const TFormToken cast = scan_.Next();
    scan_.Next();
    const TFormToken at = scan_.Peek();
    if (at.kind != Kind::String) Fail(at, "expected a string in " + cast.text + "( ), found " + at.Describe());
    const String s = StringValue();
    if (cast.IsWord("LString")) {
      // Uses vaLString whatever the length, which is how a short string keeps that tag.
      Bytes(vaLString, s, at);
    } else {
      Tag(vaIdent);
      Str(s, at, "an identifier");
    }
    Expect(')', "to close " + cast.text + "(");
  }

  void Nest(const TFormToken& open, int depth) {
    // Values directly in a component's properties have depth 0, so 32 levels of lists and
    // collections are accepted and the next one is refused.
    if (depth + 1 > kMaxFormNesting)
      Fail(open, "values nested more than " + std::to_string(kMaxFormNesting) + " deep");
  }

  void Set(const String& property) {
    scan_.Next();
    Tag(vaSet);
    // The empty set is handled apart because the loop requires an element first. For the same
    // reason "[a,]" is an error.
    if (scan_.Peek().Is(']')) {
      scan_.Next();
    } else {
      for (;;) {
        const TFormToken at = scan_.Peek();
        const String element = NameValue("an element of the set " + property);
        // An empty name marks the end of a set in the binary form and would cut off the elements
        // after it.
        if (element.empty()) Fail(at, "an empty element in the set " + property);
        Str(element, at, "a set element");
        const TFormToken separator = scan_.Next();
        if (separator.Is(']')) break;
        if (!separator.Is(','))
          Fail(separator, "expected ',' or ']' in the set " + property + ", found " + separator.Describe());
      }
    }
    Tag(vaNull);
  }

  void List(const String& property, int depth) {
    const TFormToken open = scan_.Next();
    Nest(open, depth);
    Tag(vaList);
    for (;;) {
      const TFormToken& t = scan_.Peek();
      if (t.Is(')')) break;
      if (t.kind == Kind::End)
        Fail(t, "expected ')' to close the list of " + property + " (line " + std::to_string(open.line) + ")");
      // List elements need only blanks between them: 'a' 'b' are two strings, while 'a' + 'b' is
      // one. A comma is not accepted.
      Value(property, depth + 1);
    }
    scan_.Next();
    Tag(vaNull);
  }

  void Collection(const String& property, int depth) {
    const TFormToken open = scan_.Next();
    Nest(open, depth);
    Tag(vaCollection);
    for (;;) {
      const TFormToken item = scan_.Next();
      if (item.Is('>')) break;
      if (!item.IsWord("item"))
        Fail(item, "expected 'item' or '>' in the collection " + property + ", found " + item.Describe());
      // An item is stored as a list of its own. A collection with one item therefore ends in two
      // vaNull bytes, the first closing the item and the second the collection.
      Tag(vaList);
      for (;;) {
        const TFormToken& t = scan_.Peek();
        if (t.IsWord("end")) break;
        // Caught here so that the message can name the line where the unfinished item began.
        if (t.kind == Kind::End || IsComponentKeyword(t) || t.IsWord("item"))
          Fail(t, "expected a property or 'end' of the item of " + property + " (line " + std::to_string(item.line) +
                      "), found " + t.Describe());
        Property("the item of " + property, depth + 1);
      }
      scan_.Next();
      Tag(vaNull);
    }
    Tag(vaNull);
  }

  TFormTextScanner scan_;
  String out_;
};

}  // namespace

// The converter lives for this one call, so the text need not outlast it.
String FormTextToData(std::string_view text) { return TTextToData(text).Run(); }
