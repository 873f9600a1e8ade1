/*
 * Answers the game's Java calls from state held in memory, with no Java runtime behind it. The
 * three bridge entry points each build a JavaCall record, work out a result and return it through
 * finish(), which logs the call and any error. Method calls are routed by object id to the
 * activity, the vibrator or an intent. A share runs from new_object() through setAction, setType
 * and putExtra to startActivity, which hands the text to the clipboard sink and raises a toast
 * that advance() counts down.
 */
#include "platform/android/SimulatedJavaBridge.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace qv {

namespace {

constexpr std::string_view kIntentClass = "android.content.Intent";
constexpr std::string_view kActionSend = "android.intent.action.SEND";
constexpr std::string_view kExtraSubject = "android.intent.extra.SUBJECT";
constexpr std::string_view kExtraText = "android.intent.extra.TEXT";
constexpr std::string_view kVibratorClass = "android.os.Vibrator";

// Whole microseconds let the countdown subtract frames without the drift of repeated
// floating-point sums: 0.016 s is 16000 ticks. Non-finite, zero and negative times become 0, so
// such a frame leaves a running toast unchanged.
std::int64_t to_ticks(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return 0;
    return std::llround(seconds * 1e6);  // microseconds
}

// Lists argument types for error messages: a string and an int give "(String, int)", no arguments
// give "()".
std::string signature(const std::vector<JavaValue>& args) {
    std::string out = "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out += ", ";
        out += args[i].type_name();
    }
    return out + ")";
}

// When this returns true, callers may index `args` up to `count` and dereference as_string()
// without a null test.
bool all_strings(const std::vector<JavaValue>& args, std::size_t count) {
    return args.size() == count &&
           std::all_of(args.begin(), args.end(), [](const JavaValue& v) { return v.is_string(); });
}

}  // namespace

std::vector<std::string> check(const SimulatedJavaBridgeSettings& s) {
    std::vector<std::string> out;
    // Infinity is refused too, because to_ticks() would turn it into 0 and the toast would vanish
    // at the first advance().
    if (!(std::isfinite(s.toast_seconds) && s.toast_seconds > 0.0)) {
        std::ostringstream line;
        line << "java_bridge.toast_seconds = " << s.toast_seconds << " must be > 0 seconds";
        out.push_back(line.str());
    }
    return out;
}

std::string JavaCall::text() const {
    std::string out;
    switch (kind) {
        case Kind::static_field:
            out = class_name + "." + member;
            break;
        case Kind::new_object:
            out = "new " + class_name + "(";
            break;
        case Kind::method:
            // An id of 0 means the call was made on something that is not an object. class_name
            // then holds that value's text, so the record begins like null.setType(.
            out = object_id != 0 ? class_name + "#" + std::to_string(object_id) : class_name;
            out += "." + member + "(";
            break;
    }
    if (kind != Kind::static_field) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i > 0) out += ", ";
            out += args[i];
        }
        out += ")";
    }
    return out + " = " + result;
}

SimulatedJavaBridge::SimulatedJavaBridge(const SimulatedJavaBridgeSettings& settings,
                                         ClipboardSink clipboard)
    : settings_(settings), clipboard_(std::move(clipboard)) {
    const std::vector<std::string> problems = check(settings);
    if (!problems.empty()) {
        std::string message = "SimulatedJavaBridge settings rejected:";
        for (const std::string& p : problems) message += "\n  " + p;
        throw std::invalid_argument(message);
    }
}

// Every bridge operation ends here exactly once, which keeps the two logs in step: an error goes
// to both problems_ and calls_, a success to calls_ alone. clear_calls() leaves problems_ as it
// is.
JavaValue SimulatedJavaBridge::finish(JavaCall call, JavaValue result) {
    call.result = result.text();
    if (const JavaError* e = result.as_error()) problems_.push_back("java: " + e->message);
    calls_.push_back(std::move(call));
    return result;
}

JavaValue SimulatedJavaBridge::get_static_field(std::string_view class_name,
                                                std::string_view field) {
    JavaCall call{JavaCall::Kind::static_field, std::string(class_name), 0, std::string(field)};
    if (class_name == kIntentClass) {
        if (field == "ACTION_SEND") return finish(call, std::string(kActionSend));
        if (field == "EXTRA_SUBJECT") return finish(call, std::string(kExtraSubject));
        if (field == "EXTRA_TEXT") return finish(call, std::string(kExtraText));
    } else if (class_name == kPlayerActivityClass) {
        if (field == kCurrentActivityField) {
            // The activity's id is fixed at 1 and needs no creation, so repeated reads give equal
            // references.
            return finish(call, JavaObjectRef{activity_id_, std::string(kPlayerActivityClass)});
        }
    } else {
        return finish(call, JavaValue::error("no class " + std::string(class_name) +
                                             " on the desktop Java bridge"));
    }
    // Reached only for a known class without that field; an unknown class has already returned
    // above.
    return finish(call, JavaValue::error(std::string(class_name) + " has no static field " +
                                         std::string(field)));
}

JavaValue SimulatedJavaBridge::new_object(std::string_view class_name) {
    JavaCall call{JavaCall::Kind::new_object, std::string(class_name), 0, "<init>"};
    if (class_name == kIntentClass) {
        // Ids start at 2, after the activity's 1, and intents share the counter with the vibrator,
        // so one id never names two objects. Intents are not erased, so a reference stays usable
        // for as long as the bridge lives.
        const std::uint64_t id = next_id_++;
        intents_[id] = SimulatedIntent{};
        return finish(call, JavaObjectRef{id, std::string(kIntentClass)});
    }
    if (class_name == kPlayerActivityClass) {
        return finish(call, JavaValue::error(std::string(class_name) +
                                             " is not made by the game; read its static field " +
                                             std::string(kCurrentActivityField)));
    }
    return finish(call, JavaValue::error("no class " + std::string(class_name) +
                                         " on the desktop Java bridge"));
}

JavaValue SimulatedJavaBridge::call_method(const JavaValue& object, std::string_view method,
                                           const std::vector<JavaValue>& args) {
    JavaCall call{JavaCall::Kind::method, "", 0, std::string(method)};
    // Rendered before any check, so that calls refused below are logged with their arguments too.
    for (const JavaValue& a : args) call.args.push_back(a.text());

    const JavaObjectRef* ref = object.as_object();
    if (!ref) {
        call.class_name = object.text();
        const JavaError* e = object.as_error();
        // The first cause is carried inside the new message, so the end of a failed chain still
        // tells where it began.
        return finish(
            call, JavaValue::error("cannot call " + std::string(method) + " on " +
                                   (e ? "a failed value (" + e->message + ")" : object.text())));
    }
    call.class_name = ref->class_name;
    call.object_id = ref->id;
    const std::string where = ref->class_name + "." + std::string(method);
    // The first failed argument ends the call before the object is touched, so nothing changes
    // state. Positions count from 1: an error as the value of putExtra is reported as argument 2.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (const JavaError* e = args[i].as_error()) {
            return finish(call, JavaValue::error(where + ": argument " + std::to_string(i + 1) +
                                                 " is a failed value (" + e->message + ")"));
        }
    }

    // Routing goes by id alone; the class name in the reference serves only the log and messages.
    if (ref->id == activity_id_) return finish(call, call_activity(method, args));
    // Until the vibrator is asked for, its id is 0, and the extra test keeps a default-made
    // reference with id 0 from matching it.
    if (vibrator_id_ != 0 && ref->id == vibrator_id_) {
        return finish(call, call_vibrator(method, args));
    }
    // This membership test is what lets call_intent() use at() without it throwing.
    if (intents_.count(ref->id) != 0) return finish(call, call_intent(ref->id, method, args));
    return finish(call, JavaValue::error("no object " + ref->class_name + "#" +
                                         std::to_string(ref->id) + " on the desktop Java bridge"));
}

// Returns its result unlogged, as do the other helpers behind call_method(), which passes it to
// finish(). Calling finish() here as well would record the operation twice.
JavaValue SimulatedJavaBridge::call_activity(std::string_view method,
                                             const std::vector<JavaValue>& args) {
    const std::string where = std::string(kPlayerActivityClass) + "." + std::string(method);
    if (method == "startActivity") return start_activity(args);
    if (method == "getSystemService") {
        const std::string* name = args.size() == 1 ? args[0].as_string() : nullptr;
        if (!name) return JavaValue::error(where + " takes (String); got " + signature(args));
        if (*name != "vibrator") {
            return JavaValue::error(where + "(\"" + *name + "\") is not available on the desktop");
        }
        // Created on the first request; later requests return the same id.
        if (vibrator_id_ == 0) vibrator_id_ = next_id_++;
        return JavaObjectRef{vibrator_id_, std::string(kVibratorClass)};
    }
    return JavaValue::error(where + " is not available on the desktop");
}

JavaValue SimulatedJavaBridge::call_vibrator(std::string_view method,
                                             const std::vector<JavaValue>& args) {
    const std::string where = std::string(kVibratorClass) + "." + std::string(method);
    const std::int32_t* ms = args.size() == 1 ? args[0].as_int() : nullptr;
    if (method != "vibrate") return JavaValue::error(where + " is not available on the desktop");
    // `ms` is null unless there is exactly one int argument. For vibrate(0) the message ends in
    // "got (int)", so the reason shows only in the range of the wanted form.
    if (!ms || *ms <= 0)
        return JavaValue::error(where + " takes (int ms > 0); got " + signature(args));
    // Stored before the callback runs, so on_vibrate already finds this entry in vibrations().
    vibrations_.push_back(*ms);
    if (on_vibrate) on_vibrate(*ms);
    return JavaValue();
}

JavaValue SimulatedJavaBridge::call_intent(std::uint64_t id, std::string_view method,
                                           const std::vector<JavaValue>& args) {
    SimulatedIntent& intent = intents_.at(id);
    // Each setter returns a reference with the same id, so the result can be used for the next
    // call just like the original.
    const JavaValue self = JavaObjectRef{id, std::string(kIntentClass)};
    const std::string where = std::string(kIntentClass) + "." + std::string(method);
    auto wrong_args = [&](std::string_view wanted) {
        return JavaValue::error(where + " takes " + std::string(wanted) + "; got " +
                                signature(args));
    };
    if (method == "setAction") {
        if (!all_strings(args, 1)) return wrong_args("(String)");
        intent.action = *args[0].as_string();
        return self;
    }
    if (method == "setType") {
        if (!all_strings(args, 1)) return wrong_args("(String)");
        intent.type = *args[0].as_string();
        return self;
    }
    if (method == "putExtra") {
        if (!all_strings(args, 2)) return wrong_args("(String, String)");
        const std::string& key = *args[0].as_string();
        auto it = std::find_if(intent.extras.begin(), intent.extras.end(),
                               [&](const auto& e) { return e.first == key; });
        // A repeated key is overwritten where it stands: putting a, b and then a again leaves two
        // extras, with a still first.
        if (it != intent.extras.end()) {
            it->second = *args[1].as_string();
        } else {
            intent.extras.emplace_back(key, *args[1].as_string());
        }
        return self;
    }
    return JavaValue::error(where + " is not available on the desktop");
}

JavaValue SimulatedJavaBridge::start_activity(const std::vector<JavaValue>& args) {
    const std::string where = std::string(kPlayerActivityClass) + ".startActivity";
    // A wrong argument count, a non-object and an object that is not an intent all end up as a
    // null `intent` and share one error.
    const JavaObjectRef* ref = args.size() == 1 ? args[0].as_object() : nullptr;
    const SimulatedIntent* intent = ref ? this->intent(ref->id) : nullptr;
    if (!intent) return JavaValue::error(where + " takes (Intent); got " + signature(args));
    // A new intent has an empty action and type, so both setAction and setType must have run
    // before this. The comparison is exact.
    if (intent->action != kActionSend || intent->type != "text/plain") {
        return JavaValue::error(where + ": no desktop activity handles action \"" + intent->action +
                                "\" with type \"" + intent->type + "\"");
    }
    // Returns a pointer into the intent's own extras, or nullptr for a missing key, so absent and
    // empty can be told apart.
    auto extra = [&](std::string_view key) -> const std::string* {
        for (const auto& [k, v] : intent->extras) {
            if (k == key) return &v;
        }
        return nullptr;
    };
    // An empty subject or text is left out, so the clipboard gets no stray blank line.
    const std::string* subject = extra(kExtraSubject);
    const std::string* text = extra(kExtraText);
    if (subject && subject->empty()) subject = nullptr;
    if (text && text->empty()) text = nullptr;
    if (!subject && !text) {
        return JavaValue::error(where + ": the share intent has no text in " +
                                std::string(kExtraSubject) + " or " + std::string(kExtraText));
    }
    // Tested before any state changes, so a share without a clipboard raises no toast and adds
    // nothing to shared_texts().
    if (!clipboard_) return JavaValue::error(where + ": no clipboard to take the shared text");
    std::string shared = subject ? *subject : "";
    // The separator is added only between two parts: "Score" and "40 points" give "Score\n40
    // points", while either alone is copied as it is.
    if (subject && text) shared += "\n";
    if (text) shared += *text;

    clipboard_(shared);
    shared_.push_back(shared);
    // A share made while a toast is up replaces its text and restarts the full time; 2.0 s sets
    // 2000000 ticks.
    toast_text_ = settings_.toast_text;
    toast_left_ = to_ticks(settings_.toast_seconds);
    return JavaValue{};
}

void SimulatedJavaBridge::advance(double real_seconds) {
    if (!toast_text_) return;
    toast_left_ -= to_ticks(real_seconds);
    // The toast ends when the count reaches exactly 0: a 2 s toast with 0.5 s frames is gone after
    // the fourth.
    if (toast_left_ <= 0) toast_text_.reset();
}

std::optional<Toast> SimulatedJavaBridge::toast() const {
    if (!toast_text_) return std::nullopt;
    return Toast{*toast_text_, static_cast<double>(toast_left_) / 1e6};
}

std::vector<std::string> SimulatedJavaBridge::call_texts() const {
    std::vector<std::string> out;
    for (const JavaCall& c : calls_) out.push_back(c.text());
    return out;
}

// The pointer stays valid while more intents are made, since std::map does not move its entries.
// start_activity() also relies on the nullptr to tell intents from other objects.
const SimulatedIntent* SimulatedJavaBridge::intent(std::uint64_t object_id) const {
    auto it = intents_.find(object_id);
    return it == intents_.end() ? nullptr : &it->second;
}

}  // namespace qv
