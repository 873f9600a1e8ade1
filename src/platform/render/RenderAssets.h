#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Bitmap.h"
#include "platform/render/MeshData.h"
#include "platform/render/RenderTypes.h"

namespace qv {

// A mesh made at load (CPU side); the renderer uploads it the first time it is drawn. Shared by
// every object that shows it.
struct MeshAsset {
    std::string name;
    MeshData data;
    MeshHandle gpu;               // set by the render system that drew it
    std::uint64_t gpu_owner = 0;  // which render system: handles mean nothing to another one
};

// A texture made at load, uploaded on first use.
struct TextureAsset {
    std::string name;
    Bitmap image;
    bool repeat = true;
    TextureHandle gpu;
    std::uint64_t gpu_owner = 0;
    std::vector<Bitmap> mips;  // levels 1.. of the image, made with it
};

using MeshRef = std::shared_ptr<MeshAsset>;
using TextureRef = std::shared_ptr<TextureAsset>;

inline MeshRef make_mesh_asset(std::string name, MeshData data) {
    return std::make_shared<MeshAsset>(MeshAsset{std::move(name), std::move(data), {}});
}
// Makes the mip chain too, on the calling thread (the asset makers run on workers).
inline TextureRef make_texture_asset(std::string name, Bitmap image, bool repeat = true) {
    std::vector<Bitmap> mips = make_mip_chain(image);
    return std::make_shared<TextureAsset>(
        TextureAsset{std::move(name), std::move(image), repeat, {}, 0, std::move(mips)});
}

// Screen pictures name their texture by a small number (the widgets know nothing of the
// renderer): register a texture once and give the number to Image::texture.
int register_ui_texture(TextureRef texture);
TextureAsset* ui_texture(int id);

// A material as a scene holds it: colour, an optional texture and its offset and scale.
struct SceneMaterial {
    std::string name;
    glm::vec4 colour{1.0f};
    TextureRef texture;
    glm::vec2 texture_offset{0.0f};  // in texture widths
    glm::vec2 texture_scale{1.0f};
    float specular = 0.0f;
    bool unlit = false;
    bool transparent = false;
    bool fog = true;
};

}  // namespace qv
