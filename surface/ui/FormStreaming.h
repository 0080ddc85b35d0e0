#pragma once
// The stored form of forms. A form is read as the root of its form data, its
// components as its children; a program's own form class registers in one line:
//
//   RegisterFormClass<TForm1>("TForm1");
//
// Registration is idempotent; it registers the control classes too.
#include "surface/core/Export.h"
#include "surface/streaming/Properties.h"
#include "surface/ui/Form.h"

HTM_API void RegisterFormClasses();

// Registers T, derived from TForm, under className with TForm's stored properties.
template <class T>
void RegisterFormClass(const String& className) {
  static_assert(std::is_base_of_v<TForm, T>);
  RegisterFormClasses();
  RegisterStreamClass(TPropertyBuilder<T>(className).template Inherit<TForm>().Build());
}
