#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Bitmap.h"
#include "platform/render/MeshData.h"
#include "platform/render/RenderTypes.h"

namespace qv {

struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int index_count = 0;
    glm::vec3 centre{0.0f};  // bounding sphere in mesh space, for culling
    float radius = 0.0f;
    // One normal for all of it and no edge longer than kFlatEdge: its sunlight and fog can be
    // worked out at the vertices and blended across, which looks the same (the ground).
    bool flat = false;
    glm::vec3 normal{0.0f};  // the one normal, when flat
    static constexpr float kFlatEdge = 16.0f;  // metres, in the mesh's own space
    // The vertices and indices as uploaded, kept for small meshes only: still items made of
    // them can be merged into one draw.
    std::shared_ptr<const MeshData> source;
};

// The GL buffers of a checked mesh, and their release. The mesh must pass validate_mesh.
GpuMesh make_gpu_mesh(const MeshData& data);
void delete_gpu_mesh(GpuMesh& mesh);

struct GpuTexture {
    unsigned id = 0;
    int width = 0, height = 0;
};

// The GL meshes and textures behind the handles. A handle carries its slot and a generation, so
// a released handle stays invalid even after its slot is reused.
class GpuResources {
public:
    GpuResources() = default;
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    // Needs the GL context; makes the 1x1 white texture. Repeating textures are filtered with
    // up to `max_anisotropy` samples where the driver offers anisotropic filtering (1: none), on
    // a software rasterizer only when `anisotropy_on_software`.
    void init(float max_anisotropy = 1.0f, bool anisotropy_on_software = false);
    // What the textures get: 1 without anisotropic filtering.
    float anisotropy() const { return anisotropy_; }
    const std::string& renderer() const { return renderer_; }  // the driver's name for itself
    bool software() const { return software_; }                // a software rasterizer

    MeshHandle add_mesh(const MeshData& mesh, std::string* error);
    bool release_mesh(MeshHandle handle);
    const GpuMesh* mesh(MeshHandle handle) const;

    // `mips`: levels 1.. made ahead; when empty or of the wrong sizes they are made here.
    TextureHandle add_texture(const Bitmap& image, std::span<const Bitmap> mips, bool repeat,
                              std::string* error);
    bool release_texture(TextureHandle handle);
    const GpuTexture* texture(TextureHandle handle) const;
    unsigned white_texture() const { return white_; }

    int live_meshes() const { return live_meshes_; }
    int live_textures() const { return live_textures_; }

private:
    template <typename T>
    struct Slot {
        T value;
        std::uint32_t generation = 0;
        bool live = false;
    };
    static constexpr std::uint32_t kSlotBits = 20;
    static constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;

    template <typename T>
    static std::uint32_t claim(std::vector<Slot<T>>& slots, std::vector<std::uint32_t>& free_list);
    template <typename T>
    static const Slot<T>* find(const std::vector<Slot<T>>& slots, std::uint32_t id);

    std::vector<Slot<GpuMesh>> meshes_;
    std::vector<std::uint32_t> free_meshes_;
    std::vector<Slot<GpuTexture>> textures_;
    std::vector<std::uint32_t> free_textures_;
    unsigned white_ = 0;
    float anisotropy_ = 1.0f;
    std::string renderer_;
    bool software_ = false;
    int live_meshes_ = 0, live_textures_ = 0;
};

}  // namespace qv
