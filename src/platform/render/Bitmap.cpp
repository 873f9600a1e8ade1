#include "platform/render/Bitmap.h"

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
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size() &&
                         std::fflush(f) == 0;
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

}  // namespace qv
