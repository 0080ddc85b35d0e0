#pragma once
// The pictures of the demonstration form, drawn in code: four 32 x 32 icons for its
// picture container and three 16 x 16 images for its image list, and the bytes of
// the files they are stored in.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/demopictures/PixelArt.h"

struct TNamedPicture {
  std::string name;  // the container item's name, and the file's name without ".ico"
  TPixelArt art;
};

// BOX (a brown cardboard box with a taped lid), BLOCKS (three toy blocks lettered A,
// B and C), FLOPPY (a blue floppy disk with its metal shutter and label), SCREEN
// (a monitor on a stand): in the container's order.
std::vector<TNamedPicture> DrawIcons();

// A yellow star, a green check mark and a red heart: "idx:0" to "idx:2".
std::vector<TPixelArt> DrawListImages();

// An icon file with one image at 24 bits per pixel and its AND mask (a set bit
// where the picture is transparent, whose colour is then black): 3,262 bytes for
// 32 x 32.
std::vector<uint8_t> IconFile(const TPixelArt& art);

// The image list's stored pictures ("Bitmap" in form data) for images of 16 x 16.
std::vector<uint8_t> ImageListBitmap(const std::vector<TPixelArt>& images);
