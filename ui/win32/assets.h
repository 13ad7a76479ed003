#pragma once
// The window's images and the logo text's display face, compiled into the program
// as resources.

#include "handles.h"

#include <windows.h>

namespace kestrelon::win32 {

// The 16 x 16 window icon at the given size in pixels.
Icon windowIcon(int size);

// The 106 x 93 logo bitmap.
Bitmap logoPicture();

// Makes the display face known to this process only; once, the first call.
void registerDisplayFace();

}  // namespace kestrelon::win32
