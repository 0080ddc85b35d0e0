#pragma once
// The lexical rules that the form-text writer and reader share: which names stand
// bare, the reserved words, the line widths.
#include <cstddef>
#include <string_view>

namespace form_text {

constexpr size_t kHexBytesPerLine = 32;
// A string is split with "+" once a piece of it reaches this many columns.
constexpr size_t kStringPieceColumns = 64;
constexpr size_t kIndentPerLevel = 2;

inline bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
inline bool IsNamePart(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }
inline bool IsPrintable(char c) { return c >= 0x20 && c <= 0x7E; }

// object, inherited, inline, end, item, True, False, nil in any letter case.
bool IsReservedWord(std::string_view word);

// An identifier, or identifiers joined by single dots ("Font.Name"), that is not a
// reserved word: such a name or identifier value is written without quotes.
bool IsBareName(std::string_view name);

}  // namespace form_text
