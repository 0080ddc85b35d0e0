// Picture bytes from outside: frame counting, frame selection for several frame
// numbers, and THTMLPicture loading and re-decoding them. Built twice: with the
// real decoder (fuzz_picture_decode) and with a stand-in (fuzz_picture_bytes).
#include <cstddef>
#include <cstdint>

#include "PictureContainer/GifFrames.h"
#include "PictureContainer/HTMLPicture.h"
#include "surface/core/Exception.h"
#include "StandInDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#ifndef HTM_FUZZ_REAL_DECODER
  static TStandInDecoder standIn;
  static TScopedPictureDecodingPlatform useStandIn(standIn);
#endif
  int markers = CountGifFrameMarkers(data, size);
  for (int frame : {-1, 0, 1, 2, 3, markers, markers + 1}) {
    TGifFrameSelection s = GifFrameSelection(data, size, frame);
    if (s.bytes.size() > size) __builtin_trap();
  }

  THTMLPicture picture;
  TMemoryStream stream;
  stream.LoadFromBuffer(data, size);
  try {
    picture.LoadFromStream(&stream);
  } catch (const Exception&) {
  }
  int frames = picture.CountFrames();
  if (HasGIFSignature(data, size) ? frames != markers : frames != -1) __builtin_trap();
  for (int frame : {2, 3, frames + 1}) {
    try {
      picture.SetFrame(frame);
    } catch (const Exception&) {
    }
    (void)picture.Width();
    (void)picture.ImageWidth();
    (void)picture.FrameLeft();
  }
  return 0;
}
