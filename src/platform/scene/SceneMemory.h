#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace qv {

// Where a scene's objects and components live: pools of a few large blocks instead of one heap
// block each. A level of tens of thousands of obstacles makes hundreds of thousands of them,
// and handing each back to the heap when the level goes costs more per object the more there
// are (the heap's bookkeeping walks scattered memory); a scene that goes as a whole gives its
// blocks back together instead (see SceneManager::release). Objects removed during play return
// their memory to the pools for the next ones. One thread, like the scenes.
//
// An object made persistent keeps living in the memory of the scene that made it, so the memory
// outlasts its scene while anything it holds is alive: a scene lets go with abandon(), and the
// memory frees itself when its last allocation comes back.
class SceneMemory {
public:
    SceneMemory() = default;
    SceneMemory(const SceneMemory&) = delete;
    SceneMemory& operator=(const SceneMemory&) = delete;

    void* allocate(std::size_t bytes, std::size_t align);
    void deallocate(void* p, std::size_t bytes, std::size_t align) noexcept;

    // While the scene goes as a whole, pooled memory handed back only counts down; release()
    // then frees the blocks together once nothing is left in them.
    void set_wholesale(bool on) { wholesale_ = on; }
    // Allocations not handed back yet.
    std::size_t live() const { return live_; }
    // Frees every block; only with nothing live.
    void release() noexcept;
    // The scene lets go: deletes this memory now if nothing is live, else when the last
    // allocation comes back.
    void abandon() noexcept;

    // Makes a T here; it must be ended by SceneDelete<T> (see Owned).
    template <class T, class... Args>
    T* make(Args&&... args);

private:
    ~SceneMemory();  // through abandon() only

    static constexpr std::size_t kGrain = 16;       // bytes: sizes round up to this
    static constexpr std::size_t kLargest = 1024;   // bytes: anything larger has a heap block
    static constexpr std::size_t kBlock = 64 * 1024;  // bytes per block of the pools

    struct Free {
        Free* next;
    };
    static bool pooled(std::size_t bytes, std::size_t align) {
        return bytes <= kLargest && align <= kGrain;
    }

    Free* free_[kLargest / kGrain] = {};  // per size, memory handed back and not yet reused
    std::vector<void*> blocks_;
    char* next_ = nullptr;  // the unused rest of the last block
    char* end_ = nullptr;
    std::size_t live_ = 0;
    bool wholesale_ = false;
    bool abandoned_ = false;
};

// Ends a T made by SceneMemory::make: its (virtual) destructor, then its bytes back to the
// memory it came from, whichever scene holds it now.
template <class T>
struct SceneDelete {
    SceneMemory* memory = nullptr;
    std::uint32_t bytes = 0;  // of the type made, which may derive from T
    std::uint32_t align = 0;

    SceneDelete() = default;
    SceneDelete(SceneMemory* m, std::uint32_t b, std::uint32_t a) : memory(m), bytes(b), align(a) {}
    // Owned<Derived> becomes Owned<Base>: one inheritance line, the same address.
    template <class U>
    SceneDelete(const SceneDelete<U>& other)  // NOLINT: as unique_ptr converts
        : memory(other.memory), bytes(other.bytes), align(other.align) {}

    void operator()(T* p) const noexcept {
        p->~T();
        memory->deallocate(p, bytes, align);
    }
};

// A scene object or component owned by its scene or object.
template <class T>
using Owned = std::unique_ptr<T, SceneDelete<T>>;

// For the small lists a scene object keeps (its components, its children), in its memory too.
template <class T>
struct SceneAllocator {
    using value_type = T;
    SceneMemory* memory;

    explicit SceneAllocator(SceneMemory& m) : memory(&m) {}
    template <class U>
    SceneAllocator(const SceneAllocator<U>& other) : memory(other.memory) {}  // NOLINT: rebinding

    T* allocate(std::size_t n) {
        return static_cast<T*>(memory->allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        memory->deallocate(p, n * sizeof(T), alignof(T));
    }
    friend bool operator==(const SceneAllocator& a, const SceneAllocator& b) {
        return a.memory == b.memory;
    }
};

template <class T>
using SceneVector = std::vector<T, SceneAllocator<T>>;

// Makes a U in `memory`, owned as a T (a component kind as a Component).
template <class T, class U = T, class... Args>
Owned<T> make_owned(SceneMemory& memory, Args&&... args) {
    U* made = memory.make<U>(std::forward<Args>(args)...);
    return Owned<T>(made, SceneDelete<T>{&memory, static_cast<std::uint32_t>(sizeof(U)),
                                         static_cast<std::uint32_t>(alignof(U))});
}

template <class T, class... Args>
T* SceneMemory::make(Args&&... args) {
    void* p = allocate(sizeof(T), alignof(T));
    try {
        return ::new (p) T(std::forward<Args>(args)...);
    } catch (...) {
        deallocate(p, sizeof(T), alignof(T));
        throw;
    }
}

}  // namespace qv
