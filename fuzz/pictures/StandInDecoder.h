#pragma once
// A stand-in for the picture decoder, so that a fuzz run exercises our own code
// (block, stream, frame selection, every DecodeStream outcome) rather than the
// image library's. Which outcome comes is decided by the bytes it is handed.
#include "PictureContainer/PictureDecoding.h"

struct TStandInDecoder : TPictureDecodingPlatform {
  bool LoadPicture(TStream& stream, size_t size, std::unique_ptr<TPictureImage>& picture,
                   std::string& whyNot) override {
    uint8_t head[8] = {};
    size_t got = stream.Read(head, size < sizeof head ? size : sizeof head);
    unsigned key = got ? head[got - 1] : 0;
    if (key % 3 == 0) {  // rejected
      whyNot = "the stand-in rejects these bytes";
      return false;
    }
    if (key % 3 == 1) return true;   // success without a picture
    int w = 1 + head[0] % 64, h = 1 + (got > 1 ? head[1] : 0) % 64;
    picture = std::make_unique<TPictureImage>(w, h, std::vector<uint32_t>(size_t(w) * size_t(h), 0xFF00FF00u));
    return true;
  }
};
