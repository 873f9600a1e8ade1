#pragma once

#include <string_view>
#include <vector>

#include "platform/android/JavaBridge.h"
#include "platform/android/JavaValue.h"

namespace qv {

// A Java object: made by class name with its no-argument constructor, or wrapped from a value
// that holds one. Holds a reference to the bridge, which must outlive it.
class JavaObject {
public:
    // new `class_name`() through the bridge; on failure the handle holds the error.
    JavaObject(JavaBridge& bridge, std::string_view class_name)
        : bridge_(&bridge), value_(bridge.new_object(class_name)) {}
    // A handle on an object the bridge already handed out (a static field, a method's result).
    static JavaObject from_value(JavaBridge& bridge, JavaValue value) {
        return JavaObject(bridge, std::move(value), 0);
    }

    // The object reference, or the error (or non-object) that stands in its place.
    const JavaValue& value() const { return value_; }
    bool ok() const { return value_.is_object(); }

    // call("putExtra", key, text): each argument a JavaValue (or convertible: text, int) or
    // another JavaObject. Returns the method's result or an error value.
    template <class... Args>
    JavaValue call(std::string_view method, const Args&... args) const {
        return bridge_->call_method(value_, method, std::vector<JavaValue>{argument(args)...});
    }

private:
    JavaObject(JavaBridge& bridge, JavaValue value, int)
        : bridge_(&bridge), value_(std::move(value)) {}

    static JavaValue argument(const JavaObject& object) { return object.value(); }
    static JavaValue argument(const JavaValue& value) { return value; }

    JavaBridge* bridge_;
    JavaValue value_;
};

}  // namespace qv
