// demopictures: draws the pictures of the demonstration form and writes the files
// they are stored in: BOX.ico, BLOCKS.ico, FLOPPY.ico and SCREEN.ico (the picture
// container's items) and ImageList1-Bitmap.bin (the image list's stored pictures).
// The build does not run it; its output is kept in demo/pictures/, and a test checks
// that running it again gives the same bytes.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "htmcombo/Version.h"
#include "surface/raster/Bitmap.h"
#include "surface/raster/ImageList.h"
#include "surface/raster/ImageListBitmap.h"
#include "surface/raster/PictureImage.h"
#include "tools/demopictures/DemoPictures.h"

namespace {

const char* kUsage = R"(Usage: demopictures [--preview FILE.png] DIRECTORY

Draws the pictures of the demonstration form and writes them into DIRECTORY:
  BOX.ico, BLOCKS.ico, FLOPPY.ico, SCREEN.ico
      32 x 32 icons at 24 bits per pixel with an AND mask, 3,262 bytes each
  ImageList1-Bitmap.bin
      the three 16 x 16 images of the image list as it stores them in form data
      (a 24-bit bitmap of the images side by side, then a 1-bit mask bitmap)

  --preview FILE.png  also writes a picture of what the picture decoder and the
                      image list make of these files, enlarged 8 times on a
                      checkerboard (transparent parts show it) and at their own size
  --version           shows the version
)";

// The stream buffers what it is given, so a full disk may show only at the flush. A failed open
// also ends in false here, because the stream keeps its error state through the write.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out.flush());
}

// Copies the opaque pixels of an image onto target at (left, top), each scale x scale.
void Put(TBitmap& target, const std::vector<uint32_t>& argb, int w, int h, int left, int top, int scale) {
  // Walks the target's pixels and divides back to the source: at scale 8, x = 17 reads source
  // column 2. Nothing is clipped, so the caller keeps the scaled image inside target.
  for (int y = 0; y < h * scale; ++y)
    for (int x = 0; x < w * scale; ++x) {
      const uint32_t p = argb[size_t((y / scale) * w + x / scale)];
      // Pixels below half alpha are skipped, which leaves the background drawn earlier in view;
      // the others are stored fully opaque.
      if ((p >> 24) >= 128) target.Scanline(top + y)[left + x] = p | 0xFF000000u;
    }
}

// The squares are 16 pixels wide, so at the preview's scale of 8 each one lies behind 2 x 2
// picture pixels.
void Checkerboard(TBitmap& target, int left, int top, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      target.SetPixel(left + x, top + y, ((x / 16 + y / 16) % 2) ? 0xE0E0E0 : 0xA8A8A8);
}

// Lays out three bands from top to bottom: the enlarged icons, the enlarged list images, and the
// icons at their own size. A file that does not decode gives false, just as a failed save does.
bool WritePreview(const std::string& path, const std::vector<std::vector<uint8_t>>& icons,
                  const std::vector<uint8_t>& listBitmap) {
  constexpr int kScale = 8, kGap = 8;
  // Four columns of 256 pixels with gaps of 8 give a width of 8 + 4 * 264 = 1064. The height is 8
  // + 256 + 8 + 128 + 8 + 40 + 8 = 456.
  TBitmap preview(kGap + 4 * (32 * kScale + kGap), kGap + 32 * kScale + kGap + 16 * kScale + kGap + 40 + kGap);
  preview.Fill(0xFFFFFF);
  // What the program will see: the files decoded again.
  for (size_t i = 0; i < icons.size(); ++i) {
    const auto image = TPictureImage::Decode(icons[i].data(), icons[i].size());
    if (!image) return false;
    const int left = kGap + int(i) * (32 * kScale + kGap);
    Checkerboard(preview, left, kGap, 32 * kScale, 32 * kScale);
    Put(preview, image->Pixels(), image->Width(), image->Height(), left, kGap, kScale);
    // At their own size, on white and on the grey of a dialog.
    const int small = kGap + 32 * kScale + kGap + 16 * kScale + kGap;
    // A 40 x 40 grey patch that starts 48 pixels into the column. The icon drawn at 52 therefore
    // has a margin of 4 on each side, and the one at 4 stays on the white ground.
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) preview.SetPixel(left + 48 + x, small + y, 0xC8D0D4);
    Put(preview, image->Pixels(), 32, 32, left + 4, small + 4, 1);
    Put(preview, image->Pixels(), 32, 32, left + 52, small + 4, 1);
  }
  TImageList list;
  TMemoryStream stored;
  stored.LoadFromBuffer(listBitmap.data(), listBitmap.size());
  ReadImageListBitmap(list, stored);
  // The second band starts below the enlarged icons, at 8 + 256 + 8 = 272.
  const int row = kGap + 32 * kScale + kGap;
  for (int i = 0; i < list.Count(); ++i) {
    const int left = kGap + i * (16 * kScale + kGap);
    Checkerboard(preview, left, row, 16 * kScale, 16 * kScale);
    Put(preview, list.ImagePixels(i), 16, 16, left, row, kScale);
    // The images at their own size go to the right of the three enlarged ones, from 8 + 3 * 136 =
    // 416. Steps of 24 leave 8 pixels between them.
    Put(preview, list.ImagePixels(i), 16, 16, kGap + 3 * (16 * kScale + kGap) + i * 24, row, 1);
  }
  return preview.SaveToPNG(path);
}

}  // namespace

// Checks the whole command line before drawing or writing. Each path is printed once its file is
// written, and the first failure ends the run with status 1, leaving the files already written in
// place.
int main(int argc, char** argv) {
  std::string preview, directory;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("demopictures %s\n", HTMCOMBO_VERSION);
      return 0;
    }
    // A --preview that comes last has no file name to take, so it falls through to the error
    // branch, as does a second directory.
    if (arg == "--preview" && i + 1 < argc) {
      preview = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && directory.empty()) {
      directory = arg;
    } else {
      std::fprintf(stderr, "demopictures: unexpected argument '%s'\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  if (directory.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  // The encoded bytes are kept after writing, so that the preview decodes exactly what went into
  // the files.
  std::vector<std::vector<uint8_t>> icons;
  for (const TNamedPicture& icon : DrawIcons()) {
    icons.push_back(IconFile(icon.art));
    const std::string path = directory + "/" + icon.name + ".ico";
    if (!WriteFile(path, icons.back())) {
      std::fprintf(stderr, "demopictures: cannot write '%s'\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  const std::vector<uint8_t> listBitmap = ImageListBitmap(DrawListImages());
  const std::string listPath = directory + "/ImageList1-Bitmap.bin";
  if (!WriteFile(listPath, listBitmap)) {
    std::fprintf(stderr, "demopictures: cannot write '%s'\n", listPath.c_str());
    return 1;
  }
  std::printf("%s\n", listPath.c_str());
  // The preview comes last, so if it fails the icons and the image list are already in the
  // directory.
  if (!preview.empty()) {
    if (!WritePreview(preview, icons, listBitmap)) {
      std::fprintf(stderr, "demopictures: cannot write the preview '%s'\n", preview.c_str());
      return 1;
    }
    std::printf("%s\n", preview.c_str());
  }
  return 0;
}
