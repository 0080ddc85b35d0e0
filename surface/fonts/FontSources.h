#pragma once
// The two kinds of font instance and what makes them (inside surface/fonts only).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "surface/fonts/FontInstance.h"

// The FreeType library, shared by the faces opened with it and freed after the last one.
struct FtLibrary {
  FtLibrary();
  ~FtLibrary();
  FtLibrary(const FtLibrary&) = delete;
  FtLibrary& operator=(const FtLibrary&) = delete;
  FT_Library library = nullptr;
};

// True for the built-in test face's name ("TestBox", in any case).
bool IsTestBoxName(const char* faceName);
std::unique_ptr<FontInstance> MakeTestBoxInstance(const LOGFONTA& lf);

// A face of a font file, opened once and shared by the instances of all its sizes,
// with what does not depend on the size: where each byte's glyph lies and the strikes
// of a bitmap-only face.
struct FtFace {
  FtFace() = default;
  ~FtFace();
  FtFace(const FtFace&) = delete;
  FtFace& operator=(const FtFace&) = delete;

  struct Strike {
    int index;  // for FT_Select_Size
    int ascent;
    int descent;
    int lineHeight;
    double yPpem;
  };
  std::shared_ptr<FtLibrary> library;  // outlives the face
  FT_Face face = nullptr;
  std::string path;
  bool scalable = true;
  bool symbol = false;
  const TT_OS2* os2 = nullptr;  // null when the face has none usable
  const TT_HoriHeader* hhea = nullptr;
  std::array<FT_UInt, 256> index{};
  std::vector<Strike> strikes;  // bitmap-only faces
};
// Null when the file cannot be opened.
std::shared_ptr<const FtFace> OpenFtFace(const std::string& path, int index,
                                         std::shared_ptr<FtLibrary> library);

// A size of a face rasterised by FreeType. Null when the face is bitmap-only and has no
// strike for the requested height.
std::unique_ptr<FontInstance> MakeFreeTypeInstance(const LOGFONTA& lf,
                                                   std::shared_ptr<const FtFace> face);

// The character height (em) in pixels that lfHeight asks for with an outline face whose
// ascent + descent is `cellUnits` of `unitsPerEm`; lfHeight 0 asks for 11 (8 points).
double RequestedEm(int lfHeight, double cellUnits, double unitsPerEm);
constexpr int kDefaultEm = 11;
// Larger requests are drawn at this character height.
constexpr int kMaxEm = 2048;
