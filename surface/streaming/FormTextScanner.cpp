/*
 * Cuts a form text into tokens on demand, holding at most one token of lookahead. Peek scans it
 * and Next hands it over, so the read position already stands behind a peeked token. HexBlock
 * reads characters directly from that position and therefore has to be called right after Next,
 * before another Peek. Tokens carry their own start, which lets a caller report an error there
 * after the scanner has moved on.
 */
#include "surface/streaming/FormTextScanner.h"

#include <climits>

#include "surface/streaming/FormTextSyntax.h"
#include "surface/streaming/SameText.h"

namespace {

using form_text::IsNamePart;
using form_text::IsNameStart;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for anything that is not a digit; callers test for a negative result, which also ends
// a run of digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

String ByteText(char c) {
  static const char kDigits[] = "0123456789ABCDEF";
  if (form_text::IsPrintable(c)) return String("'") + c + "'";
  return String("byte 0x") + kDigits[uint8_t(c) >> 4] + kDigits[uint8_t(c) & 15];
}

}  // namespace

// Because the kind is tested, a quoted 'end' is not the keyword, and so quoting lets a reserved
// word serve as a name.
bool TFormToken::IsWord(std::string_view word) const { return kind == TFormTokenKind::Name && SameText(text, word); }

String TFormToken::Describe() const {
  switch (kind) {
    case TFormTokenKind::End: return "the end of the text";
    // A name can be of any length, so an error message quotes at most its first 64 characters.
    case TFormTokenKind::Name: return text.size() <= 64 ? text : text.substr(0, 64) + "...";
    case TFormTokenKind::String: return "a string";
    case TFormTokenKind::Integer: return "the number " + std::to_string(number);
    case TFormTokenKind::Symbol: return "'" + text + "'";
  }
  return "?";
}

// Moving lineStart_ along with pos_ keeps the first character after the mark at column 1.
TFormTextScanner::TFormTextScanner(std::string_view text) : text_(text) {
  // A byte-order mark that an editor put in front is no part of the form.
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = lineStart_ = 3;
}

void TFormTextScanner::Fail(const TFormToken& at, const String& what) {
  throw EFormTextError(at.line, at.column, what);
}

void TFormTextScanner::FailHere(const String& what) { throw EFormTextError(line_, Column(), what); }

// The reference points into peeked_ and ends with the following Next, so a caller that needs the
// token longer must copy it.
const TFormToken& TFormTextScanner::Peek() {
  if (!peeked_) peeked_ = Scan();
  return *peeked_;
}

TFormToken TFormTextScanner::Next() {
  Peek();
  TFormToken token = std::move(*peeked_);
  peeked_.reset();
  return token;
}

void TFormTextScanner::SkipBlanks() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c == '\n') {
      ++pos_;
      // Stops counting at INT_MAX, since overflow of an int is undefined.
      if (line_ < INT_MAX) ++line_;
      lineStart_ = pos_;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++pos_;
    } else {
      return;
    }
  }
}

TFormToken TFormTextScanner::Scan() {
  SkipBlanks();
  TFormToken token;
  token.line = line_;
  token.column = Column();
  // A fresh token has the kind End, so at the end of the text each further call gives End again.
  if (pos_ == text_.size()) return token;
  const char c = text_[pos_];
  // The zero character stands for "nothing follows" and matches none of the tests below.
  const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
  if (IsNameStart(c)) {
    const size_t start = pos_;
    // One round for each part of a dotted name: "Form2.ImageList1" becomes a single token, while
    // "Form2." or "Form2.1" fails after the dot.
    for (;;) {
      while (pos_ < text_.size() && IsNamePart(text_[pos_])) ++pos_;
      if (pos_ == text_.size() || text_[pos_] != '.') break;
      ++pos_;
      if (pos_ == text_.size() || !IsNameStart(text_[pos_])) FailHere("expected a name after '.'");
    }
    token.kind = TFormTokenKind::Name;
    token.text = String(text_.substr(start, pos_ - start));
    // Only a "(" without a blank before it counts, so "Int8(5)" can be a cast and "Int8 (5)"
    // cannot.
    token.parenFollows = pos_ < text_.size() && text_[pos_] == '(';
    return token;
  }
  if (c == '\'' || c == '#') {
    ScanString(token);
    return token;
  }
  // A sign belongs to a number only with a digit or "$" right behind it. Any other "+" goes on to
  // the symbols, where it joins strings.
  if (IsDigit(c) || c == '$' || ((c == '-' || c == '+') && (IsDigit(next) || next == '$'))) {
    ScanNumber(token);
    return token;
  }
  if (std::string_view("=:[](),<>{}+").find(c) != std::string_view::npos) {
    token.kind = TFormTokenKind::Symbol;
    token.text = String(1, c);
    ++pos_;
    return token;
  }
  if (form_text::IsPrintable(c)) FailHere("unexpected character " + ByteText(c));
  FailHere("unexpected " + ByteText(c) + "; characters outside printable ASCII stand in strings as #NNN");
}

// Quoted runs and # codes that touch form one token: 'a'#10'b' gives three bytes. A blank between
// them ends the token.
void TFormTextScanner::ScanString(TFormToken& token) {
  token.kind = TFormTokenKind::String;
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c == '\'') {
      // Remembered because a missing closing quote is noticed only at the end of the line, while
      // the error should point at its start.
      const int openLine = line_, openColumn = Column();
      ++pos_;
      for (;;) {
        if (pos_ == text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r')
          throw EFormTextError(openLine, openColumn, "string not closed on its line");
        const char d = text_[pos_];
        if (d == '\'') {
          ++pos_;
          // Two quotes in a row are one quote character and the run goes on; a single one ends it.
          if (pos_ < text_.size() && text_[pos_] == '\'') {
            token.text += '\'';
            ++pos_;
            continue;
          }
          break;
        }
        if (!form_text::IsPrintable(d))
          FailHere(ByteText(d) + " in a string; write it as #" + std::to_string(unsigned(uint8_t(d))));
        token.text += d;
        ++pos_;
      }
    } else if (c == '#') {
      const int hashColumn = Column();
      ++pos_;
      if (pos_ == text_.size() || !IsDigit(text_[pos_])) FailHere("expected a character code after '#'");
      unsigned code = 0;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) {
        code = code * 10 + unsigned(text_[pos_] - '0');
        // Tested after each digit, so the code never exceeds 2559 and cannot overflow however many
        // digits follow.
        if (code > 255) throw EFormTextError(line_, hashColumn, "character code above #255");
        ++pos_;
      }
      token.text += char(code);
    } else {
      return;
    }
  }
}

void TFormTextScanner::ScanNumber(TFormToken& token) {
  token.kind = TFormTokenKind::Integer;
  bool negative = false;
  if (text_[pos_] == '-' || text_[pos_] == '+') negative = text_[pos_++] == '-';
  uint64_t value = 0;
  bool tooBig = false;
  if (text_[pos_] == '$') {
    token.hex = true;
    ++pos_;
    if (pos_ == text_.size() || HexDigit(text_[pos_]) < 0) FailHere("expected hexadecimal digits after '$'");
    while (pos_ < text_.size() && HexDigit(text_[pos_]) >= 0) {
      value = value * 16 + unsigned(HexDigit(text_[pos_++]));
      tooBig = tooBig || value > 0xFFFFFFFFu;
      // tooBig stays set while the value restarts from 0, so a number of any length is read to its
      // end without wrapping and is then reported as out of range.
      if (tooBig) value = 0;
    }
  } else {
    while (pos_ < text_.size() && IsDigit(text_[pos_])) {
      value = value * 10 + unsigned(text_[pos_++] - '0');
      // The limit here is the magnitude of -2147483648; whether the sign permits it is decided
      // below.
      tooBig = tooBig || value > 0x80000000u;
      if (tooBig) value = 0;
    }
  }
  // Without this check "12abc" would split into a number and a name, and the error would surface
  // later and less clearly.
  if (pos_ < text_.size() && (IsNamePart(text_[pos_]) || text_[pos_] == '.')) {
    if (text_[pos_] == '.' && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1]))
      Fail(token, "numbers with a fraction are not part of form data");
    FailHere("unexpected character " + ByteText(text_[pos_]) + " after a number");
  }
  // Decimal numbers are 32-bit signed; $hex up to $FFFFFFFF gives the 32 bits as written.
  if (token.hex && !negative && !tooBig) {
    // $FFFFFFFF becomes -1 and $00FF8000 becomes 16744448.
    token.number = int32_t(uint32_t(value));
    return;
  }
  // Hexadecimal numbers with a minus sign come here too: -$80000000 is accepted and -$80000001 is
  // not.
  const uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
  if (tooBig || value > limit) Fail(token, "integer out of the 32-bit range");
  token.number = negative ? -int64_t(value) : int64_t(value);
}

// Works below the level of tokens, since Scan would take digits such as 00FF for a number followed
// by a stray letter.
String TFormTextScanner::HexBlock(const TFormToken& open) {
  String bytes;
  for (;;) {
    // Blanks are skipped only before a pair, so a line break between the two digits of a byte is
    // an error.
    SkipBlanks();
    if (pos_ == text_.size()) Fail(open, "binary value not closed: expected '}'");
    const char c = text_[pos_];
    if (c == '}') {
      ++pos_;
      return bytes;
    }
    const int high = HexDigit(c);
    if (high < 0) FailHere("expected a hexadecimal digit or '}', found " + ByteText(c));
    const int low = pos_ + 1 < text_.size() ? HexDigit(text_[pos_ + 1]) : -1;
    if (low < 0) FailHere("a lone hexadecimal digit; a byte takes two");
    bytes += char(high << 4 | low);
    pos_ += 2;
  }
}
