/*
 * Turns the argument list into a filled RenderOptions or a one-line error, and holds the help
 * text. ParseOptions walks the arguments once from left to right; small closures fetch an option's
 * value and hand it to the number and colour parsers. The first bad argument ends the walk, so
 * after a failure the options may be partly filled and only the error counts. No file is opened
 * here: a file name is only tested for being non-empty. A repeated option replaces its earlier
 * value, except --image and --picture, which collect in the order given.
 */
#include "tools/htmrender/Options.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "htmcombo/engine/MarkupReading.h"
#include "surface/core/Strings.h"

namespace {

// Upper bound for both -w and -H. The error messages spell the number out and main.cpp clamps
// measured heights to the same 16384, so a change has to be made in all these places.
constexpr int kMaxSide = 16384;

// Accepts a whole decimal number from low to high, both ends included. On failure `out` keeps its
// old value.
bool ParseInt(const std::string& text, long low, long high, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so a value left by an earlier call would
  // otherwise look like a failure here.
  errno = 0;
  long value = std::strtol(text.c_str(), &end, 10);
  // The whole text must be used up: "12px" stops at the p and is refused, and "abc" stops at its
  // first character.
  if (errno != 0 || *end != '\0' || value < low || value > high) return false;
  out = int(value);
  return true;
}

// Splits at the first comma, so "10,20" gives x 10 and y 20, while "10,20,30" fails because
// "20,30" is no number. An empty half fails too. The halved int range leaves room for later
// coordinate arithmetic.
bool ParsePoint(const std::string& text, TPoint& out) {
  size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  int x, y;
  if (!ParseInt(text.substr(0, comma), INT_MIN / 2, INT_MAX / 2, x) ||
      !ParseInt(text.substr(comma + 1), INT_MIN / 2, INT_MAX / 2, y))
    return false;
  out = TPoint{x, y};
  return true;
}

}  // namespace

// Shifting by 20 divides by 1048576 and drops any remainder, so the text is exact only for whole
// mebibytes.
std::string LimitText(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

std::optional<TColor> ParseColor(const std::string& text) {
  if (text.size() == 7 && text[0] == '#') {
    // The cast keeps bytes above 127 from reaching isxdigit as negative values, for which its
    // behaviour is undefined.
    for (size_t i = 1; i < 7; ++i)
      if (!std::isxdigit(uint8_t(text[i]))) return std::nullopt;
    return ColorFromHex(UpperCase(text));
  }
  // Names are compared in lower case with the prefix added when absent: "Red" becomes "clred", and
  // "clRed" becomes the same.
  String name = AnsiLowerCase(text);
  if (name.rfind("cl", 0) != 0) name = "cl" + name;
  TColor color = ColorFromName(name);
  // A black result counts as "not found" unless black was really asked for, so a misspelt name is
  // reported instead of silently painting black.
  if (color == clBlack && name != "clblack") return std::nullopt;
  return color;
}

// The defaults and limits in this text are written out by hand. A change to RenderOptions or to
// the size constants has to be repeated here.
const char* UsageText() {
  return R"(Usage: htmrender [OPTIONS] [MARKUP]

Lays out one item snippet of the combo box markup, paints it into a PNG picture and
prints what the engine reports about it. Without MARKUP (or with "-") the snippet is
read from standard input. Input is UTF-8; the engine works on Windows-1252 text.

Options:
  -o, --output FILE        write the picture to FILE (PNG); without it nothing is written
  -w, --width N            picture width in pixels (default 240)
  -H, --height N           picture height in pixels (default: the snippet's height)
  -f, --font NAME          base font face (default "MS Sans Serif")
      --font-height N      base font height in pixels, negative for the character height
                           as the platform counts it (default -11, which is 8 points)
      --font-size POINTS   base font size in points (instead of --font-height)
      --color COLOR        base text colour (default clWindowText)
      --background COLOR   background colour (default clWindow)
      --url-color COLOR    anchor colour (default clBlue)
      --selected           the selected look: clHighlight background, clHighlightText
                           text and anchors, the markup's own colours not applied
      --ellipsis           no word wrap: lines are cut with "..."
      --shadow-offset N    shadow distance in pixels for <SH> (default 0)
      --shadow-color COLOR shadow colour (default clBlack)
      --hit X,Y            hit-test the point (picture coordinates) for an anchor
      --image FILE         add a picture file to the 16 x 16 image list ("idx:0", "idx:1",
                           ... in the order given; other sizes are scaled); repeatable;
                           at most 64 MiB
      --demo-images        put three drawn 16 x 16 pictures first into the image list
      --picture NAME=FILE  a named picture of the picture container (src="NAME");
                           repeatable
      --items FILE         render every line of FILE as one item, stacked as the dropped
                           list of the combo box shows them (2 pixels in, each item as
                           high as it measures); MARKUP is then not read; at most 4 MiB
                           and 10000 lines
  -h, --help               show this help and exit
      --version            show the version and exit

COLOR is a colour name with or without its "cl" (clRed, red, clBtnFace, window) or
#RRGGBB.

Printed: PlainText (the visible text, carriage returns written as \r), TotalHeight,
MaxLineWidth, AnchorCount and, with --hit, whether an anchor lies under the point and
its target, number (HitAnchorIndex, counted from 1) and rectangle (HitAnchorRect; only
text hits give those two).

Image sources: "idx:N" (the image list), "ssys:" and "lsys:" (the icon service), a
container NAME, and locations with "://" ("FILE://PATH", "RES://NAME"), which are loaded
once into a picture cache of the run. The markup reader upper-cases the location, so a
FILE:// path must name the file in upper case; remote locations are not downloaded.

Inputs are limited: the markup (argument, standard input or --items file) to 4 MiB, an
--items file to 10000 lines, each picture file to 64 MiB; a larger one is refused.

Exit status: 0 on success, 1 when an input cannot be read (the message says why) or the
picture cannot be written, 2 for a bad command line. On failure no picture is written.
)";
}

bool ParseOptions(const std::vector<std::string>& args, RenderOptions& o, std::string& error) {
  // Both font options write the same fontHeight field, so these flags are the only record that
  // both were given.
  bool fontHeightGiven = false, fontSizeGiven = false;
  bool endOfOptions = false;
  bool markupGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // A lone "-", an empty argument and anything after "--" count as markup. An empty argument is
    // therefore a valid, empty snippet and does not fall back to standard input.
    if (endOfOptions || arg == "-" || arg.empty() || arg[0] != '-') {
      if (markupGiven) {
        error = "more than one MARKUP argument; quote the snippet as one argument";
        return false;
      }
      // Set for "-" as well, so "-" followed by a snippet is refused like two snippets.
      markupGiven = true;
      // After "--" a "-" is literal text to render, not the sign for standard input.
      if (arg == "-" && !endOfOptions)
        o.markup = std::nullopt;  // standard input
      else
        o.markup = arg;
      continue;
    }
    if (arg == "--") {
      endOfOptions = true;
      continue;
    }
    // --name=value is the same as --name value.
    std::string value;
    bool inlineValue = false;
    // Only long options can carry "=value"; "-w=300" stays whole and ends as an unknown option.
    // The split is at the first "=", so "--picture=LOGO=a.png" leaves "LOGO=a.png" as the value.
    if (arg.rfind("--", 0) == 0) {
      size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        inlineValue = true;
      }
    }
    // Delivers the option's value from the inline part or from the following argument, which it
    // consumes by advancing `i`. That argument is taken as it stands, even with a leading dash, so
    // "--shadow-offset -3" works. Call it at most once per option.
    auto next = [&](std::string& out) {
      if (inlineValue) {
        out = value;
        return true;
      }
      if (i + 1 >= args.size()) {
        error = "option " + arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // The value is fetched first and then range-checked; `what` completes the error sentence. When
    // next() fails it has already set the message, so it is passed on untouched.
    auto number = [&](long low, long high, int& out, const char* what) {
      std::string v;
      if (!next(v)) return false;
      if (!ParseInt(v, low, high, out)) {
        error = "option " + arg + " expects " + what + ", got '" + v + "'";
        return false;
      }
      return true;
    };
    auto color = [&](TColor& out) {
      std::string v;
      if (!next(v)) return false;
      auto c = ParseColor(v);
      if (!c) {
        error = "option " + arg + ": unknown colour '" + v + "' (a name like clRed or #RRGGBB)";
        return false;
      }
      out = *c;
      return true;
    };
    // Switches call this so that "--selected=no" is an error instead of turning the switch on.
    auto flag = [&] {
      if (inlineValue) {
        error = "option " + arg + " takes no value";
        return false;
      }
      return true;
    };

    // Parsing goes on after --help and --version, so a bad argument further along still fails the
    // whole command line.
    if (arg == "-h" || arg == "--help") {
      if (!flag()) return false;
      o.help = true;
    } else if (arg == "--version") {
      if (!flag()) return false;
      o.version = true;
    } else if (arg == "-o" || arg == "--output") {
      if (!next(o.output)) return false;
      if (o.output.empty()) {
        error = "option " + arg + " needs a file name";
        return false;
      }
    } else if (arg == "-w" || arg == "--width") {
      if (!number(1, kMaxSide, o.width, "a width from 1 to 16384")) return false;
    } else if (arg == "-H" || arg == "--height") {
      // The height goes through a local because the field is optional: it must stay empty unless a
      // valid number was given.
      int h;
      if (!number(1, kMaxSide, h, "a height from 1 to 16384")) return false;
      o.height = h;
    } else if (arg == "-f" || arg == "--font") {
      if (!next(o.font)) return false;
      if (o.font.empty()) {
        error = "option " + arg + " needs a face name";
        return false;
      }
    } else if (arg == "--font-height") {
      if (!number(-1000, 1000, o.fontHeight, "a pixel height from -1000 to 1000")) return false;
      fontHeightGiven = true;
    } else if (arg == "--font-size") {
      int points;
      if (!number(1, 750, points, "a point size from 1 to 750")) return false;
      // Points become pixels at 96 per inch, with 36 added to round to the nearest. For 8 points:
      // 768 + 36 = 804, divided by 72 is 11, stored as -11, the same as the default. The upper
      // limit of 750 points gives -1000, the lowest value --font-height accepts.
      o.fontHeight = -((points * 96 + 36) / 72);
      fontSizeGiven = true;
    } else if (arg == "--color") {
      if (!color(o.textColor)) return false;
    } else if (arg == "--background") {
      if (!color(o.background)) return false;
    } else if (arg == "--url-color") {
      if (!color(o.urlColor)) return false;
    } else if (arg == "--shadow-color") {
      if (!color(o.shadowColor)) return false;
    } else if (arg == "--shadow-offset") {
      if (!number(-100, 100, o.shadowOffset, "a distance from -100 to 100")) return false;
    } else if (arg == "--selected") {
      if (!flag()) return false;
      o.selected = true;
    } else if (arg == "--ellipsis") {
      if (!flag()) return false;
      o.ellipsis = true;
    } else if (arg == "--hit") {
      std::string v;
      if (!next(v)) return false;
      TPoint p;
      if (!ParsePoint(v, p)) {
        error = "option --hit expects X,Y, got '" + v + "'";
        return false;
      }
      o.hit = p;
    } else if (arg == "--image") {
      std::string v;
      if (!next(v)) return false;
      if (v.empty()) {
        error = "option --image needs a file name";
        return false;
      }
      o.images.push_back(v);
    } else if (arg == "--demo-images") {
      if (!flag()) return false;
      o.demoImages = true;
    } else if (arg == "--picture") {
      std::string v;
      if (!next(v)) return false;
      const size_t eq = v.find('=');
      // Both sides of the first "=" must be non-empty; a further "=" belongs to the file name.
      if (eq == std::string::npos || eq == 0 || eq + 1 == v.size()) {
        error = "option --picture expects NAME=FILE, got '" + v + "'";
        return false;
      }
      o.pictures.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (arg == "--items") {
      if (!next(o.itemsFile)) return false;
      if (o.itemsFile.empty()) {
        error = "option --items needs a file name";
        return false;
      }
    } else {
      // args[i] is quoted rather than `arg`, so the message shows the argument as typed, with any
      // "=value". No value has been fetched in this branch, so `i` still points at the option.
      error = "unknown option '" + args[i] + "'";
      return false;
    }
  }
  // Tested after the loop so that the order of the two options does not matter.
  if (fontHeightGiven && fontSizeGiven) {
    error = "give either --font-height or --font-size, not both";
    return false;
  }
  return true;
}
