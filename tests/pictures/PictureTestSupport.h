#pragma once
// Small helpers shared by the picture tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PictureContainer/PictureContainer.h"
#include "surface/core/Streams.h"

namespace picturetest {

inline std::vector<uint8_t> Bytes(const TMemoryStream& s) { return s.Buffer(); }

inline void Load(THTMLPicture& picture, const std::vector<uint8_t>& bytes) {
  TMemoryStream s;
  s.LoadFromBuffer(bytes.data(), bytes.size());
  picture.LoadFromStream(&s);
}

// The message of the Exception that f raises; empty when it raises none.
template <class F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}

// Whether message is the decoder's rejection: the fixed text, then the reason in
// brackets, so that a person learns what is wrong with the bytes.
inline ::testing::AssertionResult IsInvalidFormat(const std::string& message) {
  const std::string fixed = "Could not load image. Invalid format (";
  if (message.size() > fixed.size() + 1 && message.compare(0, fixed.size(), fixed) == 0 &&
      message.back() == ')')
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << message << "\" is no rejection with a reason";
}

}  // namespace picturetest
