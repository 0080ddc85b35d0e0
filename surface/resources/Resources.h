#pragma once
// Named raw-data resources compiled into the program (cmake/Resources.cmake
// embeds the files). All of them belong to the program's own module, HInstance.
// Names are kept and looked up upper-cased, so "logo" and "LOGO" are one name.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "surface/core/Export.h"
#include "surface/core/Streams.h"

struct TModule;
using HINSTANCE = const TModule*;
using HMODULE = HINSTANCE;

// The running program's own module.
extern HTM_API const HINSTANCE HInstance;

constexpr int RT_RCDATA = 10;

struct TResourceBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// Adds a resource to the program's module; the bytes must live as long as the program.
// A later registration of the same name and type replaces the earlier one.
HTM_API void RegisterResource(std::string_view name, int type, const uint8_t* data, size_t size);

// The resource of that name and type in the module; null when there is none.
HTM_API const TResourceBytes* FindResource(HINSTANCE instance, std::string_view name, int type);

// Registers one resource while static objects are constructed (generated code uses it).
struct HTM_API TResourceRegistration {
  TResourceRegistration(const char* name, int type, const uint8_t* data, size_t size) {
    RegisterResource(name, type, data, size);
  }
};

class HTM_API EResNotFound : public Exception {
 public:
  using Exception::Exception;
};

// A read-only stream over a resource's bytes.
class HTM_API TResourceStream : public TCustomMemoryStream {
 public:
  // EResNotFound when the module has no such resource.
  TResourceStream(HINSTANCE instance, std::string_view name, int type);
};
