#pragma once
// The general exception class: every error of the system carries a fixed message.
#include <stdexcept>
#include <string>

#include "surface/core/Export.h"

class HTM_API Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// Raised by a checked cast whose object is of another class.
class HTM_API EInvalidCast : public Exception {
 public:
  EInvalidCast() : Exception("Invalid class typecast") {}
};
