#pragma once
// A block of RGBA pixels, 8 bits per channel, rows top to bottom.
#include <cstdint>
#include <vector>

namespace ef {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
    struct Pixel {
        std::uint8_t r, g, b, a;
        constexpr bool operator==(const Pixel&) const = default;
    };
    Pixel at(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

}  // namespace ef
