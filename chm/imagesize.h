#pragma once
// The size an image says it has, from its header: what the help viewer admits an
// image by before anything decodes it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrelon {

struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const ImageSize&) const = default;
};

// The size a PNG, GIF, JPEG or BMP image says it has, read from its header alone;
// nothing for other or damaged data.
std::optional<ImageSize> ReadImageSize(std::string_view bytes);

}  // namespace kestrelon
