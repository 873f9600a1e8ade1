/*
 * Turns checked meshes and images into GL objects and hands out numeric handles for them. Each
 * kind lives in a vector of slots with a list of free ones; a handle packs the slot number with
 * the slot's generation, so one kept past its release finds nothing. Adding validates first,
 * creates the GL object and only then claims a slot, while releasing deletes the object and
 * returns the slot. Initialisation comes before textures, since it settles the anisotropy they are
 * given. Everything that touches GL, destruction included, needs the context current.
 */
#include "platform/render/GpuResources.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace qv {

namespace {

// Meshes up to this size keep their data on the CPU side for merging (48 bytes a vertex).
constexpr std::size_t kKeptVertices = 4096;

// GL_EXT_texture_filter_anisotropic (WebGL2: EXT_texture_filter_anisotropic); the ES 3.0
// headers leave its names out.
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;
constexpr GLenum kMaxTextureMaxAnisotropy = 0x84FF;

#ifdef __EMSCRIPTEN__
// WebGL names itself "WebKit WebGL"; the driver beneath shows only through the debug extension,
// where the browser gives it.
EM_JS(char*, unmasked_webgl_renderer, (), {
    var gl = Module.ctx;
    var ext = gl && gl.getExtension('WEBGL_debug_renderer_info');
    var name = ext ? String(gl.getParameter(ext.UNMASKED_RENDERER_WEBGL)) : '';
    var size = lengthBytesUTF8(name) + 1;
    var out = _malloc(size);
    stringToUTF8(name, out, size);
    return out;
});
#endif

std::string renderer_name() {
#ifdef __EMSCRIPTEN__
    // The script allocates the string on the module's heap, so it is copied and then freed here.
    // Without the debug extension the name is empty, which later counts as no software rasterizer.
    char* name = unmasked_webgl_renderer();
    std::string out = name ? name : "";
    std::free(name);
    return out;
#else
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
#endif
}

// Asks for the extensions one by one, as core profiles no longer offer the single joined string.
// Whole names are compared, so a longer name that merely begins the same does not match.
bool has_extension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
        if (ext && std::strcmp(ext, name) == 0) return true;
    }
    return false;
}

}  // namespace

// Resetting the struct clears the GL names and lets go of its share of the kept source data.
// Deleting name 0 is ignored by GL, so a second call does nothing.
void delete_gpu_mesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m = {};
}

// Reads vertex 0 without asking, so the mesh must have at least one vertex; add_mesh validates
// before calling.
GpuMesh make_gpu_mesh(const MeshData& data) {
    GpuMesh m;
    glm::vec3 lo(data.vertices[0].position), hi = lo;
    for (const Vertex& v : data.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // The sphere is centred on the bounding box but reaches only to the farthest vertex: an
    // octahedron with its tips 1 unit out gets radius 1, where the box's corners would give 1.73.
    m.centre = (lo + hi) * 0.5f;
    for (const Vertex& v : data.vertices) {
        m.radius = std::max(m.radius, glm::length(v.position - m.centre));
    }
    m.index_count = static_cast<int>(data.indices.size());
    // A mesh is flat when each normal matches the first to within 1e-4 per component and no
    // triangle edge is longer than kFlatEdge. Positions are not tested for lying in one plane. The
    // edge loop is skipped once a normal differs and stops at the first edge that is too long.
    m.flat = true;
    const glm::vec3 n0 = data.vertices[0].normal;
    for (const Vertex& v : data.vertices)
        m.flat = m.flat && glm::all(glm::lessThan(glm::abs(v.normal - n0), glm::vec3(1e-4f)));
    for (std::size_t i = 0; m.flat && i + 2 < data.indices.size(); i += 3) {
        const glm::vec3& a = data.vertices[data.indices[i]].position;
        const glm::vec3& b = data.vertices[data.indices[i + 1]].position;
        const glm::vec3& c = data.vertices[data.indices[i + 2]].position;
        const float longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
        m.flat = longest <= GpuMesh::kFlatEdge;
    }
    if (m.flat) m.normal = n0;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    // The vertex array goes first because it records the index buffer binding and the attribute
    // layout set below.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto attrib = [](GLuint index, GLint count, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    // Three, three, two and four floats make up the 48 bytes of a vertex. The locations 0 to 3
    // must agree with the inputs of the shaders that draw these meshes.
    attrib(0, 3, offsetof(Vertex, position));
    attrib(1, 3, offsetof(Vertex, normal));
    attrib(2, 2, offsetof(Vertex, uv));
    attrib(3, 4, offsetof(Vertex, colour));
    // Unbound last, so that later index buffer bindings cannot change this mesh's vertex array.
    glBindVertexArray(0);
    return m;
}

GpuResources::~GpuResources() {
    // Released slots stay in the vector with live false; their GL objects went at release, so they
    // are passed over.
    for (auto& s : meshes_) {
        if (s.live) delete_gpu_mesh(s.value);
    }
    for (auto& s : textures_) {
        if (s.live) glDeleteTextures(1, &s.value.id);
    }
    if (white_) glDeleteTextures(1, &white_);
}

// Works on the name alone and needs no context. Lower-casing lets "SwiftShader" match
// "swiftshader"; the cast to unsigned char is needed because tolower is undefined for negative
// values.
bool software_rasterizer(const std::string& renderer) {
    std::string name = renderer;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "software"}) {
        if (name.find(soft) != std::string::npos) return true;
    }
    return false;
}

void GpuResources::init(float max_anisotropy, bool anisotropy_on_software) {
    anisotropy_ = 1.0f;
    renderer_ = renderer_name();
    software_ = software_rasterizer(renderer_);
    // A software rasterizer offers the filtering but takes many samples a pixel for it: on
    // llvmpipe the level frame's CPU time rose five-fold, at 2 samples as at 4. A GPU filters
    // in its texture units.
    const bool wanted = max_anisotropy > 1.0f && (!software_ || anisotropy_on_software);
    // Core in GL 4.6 under the ARB name, an extension everywhere else: asked for, never needed.
    if (wanted && (has_extension("GL_EXT_texture_filter_anisotropic") ||
                   has_extension("GL_ARB_texture_filter_anisotropic"))) {
        GLfloat most = 1.0f;
        glGetFloatv(kMaxTextureMaxAnisotropy, &most);
        // The result lies between 1 and the caller's limit: a driver maximum of 16 with a limit of
        // 4 gives 4, a maximum of 2 gives 2. clamp needs its bounds in order, which holds as
        // wanted requires a limit above 1.
        anisotropy_ = std::clamp(most, 1.0f, max_anisotropy);
    }
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Reuses the slot freed last, or grows the vector, and raises the generation so that handles to
// the former occupant stop matching. Slot 0 going from generation 4 to 5 yields (5 << kSlotBits) |
// 1. Storing slot + 1 keeps id 0 free to mean no handle. The generation has 12 bits and wraps from
// 4095 to 0. Growing can move the slots, so pointers from mesh() or texture() must not be held
// across an add.
template <typename T>
std::uint32_t GpuResources::claim(std::vector<Slot<T>>& slots,
                                  std::vector<std::uint32_t>& free_list) {
    std::uint32_t slot;
    if (!free_list.empty()) {
        slot = free_list.back();
        free_list.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot<T>& s = slots[slot];
    s.generation = (s.generation + 1) & 0xFFFu;
    s.live = true;
    return (s.generation << kSlotBits) | (slot + 1);
}

// Null for id 0, for a slot beyond the vector, for a released slot and for an older generation.
// Zero is ruled out before the subtraction, which would otherwise wrap around.
template <typename T>
const GpuResources::Slot<T>* GpuResources::find(const std::vector<Slot<T>>& slots,
                                                std::uint32_t id) {
    const std::uint32_t slot_plus_one = id & kSlotMask;
    if (slot_plus_one == 0 || slot_plus_one > slots.size()) return nullptr;
    const Slot<T>& s = slots[slot_plus_one - 1];
    if (!s.live || s.generation != (id >> kSlotBits)) return nullptr;
    return &s;
}

MeshHandle GpuResources::add_mesh(const MeshData& data, std::string* error) {
    if (std::string problem = validate_mesh(data); !problem.empty()) {
        if (error) *error = "upload_mesh: " + problem;
        return {};
    }
    // The slot number plus one has to fit under kSlotMask, so the vector stops growing here. A
    // freed slot can still be reused at that size.
    if (meshes_.size() >= kSlotMask - 1 && free_meshes_.empty()) {
        if (error) *error = "upload_mesh: too many meshes alive";
        return {};
    }
    GpuMesh m = make_gpu_mesh(data);
    // Small meshes keep a shared copy for merging, at most 4096 * 48 bytes, or 192 KiB each.
    // Larger ones leave source unset.
    if (data.vertices.size() <= kKeptVertices) m.source = std::make_shared<const MeshData>(data);

    const std::uint32_t id = claim(meshes_, free_meshes_);
    meshes_[(id & kSlotMask) - 1].value = m;
    ++live_meshes_;
    return MeshHandle{id};
}

bool GpuResources::release_mesh(MeshHandle handle) {
    // A stale or repeated release stops here, so a slot cannot enter the free list twice and be
    // given to two meshes.
    if (!find(meshes_, handle.id)) return false;
    const std::uint32_t slot = (handle.id & kSlotMask) - 1;
    delete_gpu_mesh(meshes_[slot].value);
    meshes_[slot].live = false;
    free_meshes_.push_back(slot);
    --live_meshes_;
    return true;
}

const GpuMesh* GpuResources::mesh(MeshHandle handle) const {
    const Slot<GpuMesh>* s = find(meshes_, handle.id);
    return s ? &s->value : nullptr;
}

TextureHandle GpuResources::add_texture(const Bitmap& image, std::span<const Bitmap> mips,
                                        bool repeat, std::string* error) {
    if (std::string problem = validate_image(image); !problem.empty()) {
        if (error) *error = "upload_texture: " + problem;
        return {};
    }
    GLint max_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    if (image.width > max_size || image.height > max_size) {
        if (error) {
            *error = "upload_texture: " + std::to_string(image.width) + "x" +
                     std::to_string(image.height) + " is larger than the GPU's limit of " +
                     std::to_string(max_size);
        }
        return {};
    }
    GpuTexture t;
    t.width = image.width;
    t.height = image.height;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Unpack alignment is state shared by the whole context, so it is set rather than assumed.
    // RGBA rows are always a multiple of 4 bytes and need no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    // The chain goes up level by level: asking the driver to build it costs a shader build of
    // its own on the first frame.
    std::vector<Bitmap> made;
    // The caller's mips are used only as a complete chain, each level half the one before, rounded
    // down but at least 1. A 256x64 image needs 128x32, 64x16, 32x8, 16x4, 8x2, 4x1, 2x1 and 1x1.
    // One wrong level discards them all.
    bool fits = !mips.empty();
    for (std::size_t i = 0; fits && i < mips.size(); ++i) {
        const int w = std::max(image.width >> (i + 1), 1), h = std::max(image.height >> (i + 1), 1);
        fits = mips[i].width == w && mips[i].height == h && validate_image(mips[i]).empty();
    }
    // fits is already false for an empty span, so back() is not reached then.
    fits = fits && mips.back().width == 1 && mips.back().height == 1;
    if (!fits) {
        // mips becomes a view into made, which is why made is declared outside this block: it must
        // outlive the upload loop.
        made = make_mip_chain(image);
        mips = made;
    }
    for (std::size_t i = 0; i < mips.size(); ++i) {
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, mips[i].width,
                     mips[i].height, 0, GL_RGBA, GL_UNSIGNED_BYTE, mips[i].pixels.data());
    }
    // The image is level 0 and mips[i] is level i + 1, so the last level equals the number of
    // mips. Mipmapped sampling needs each level up to this one to be present, or the texture
    // counts as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(mips.size()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Ground and decks seen at a grazing angle stay sharp into the distance instead of blurring
    // to the mean of a far mip level.
    if (repeat && anisotropy_ > 1.0f) glTexParameterf(GL_TEXTURE_2D, kTextureMaxAnisotropy, anisotropy_);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);

    // Claimed only after the checks have passed, so a rejected image uses up no slot.
    const std::uint32_t id = claim(textures_, free_textures_);
    textures_[(id & kSlotMask) - 1].value = t;
    ++live_textures_;
    return TextureHandle{id};
}

bool GpuResources::release_texture(TextureHandle handle) {
    if (!find(textures_, handle.id)) return false;
    const std::uint32_t slot = (handle.id & kSlotMask) - 1;
    glDeleteTextures(1, &textures_[slot].value.id);
    textures_[slot].value = {};
    textures_[slot].live = false;
    free_textures_.push_back(slot);
    --live_textures_;
    return true;
}

const GpuTexture* GpuResources::texture(TextureHandle handle) const {
    const Slot<GpuTexture>* s = find(textures_, handle.id);
    return s ? &s->value : nullptr;
}

}  // namespace qv
