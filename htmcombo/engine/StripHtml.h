#pragma once
// Plain text of a markup snippet without layout: line-break and rule tags become
// carriage returns, every other tag goes, and all text outside tags stays as written
// (entities included).
#include <string_view>

#include "surface/core/Export.h"
#include "surface/core/Strings.h"

// S with the first occurrence of Pattern (exact letter case) replaced by Replacement;
// S itself when it is empty or holds no occurrence.
HTM_API String ReplaceOnce(std::string_view S, std::string_view Pattern, std::string_view Replacement);

// The plain text of Snippet; Snippet is not changed.
HTM_API String StripHTML(std::string_view Snippet);
