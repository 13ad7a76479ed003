#pragma once
// What a window shows on screen, read back pixel by pixel, and written as a BMP for
// the documentation's screenshots.

#include "bitmapfile.h"
#include "face.h"
#include "handles.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace kestrelon::test {

// The pixels of place in dc, read back as they are on screen; empty where place is.
inline Picture Grab(HDC dc, const RECT& place)
{
    Picture picture{place.right - place.left, place.bottom - place.top, {}};
    if (picture.width <= 0 || picture.height <= 0)
        return {};
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), picture.width, -picture.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    {
        const win32::Selected selected(memory, bitmap);
        BitBlt(memory, 0, 0, picture.width, picture.height, dc, place.left, place.top, SRCCOPY);
        GdiFlush();
        const auto* data = static_cast<const std::uint32_t*>(bits);
        for (int i = 0; i < picture.width * picture.height; ++i)
            picture.pixels.push_back({static_cast<std::uint8_t>(data[i] >> 16), static_cast<std::uint8_t>(data[i] >> 8),
                                      static_cast<std::uint8_t>(data[i])});
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    return picture;
}

// A 24-bit BMP of the picture.
inline void SaveBitmap(const Picture& picture, const std::string& path)
{
    SaveBitmap(
        picture.width, picture.height,
        [&](int x, int y) {
            const accessibility::Rgb c = picture.at(x, y);
            return BitmapPixel{c.red, c.green, c.blue};
        },
        path);
}

}  // namespace kestrelon::test
