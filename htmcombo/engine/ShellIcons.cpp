#include "htmcombo/engine/ShellIcons.h"

#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "surface/gdi/Dib.h"
#include "surface/raster/Bitmap.h"
#include "surface/raster/ImageList.h"
#include "surface/shell/SystemImageList.h"

namespace {

// Item text is Windows-1252; the file system speaks UTF-8.
struct FileSystemName {
  std::string Utf8;
  bool HasNul = false;  // stat would see only the part before it
};

FileSystemName ToFileSystemName(const String& Path) {
  return FileSystemName{Cp1252ToUtf8(Path), Path.find('\0') != String::npos};
}

// The UTF-8 form of the names met, worked out once each: items are painted over and
// over with the same few names. Bounded: ever new names make it start afresh.
const FileSystemName& CachedFileSystemName(const String& Path) {
  constexpr size_t kRemembered = 1024;
  thread_local std::unordered_map<String, FileSystemName> Names;
  if (auto It = Names.find(Path); It != Names.end()) return It->second;
  if (Names.size() >= kRemembered) Names.clear();
  return Names.emplace(Path, ToFileSystemName(Path)).first->second;
}

bool StatPath(const FileSystemName& Name, struct stat& St) {
  if (Name.HasNul) return false;
  return ::stat(Name.Utf8.c_str(), &St) == 0;
}

// The platform's file test or its folder test passes: one look at the disk for both.
bool FileOrFolderExists(const FileSystemName& Name) {
  struct stat St {};
  return StatPath(Name, St);
}

bool FolderExists(const FileSystemName& Name) {
  struct stat St {};
  return StatPath(Name, St) && S_ISDIR(St.st_mode);
}

// The nearest integer, the even one at exactly half; false when that is no 32-bit value.
bool RoundHalfEven(double V, int32_t& Result) {
  if (!std::isfinite(V)) return false;
  double R = std::floor(V);
  const double Fraction = V - R;
  if (Fraction > 0.5 || (Fraction == 0.5 && std::fmod(R, 2.0) != 0.0)) R += 1.0;
  if (R < std::numeric_limits<int32_t>::min() || R > std::numeric_limits<int32_t>::max())
    return false;
  Result = int32_t(R);
  return true;
}

}  // namespace

bool TryStrToInt(std::string_view S, int32_t& Value) {
  size_t I = 0;
  while (I < S.size() && S[I] == ' ') ++I;
  bool Negative = false;
  if (I < S.size() && (S[I] == '+' || S[I] == '-')) Negative = S[I++] == '-';
  int Base = 10;
  if (I < S.size() && S[I] == '$') {
    Base = 16;
    ++I;
  }
  if (I == S.size()) return false;  // no digits
  // The magnitude may reach 2^31 for a negative value.
  const int64_t Limit = Negative ? int64_t(1) << 31 : (int64_t(1) << 31) - 1;
  int64_t Magnitude = 0;
  for (; I < S.size(); ++I) {
    const char C = S[I];
    int Digit;
    if (C >= '0' && C <= '9')
      Digit = C - '0';
    else if (Base == 16 && C >= 'A' && C <= 'F')
      Digit = C - 'A' + 10;
    else if (Base == 16 && C >= 'a' && C <= 'f')
      Digit = C - 'a' + 10;
    else
      return false;
    Magnitude = Magnitude * Base + Digit;
    if (Magnitude > Limit) return false;
  }
  Value = int32_t(Negative ? -Magnitude : Magnitude);
  return true;
}

bool FolderExists(const String& Path) { return FolderExists(ToFileSystemName(Path)); }

void StretchDrawBitmap(TCanvas& Canvas, const TRect& Rect, const TBitmap& Bitmap) {
  uint32_t InfoSize = 0;
  uint32_t ImageSize = 0;
  GetDIBSizes(Bitmap, InfoSize, ImageSize);
  // Both buffers are given back on every path, also when a call below raises.
  std::vector<uint8_t> Info(InfoSize);
  std::vector<uint8_t> Bits(ImageSize);
  if (!GetDIB(Bitmap, nullptr, Info.data(), Bits.data())) return;
  StretchDIBits(Canvas.Handle(), Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), 0, 0, Bitmap.Width(), Bitmap.Height(), Bits.data(),
                Info.data(), DIB_RGB_COLORS, SRCCOPY);
}

void DrawShellIcon(TCanvas& Canvas, int32_t X, int32_t Y, const String& IconName, bool LargeIcon,
                   bool DoDraw, bool ScaleImages, double ImageScale, TPoint& IconSize) {
  // The list of the chosen size (the index is the same in both), and its icon size for
  // layout, unscaled, whether or not anything is drawn. Every icon of a list has the
  // list's size, so a pass that only wants the size looks neither at the name nor at
  // the disk.
  HIMAGELIST List = SystemImageList(LargeIcon);
  int Cx = 0;
  int Cy = 0;
  if (!ImageList_GetIconSize(List, &Cx, &Cy)) Cx = Cy = 0;
  IconSize = Point(Cx, Cy);
  if (!DoDraw) return;

  // The icon index: a number, or the icon of a path.
  int32_t Index = 0;
  const bool IsNumber = TryStrToInt(IconName, Index);
  if (!IconName.empty() && !IsNumber) {
    // Looked up on the disk at every drawing: a file or folder may come or go at any moment.
    const FileSystemName& Path = CachedFileSystemName(IconName);
    if (FileOrFolderExists(Path))
      Index = ShellIconIndex(Path.Utf8, /*useFileAttributes=*/false);
    else
      Index = ShellIconIndex(Path.Utf8, /*useFileAttributes=*/true);  // by name and type alone
  } else if (IconName.empty()) {
    Index = 0;
  }

  if (!ScaleImages) {
    ImageList_Draw(List, Index, Canvas.Handle(), X, Y, ILD_TRANSPARENT);
    return;
  }

  // Scaled: the icon on a white bitmap of its own size, copied into the destination.
  TBitmap Bmp(IconSize.x, IconSize.y);
  ImageList_Draw(List, Index, Bmp.Canvas().Handle(), 0, 0, ILD_NORMAL);
  int32_t ScaledWidth = 0;
  int32_t ScaledHeight = 0;
  if (!RoundHalfEven(IconSize.x * ImageScale, ScaledWidth) ||
      !RoundHalfEven(IconSize.y * ImageScale, ScaledHeight))
    return;
  // A destination that would leave the coordinate range draws nothing.
  const int64_t Right = int64_t(X) + ScaledWidth;
  const int64_t Bottom = int64_t(Y) + ScaledHeight;
  if (Right < INT32_MIN || Right > INT32_MAX || Bottom < INT32_MIN || Bottom > INT32_MAX) return;
  TRect DestRect = Rect(X, Y, int32_t(Right), int32_t(Bottom));
  StretchDrawBitmap(Canvas, DestRect, Bmp);
}
