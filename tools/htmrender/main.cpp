// htmrender: renders one item snippet of the combo box markup into a PNG picture, the
// way the combo box paints an item, and prints what the engine reports about it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "PictureContainer/PictureContainer.h"
#include "htmcombo/Version.h"
#include "htmcombo/engine/RenderHtml.h"
#include "surface/canvas/Canvas.h"
#include "surface/core/Streams.h"
#include "surface/raster/Bitmap.h"
#include "surface/raster/ImageList.h"
#include "surface/raster/PictureImage.h"
#include "tools/htmrender/Options.h"

namespace {

// Collects the output parameters of one RenderHTML call. A negative hitAnchorIndex means there is
// no anchor rectangle to print.
struct Report {
  String plainText, hitAnchor, focusedAnchor;
  int maxLineWidth = 0, totalHeight = 0, anchorCount = 0, hitAnchorIndex = -1;
  TRect hitAnchorRect{};
  bool hit = false;
};

// Called before each Render, so every pass starts from the same font and brush whatever the pass
// before left on the canvas.
void SetUpCanvas(TCanvas& canvas, const RenderOptions& o, TColor text, TColor back) {
  canvas.Font().SetName(o.font);
  canvas.Font().SetHeight(o.fontHeight);
  canvas.Font().SetColor(text);
  canvas.Brush().SetColor(back);
}

// The pictures of the run: the image list, the named pictures and the location cache.
struct Pictures {
  // One set serves the measuring, painting and hit-testing passes. Render hands out pointers to
  // these members, so the object has to outlive all of them.
  TImageList images;
  TPictureContainer container{nullptr};
  THTMLPictureCache cache;
};

// Puts the long RenderHTML argument list in one place. The two mode flags choose the pass: both
// true measures, both false paints, and hitTestOnly alone looks for an anchor under `point`. The
// callers choose `selected` and `url` themselves, since measuring and hit-testing pass `selected`
// as true whatever --selected says. Word wrap is the inverse of the ellipsis option.
Report Render(TCanvas& canvas, const String& markup, TRect bounds, const RenderOptions& o,
              Pictures& pics, TPoint point, bool hitTestOnly, bool measureOnly, bool selected,
              TColor url) {
  Report r;
  r.hit = RenderHTML(canvas, markup, bounds, &pics.images, point.x, point.y, -1, -1,
                     o.shadowOffset, hitTestOnly, measureOnly, false, selected, true, false,
                     !o.ellipsis, 1.0, url, clNone, clNone, o.shadowColor, r.hitAnchor,
                     r.plainText, r.focusedAnchor, r.maxLineWidth, r.totalHeight, r.anchorCount,
                     r.hitAnchorIndex, r.hitAnchorRect, &pics.cache, &pics.container);
  return r;
}

// Three 16 x 16 pictures drawn here: a red framed square, a green disc, a blue triangle.
void AddDemoImages(TImageList& list) {
  for (int n = 0; n < 3; ++n) {
    // Zero leaves a pixel fully transparent; the shapes below set opaque colours with 0xFF in the
    // top byte.
    std::vector<uint32_t> argb(16 * 16, 0);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        uint32_t& p = argb[size_t(y * 16 + x)];
        // The square covers 2 to 13 in both directions, with a darker frame one pixel wide.
        if (n == 0 && x >= 2 && x < 14 && y >= 2 && y < 14)
          p = (x == 2 || x == 13 || y == 2 || y == 13) ? 0xFF800000u : 0xFFFF3030u;
        // Doubled coordinates put the centre between pixels 7 and 8 without fractions: x = 7 gives
        // -1 and x = 8 gives 1. The radius of 13 is thus 6.5 pixels.
        const int dx = 2 * x - 15, dy = 2 * y - 15;
        if (n == 1 && dx * dx + dy * dy <= 13 * 13) p = 0xFF20A020u;
        // The triangle widens downwards around column 8: row 3 allows 2 * |x - 8| up to 1, a
        // single pixel, and row 13 allows up to 11, columns 3 to 13.
        if (n == 2 && y >= 3 && y < 14 && 2 * std::abs(x - 8) <= (y - 3) + 1) p = 0xFF2040E0u;
      }
    list.AddPixels(argb);
  }
}

// Reads at most `limit` bytes of the file at `path` (standard input for "-"); false
// with the reason in `error` when it cannot be read, is a folder or holds more.
bool ReadInput(const std::string& path, size_t limit, std::string& bytes, std::string& error) {
  // Any caller can pass "-", so "--items -" reads the item list from standard input.
  const bool standardInput = path == "-";
  const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  // Opening a folder for reading can succeed, so it is recognised here to give a clear message. If
  // fstat itself fails, the reads below decide.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    if (!standardInput) ::close(fd);
    error = "it is a folder";
    return false;
  }
  bytes.clear();
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal can interrupt a read before any data arrives; that is no error, and the read is
    // repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      ok = false;
      break;
    }
    if (n == 0) break;
    // Tested before appending, so `bytes` never grows past the limit. An input of exactly `limit`
    // bytes is accepted. After a failure `bytes` may hold the part read so far.
    if (bytes.size() + size_t(n) > limit) {
      error = "it holds more than " + LimitText(limit);
      ok = false;
      break;
    }
    bytes.append(buffer, size_t(n));
  }
  // The error text was taken from errno before this call, which may change errno. Standard input
  // stays open because it was not opened here.
  if (!standardInput) ::close(fd);
  return ok;
}

// A picture file into the image list, scaled to its size by the nearest pixel; false
// with the reason in `error`.
bool AddImageFile(TImageList& list, const std::string& path, std::string& error) {
  std::string file;
  if (!ReadInput(path, kMaxPictureBytes, file, error)) return false;
  const std::unique_ptr<TPictureImage> img =
      TPictureImage::Decode(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &error);
  if (!img) return false;
  // The sampling below needs at least one source pixel in each direction.
  if (img->Width() <= 0 || img->Height() <= 0) {
    error = "the picture has no pixels";
    return false;
  }
  const int w = list.Width(), h = list.Height();
  std::vector<uint32_t> argb(size_t(w * h));
  // Each target pixel takes the source pixel at its scaled position, rounded down. From a picture
  // 40 wide into 16, x = 5 reads column 12 and x = 15 reads column 37, so the index stays below
  // the source width.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      argb[size_t(y * w + x)] =
          img->Pixels()[size_t((y * img->Height() / h) * img->Width() + x * img->Width() / w)];
  list.AddPixels(argb);
  return true;
}

// A named picture of the container; false with the reason in `error`.
bool AddNamedPicture(TPictureContainer& container, const std::string& name, const std::string& path,
                     std::string& error) {
  std::string file;
  if (!ReadInput(path, kMaxPictureBytes, file, error)) return false;
  // The item joins the container before its file is decoded and stays there if decoding fails;
  // main ends the run in that case.
  TPictureItem* item = container.Items()->Add();
  item->SetName(name);
  TMemoryStream stream;
  stream.LoadFromBuffer(file.data(), file.size());
  try {
    item->Picture()->LoadFromStream(&stream);
  } catch (const Exception& e) {
    error = e.Message();
    return false;
  }
  // Loading can end without an exception and still leave no picture, so that is reported as a
  // failure too.
  if (item->Picture()->Empty()) {
    error = "it holds no picture";
    return false;
  }
  return true;
}

std::string RectText(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) +
         "," + std::to_string(r.Bottom);
}

// A quoted line for the terminal: UTF-8, with carriage returns, line feeds, tabs,
// backslashes and double quotes escaped.
std::string Quoted(const String& s) {
  std::string out = "\"";
  // Escaping byte by byte is sound in UTF-8, because bytes of multi-byte characters are all above
  // 127 and cannot match the characters tested here.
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
  // The temporary file sits beside the target, so the rename stays within one directory. The
  // process number keeps parallel runs writing the same target apart.
  const std::string temporary = path + ".tmp" + std::to_string(getpid());
  if (!bmp.SaveToPNG(temporary)) {
    std::remove(temporary.c_str());
    return false;
  }
  // rename replaces an existing file in one step, so a picture already at `path` survives until
  // the new one is complete.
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
  // Help and version are answered before any input is read, so they work even when a named picture
  // does not exist.
  if (o.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("htmrender %s\n", HTMCOMBO_VERSION);
    return 0;
  }

  Pictures pics;
  // Order fixes the image numbers: with the demo pictures, "idx:0" to "idx:2" are the drawn ones
  // and the first --image file is "idx:3".
  if (o.demoImages) AddDemoImages(pics.images);
  for (const std::string& path : o.images) {
    if (!AddImageFile(pics.images, path, error)) {
      std::fprintf(stderr, "htmrender: cannot read the picture '%s': %s\n", path.c_str(), error.c_str());
      return 1;
    }
  }
  for (const auto& [name, path] : o.pictures) {
    if (!AddNamedPicture(pics.container, name, path, error)) {
      std::fprintf(stderr, "htmrender: cannot read the picture '%s': %s\n", path.c_str(), error.c_str());
      return 1;
    }
  }

  // The combo box paints a selected item on clHighlight in clHighlightText, anchors too.
  const TColor back = o.selected ? clHighlight : o.background;
  const TColor text = o.selected ? clHighlightText : o.textColor;
  const TColor url = o.selected ? clHighlightText : o.urlColor;
  // Measuring and hit-testing need a canvas for its font but draw nothing, so one pixel is enough.
  TBitmap scratch(1, 1);

  if (!o.itemsFile.empty()) {
    // Every line an item, stacked as the dropped list shows them.
    std::string file;
    if (!ReadInput(o.itemsFile, kMaxMarkupBytes, file, error)) {
      std::fprintf(stderr, "htmrender: cannot read the items from '%s': %s\n", o.itemsFile.c_str(),
                   error.c_str());
      return 1;
    }
    std::vector<String> items;
    // Splits at line feeds and drops one carriage return before each. "a\n\nb\n" yields "a", an
    // empty item and "b"; the closing line feed adds no fourth item, because `from` then equals
    // the file size.
    for (size_t from = 0; from < file.size();) {
      size_t end = file.find('\n', from);
      if (end == std::string::npos) end = file.size();
      std::string line = file.substr(from, end - from);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Tested before adding, so exactly kMaxItems lines pass and the next one is refused.
      if (items.size() == kMaxItems) {
        std::fprintf(stderr, "htmrender: cannot read the items from '%s': it holds more than %zu lines\n",
                     o.itemsFile.c_str(), kMaxItems);
        return 1;
      }
      items.push_back(Utf8ToCp1252(line));
      from = end + 1;
    }
    // A first pass measures every item, because the picture's height must be known before the
    // bitmap is created.
    std::vector<int> heights;
    int total = 0;
    for (const String& item : items) {
      SetUpCanvas(scratch.Canvas(), o, text, back);
      const Report m = Render(scratch.Canvas(), item, TRect{2, 0, o.width, 1000}, o, pics,
                              TPoint{}, true, true, true, url);
      // At least one pixel keeps an empty item as a row of its own, and the upper bound keeps one
      // item from taking the whole picture.
      heights.push_back(std::clamp(m.totalHeight, 1, 4096));
      // The sum stops at the largest picture height: five rows of 4096 give 16384, not 20480.
      total = std::min(total + heights.back(), 16384);
    }
    // A height from the command line wins over the sum. The lower bound matters for an empty file,
    // whose sum is 0.
    TBitmap picture(o.width, std::clamp(o.height.value_or(total), 1, 16384));
    TCanvas& canvas = picture.Canvas();
    SetUpCanvas(canvas, o, text, back);
    // The rows may end above the picture's bottom when --height is larger than their sum, so the
    // whole area gets the background first.
    canvas.FillRect(TRect{0, 0, o.width, picture.Height()});
    int top = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      SetUpCanvas(canvas, o, text, back);
      const TRect rect{0, top, o.width, top + heights[i]};
      // The background fills the full row before the rectangle is moved, so the two-pixel inset
      // has the row's colour as well.
      canvas.FillRect(rect);
      TRect moved = rect;
      moved.Left += 2;
      moved.Right += 2;
      const Report r = Render(canvas, items[i], moved, o, pics, TPoint{}, false, false, o.selected, url);
      // Rows below the picture's bottom edge still pass through Render, so each item gets its
      // report line even when it cannot be seen. The lines appear before the picture is written.
      std::printf("Item %zu: TotalHeight %d, MaxLineWidth %d, AnchorCount %d, PlainText %s\n",
                  i + 1, r.totalHeight, r.maxLineWidth, r.anchorCount, Quoted(r.plainText).c_str());
      top += heights[i];
    }
    if (!o.output.empty() && !WritePicture(picture, o.output)) {
      std::fprintf(stderr, "htmrender: cannot write the picture to '%s'\n", o.output.c_str());
      return 1;
    }
    return 0;
  }

  std::string utf8;
  if (o.markup) {
    utf8 = *o.markup;
    // ReadInput enforces the limit for standard input only, so an argument is checked here. The
    // limit counts UTF-8 bytes, before the conversion.
    if (utf8.size() > kMaxMarkupBytes) {
      std::fprintf(stderr, "htmrender: the markup holds more than %s\n", LimitText(kMaxMarkupBytes).c_str());
      return 1;
    }
  } else {
    if (!ReadInput("-", kMaxMarkupBytes, utf8, error)) {
      std::fprintf(stderr, "htmrender: cannot read the markup from standard input: %s\n", error.c_str());
      return 1;
    }
    // The line end that closes the input is not part of the snippet.
    if (!utf8.empty() && utf8.back() == '\n') utf8.pop_back();
    // Line feed first, then carriage return, so "abc\r\n" becomes "abc". Just one line end goes:
    // "abc\n\n" keeps its first line feed.
    if (!utf8.empty() && utf8.back() == '\r') utf8.pop_back();
  }
  const String markup = Utf8ToCp1252(utf8);

  // Measured as the combo box measures an item: the whole snippet, nothing drawn.
  SetUpCanvas(scratch.Canvas(), o, text, back);
  const Report measured = Render(scratch.Canvas(), markup, TRect{0, 0, o.width, 1000}, o, pics,
                                 TPoint{}, true, true, true, url);

  // Only the measured height needs the clamp; a given one was already held to 1 to 16384 by the
  // parser. An empty snippet still makes a picture one pixel high.
  const int height = o.height.value_or(std::clamp(measured.totalHeight, 1, 16384));
  TBitmap picture(o.width, height);
  TCanvas& canvas = picture.Canvas();
  SetUpCanvas(canvas, o, text, back);
  canvas.FillRect(TRect{0, 0, o.width, height});
  const TRect bounds{0, 0, o.width, height};
  // The returned report is dropped: the figures printed below come from the measuring pass, which
  // does not depend on --height.
  Render(canvas, markup, bounds, o, pics, TPoint{}, false, false, o.selected, url);

  Report hit;
  if (o.hit) {
    // Hit-tested as the combo box tests the mouse point: positioning without drawing.
    SetUpCanvas(scratch.Canvas(), o, text, back);
    // Uses the same bounds as the painting, so the point given with --hit refers to positions in
    // the finished picture.
    hit = Render(scratch.Canvas(), markup, bounds, o, pics, *o.hit, true, false, true, url);
  }

  // Written before anything is printed, so a failed write leaves standard output empty in this
  // mode.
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
    if (hit.hit) {
      std::printf("HitAnchor: %s\n", Quoted(hit.hitAnchor).c_str());
      std::printf("HitAnchorIndex: %d\n", hit.hitAnchorIndex);
      // An anchor can be hit without a number; its rectangle is then not meaningful and is left
      // out.
      if (hit.hitAnchorIndex >= 0) std::printf("HitAnchorRect: %s\n", RectText(hit.hitAnchorRect).c_str());
    }
  }
  return 0;
}
