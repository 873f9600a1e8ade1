#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// An RGBA8 picture, rows top to bottom, 4 bytes per pixel.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

    std::uint8_t* at(int x, int y) {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
    const std::uint8_t* at(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// Empty string when the sizes agree, otherwise what is wrong.
std::string validate_image(const Bitmap& image);

// The smaller levels of a mip chain, each half the one before (sizes rounded down, at least 1)
// down to 1x1, each texel the mean of the 2x2 above it. Plain CPU work: done where the image
// is made (a worker thread), a GPU upload need not ask the driver to build it.
std::vector<Bitmap> make_mip_chain(const Bitmap& image);

// Writes a PNG file. On failure returns false and, if `error` is given, says why.
bool save_png(const std::string& path, const Bitmap& image, std::string* error = nullptr);

// Reads a PNG/JPEG/TGA/BMP file as RGBA8. On failure returns an empty image and the reason.
Bitmap load_image(const std::string& path, std::string* error = nullptr);

}  // namespace qv
