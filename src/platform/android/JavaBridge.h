#pragma once

#include <string_view>
#include <vector>

#include "platform/android/JavaValue.h"

namespace qv {

// The engine's Android player activity class and its static field holding the running activity
// (the game's host activity, from which intents are started).
inline constexpr std::string_view kPlayerActivityClass = "com.quorvale.engine.PlayerActivity";
inline constexpr std::string_view kCurrentActivityField = "currentActivity";

// The Java side of an Android build, reduced to what the game uses: static fields, objects made
// with their no-argument constructor, and method calls. Nothing throws: every failure comes back
// as an error value. JavaClass and JavaObject are the handles the game writes its calls with.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    virtual JavaValue get_static_field(std::string_view class_name, std::string_view field) = 0;
    virtual JavaValue new_object(std::string_view class_name) = 0;
    // `object` is the value that holds the object reference (an error in it fails the call).
    virtual JavaValue call_method(const JavaValue& object, std::string_view method,
                                  const std::vector<JavaValue>& args) = 0;
};

}  // namespace qv
