/*
 * Builds an Android send intent through the Java bridge and starts it from the player's current
 * activity.
 */
#include "settings/Share.h"

#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"
#include "platform/app/Engine.h"

namespace qv {

Share::Share() {
    bind("shareText", &Share::shareText);
}

void Share::shareText() {
    JavaBridge* bridge = engine().services().java;
    // Without a Java bridge the press does nothing.
    if (!bridge) return;
    // The class gives the constants' values; the object below takes the calls.
    const JavaClass intent_class(*bridge, "android.content.Intent");
    const JavaObject intent(*bridge, std::string_view("android.content.Intent"));
    intent.call("setAction", intent_class.get_static_field("ACTION_SEND"));
    intent.call("setType", JavaValue("text/plain"));
    intent.call("putExtra", intent_class.get_static_field("EXTRA_SUBJECT"), JavaValue(subject));
    intent.call("putExtra", intent_class.get_static_field("EXTRA_TEXT"), JavaValue(body));
    const JavaClass player(*bridge, std::string(kPlayerActivityClass));
    const JavaObject activity = player.get_static_object(kCurrentActivityField);
    // Started from an activity, the intent needs no new-task flag, which Android asks for from
    // other contexts.
    activity.call("startActivity", intent);
}

}  // namespace qv
