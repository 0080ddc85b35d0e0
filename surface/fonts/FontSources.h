#pragma once
// The two kinds of font instance and what makes them (inside surface/fonts only).
#include <memory>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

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

// A face of a font file rasterised by FreeType. Null when the file cannot be opened or
// the face is bitmap-only and has no strike for the requested height.
std::unique_ptr<FontInstance> MakeFreeTypeInstance(const LOGFONTA& lf, const std::string& path,
                                                   int index, std::shared_ptr<FtLibrary> library);

// The character height (em) in pixels that lfHeight asks for with an outline face whose
// ascent + descent is `cellUnits` of `unitsPerEm`; lfHeight 0 asks for 11 (8 points).
double RequestedEm(int lfHeight, double cellUnits, double unitsPerEm);
constexpr int kDefaultEm = 11;
// Larger requests are drawn at this character height.
constexpr int kMaxEm = 2048;
