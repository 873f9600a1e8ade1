#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/android/JavaBridge.h"

namespace qv {

struct SimulatedJavaBridgeSettings {
    std::string toast_text = "Copied to clipboard";  // shown after a plain-text share
    double toast_seconds = 2.0;                      // s the toast stays up, > 0
};

// One line per bad field; empty when usable.
std::vector<std::string> check(const SimulatedJavaBridgeSettings& settings);

// One operation through the bridge, in order, failed ones included.
struct JavaCall {
    enum class Kind { static_field, new_object, method };
    Kind kind = Kind::method;
    std::string class_name;
    std::uint64_t object_id = 0;    // 0 for static fields and constructors
    std::string member;             // field or method name; "<init>" for a constructor
    std::vector<std::string> args;  // JavaValue::text() of each argument
    std::string result;             // JavaValue::text() of the result

    // android.content.Intent.ACTION_SEND = "android.intent.action.SEND"
    // new android.content.Intent() = android.content.Intent#2
    // android.content.Intent#2.setType("text/plain") = android.content.Intent#2
    std::string text() const;
};

// An Intent object as the simulation keeps it.
struct SimulatedIntent {
    std::string action;
    std::string type;
    std::vector<std::pair<std::string, std::string>> extras;  // in putExtra order; a key once
};

struct Toast {
    std::string text;
    double seconds_left = 0.0;
};

// The desktop stand-in for Android's Java side. It knows android.content.Intent (the static fields
// ACTION_SEND, EXTRA_SUBJECT, EXTRA_TEXT; setAction, setType and putExtra with String arguments,
// each returning the intent) and the player activity (kPlayerActivityClass.currentActivity, whose
// startActivity takes an intent). Starting an ACTION_SEND "text/plain" intent copies
// "subject\ntext" (either alone when the other is missing or empty) to the clipboard and raises a
// toast. The activity's getSystemService("vibrator") hands out the vibrator, whose vibrate(ms)
// (an int of milliseconds) is recorded and reported to `on_vibrate`.
// Anything else is recorded and answered with an error value.
class SimulatedJavaBridge final : public JavaBridge {
public:
    using ClipboardSink = std::function<void(const std::string& text)>;

    // `clipboard` receives shared text (SDL_SetClipboardText on the desktop). Throws
    // std::invalid_argument naming each bad field.
    SimulatedJavaBridge(const SimulatedJavaBridgeSettings& settings, ClipboardSink clipboard);

    JavaValue get_static_field(std::string_view class_name, std::string_view field) override;
    JavaValue new_object(std::string_view class_name) override;
    JavaValue call_method(const JavaValue& object, std::string_view method,
                          const std::vector<JavaValue>& args) override;

    // Called with the milliseconds of each vibrate() (the desktop writes it to the debug log).
    std::function<void(int milliseconds)> on_vibrate;
    const std::vector<int>& vibrations() const { return vibrations_; }

    // Once per frame with real (unscaled) frame seconds; the toast counts down.
    void advance(double real_seconds);
    std::optional<Toast> toast() const;

    const std::vector<JavaCall>& calls() const { return calls_; }
    std::vector<std::string> call_texts() const;
    void clear_calls() { calls_.clear(); }

    const SimulatedIntent* intent(std::uint64_t object_id) const;  // nullptr if not an intent
    // Every text handed to the clipboard, in order.
    const std::vector<std::string>& shared_texts() const { return shared_; }
    // Failed operations, one readable line each (the error values' messages).
    const std::vector<std::string>& problems() const { return problems_; }

private:
    JavaValue finish(JavaCall call, JavaValue result);
    JavaValue call_intent(std::uint64_t id, std::string_view method,
                          const std::vector<JavaValue>& args);
    JavaValue start_activity(const std::vector<JavaValue>& args);
    JavaValue call_activity(std::string_view method, const std::vector<JavaValue>& args);
    JavaValue call_vibrator(std::string_view method, const std::vector<JavaValue>& args);

    SimulatedJavaBridgeSettings settings_;
    ClipboardSink clipboard_;
    std::uint64_t activity_id_ = 1;
    std::uint64_t vibrator_id_ = 0;  // 0 until asked for
    std::uint64_t next_id_ = 2;
    std::map<std::uint64_t, SimulatedIntent> intents_;
    std::optional<std::string> toast_text_;
    std::int64_t toast_left_ = 0;  // microseconds
    std::vector<JavaCall> calls_;
    std::vector<std::string> shared_;
    std::vector<int> vibrations_;
    std::vector<std::string> problems_;
};

}  // namespace qv
