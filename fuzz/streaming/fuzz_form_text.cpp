// Form texts and binary form data from outside, converted both ways: the converters
// refuse what is not a form with their own error and never crash, and whatever one
// of them accepts converts back to exactly the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "surface/streaming/FormText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (IsFormData(input)) {
    String text;
    try {
      text = FormDataToText(input);
    } catch (const EFormDataError&) {
      return 0;
    }
    // Valid form data, whatever tags it uses, comes back byte for byte.
    if (FormTextToData(text) != input) std::abort();
    return 0;
  }
  String binary;
  try {
    binary = FormTextToData(input);
  } catch (const EFormTextError&) {
    return 0;
  }
  const String text = FormDataToText(binary);
  if (FormTextToData(text) != binary) std::abort();
  if (FormDataToText(FormTextToData(text)) != text) std::abort();
  return 0;
}
