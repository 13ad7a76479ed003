/*
 * Reads image dimensions straight from header bytes, without decoding pixels. ReadImageSize picks
 * the format by its signature and checks the length before the unchecked byte readers run;
 * JpegSize walks segments, since a JPEG frame header has no fixed place. A result has two nonzero
 * sides but no upper limit, so callers multiply them in 64 bits.
 */
#include "imagesize.h"

#include <cstddef>
#include <cstdint>

namespace kestrelon {

namespace {

// The cast stops a byte such as 0xFF from being sign-extended where char is signed. The caller
// ensures that at is inside data.
std::uint32_t Byte(std::string_view data, std::size_t at)
{
    return static_cast<unsigned char>(data[at]);
}

std::uint32_t Big16(std::string_view d, std::size_t at)
{
    return Byte(d, at) << 8 | Byte(d, at + 1);
}
std::uint32_t Big32(std::string_view d, std::size_t at)
{
    return Big16(d, at) << 16 | Big16(d, at + 2);
}
std::uint32_t Little16(std::string_view d, std::size_t at)
{
    return Byte(d, at) | Byte(d, at + 1) << 8;
}
std::uint32_t Little32(std::string_view d, std::size_t at)
{
    return Little16(d, at) | Little16(d, at + 2) << 16;
}

// pos starts past the two signature bytes and then stands at the 0xFF before a marker.
std::optional<ImageSize> JpegSize(std::string_view d)
{
    std::size_t pos = 2;
    while (pos + 4 <= d.size()) {
        if (Byte(d, pos) != 0xFF)
            return std::nullopt;
        const std::uint32_t marker = Byte(d, pos + 1);
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            pos += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)  // end of image, start of scan: no frame yet
            return std::nullopt;
        const std::uint32_t length = Big16(d, pos + 2);
        // C4, C8 and CC lie in the frame range but mark other segments.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (pos + 9 > d.size() || length < 7)
                return std::nullopt;
            return ImageSize{Big16(d, pos + 7), Big16(d, pos + 5)};
        }
        if (length < 2)
            return std::nullopt;
        // length counts its own two bytes but not the marker: from 2, a length of 16 leads to 20.
        pos += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageSize> ReadImageSize(std::string_view d)
{
    std::optional<ImageSize> size;
    if (d.size() >= 24 && d.substr(0, 8) == "\x89PNG\r\n\x1A\n" && d.substr(12, 4) == "IHDR")
        size = ImageSize{Big32(d, 16), Big32(d, 20)};
    else if (d.size() >= 10 && (d.substr(0, 6) == "GIF87a" || d.substr(0, 6) == "GIF89a"))
        size = ImageSize{Little16(d, 6), Little16(d, 8)};
    else if (d.size() >= 4 && Byte(d, 0) == 0xFF && Byte(d, 1) == 0xD8)
        size = JpegSize(d);
    else if (d.size() >= 26 && d.substr(0, 2) == "BM") {
        if (Little32(d, 14) == 12)
            size = ImageSize{Little16(d, 18), Little16(d, 20)};
        else {
            const auto height = static_cast<std::int32_t>(Little32(d, 22));
            const auto width = static_cast<std::int32_t>(Little32(d, 18));
            // A negative height means rows stored from the top down, so its sign is dropped.
            // INT32_MIN has no positive counterpart, and negating it would overflow.
            if (width > 0 && height != INT32_MIN)
                size = ImageSize{static_cast<std::uint32_t>(width),
                                 static_cast<std::uint32_t>(height < 0 ? -height : height)};
        }
    }
    if (size && (size->width == 0 || size->height == 0))
        return std::nullopt;
    return size;
}

}  // namespace kestrelon
