#pragma once
// The stored form of image lists: the image size (default 16 x 16), the designer's
// position and the pictures as the binary "Bitmap" (ImageListBitmap.h), written when
// the list holds images. Registration is idempotent.
#include "surface/core/Export.h"
HTM_API void RegisterImageListClass();
