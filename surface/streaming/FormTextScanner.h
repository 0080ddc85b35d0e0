#pragma once
// The tokens of a form text: names, strings, integers and punctuation, each with
// the line and column where it starts. Errors raise EFormTextError.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>

#include "surface/streaming/FormText.h"

enum class TFormTokenKind { End, Name, String, Integer, Symbol };

struct TFormToken {
  TFormTokenKind kind = TFormTokenKind::End;
  String text;         // Name: as written; String: its bytes; Symbol: the character
  int64_t number = 0;  // Integer
  bool hex = false;    // Integer written with $
  int line = 1, column = 1;
  bool parenFollows = false;  // Name directly followed by "("

  bool Is(char symbol) const { return kind == TFormTokenKind::Symbol && text[0] == symbol; }
  bool IsWord(std::string_view word) const;
  // "the end of the text", "the name Left", "'='", ... for error messages.
  String Describe() const;
};

class TFormTextScanner {
 public:
  explicit TFormTextScanner(std::string_view text);

  const TFormToken& Peek();
  TFormToken Next();
  // After a "{" taken with Next: the bytes of pairs of hexadecimal digits up to the
  // closing "}"; blanks and line breaks may stand between pairs.
  String HexBlock(const TFormToken& open);

  [[noreturn]] static void Fail(const TFormToken& at, const String& what);

 private:
  TFormToken Scan();
  void SkipBlanks();
  void ScanString(TFormToken& token);
  void ScanNumber(TFormToken& token);
  [[noreturn]] void FailHere(const String& what);
  int Column() const { return int(std::min<size_t>(pos_ - lineStart_, INT_MAX - 1)) + 1; }

  std::string_view text_;
  size_t pos_ = 0;
  size_t lineStart_ = 0;
  int line_ = 1;
  std::optional<TFormToken> peeked_;
};
