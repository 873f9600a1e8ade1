/*
 * Checks, saves, loads and shrinks RGBA8 images held in memory. Saving and mip building both start
 * with the size check, so the loops and the encoder can rely on a buffer that matches width and
 * height. File work goes through stb, with failures reported by return value and an optional error
 * string rather than by exceptions.
 */
#include "platform/render/Bitmap.h"

#include <algorithm>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace qv {

std::string validate_image(const Bitmap& image) {
    if (image.width <= 0 || image.height <= 0) {
        return "image size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
               " is empty";
    }
    // Widening the first factor carries the whole product in size_t: 30000x30000 needs
    // 3,600,000,000 bytes, more than a 32-bit int holds.
    const std::size_t want = static_cast<std::size_t>(image.width) * image.height * 4;
    if (image.pixels.size() != want) {
        return "image " + std::to_string(image.width) + "x" + std::to_string(image.height) +
               " needs " + std::to_string(want) + " bytes of RGBA, has " +
               std::to_string(image.pixels.size());
    }
    return {};
}

bool save_png(const std::string& path, const Bitmap& image, std::string* error) {
    if (std::string problem = validate_image(image); !problem.empty()) {
        if (error) *error = "save_png '" + path + "': " + problem;
        return false;
    }
    // Encoded in memory and written here, because stb's own file writing checks neither the
    // writes nor the close: a full disk or a file that takes no data would pass as saved.
    std::vector<unsigned char> png;
    // Captures nothing, so it converts to the plain function pointer stb takes; the output vector
    // travels through context instead.
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.pixels.data(),
                                image.width * 4)) {
        if (error) *error = "save_png '" + path + "': the image could not be encoded";
        return false;
    }
    const auto fail = [&](const char* step) {
        if (error) *error = "save_png: cannot " + std::string(step) + " '" + path + "' (" +
                            std::strerror(errno) + ")";
        return false;
    };
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail("open");
    // A short write skips the flush. The flush pushes out buffered bytes, so a full disk can show
    // up here.
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size() &&
                         std::fflush(f) == 0;
    // Kept because fclose may overwrite errno; the file is closed whether or not the write
    // succeeded.
    const int saved_errno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written) {
        errno = saved_errno;
        return fail("write");
    }
    if (!closed) return fail("finish writing");
    return true;
}

Bitmap load_image(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds; channels receives the file's own
    // count and is not used.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = "load_image '" + path + "': " + stbi_failure_reason();
        return {};
    }
    Bitmap image;
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}

std::vector<Bitmap> make_mip_chain(const Bitmap& image) {
    std::vector<Bitmap> chain;
    // An invalid image gives an empty chain, and so does a valid 1x1 one, which has no smaller
    // level.
    if (!validate_image(image).empty()) return chain;
    const Bitmap* above = &image;
    while (above->width > 1 || above->height > 1) {
        Bitmap level(std::max(above->width / 2, 1), std::max(above->height / 2, 1));
        for (int y = 0; y < level.height; ++y) {
            const int y0 = std::min(2 * y, above->height - 1);
            // The clamp matters once a side is down to 1: from a 4x1 level both y0 and y1 are 0,
            // so the single row counts twice and the mean still holds.
            const int y1 = std::min(2 * y + 1, above->height - 1);
            for (int x = 0; x < level.width; ++x) {
                const int x0 = std::min(2 * x, above->width - 1);
                const int x1 = std::min(2 * x + 1, above->width - 1);
                const std::uint8_t* a = above->at(x0, y0);
                const std::uint8_t* b = above->at(x1, y0);
                const std::uint8_t* c = above->at(x0, y1);
                const std::uint8_t* d = above->at(x1, y1);
                std::uint8_t* out = level.at(x, y);
                // Adding 2 rounds to nearest: 1, 2, 2, 2 sum to 7 and give 2. The sum is an int of
                // at most 1022, so white stays 255.
                for (int i = 0; i < 4; ++i) out[i] = std::uint8_t((a[i] + b[i] + c[i] + d[i] + 2) / 4);
            }
        }
        chain.push_back(std::move(level));
        // Must follow the push_back, since growth of the vector moves the earlier levels and
        // leaves the old pointer stale.
        above = &chain.back();
    }
    return chain;
}

}  // namespace qv
