#pragma once
// Small helpers shared by the picture tests.
#include <cstdint>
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

}  // namespace picturetest
