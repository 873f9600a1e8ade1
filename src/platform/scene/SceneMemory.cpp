/*
 * Hands out small allocations from 64 KiB blocks and sends larger or more strictly aligned ones to
 * the heap. A request is served from the free list of its size first, then from the rest of the
 * last block, then from a new block. live_ counts both kinds, and decides when blocks may be freed
 * and when an abandoned memory deletes itself.
 */
#include "platform/scene/SceneMemory.h"

#include <algorithm>
#include <iterator>

#if defined(__SANITIZE_ADDRESS__)
#define QV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ASAN 1
#endif
#endif

#if defined(QV_ASAN)
#include <sanitizer/asan_interface.h>
// Memory handed back to the pools stays out of bounds until it is handed out again, so the
// address checker still sees an object used after its removal.
#define QV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QV_POISON(p, n) ((void)(p), (void)(n))
#define QV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace qv {

SceneMemory::~SceneMemory() {
    release();
}

void* SceneMemory::allocate(std::size_t bytes, std::size_t align) {
    if (!pooled(bytes, align)) {
        void* p = ::operator new(bytes, std::align_val_t{align});
        ++live_;
        return p;
    }
    // Rounds up to a multiple of 16, with 0 counted as 1: 40 bytes take 48 and use list 2.
    const std::size_t size = (std::max<std::size_t>(bytes, 1) + kGrain - 1) / kGrain * kGrain;
    Free*& list = free_[size / kGrain - 1];
    void* p;
    if (list) {
        QV_UNPOISON(list, sizeof(Free));
        p = list;
        list = list->next;
    } else {
        if (static_cast<std::size_t>(end_ - next_) < size) {
            // The rest of the last block is left unused: at most kLargest of every 64 KiB.
            next_ = static_cast<char*>(::operator new(kBlock, std::align_val_t{kGrain}));
            end_ = next_ + kBlock;
            blocks_.push_back(next_);
            QV_POISON(next_, kBlock);
        }
        p = next_;
        next_ += size;
    }
    QV_UNPOISON(p, bytes);
    ++live_;
    return p;
}

void SceneMemory::deallocate(void* p, std::size_t bytes, std::size_t align) noexcept {
    if (!pooled(bytes, align)) {
        ::operator delete(p, std::align_val_t{align});
    } else if (!wholesale_) {
        const std::size_t size = (std::max<std::size_t>(bytes, 1) + kGrain - 1) / kGrain * kGrain;
        Free*& list = free_[size / kGrain - 1];
        QV_UNPOISON(p, sizeof(Free));
        // The list node is written into the returned memory itself, so the lists need no storage
        // of their own.
        list = ::new (p) Free{list};
        QV_POISON(p, size);
    } else {
        QV_POISON(p, bytes);
    }
    // Must stay the last statement, since no member may be touched after the delete.
    if (--live_ == 0 && abandoned_) delete this;
}

void SceneMemory::release() noexcept {
    // With anything still live this does nothing, as the blocks may hold it.
    if (live_ != 0) return;
    for (void* block : blocks_) {
        QV_UNPOISON(block, kBlock);
        ::operator delete(block, std::align_val_t{kGrain});
    }
    blocks_.clear();
    std::fill(std::begin(free_), std::end(free_), nullptr);
    next_ = end_ = nullptr;
}

void SceneMemory::abandon() noexcept {
    abandoned_ = true;
    if (live_ == 0) delete this;
}

}  // namespace qv
