#pragma once
// The binary form-data format: value tags and the errors of reading and writing.
#include <cstdint>

#include "surface/core/Streams.h"

enum TValueType : uint8_t {
  vaNull = 0x00,        // end of a list, of properties, of children
  vaList = 0x01,        // a list of values up to vaNull (a collection item, a string list)
  vaInt8 = 0x02,
  vaInt16 = 0x03,
  vaInt32 = 0x04,
  vaString = 0x06,      // length byte, characters
  vaIdent = 0x07,       // length byte, characters: an enumeration value, handler or component name
  vaFalse = 0x08,
  vaTrue = 0x09,
  vaBinary = 0x0A,      // unsigned 32-bit count, bytes
  vaSet = 0x0B,         // names up to an empty one
  vaLString = 0x0C,     // unsigned 32-bit length, characters
  vaNil = 0x0D,         // no component, no handler
  vaCollection = 0x0E,  // items (each vaList ... vaNull) up to vaNull
};

// The four bytes that open stored form data.
constexpr char kFormSignature[4] = {'T', 'P', 'F', '0'};
