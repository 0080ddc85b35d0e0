#pragma once
// Icons drawn in code, for machines without an icon theme: a generic file, a
// document, a spreadsheet, a closed and an open folder, at any size (designed on a
// 16-pixel grid, crisp at 16 and 32).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The built-in icon of a theme icon name ("application-x-generic", "x-office-document",
// "x-office-spreadsheet", "folder", "folder-open") as size x size pixels 0xAARRGGBB,
// transparent around the shape; none for other names.
std::optional<std::vector<uint32_t>> BuiltinIcon(std::string_view name, int size);
