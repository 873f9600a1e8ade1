#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace qv {

// A Java object held on the game's side: its bridge id (never 0) and class name.
struct JavaObjectRef {
    std::uint64_t id = 0;
    std::string class_name;
    bool operator==(const JavaObjectRef&) const = default;
};

// A failed bridge operation, carried as a value so that a chain of calls stops cleanly.
struct JavaError {
    std::string message;
    bool operator==(const JavaError&) const = default;
};

// What crosses the Java bridge: null, a String, an int, an object reference, or an error.
// An error passed as an argument makes that call fail too, naming the argument.
class JavaValue {
public:
    JavaValue() = default;  // null
    JavaValue(std::string text) : value_(std::move(text)) {}
    JavaValue(const char* text) : value_(std::string(text)) {}
    JavaValue(std::int32_t number) : value_(number) {}
    JavaValue(JavaObjectRef object) : value_(std::move(object)) {}
    JavaValue(JavaError error) : value_(std::move(error)) {}

    static JavaValue error(std::string message) { return JavaValue(JavaError{std::move(message)}); }

    bool is_null() const { return std::holds_alternative<std::monostate>(value_); }
    bool is_string() const { return std::holds_alternative<std::string>(value_); }
    bool is_int() const { return std::holds_alternative<std::int32_t>(value_); }
    bool is_object() const { return std::holds_alternative<JavaObjectRef>(value_); }
    bool is_error() const { return std::holds_alternative<JavaError>(value_); }

    // Each returns nullptr when the value holds something else.
    const std::string* as_string() const { return std::get_if<std::string>(&value_); }
    const std::int32_t* as_int() const { return std::get_if<std::int32_t>(&value_); }
    const JavaObjectRef* as_object() const { return std::get_if<JavaObjectRef>(&value_); }
    const JavaError* as_error() const { return std::get_if<JavaError>(&value_); }

    // null, "quoted text" (with \n, \" and \\ escaped), 42, android.content.Intent#2, error: ...
    std::string text() const;
    // "null", "String", "int", the object's class name, or "error".
    std::string type_name() const;

    bool operator==(const JavaValue&) const = default;

private:
    std::variant<std::monostate, std::string, std::int32_t, JavaObjectRef, JavaError> value_;
};

}  // namespace qv
