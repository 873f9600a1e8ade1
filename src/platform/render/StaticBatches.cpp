#include "platform/render/StaticBatches.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/RenderHash.h"
#include "platform/render/SceneBounds.h"

namespace qv {

namespace {

// Items larger than this (the ground, a deck, a long wall) are merged only with each other,
// wherever they lie: they cover much of the screen, so the batch of them is seldom out of view,
// and they draw after what stands on them (a batch's sphere is the largest, and a merged mesh
// holds its items smallest first).
constexpr float kMaxPatchedRadius = 12.0f;
// The patch every large item goes to.
constexpr std::int32_t kLargeItems = INT32_MIN;
// Side of the square patches of ground merged together, in metres: a patch out of view is
// left out whole.
constexpr float kPatchMetres = 32.0f;
// Updates a batch no update has asked for is kept, so two cameras' worlds do not merge afresh
// in turn.
constexpr std::uint64_t kKeptUpdates = 120;

template <typename T>
std::uint64_t hash_value(std::uint64_t h, const T& value) {
    return hash_words(h, &value, sizeof value);
}

}  // namespace

StaticBatches::~StaticBatches() {
    for (auto& [key, group] : groups_) delete_gpu_mesh(group.batch.mesh);
}

void StaticBatches::update(std::span<const DrawItem> items, const GpuResources& resources) {
    ++updates_;
    member_of_.assign(items.size(), -1);
    pending_index_.clear();
    pending_used_ = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const Material& m = item.material;
        if (item.moving || !item.mergeable || m.transparent) continue;
        const GpuMesh* mesh = resources.mesh(item.mesh);
        if (!mesh || !mesh->source) continue;
        if (m.texture && !resources.texture(m.texture)) continue;  // drawn alone: skipped
        glm::vec3 centre;
        float radius;
        world_sphere(*mesh, item.model, centre, radius);
        if (!std::isfinite(radius + centre.x + centre.y + centre.z)) continue;
        const bool large = radius > kMaxPatchedRadius;
        const auto patch = [large](float metres) {
            return large ? kLargeItems : static_cast<std::int32_t>(std::floor(metres / kPatchMetres));
        };
        std::uint64_t key = hash_value(kHashStart, m.texture.id);
        key = hash_value(key, m.specular);
        key = hash_value(key, static_cast<std::uint32_t>(m.unlit));
        key = hash_value(key, static_cast<std::uint32_t>(m.fog));
        // Flat ones only with flat ones facing the same way, so that the merged mesh is flat
        // too and shades as they do alone.
        if (mesh->flat) {
            const glm::vec3 n = glm::normalize(glm::inverseTranspose(glm::mat3(item.model)) * mesh->normal);
            key = hash_value(key, glm::ivec3(glm::round(n * 1000.0f)));
        } else {
            key = hash_value(key, std::uint32_t{0x6e6f6e66});  // not flat
        }
        key = hash_value(key, patch(centre.x));
        key = hash_value(key, patch(centre.z));
        auto [slot, added] = pending_index_.try_emplace(key, pending_used_);
        if (added) {
            if (pending_used_ == pending_.size()) pending_.emplace_back();
            Pending& p = pending_[pending_used_++];
            p.key = key;
            p.content = kHashStart;
            p.members.clear();
        }
        Pending& p = pending_[slot->second];
        std::uint64_t h = hash_value(p.content, static_cast<std::uint32_t>(i));
        h = hash_value(h, item.mesh.id);
        h = hash_words(h, glm::value_ptr(item.model), sizeof(glm::mat4));
        h = hash_value(h, m.colour);
        h = hash_value(h, m.texture_scale);
        p.content = hash_value(h, m.texture_offset);
        p.members.push_back({static_cast<std::uint32_t>(i), radius});
    }

    current_.clear();
    for (std::size_t k = 0; k < pending_used_; ++k) {
        Pending& p = pending_[k];
        if (p.members.size() < 2) continue;  // one item draws as itself
        Group& group = groups_[p.key];
        if (group.content != p.content || !group.batch.mesh.vao) merge(group, p, items, resources);
        group.used = updates_;
        for (const Member& i : p.members) member_of_[i.index] = static_cast<int>(current_.size());
        current_.push_back(&group.batch);
    }
    for (auto it = groups_.begin(); it != groups_.end();) {
        if (updates_ - it->second.used <= kKeptUpdates) {
            ++it;
            continue;
        }
        delete_gpu_mesh(it->second.batch.mesh);
        it = groups_.erase(it);
    }
}

void StaticBatches::merge(Group& group, Pending& pending, std::span<const DrawItem> items,
                          const GpuResources& resources) {
    // Smallest first: a deck before the ground under it, so the depth test spares shading the
    // ground there, as drawing them one by one in the scene's order would.
    std::stable_sort(pending.members.begin(), pending.members.end(),
                     [](const Member& a, const Member& b) { return a.radius < b.radius; });
    MeshData merged;
    for (const Member& member : pending.members) {
        const DrawItem& item = items[member.index];
        const MeshData& source = *resources.mesh(item.mesh)->source;
        const Material& m = item.material;
        const glm::mat3 normal_matrix = glm::inverseTranspose(glm::mat3(item.model));
        const auto base = static_cast<std::uint32_t>(merged.vertices.size());
        for (const Vertex& v : source.vertices) {
            Vertex w;
            w.position = glm::vec3(item.model * glm::vec4(v.position, 1.0f));
            w.normal = glm::normalize(normal_matrix * v.normal);
            w.uv = v.uv * m.texture_scale + m.texture_offset;
            w.colour = v.colour * m.colour;
            merged.vertices.push_back(w);
        }
        for (std::uint32_t index : source.indices) merged.indices.push_back(base + index);
    }
    Batch& b = group.batch;
    delete_gpu_mesh(b.mesh);
    b.mesh = make_gpu_mesh(merged);
    b.members = static_cast<int>(pending.members.size());
    const Material& first = items[pending.members.front().index].material;
    b.item = DrawItem{};
    b.item.material.texture = first.texture;
    b.item.material.specular = first.specular;
    b.item.material.unlit = first.unlit;
    b.item.casts_shadow = false;  // its items cast, one by one, into the cached shadow map
    group.content = pending.content;
}

}  // namespace qv
