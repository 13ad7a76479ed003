#pragma once
// A picture written as a 24-bit BMP: the screenshots the tests leave for the
// documentation when asked to.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace kestrelon::test {

struct BitmapPixel {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// pixelAt(x, y) gives the pixel at x, y counted from the top left.
template <typename PixelAt>
void SaveBitmap(int width, int height, PixelAt pixelAt, const std::string& path)
{
    const int row = (width * 3 + 3) & ~3;
    const auto size = static_cast<std::uint32_t>(54 + row * height);
    std::vector<unsigned char> file(size, 0);
    const auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    // Rows bottom-up, each pixel blue, green, red.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const BitmapPixel c = pixelAt(x, height - 1 - y);
            const std::size_t at = 54 + static_cast<std::size_t>(y * row + x * 3);
            file[at] = c.blue;
            file[at + 1] = c.green;
            file[at + 2] = c.red;
        }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

}  // namespace kestrelon::test
