/*
 * Paints small icons into a square pixel buffer that starts fully transparent. BuiltinIcon picks a
 * painter by name; the painters lay out shapes in sixteenths of the side, which IconCanvas turns
 * into pixels, and later shapes cover earlier ones.
 */
#include "surface/shell/BuiltinIcons.h"

#include <algorithm>

namespace {

constexpr uint32_t kOutline = 0xFF707070;
constexpr uint32_t kPaper = 0xFFFFFFFF;
constexpr uint32_t kFold = 0xFFD8D8D8;
constexpr uint32_t kTextLine = 0xFF4A6FA5;
constexpr uint32_t kSheetGreen = 0xFF2E8B3E;
constexpr uint32_t kSheetHeader = 0xFF9ACD9F;
constexpr uint32_t kFolderBack = 0xFFD9A53A;
constexpr uint32_t kFolderFront = 0xFFF2C65A;
constexpr uint32_t kFolderEdge = 0xFF9C7020;

// A square of pixels addressed in units of the 16-pixel design grid.
class IconCanvas {
 public:
  explicit IconCanvas(int size) : size_(size), pixels_(size_t(size) * size_t(size), 0) {}

  int Px(int unit) const { return unit * size_ / 16; }  // grid line to pixel
  int Size() const { return size_; }

  void Set(int x, int y, uint32_t c) {
    // Pixels off the canvas are dropped, so painters need no clipping.
    if (x >= 0 && y >= 0 && x < size_ && y < size_) pixels_[size_t(y) * size_t(size_) + size_t(x)] = c;
  }
  // Fills grid cells [l, r) x [t, b).
  void Fill(int l, int t, int r, int b, uint32_t c) {
    for (int y = Px(t); y < Px(b); ++y)
      for (int x = Px(l); x < Px(r); ++x) Set(x, y, c);
  }
  // A filled rectangle of grid cells with a one-pixel outline.
  void Box(int l, int t, int r, int b, uint32_t fill, uint32_t edge) {
    Fill(l, t, r, b, fill);
    // Right and bottom edges sit one pixel inside, since r and b are exclusive.
    for (int x = Px(l); x < Px(r); ++x) Set(x, Px(t), edge), Set(x, Px(b) - 1, edge);
    for (int y = Px(t); y < Px(b); ++y) Set(Px(l), y, edge), Set(Px(r) - 1, y, edge);
  }
  std::vector<uint32_t> Take() { return std::move(pixels_); }

 private:
  int size_;
  std::vector<uint32_t> pixels_;
};

// A sheet of paper with its top-right corner folded over.
void Page(IconCanvas& c) {
  const int L = c.Px(3), T = c.Px(1), R = c.Px(13), B = c.Px(15), f = c.Px(4);
  for (int y = T; y < B; ++y) {
    for (int x = L; x < R; ++x) {
      // Position inside the f x f corner square. At size 16 it starts at (9, 1): pixel (11, 2) has
      // dx 2, dy 1 and stays transparent, while (10, 3) has dx 1, dy 2 and becomes fold.
      const int dx = x - (R - f), dy = y - T;
      uint32_t colour;
      if (dx >= 0 && dy < f) {  // the corner
        if (dx > dy) continue;  // cut away
        colour = (dx == dy || dx == 0 || dy == f - 1) ? kOutline : kFold;
      } else {
        colour = (x == L || x == R - 1 || y == T || y == B - 1) ? kOutline : kPaper;
      }
      c.Set(x, y, colour);
    }
  }
}

void Document(IconCanvas& c) {
  Page(c);
  // The last line of text stops at 9 to look like a paragraph's end.
  for (int row : {6, 8, 10, 12}) c.Fill(5, row, row == 12 ? 9 : 11, row + 1, kTextLine);
}

void Spreadsheet(IconCanvas& c) {
  Page(c);
  // The header goes first so that the grid lines are drawn over it.
  c.Fill(5, 6, 11, 8, kSheetHeader);
  const int L = c.Px(5), R = c.Px(11), T = c.Px(6), B = c.Px(13);
  for (int unit : {6, 8, 10, 12}) {
    int y = c.Px(unit);
    for (int x = L; x <= R; ++x) c.Set(x, y, kSheetGreen);
  }
  // Ends on the lowest horizontal line: at size 16, 13 - 1 = 12.
  for (int y = T; y <= B - c.Px(1); ++y)
    for (int unit : {5, 8, 11}) c.Set(c.Px(unit), y, kSheetGreen);
}

void Folder(IconCanvas& c, bool open) {
  c.Box(1, 2, 7, 5, kFolderBack, kFolderEdge);    // the tab
  // Drawn after the tab, hiding the tab's bottom edge.
  c.Box(1, 4, 15, 14, kFolderBack, kFolderEdge);  // the back
  if (!open) {
    c.Box(1, 6, 15, 14, kFolderFront, kFolderEdge);
    return;
  }
  // The open front leans back: its top edge is shifted right, its bottom edge not.
  const int T = c.Px(7), B = c.Px(14), shift = c.Px(3);
  for (int y = T; y < B; ++y) {
    // Falls from shift at the top row to 0 at the bottom. At size 16 the front spans 4 to 15 in
    // row 7 and 1 to 12 in row 13. The max prevents division by zero when the front is one row
    // high, as at size 2.
    const int lean = shift * (B - 1 - y) / std::max(1, B - 1 - T);
    const int l = c.Px(1) + lean, r = c.Px(15) + std::min(0, lean - shift);
    for (int x = l; x < r; ++x)
      c.Set(x, y, (x == l || x == r - 1 || y == T || y == B - 1) ? kFolderEdge : kFolderFront);
  }
}

}  // namespace

std::optional<std::vector<uint32_t>> BuiltinIcon(std::string_view name, int size) {
  if (size <= 0) return std::nullopt;
  IconCanvas c(size);
  if (name == "application-x-generic")
    Page(c);
  else if (name == "x-office-document")
    Document(c);
  else if (name == "x-office-spreadsheet")
    Spreadsheet(c);
  else if (name == "folder")
    Folder(c, false);
  else if (name == "folder-open")
    Folder(c, true);
  else
    return std::nullopt;
  // Moves the buffer out, so the canvas must not be drawn on afterwards.
  return c.Take();
}
