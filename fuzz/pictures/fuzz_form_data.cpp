// Stored form data from outside, read into a picture container (its items and
// their pictures) and written out again. Pictures decode with a stand-in, so the
// run stays on the reader (the image library has a target of its own).
#include <cstddef>
#include <cstdint>

#include "PictureContainer/PictureContainer.h"
#include "surface/streaming/Reader.h"
#include "surface/streaming/Writer.h"
#include "StandInDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TStandInDecoder standIn;
  static TScopedPictureDecodingPlatform useStandIn(standIn);
  TPictureContainer container(nullptr);
  TMemoryStream in;
  in.LoadFromBuffer(data, size);
  TReader reader(in);
  try {
    reader.ReadRootComponent(container);
  } catch (const Exception&) {
    return 0;
  }
  // Whatever was read can be written again.
  TMemoryStream out;
  TWriter writer(out);
  try {
    writer.WriteRootComponent(container);
  } catch (const EWriteError&) {
    // Names over 255 characters read from a long string cannot be written as names.
  }
  return 0;
}
