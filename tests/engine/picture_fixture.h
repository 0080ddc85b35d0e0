#pragma once
// Pictures for the engine tests: an image list of three solid 16 x 16 pictures, and
// picture files (24-bit BMP) made in memory for a container or the cache.
#include <cstdint>
#include <functional>
#include <vector>

#include "PictureContainer/PictureContainer.h"
#include "surface/core/Streams.h"
#include "surface/raster/Bitmap.h"
#include "surface/raster/ImageList.h"

namespace picfix {

// Picture n of the list is solid in Colors[n].
inline const TColor Colors[3] = {clRed, clLime, clBlue};

struct ThreeImages {
  ThreeImages() {
    for (TColor c : Colors) {
      TBitmap b(16, 16);
      b.Fill(c);
      list.Add(b);
    }
  }
  TImageList list;
};

// A 24-bit bottom-up BMP file of Width x Height pixels coloured by Pixel(x, y).
inline std::vector<uint8_t> BmpFile(int Width, int Height, const std::function<TColor(int, int)>& Pixel) {
  const int Stride = (Width * 3 + 3) & ~3;
  const uint32_t DataSize = uint32_t(Stride * Height), FileSize = 54 + DataSize;
  std::vector<uint8_t> f;
  auto Put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) f.push_back(uint8_t(v >> (8 * i)));
  };
  f.push_back('B');
  f.push_back('M');
  Put(FileSize, 4);
  Put(0, 4);
  Put(54, 4);
  Put(40, 4);
  Put(uint32_t(Width), 4);
  Put(uint32_t(Height), 4);
  Put(1, 2);
  Put(24, 2);
  Put(0, 4);
  Put(DataSize, 4);
  Put(2835, 4);
  Put(2835, 4);
  Put(0, 4);
  Put(0, 4);
  for (int y = Height - 1; y >= 0; --y) {
    for (int x = 0; x < Width; ++x) {
      const TColor c = Pixel(x, y);  // 0x00BBGGRR
      f.push_back(uint8_t(c >> 16));
      f.push_back(uint8_t(c >> 8));
      f.push_back(uint8_t(c));
    }
    for (int i = Width * 3; i < Stride; ++i) f.push_back(0);
  }
  return f;
}

inline std::vector<uint8_t> SolidBmp(int Width, int Height, TColor Color) {
  return BmpFile(Width, Height, [Color](int, int) { return Color; });
}

inline void Load(THTMLPicture& Picture, const std::vector<uint8_t>& Bytes) {
  TMemoryStream s;
  s.LoadFromBuffer(Bytes.data(), Bytes.size());
  Picture.LoadFromStream(&s);
}

// Adds a picture named Name (stored as given) to the container.
inline void AddNamed(TPictureContainer& Container, const String& Name, const std::vector<uint8_t>& Bytes) {
  TPictureItem* Item = Container.Items()->Add();
  Item->SetName(Name);
  Load(*Item->Picture(), Bytes);
}

}  // namespace picfix
