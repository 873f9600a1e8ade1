#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/render/GpuResources.h"
#include "platform/render/RenderTypes.h"

namespace qv {

// Still, opaque, mergeable items that look alike (texture, highlight, lit or not) merged, a patch of ground
// at a time for small ones and all together for large ones, into one mesh in world space: the driver then takes one draw for a row of
// cones or a car park's pillars, where each draw costs it more than their few triangles do.
// Each item's colour and texture placement go into the merged vertices. A patch is merged
// again only when one of its items changes, comes or goes. Needs the GL context.
class StaticBatches {
public:
    struct Batch {
        GpuMesh mesh;     // its own buffers, vertices in world space (so its bounds too)
        DrawItem item;    // what it draws as: no model transform, the shared material
        int members = 0;  // items merged into it
    };

    StaticBatches() = default;
    ~StaticBatches();
    StaticBatches(const StaticBatches&) = delete;
    StaticBatches& operator=(const StaticBatches&) = delete;

    // Sorts this frame's items into the batches, merging the patches that changed.
    void update(std::span<const DrawItem> items, const GpuResources& resources);
    // Whether items[index] of the last update is drawn as part of a batch.
    bool batched(std::size_t index) const {
        return index < member_of_.size() && member_of_[index] >= 0;
    }
    // The batches of the last update.
    std::span<const Batch* const> batches() const { return current_; }

private:
    struct Group {
        std::uint64_t content = 0;  // hash of its members as merged
        Batch batch;
        std::uint64_t used = 0;     // the update that last had it
    };
    struct Member {
        std::uint32_t index;  // in the update's items
        float radius;         // of its sphere in the world
    };
    struct Pending {
        std::uint64_t key = 0, content = 0;
        std::vector<Member> members;
    };

    // Sorts the members, smallest first, and merges them.
    void merge(Group& group, Pending& pending, std::span<const DrawItem> items,
               const GpuResources& resources);

    std::unordered_map<std::uint64_t, Group> groups_;
    std::vector<Pending> pending_;  // reused: this update's groups
    std::size_t pending_used_ = 0;
    std::unordered_map<std::uint64_t, std::size_t> pending_index_;
    std::vector<int> member_of_;  // per item: its batch in current_, or -1
    std::vector<const Batch*> current_;
    std::uint64_t updates_ = 0;
};

}  // namespace qv
