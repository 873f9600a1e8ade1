#include "platform/scene/SceneMemory.h"

#if defined(__SANITIZE_ADDRESS__)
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

void* SceneMemory::allocate(std::size_t bytes, std::size_t align) {
    void* p = pools_.allocate(bytes, align);
    QV_UNPOISON(p, bytes);
    ++live_;
    return p;
}

void SceneMemory::deallocate(void* p, std::size_t bytes, std::size_t align) noexcept {
    QV_POISON(p, bytes);
    if (!wholesale_) pools_.deallocate(p, bytes, align);
    if (--live_ == 0 && abandoned_) delete this;
}

void SceneMemory::release() {
    if (live_ == 0) pools_.release();
}

void SceneMemory::abandon() noexcept {
    abandoned_ = true;
    if (live_ == 0) delete this;
}

}  // namespace qv
