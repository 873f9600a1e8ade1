/*
 * Turns bridge values into text by testing the variant's alternatives in turn, with null as what
 * remains when none matches.
 */
#include "platform/android/JavaValue.h"

namespace qv {

namespace {

// Escapes newline, quote and backslash, so a line feed in the text can't split a record over two
// lines; the three characters a"b come out as "a\"b" with the outer quotes.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
                break;
        }
    }
    return out + "\"";
}

}  // namespace

std::string JavaValue::text() const {
    if (const auto* s = as_string()) return quoted(*s);
    if (const auto* i = as_int()) return std::to_string(*i);
    if (const auto* o = as_object()) return o->class_name + "#" + std::to_string(o->id);
    if (const auto* e = as_error()) return "error: " + e->message;
    return "null";
}

std::string JavaValue::type_name() const {
    if (is_string()) return "String";
    if (is_int()) return "int";
    if (const auto* o = as_object()) return o->class_name;
    if (is_error()) return "error";
    return "null";
}

}  // namespace qv
