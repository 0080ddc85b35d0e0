#pragma once
// The small reading routines of the item markup: case-insensitive search and
// replacement, colour names and hexadecimal colours, lenient numbers, attribute
// values, character entities and the "<#" construct. All are pure functions of
// their arguments; positions are 1-based.
#include <string_view>

#include "surface/core/Colors.h"
#include "surface/core/Export.h"
#include "surface/core/Strings.h"

// The upper-case form of an ASCII letter (UpperCase of one character); c itself otherwise.
inline char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Pos(UpperCase(Sub), UpperCase(S)), without making the upper-cased copies.
int PosNoCase(std::string_view Sub, std::string_view S);
// Same, starting at position From (1-based) of S.
int PosNoCaseFrom(std::string_view Sub, std::string_view S, int From);

// Makes Out the upper-cased copy of S (UpperCase) in the storage Out already has.
// S must not point into Out.
void AssignUpperCase(String& Out, std::string_view S);

// Replaces the first occurrence of Old in S (letter case ignored) by New; false and S
// unchanged when there is none.
bool ReplaceOnceNoCase(std::string_view Old, std::string_view New, String& S);

// The colour of a lower-case colour name ("clred", "clwindow", ...); black for any other.
HTM_API TColor ColorFromName(std::string_view Name);
// The same for a name in any case, as ColorFromName(AnsiLowerCase(Name)) gives it.
TColor ColorFromNameAnyCase(std::string_view Name);

// Value of the first two characters read as hexadecimal digits; 0 for fewer than two.
// Only upper-case digits give values within 0-15; nothing is rejected.
int HexPair(std::string_view S);

// "#RRGGBB" as a colour (the three pairs are added without masking).
HTM_API TColor ColorFromHex(std::string_view S);

// Lenient whole number: leading blanks, an optional sign, then decimal digits or "$" and
// hexadecimal digits. Reading stops at the first other character, or before the value
// would leave the signed 32-bit range; the sign only counts when the whole text was read.
// WholeTextRead tells whether it was (at least one digit and nothing else after it).
int ParseNumber(std::string_view S, bool& WholeTextRead);
int ParseNumber(std::string_view S);

// The value of attribute Name in a tag window: the text between the first two double
// quotes after position Pos(Name, Window) + Skip; empty when the attribute is absent or
// its value is not quoted. With AnyCase the name is found whatever its letter case.
// The result points into Window.
std::string_view AttributeValue(std::string_view Window, std::string_view Name, int Skip,
                                bool AnyCase = false);
// The same for an attribute already found at position p (as Pos gives it, 0 for none),
// so that a caller that tests for the name does not search for it twice.
std::string_view AttributeValueAt(std::string_view Window, int p, int Skip);

// Replaces the named character entities ("&lt;", "&amp;", ...) as sweeps do that replace
// the first occurrence of each entity in turn until a sweep finds none, in one pass from
// left to right; a replacement may form a new entity ("&amp;lt;" ends as "&<").
void ReplaceEntities(String& S);

// Run with every "&nbsp;" (letter case ignored) made one blank, into Out: what replacing
// the first occurrence until there is none gives, in one pass.
void ReplaceNbsp(std::string_view Run, String& Out);

// Unwraps the first "<#...>": the "<" and the first ">" after it go, the rest stays text.
String UnwrapHashTag(std::string_view S);
