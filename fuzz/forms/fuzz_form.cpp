// Stored form data from outside, read into a form: the form's own settings, labels
// placed on it, image lists with their pictures, picture containers; what was read
// is written out again. Pictures decode with a stand-in, so the run stays on the
// reader (the image library has a target of its own).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "PictureContainer/PictureContainer.h"
#include "PictureContainer/PictureStreaming.h"
#include "fuzz/pictures/StandInDecoder.h"
#include "surface/backend/headless/HeadlessBackend.h"
#include "surface/raster/ImageListStreaming.h"
#include "surface/streaming/Reader.h"
#include "surface/streaming/Writer.h"
#include "surface/ui/FormStreaming.h"
#include "surface/ui/WindowManager.h"

namespace {
class TFuzzForm : public TForm {
 public:
  using TForm::TForm;
};

bool SetUp() {
  TWindowManager::Instance().SetBackend(std::make_unique<THeadlessBackend>(800, 600));
  RegisterFormClass<TFuzzForm>("TForm1");
  RegisterImageListClass();
  RegisterPictureClasses();
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = SetUp();
  static TStandInDecoder standIn;
  static TScopedPictureDecodingPlatform useStandIn(standIn);
  (void)ready;
  TFuzzForm form(nullptr);
  TMemoryStream in;
  in.LoadFromBuffer(data, size);
  TReader reader(in);
  try {
    reader.ReadRootComponent(form);
  } catch (const Exception&) {
    return 0;
  }
  TMemoryStream out;
  TWriter writer(out);
  try {
    writer.WriteRootComponent(form);
  } catch (const EWriteError&) {
    // Names over 255 characters read from a long string cannot be written as names.
  }
  return 0;
}
