/*
 * Loads the icon, the logo and the display font from the running program's own resources, handing
 * the images out in owning handles.
 */
#include "assets.h"

#include "resource.h"

namespace kestrelon::win32 {

namespace {

HINSTANCE module()
{
    return GetModuleHandleW(nullptr);
}

}  // namespace

Icon windowIcon(int size)
{
    return Icon(static_cast<HICON>(LoadImageW(module(), MAKEINTRESOURCEW(IDI_KESTRELON), IMAGE_ICON, size, size, 0)));
}

Bitmap logoPicture()
{
    // A size of 0 x 0 keeps the bitmap's own size, and the DIB section keeps its own colours
    // instead of the screen's format.
    return Bitmap(static_cast<HBITMAP>(LoadImageW(module(), MAKEINTRESOURCEW(IDB_LOGO), IMAGE_BITMAP, 0, 0,
                                                  LR_CREATEDIBSECTION)));
}

void registerDisplayFace()
{
    // Kept for the life of the process: every window's fonts may use it.
    static const FontMemory registered = [] {
        // Each step passes a null on to the next, so a missing resource ends in a null handle. The
        // static is set either way, so a failure is not tried again.
        HRSRC found = FindResourceW(module(), MAKEINTRESOURCEW(IDR_DISPLAY_FONT), MAKEINTRESOURCEW(10));
        HGLOBAL loaded = found ? LoadResource(module(), found) : nullptr;
        void* bytes = loaded ? LockResource(loaded) : nullptr;
        DWORD fonts = 0;
        return FontMemory(bytes ? AddFontMemResourceEx(bytes, SizeofResource(module(), found), nullptr, &fonts)
                                : nullptr);
    }();
    (void)registered;
}

}  // namespace kestrelon::win32
