#pragma once
// The user locale's text order, for sorting Windows-1252 texts the way people read
// them: "Alder" before "ASH" before "Birch", letter case deciding only between texts
// that are otherwise equal.
//
// The locale is read from the environment as POSIX orders it (LC_ALL, then
// LC_COLLATE, then LANG; the first one set and not empty wins) when the order is
// first needed; "C" and "POSIX" (with or without a codeset) mean the root order,
// which is the same on every machine. The order comes from ICU's own locale data,
// so it does not depend on which system locales are installed. Should ICU be unable
// to open the locale's order, the root order stands in; without that either, texts
// are ordered by their bytes.
#include <string>
#include <string_view>

#include "surface/core/Export.h"

// Negative, zero or positive as a sorts before, together with or after b.
HTM_API int LocaleCompare(std::string_view a, std::string_view b);

// A key per text such that comparing two keys byte by byte (std::string's own
// comparison) gives the sign of LocaleCompare of the two texts. Computing each
// text's key once is the fast way to sort many texts.
HTM_API std::string LocaleSortKey(std::string_view s);

// The ICU locale whose order is in use ("root" for the root order, "" for byte
// order), after reading the environment if that has not happened yet.
std::string CollationLocale();

// The ICU locale for a POSIX locale name: "en_US.UTF-8" gives "en_US",
// "sr_RS@latin" gives "sr_Latn_RS"; "C", "POSIX", "" and names that are not of the
// form language[_territory][.codeset][@modifier] give "root".
std::string IcuLocaleForPosixName(std::string_view name);

// Forgets the order in use, so that the next comparison reads the environment
// again. For tests, and for programs that change their locale while running; it
// must not run while another thread compares.
void ResetLocaleCollation();
