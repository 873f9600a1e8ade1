#pragma once

#include <string>
#include <string_view>

#include "platform/android/JavaBridge.h"
#include "platform/android/JavaObject.h"
#include "platform/android/JavaValue.h"

namespace qv {

// A Java class by name, for its static fields. Holds a reference to the bridge, which must outlive
// it.
class JavaClass {
public:
    JavaClass(JavaBridge& bridge, std::string name) : bridge_(&bridge), name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    JavaValue get_static_field(std::string_view field) const {
        return bridge_->get_static_field(name_, field);
    }
    // The static field as an object handle, e.g. the host activity.
    JavaObject get_static_object(std::string_view field) const {
        return JavaObject::from_value(*bridge_, get_static_field(field));
    }

private:
    JavaBridge* bridge_;
    std::string name_;
};

}  // namespace qv
