#pragma once
// The items the engine benchmark lays out: the demo's 34 and more snippets, each in the
// engine's markup and in Pango markup, with what Pango needs besides its markup to lay
// the item out as the engine does (tab stops for indentation, the paragraph alignment,
// the body colour).
#include <string_view>
#include <vector>

#include "surface/core/Colors.h"

// Items are compared in groups, since pictures and shell icons cost differently.
enum class ItemClass { Text, Pictures, ShellIcons };
const char* ClassName(ItemClass c);

enum class ItemAlign { Left, Center, Right };

struct BenchItem {
  const char* label;   // short name for the tables
  const char* markup;  // the engine's markup
  // The same item in Pango markup. U+FFFC stands where the engine shows a picture; each
  // one becomes an inline shape of that picture's size, in the order of the IMG tags.
  const char* pango;
  std::vector<int> tabStops;  // in pixels from the left edge; "<IND x=...>" becomes "\t"
  ItemAlign align = ItemAlign::Left;
  TColor body = clNone;  // "<BODY bgcolor=...>": the whole item filled in this colour
};

// The demo's items first (kDemoItemCount of them), then the others.
const std::vector<BenchItem>& BenchItems();
constexpr int kDemoItemCount = 34;

// Shell icons ("ssys:") make an item a shell-icon item, other pictures a picture item.
ItemClass ClassOf(const BenchItem& item);

// An IMG tag of the engine's markup: its source and whether it is centred on the line.
struct ImageTag {
  std::string_view source;
  bool middle = false;
};
// The IMG tags of a markup in order (the benchmark's own reading, for the Pango side).
std::vector<ImageTag> ImageTags(std::string_view markup);
