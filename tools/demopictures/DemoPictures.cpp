#include "tools/demopictures/DemoPictures.h"

#include <cmath>
#include <numbers>

#include "surface/raster/ImageList.h"
#include "surface/raster/ImageListBitmap.h"

namespace {

// ---------------------------------------------------------------------------
// Icons, 32 x 32. Each shape is filled first, inner edges are drawn over it and
// the silhouette is outlined last, so that it stands out on any background.

TPixelArt DrawBox() {
  constexpr uint32_t kTop = 0xDDA865, kFront = 0xB97F3F, kSide = 0x8A5A26;
  constexpr uint32_t kEdge = 0x6B4318, kOutline = 0x4A2C10, kTape = 0xEBD7A8;
  TPixelArt art(32);
  art.Polygon({{2, 12}, {21, 12}, {21, 30}, {2, 30}}, kFront);
  art.Polygon({{2, 12}, {10, 4}, {29.5, 4}, {21.5, 12}}, kTop);
  art.Polygon({{21, 12}, {29.5, 4}, {29.5, 22}, {21, 30}}, kSide);
  // The tape over the lid's seam, running on down the front.
  art.Polygon({{10, 12}, {18, 4}, {21.5, 4}, {13.5, 12}}, kTape);
  art.Rect(10, 12, 12, 17, kTape);
  art.Line({2, 12}, {20, 12}, 1, kEdge);
  art.Line({21, 12}, {21, 29}, 1, kEdge);
  art.Line({21, 12}, {29, 4}, 1, kEdge);
  // The flaps' seam under the tape.
  art.Line({15, 8}, {16, 7}, 1, 0xC9B07A);
  art.Outline(kOutline);
  return art;
}

// A 5 x 7 letter of '#' marks.
using TGlyph = const char* [7];
constexpr TGlyph kLetterA = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
constexpr TGlyph kLetterB = {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."};
constexpr TGlyph kLetterC = {".####", "#....", "#....", "#....", "#....", "#....", ".####"};

// A toy block of 15 x 15 pixels at (left, top): a bevelled face with a white letter.
void DrawBlock(TPixelArt& art, int left, int top, uint32_t face, uint32_t light, uint32_t dark,
               uint32_t outline, const TGlyph& letter) {
  art.Rect(left, top, left + 14, top + 14, face);
  art.Rect(left + 1, top + 1, left + 13, top + 1, light);
  art.Rect(left + 1, top + 1, left + 1, top + 13, light);
  art.Rect(left + 1, top + 13, left + 13, top + 13, dark);
  art.Rect(left + 13, top + 2, left + 13, top + 13, dark);
  art.Frame(left, top, left + 14, top + 14, outline);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 5; ++x)
      if (letter[y][x] == '#') art.Set(left + 5 + x, top + 4 + y, 0xFFFFFF);
}

TPixelArt DrawBlocks() {
  TPixelArt art(32);
  DrawBlock(art, 1, 16, 0xD83030, 0xF07070, 0x981818, 0x501010, kLetterA);
  DrawBlock(art, 16, 16, 0x2F5FD0, 0x7096F0, 0x183C90, 0x102050, kLetterB);
  DrawBlock(art, 8, 1, 0x2FA040, 0x70D080, 0x187028, 0x0C4018, kLetterC);
  return art;
}

TPixelArt DrawFloppy() {
  constexpr uint32_t kBody = 0x2451B0, kBodyDark = 0x16306A, kOutline = 0x0E2050;
  TPixelArt art(32);
  // The body, its top right corner cut off.
  art.Polygon({{3, 3}, {26, 3}, {29, 6}, {29, 29}, {3, 29}}, kBody);
  // The metal shutter with its window onto the disk.
  art.Rect(9, 3, 22, 12, 0xC8CCD4);
  art.Frame(9, 3, 22, 12, 0x7C828C);
  art.Rect(17, 5, 20, 10, kBodyDark);
  art.Rect(11, 5, 11, 10, 0xE8ECF2);  // a glint on the metal
  // The label: a red heading line and three lines of writing.
  art.Rect(6, 16, 25, 28, 0xF4F1E6);
  art.Rect(7, 17, 24, 17, 0xD03030);
  for (int y : {20, 23, 26}) art.Rect(8, y, y == 26 ? 17 : 23, y, 0x5070C0);
  // The write-protect hole.
  art.Rect(4, 26, 5, 27, kBodyDark);
  art.Outline(kOutline);
  return art;
}

TPixelArt DrawScreen() {
  constexpr uint32_t kCase = 0xD4D0C8, kShade = 0xA8A49C, kOutline = 0x404040;
  TPixelArt art(32);
  // The stand: a neck and a foot.
  art.Rect(13, 23, 18, 26, kShade);
  art.Polygon({{9, 26}, {23, 26}, {25.5, 30}, {6.5, 30}}, kCase);
  art.Line({8, 29}, {23, 29}, 1, kShade);
  // The case, the glass set into it, and a window on a teal desktop.
  art.Rect(1, 2, 30, 22, kCase);
  art.Rect(2, 21, 29, 21, kShade);
  art.Frame(4, 5, 27, 19, 0x303030);
  art.Rect(5, 6, 26, 18, 0x008080);
  art.Rect(8, 9, 19, 15, 0xFFFFFF);
  art.Rect(8, 9, 19, 10, 0x000080);
  art.Rect(18, 9, 18, 9, 0xD4D0C8);  // the window's close box
  for (int y : {12, 14}) art.Rect(10, y, y == 14 ? 14 : 17, y, 0x808080);
  art.Rect(6, 7, 8, 7, 0x40B0B0);  // a reflection on the glass
  art.Rect(6, 8, 6, 8, 0x40B0B0);
  // The power light.
  art.Rect(26, 20, 27, 20, 0x20D020);
  art.Outline(kOutline);
  return art;
}

// ---------------------------------------------------------------------------
// Image-list images, 16 x 16.

TPixelArt DrawStar() {
  std::vector<TPointF> corners;
  for (int k = 0; k < 10; ++k) {
    const double angle = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
    const double radius = k % 2 == 0 ? 8.3 : 3.7;
    corners.push_back({8 + radius * std::cos(angle), 8.9 + radius * std::sin(angle)});
  }
  TPixelArt art(16);
  art.Polygon(corners, 0xFFD21F);
  art.Outline(0xA0700A);
  art.Set(7, 5, 0xFFF0A0);  // a glint
  art.Set(7, 6, 0xFFF0A0);
  return art;
}

TPixelArt DrawCheckMark() {
  TPixelArt art(16);
  art.Line({2, 8}, {6, 12}, 3.4, 0x28B428);
  art.Line({6, 12}, {13, 3}, 3.4, 0x28B428);
  art.Outline(0x106010);
  return art;
}

TPixelArt DrawHeart() {
  TPixelArt art(16);
  art.Fill(
      [](double x, double y) {
        // (u^2 + v^2 - 1)^3 - u^2 v^3 <= 0: the heart curve, about 2.3 units wide and high.
        const double u = (x - 8) / 6.4, v = -(y - 8) / 6.4 + 0.12;
        const double a = u * u + v * v - 1;
        return a * a * a - u * u * v * v * v <= 0;
      },
      0xE0282E);
  art.Outline(0x801010);
  art.Set(4, 4, 0xF8A8A8);  // a glint on the left lobe
  art.Set(4, 5, 0xF8A8A8);
  art.Set(5, 4, 0xF8A8A8);
  return art;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<TNamedPicture> DrawIcons() {
  std::vector<TNamedPicture> icons;
  icons.push_back({"BOX", DrawBox()});
  icons.push_back({"BLOCKS", DrawBlocks()});
  icons.push_back({"FLOPPY", DrawFloppy()});
  icons.push_back({"SCREEN", DrawScreen()});
  return icons;
}

std::vector<TPixelArt> DrawListImages() { return {DrawStar(), DrawCheckMark(), DrawHeart()}; }

std::vector<uint8_t> IconFile(const TPixelArt& art) {
  const uint32_t size = uint32_t(art.Size());
  const uint32_t colourStride = (size * 3 + 3) / 4 * 4;
  const uint32_t maskStride = (size + 31) / 32 * 4;
  const uint32_t imageBytes = 40 + colourStride * size + maskStride * size;
  std::vector<uint8_t> out;
  // Icon directory with one entry.
  Put16(out, 0);  // reserved
  Put16(out, 1);  // icon
  Put16(out, 1);  // one image
  out.push_back(uint8_t(size));
  out.push_back(uint8_t(size));
  out.push_back(0);  // no colour table
  out.push_back(0);  // reserved
  Put16(out, 1);     // planes
  Put16(out, 24);    // bits per pixel
  Put32(out, imageBytes);
  Put32(out, 22);  // the image follows the directory
  // Bitmap header; the height counts the colour rows and the mask rows.
  Put32(out, 40);
  Put32(out, size);
  Put32(out, 2 * size);
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // uncompressed
  Put32(out, imageBytes - 40);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  const std::vector<uint32_t>& pixels = art.Pixels();
  // Colour rows bottom-up, blue-green-red; transparent pixels black.
  for (int y = int(size) - 1; y >= 0; --y) {
    const size_t start = out.size();
    for (uint32_t x = 0; x < size; ++x) {
      const uint32_t p = pixels[size_t(y) * size + x];
      const uint32_t rgb = (p >> 24) ? p & 0xFFFFFF : 0;
      out.push_back(uint8_t(rgb));
      out.push_back(uint8_t(rgb >> 8));
      out.push_back(uint8_t(rgb >> 16));
    }
    out.resize(start + colourStride, 0);
  }
  // AND mask rows bottom-up, most significant bit first: set where transparent.
  for (int y = int(size) - 1; y >= 0; --y) {
    std::vector<uint8_t> row(maskStride, 0);
    for (uint32_t x = 0; x < size; ++x)
      if (!art.Opaque(int(x), y)) row[x / 8] |= uint8_t(0x80u >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::vector<uint8_t> ImageListBitmap(const std::vector<TPixelArt>& images) {
  TImageList list;  // 16 x 16
  for (const TPixelArt& art : images) list.AddPixels(art.Pixels());
  TMemoryStream out;
  WriteImageListBitmap(list, out);
  return out.Buffer();
}
