#pragma once
// The command line of htmrender, and the limits of its inputs.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "surface/core/Colors.h"
#include "surface/core/Geometry.h"

// The markup (argument, standard input or --items file) and each picture file are read
// up to these sizes; a larger input is refused with a message.
constexpr size_t kMaxMarkupBytes = size_t(4) << 20;
constexpr size_t kMaxPictureBytes = size_t(64) << 20;
constexpr size_t kMaxItems = 10000;  // lines of an --items file

// "4 MiB" for a limit of whole mebibytes.
std::string LimitText(size_t bytes);

struct RenderOptions {
  std::optional<std::string> markup;  // none: read standard input
  std::string output;                 // PNG path; empty: no picture
  int width = 240;
  std::optional<int> height;          // none: the measured height of the markup
  std::string font = "MS Sans Serif";
  int fontHeight = -11;               // pixels; negative: character height
  TColor textColor = clWindowText;
  TColor background = clWindow;
  TColor urlColor = clBlue;
  TColor shadowColor = clBlack;
  int shadowOffset = 0;
  bool selected = false;
  bool ellipsis = false;
  std::optional<TPoint> hit;
  std::vector<std::string> images;                              // image list "IDX:" files
  bool demoImages = false;                                      // three drawn pictures first
  std::vector<std::pair<std::string, std::string>> pictures;    // container NAME, FILE
  std::string itemsFile;  // one item per line, stacked like the dropped list
  bool help = false;
  bool version = false;
};

// Parses the arguments after the program name. On a bad command line returns false with
// a one-line message in `error`.
bool ParseOptions(const std::vector<std::string>& args, RenderOptions& options,
                  std::string& error);

// A colour of the command line: a name of the colour table with or without its "cl"
// ("clRed", "red", "clBtnFace") or "#RRGGBB"; none for anything else.
std::optional<TColor> ParseColor(const std::string& text);

const char* UsageText();
