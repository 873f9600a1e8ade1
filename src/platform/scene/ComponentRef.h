#pragma once

#include <memory>

namespace qv {

// A reference to a component that knows when the component is gone: get() is null once it has
// been destroyed (its scene unloaded), even if another component now lives at the same address.
// For pointers kept from one frame to the next (the widget a finger is on, the focused button).
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* component) {  // NOLINT: as easy to set as the pointer it replaces
        if (component) {
            ptr_ = component;
            life_ = component->life();
        }
    }

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace qv
