#pragma once
// Reading a component, typically a form, from the form data stored as one of the
// program's named raw-data resources (by convention named after its class).
#include "surface/core/Export.h"
#include "surface/streaming/Reader.h"

// Reads the resource `name` (RT_RCDATA) of the program's module into root.
// EResNotFound when there is no such resource; EReadError when its data is damaged.
HTM_API void ReadComponentResource(TComponent& root, const String& name);
