/*
 * Runs the game's Java calls against a simulated bridge, so Android sharing and vibration can be
 * tested on a desktop. Class and object handles turn calls by name into bridge calls, and each
 * gives back a value that may be null, an object or an error. The bridge numbers its objects and
 * records each call with its result. Starting a share intent ends in text on the clipboard and a
 * toast that fades as time is advanced. Failures travel as error values and are also listed as
 * problems.
 */
#include "platform/android/SimulatedJavaBridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A share as the game writes it against the bridge.
JavaValue share(JavaBridge& bridge, const std::string& subject, const std::string& body) {
    JavaClass intent_class(bridge, "android.content.Intent");
    JavaObject intent(bridge, "android.content.Intent");
    // The results of the setters are ignored, since the object itself holds what was set. A share
    // in the Android manner needs the action, the type and the extras in place before the activity
    // starts the intent.
    intent.call("setAction", intent_class.get_static_field("ACTION_SEND"));
    intent.call("setType", "text/plain");
    intent.call("putExtra", intent_class.get_static_field("EXTRA_SUBJECT"), subject);
    intent.call("putExtra", intent_class.get_static_field("EXTRA_TEXT"), body);
    JavaObject activity = JavaClass(bridge, std::string(kPlayerActivityClass))
                              .get_static_object(kCurrentActivityField);
    // This call does the visible work, so its result tells whether the share succeeded: null on
    // success, an error otherwise.
    return activity.call("startActivity", intent);
}

class JavaBridgeTest : public ::testing::Test {
protected:
    JavaBridgeTest()
        : bridge(SimulatedJavaBridgeSettings{},
                 [this](const std::string& text) { clipboard.push_back(text); }) {}

    // Declared before the bridge because the bridge's callback writes to it. Members are built in
    // this order and destroyed in reverse, so the list exists for as long as the bridge does.
    std::vector<std::string> clipboard;
    SimulatedJavaBridge bridge;
};

TEST_F(JavaBridgeTest, ShareIntentCallsAreRecordedInOrder) {
    const JavaValue result = share(bridge, "Quorvale", "https://store.example/details?id=q");
    EXPECT_TRUE(result.is_null()) << result.text();
    // Strings appear in quotes and objects as class name and number. The intent is #2 although it
    // is made first, because #1 belongs to the player activity. Making a class handle leaves no
    // entry, but constructing an object and reading a static field do.
    EXPECT_EQ(bridge.call_texts(),
              (std::vector<std::string>{
                  "new android.content.Intent() = android.content.Intent#2",
                  "android.content.Intent.ACTION_SEND = \"android.intent.action.SEND\"",
                  "android.content.Intent#2.setAction(\"android.intent.action.SEND\") = "
                  "android.content.Intent#2",
                  "android.content.Intent#2.setType(\"text/plain\") = android.content.Intent#2",
                  "android.content.Intent.EXTRA_SUBJECT = \"android.intent.extra.SUBJECT\"",
                  "android.content.Intent#2.putExtra(\"android.intent.extra.SUBJECT\", "
                  "\"Quorvale\") = android.content.Intent#2",
                  "android.content.Intent.EXTRA_TEXT = \"android.intent.extra.TEXT\"",
                  "android.content.Intent#2.putExtra(\"android.intent.extra.TEXT\", "
                  "\"https://store.example/details?id=q\") = android.content.Intent#2",
                  "com.quorvale.engine.PlayerActivity.currentActivity = "
                  "com.quorvale.engine.PlayerActivity#1",
                  "com.quorvale.engine.PlayerActivity#1.startActivity(android.content.Intent#2) "
                  "= null",
              }));
    // Looks the intent up by the number seen in the recorded calls.
    const SimulatedIntent* intent = bridge.intent(2);
    ASSERT_NE(intent, nullptr);
    EXPECT_EQ(intent->action, "android.intent.action.SEND");
    EXPECT_EQ(intent->type, "text/plain");
    EXPECT_TRUE(bridge.problems().empty());
}

TEST_F(JavaBridgeTest, SharedTextGoesToTheClipboardWithAToast) {
    EXPECT_FALSE(bridge.toast());
    share(bridge, "Quorvale", "https://store.example/details?id=q");
    EXPECT_EQ(clipboard, std::vector<std::string>{"Quorvale\nhttps://store.example/details?id=q"});

    ASSERT_TRUE(bridge.toast());
    EXPECT_EQ(bridge.toast()->text, "Copied to clipboard");
    // 119 frames make about 1.98 s. Two more follow instead of one, because 120 rounded steps of
    // 1/60 s may add up to slightly less than 2 s.
    for (int i = 0; i < 119; ++i) bridge.advance(kFrame);
    EXPECT_TRUE(bridge.toast()) << "up for about 2 s";
    bridge.advance(kFrame);
    bridge.advance(kFrame);
    EXPECT_FALSE(bridge.toast());
}

TEST_F(JavaBridgeTest, ChangedSubjectAndBodyAreSharedAsChanged) {
    share(bridge, "Park it!", "Try this");
    // An empty subject adds no blank first line: the clipboard gets the body alone, without the
    // line break that joins the two parts.
    share(bridge, "", "second");
    EXPECT_EQ(clipboard, (std::vector<std::string>{"Park it!\nTry this", "second"}));
}

// A failure comes back as an error value naming what went wrong; it is recorded; no crash.
struct FailureCase {
    const char* label;
    // Makes the calls that lead up to the failure and returns the value of the last one, which
    // must be the error.
    std::function<JavaValue(JavaBridge&)> act;
    const char* message_part;
};

// gtest prints the row by its label.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.label;
}

// The rows also show how errors spread. A handle whose construction failed can still be called,
// and the answer names the class that was missing. An error passed as an argument is refused with
// its place, counted from 1. Constructing the activity fails with a hint at the static field that
// holds it.
const FailureCase kFailures[] = {
    {"unknown_class",
     [](JavaBridge& b) { return JavaClass(b, "android.net.Uri").get_static_field("EMPTY"); },
     "android.net.Uri"},
    {"unknown_static_field",
     [](JavaBridge& b) {
         return JavaClass(b, "android.content.Intent").get_static_field("ACTION_VIEW");
     },
     "ACTION_VIEW"},
    {"unknown_method",
     [](JavaBridge& b) { return JavaObject(b, "android.content.Intent").call("addFlags", 1); },
     "addFlags"},
    {"wrong_argument_types",
     [](JavaBridge& b) { return JavaObject(b, "android.content.Intent").call("putExtra", "k", 3); },
     "(String, int)"},
    {"error_passed_as_argument",
     [](JavaBridge& b) {
         return JavaObject(b, "android.content.Intent")
             .call("setAction", JavaClass(b, "android.content.Intent").get_static_field("NOPE"));
     },
     "argument 1"},
    {"call_on_failed_object",
     [](JavaBridge& b) { return JavaObject(b, "android.app.Missing").call("setType", "x"); },
     "android.app.Missing"},
    {"constructing_the_activity",
     [](JavaBridge& b) { return JavaObject(b, std::string(kPlayerActivityClass)).value(); },
     "currentActivity"},
    {"starting_a_non_share_intent",
     [](JavaBridge& b) {
         // Making the intent and setting another action are steps the bridge takes. The refusal
         // comes when the activity is asked to start it, and names the action.
         JavaObject intent(b, "android.content.Intent");
         intent.call("setAction", "android.intent.action.VIEW");
         return JavaClass(b, std::string(kPlayerActivityClass))
             .get_static_object(kCurrentActivityField)
             .call("startActivity", intent);
     },
     "android.intent.action.VIEW"},
    {"a_service_the_desktop_lacks",
     [](JavaBridge& b) {
         return JavaClass(b, std::string(kPlayerActivityClass))
             .get_static_object(kCurrentActivityField)
             .call("getSystemService", "camera");
     },
     "camera"},
    {"vibrating_for_no_time",
     [](JavaBridge& b) {
         const JavaObject activity = JavaClass(b, std::string(kPlayerActivityClass))
                                         .get_static_object(kCurrentActivityField);
         // The service arrives as a plain value and has to be wrapped before methods can be called
         // on it. The expected message states the rule for the argument, which zero breaks.
         return JavaObject::from_value(b, activity.call("getSystemService", "vibrator"))
             .call("vibrate", 0);
     },
     "int ms > 0"},
};

TEST_F(JavaBridgeTest, TheVibratorIsOneObjectAndReportsEachBuzz) {
    std::vector<int> felt;
    bridge.on_vibrate = [&felt](int ms) { felt.push_back(ms); };
    const JavaObject activity = JavaClass(bridge, std::string(kPlayerActivityClass))
                                    .get_static_object(kCurrentActivityField);
    const JavaValue first = activity.call("getSystemService", "vibrator");
    const JavaValue again = activity.call("getSystemService", "vibrator");
    ASSERT_TRUE(first.is_object()) << first.text();
    // Asking twice must give the same object, not a second vibrator with a number of its own.
    EXPECT_EQ(first, again);
    // A buzz that works returns null, like a Java method without a result.
    EXPECT_TRUE(JavaObject::from_value(bridge, first).call("vibrate", 150).is_null());
    JavaObject::from_value(bridge, again).call("vibrate", 40);
    EXPECT_EQ(felt, (std::vector<int>{150, 40}));
    // The bridge's own list has to agree with what the callback received, in order and in length.
    EXPECT_EQ(bridge.vibrations(), felt);
    EXPECT_TRUE(bridge.problems().empty());
}

class JavaBridgeFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(JavaBridgeFailureTest, ComesBackAsAnErrorValue) {
    const FailureCase& c = GetParam();
    std::vector<std::string> clipboard;
    SimulatedJavaBridge bridge(SimulatedJavaBridgeSettings{},
                               [&](const std::string& t) { clipboard.push_back(t); });
    const JavaValue result = c.act(bridge);
    ASSERT_TRUE(result.is_error()) << result.text();
    EXPECT_NE(result.as_error()->message.find(c.message_part), std::string::npos)
        << result.as_error()->message;
    ASSERT_FALSE(bridge.calls().empty());
    // The last recorded call must carry the same text as the returned error, so the log shows the
    // failure where it happened.
    EXPECT_EQ(bridge.calls().back().result, result.text()) << "the failed call is recorded";
    EXPECT_FALSE(bridge.problems().empty());
    // A failed call may not leave half a share behind, neither copied text nor a toast announcing
    // it.
    EXPECT_TRUE(clipboard.empty());
    EXPECT_FALSE(bridge.toast());
}

INSTANTIATE_TEST_SUITE_P(Cases, JavaBridgeFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(JavaBridgeClipboard, WithoutAClipboardTheShareFails) {
    // With no clipboard function the intent can still be built, but starting it must fail. A toast
    // here would claim a copy that never took place.
    SimulatedJavaBridge bridge(SimulatedJavaBridgeSettings{}, nullptr);
    const JavaValue result = share(bridge, "Quorvale", "link");
    ASSERT_TRUE(result.is_error());
    EXPECT_NE(result.as_error()->message.find("clipboard"), std::string::npos);
    EXPECT_FALSE(bridge.toast());
}

TEST(JavaBridgeSettings, RejectsNonPositiveToastTime) {
    SimulatedJavaBridgeSettings settings;
    // Zero is the boundary: the time must be greater than zero, and the constructor throws instead
    // of making a bridge whose toast could not be seen.
    settings.toast_seconds = 0.0;
    EXPECT_THROW(SimulatedJavaBridge(settings, nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace qv
