// htmrender: renders one item snippet of the combo box markup into a PNG picture, the
// way the combo box paints an item, and prints what the engine reports about it.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "htmcombo/engine/RenderHtml.h"
#include "surface/canvas/Canvas.h"
#include "surface/raster/Bitmap.h"
#include "tools/htmrender/Options.h"

namespace {

struct Report {
  String plainText, hitAnchor, focusedAnchor;
  int maxLineWidth = 0, totalHeight = 0, anchorCount = 0, hitAnchorIndex = -1;
  TRect hitAnchorRect{};
  bool hit = false;
};

void SetUpCanvas(TCanvas& canvas, const RenderOptions& o, TColor text, TColor back) {
  canvas.Font().SetName(o.font);
  canvas.Font().SetHeight(o.fontHeight);
  canvas.Font().SetColor(text);
  canvas.Brush().SetColor(back);
}

Report Render(TCanvas& canvas, const String& markup, TRect bounds, const RenderOptions& o,
              TPoint point, bool hitTestOnly, bool measureOnly, bool selected, TColor url) {
  Report r;
  r.hit = RenderHTML(canvas, markup, bounds, nullptr, point.x, point.y, -1, -1, o.shadowOffset,
                     hitTestOnly, measureOnly, false, selected, true, false, !o.ellipsis, 1.0,
                     url, clNone, clNone, o.shadowColor, r.hitAnchor, r.plainText,
                     r.focusedAnchor, r.maxLineWidth, r.totalHeight, r.anchorCount,
                     r.hitAnchorIndex, r.hitAnchorRect, nullptr, nullptr);
  return r;
}

// A quoted line for the terminal: UTF-8, with carriage returns, line feeds, tabs,
// backslashes and double quotes escaped.
std::string Quoted(const String& s) {
  std::string out = "\"";
  for (char c : Cp1252ToUtf8(s)) {
    switch (c) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      default: out += c;
    }
  }
  return out + "\"";
}

// Writes the picture under a temporary name first, so that a failed write leaves no file.
bool WritePicture(const TBitmap& bmp, const std::string& path) {
  const std::string temporary = path + ".tmp" + std::to_string(getpid());
  if (!bmp.SaveToPNG(temporary)) {
    std::remove(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  RenderOptions o;
  std::string error;
  if (!ParseOptions(args, o, error)) {
    std::fprintf(stderr, "htmrender: %s\nTry 'htmrender --help' for more information.\n",
                 error.c_str());
    return 2;
  }
  if (o.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }

  std::string utf8;
  if (o.markup) {
    utf8 = *o.markup;
  } else {
    utf8.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (std::cin.bad()) {
      std::fprintf(stderr, "htmrender: cannot read the markup from standard input\n");
      return 1;
    }
    // The line end that closes the input is not part of the snippet.
    if (!utf8.empty() && utf8.back() == '\n') utf8.pop_back();
    if (!utf8.empty() && utf8.back() == '\r') utf8.pop_back();
  }
  const String markup = Utf8ToCp1252(utf8);

  // The combo box paints a selected item on clHighlight in clHighlightText, anchors too.
  const TColor back = o.selected ? clHighlight : o.background;
  const TColor text = o.selected ? clHighlightText : o.textColor;
  const TColor url = o.selected ? clHighlightText : o.urlColor;

  // Measured as the combo box measures an item: the whole snippet, nothing drawn.
  TBitmap scratch(1, 1);
  SetUpCanvas(scratch.Canvas(), o, text, back);
  const Report measured =
      Render(scratch.Canvas(), markup, TRect{0, 0, o.width, 1000}, o, TPoint{}, true, true, true, url);

  const int height = o.height.value_or(std::clamp(measured.totalHeight, 1, 16384));
  TBitmap picture(o.width, height);
  TCanvas& canvas = picture.Canvas();
  SetUpCanvas(canvas, o, text, back);
  canvas.FillRect(TRect{0, 0, o.width, height});
  const TRect bounds{0, 0, o.width, height};
  Render(canvas, markup, bounds, o, TPoint{}, false, false, o.selected, url);

  Report hit;
  if (o.hit) {
    // Hit-tested as the combo box tests the mouse point: positioning without drawing.
    SetUpCanvas(scratch.Canvas(), o, text, back);
    hit = Render(scratch.Canvas(), markup, bounds, o, *o.hit, true, false, true, url);
  }

  if (!o.output.empty() && !WritePicture(picture, o.output)) {
    std::fprintf(stderr, "htmrender: cannot write the picture to '%s'\n", o.output.c_str());
    return 1;
  }

  std::printf("PlainText: %s\n", Quoted(measured.plainText).c_str());
  std::printf("TotalHeight: %d\n", measured.totalHeight);
  std::printf("MaxLineWidth: %d\n", measured.maxLineWidth);
  std::printf("AnchorCount: %d\n", measured.anchorCount);
  if (o.hit) {
    std::printf("Hit: %s\n", hit.hit ? "yes" : "no");
    if (hit.hit) std::printf("HitAnchor: %s\n", Quoted(hit.hitAnchor).c_str());
  }
  return 0;
}
