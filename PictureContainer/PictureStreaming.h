#pragma once
// The stored form of pictures, picture items and picture containers in form data.
// Registration is idempotent; a container registers the classes when it is made.
#include "surface/core/Export.h"
HTM_API void RegisterPictureClasses();
