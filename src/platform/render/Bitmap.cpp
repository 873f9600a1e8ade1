#include "platform/render/Bitmap.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>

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
    errno = 0;
    const int ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                                  image.width * 4);
    if (!ok) {
        if (error) {
            *error = "save_png: cannot write '" + path + "'";
            if (errno != 0) *error += std::string(" (") + std::strerror(errno) + ")";
        }
        return false;
    }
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
