#pragma once
// The next occurrence of one character in the working text of a RenderHTML call, for a
// stream of passes whose positions only move forward (the measuring passes, or the
// positioning passes, line after line). What one search has read is not read again:
// the occurrence found stays the answer for every position up to it, so a stream costs
// one reading of the text in all, however many runs and lines ask.
#include <cstring>
#include <string_view>

class ForwardSearch {
 public:
  explicit ForwardSearch(char c) : c_(c) {}

  // The position in Text of its first c, or npos. Text lies in the working text, which
  // ends at End.
  size_t Find(std::string_view Text, const char* End) {
    const char* p = Text.data();
    if (!known_ || p < from_ || p > at_) {
      const void* q = p < End ? std::memchr(p, c_, size_t(End - p)) : nullptr;
      at_ = q ? static_cast<const char*>(q) : End;
      from_ = p;
      known_ = true;
    }
    return at_ < p + Text.size() ? size_t(at_ - p) : std::string_view::npos;
  }

 private:
  char c_;
  bool known_ = false;
  const char* from_ = nullptr;  // [from_, at_) holds no c
  const char* at_ = nullptr;    // the first c at or after from_, or the end of the text
};
