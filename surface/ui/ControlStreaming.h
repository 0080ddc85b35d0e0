#pragma once
// The stored form of fonts, of the settings every control has (place, size,
// cursor, hint, help context) and of labels. Control classes start their own
// registration with .Inherit<TControl>(), which also makes a control read as a
// form's child take the form as its parent. Registration is idempotent.
#include "surface/core/Export.h"

HTM_API void RegisterControlClasses();
