#pragma once
// Byte strings in the Windows-1252 code page, with 1-based position helpers.
#include <cstdint>
#include <string>
#include <string_view>

#include "surface/core/Export.h"

using String = std::string;

// Position (from 1) of the first occurrence of sub in s; 0 when absent or sub is empty.
HTM_API int Pos(std::string_view sub, std::string_view s);
// Position of the first occurrence of sub in s at or after position `from` (1-based); 0 when absent.
HTM_API int PosFrom(std::string_view sub, std::string_view s, int from);
// Up to `count` characters of s from position `index` (1-based); empty when index is past the
// end or count <= 0. An index below 1 counts from 1.
HTM_API String Copy(std::string_view s, int index, int count);
// Everything from position `index` (1-based) to the end.
HTM_API String CopyFrom(std::string_view s, int index);
// Removes `count` characters of s at position `index` (1-based); out-of-range parts are ignored.
HTM_API void Delete(String& s, int index, int count);
// Inserts `what` into s before position `index` (1-based), clamped to the string.
HTM_API void Insert(std::string_view what, String& s, int index);

// ASCII upper/lower casing: only a-z / A-Z change.
HTM_API String UpperCase(std::string_view s);
HTM_API String LowerCase(std::string_view s);
// Lower-casing of the Windows-1252 letters (A-Z and the accented capitals).
HTM_API String AnsiLowerCase(std::string_view s);

inline bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Windows-1252 byte to its Unicode code point (undefined bytes map to themselves).
HTM_API char32_t Cp1252ToUnicode(uint8_t byte);
// UTF-8 text of a Windows-1252 string, for the window system and the terminal.
HTM_API std::string Cp1252ToUtf8(std::string_view s);
// Windows-1252 text of UTF-8 input; characters outside the code page become '?'.
HTM_API String Utf8ToCp1252(std::string_view utf8);
