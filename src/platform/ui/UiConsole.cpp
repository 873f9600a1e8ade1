/*
 * Lets console commands press and inspect the screen widgets. Commands that go by action or Back
 * ask UiSystem, which considers visible widgets; the others find a scene object by name and then
 * the widget on it. Bad input or a failed lookup throws CommandError, and a successful command
 * answers in JSON. The handlers hold the engine and UI system by reference, so both must outlive
 * the registered commands.
 */
#include "platform/ui/UiConsole.h"

#include "platform/app/Console.h"
#include "platform/app/Engine.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace qv {

namespace {

using nlohmann::json;

GameObject& object_named(Engine& engine, const json& cmd) {
    const std::string name = args::text(cmd, "name");
    GameObject* o = engine.scenes().find(name, true);
    if (!o) throw CommandError("no object named \"" + name + "\"");
    return *o;
}

// `kind` carries its own article because it completes the message, as in "Volume" is not a slider.
template <class T>
T& widget_named(Engine& engine, const json& cmd, const char* kind) {
    GameObject& o = object_named(engine, cmd);
    T* w = o.get<T>();
    if (!w) throw CommandError("\"" + o.name() + "\" is not " + kind);
    return *w;
}

}  // namespace

void register_ui_console(Console& console, Engine& engine, UiSystem& ui) {
    console.add_command("press", [&ui](const json& cmd) {
        const std::string action = args::text(cmd, "action");
        Button* b = ui.find_button(action);
        if (!b) throw CommandError("no visible, interactable button for \"" + action + "\"");
        b->click();
        return json{{"button", b->object().name()}};
    });
    // A phone's Back key, as Esc: whether anything on screen took it.
    console.add_command("back", [&ui](const json&) { return json{{"taken", ui.press_back()}}; });
    console.add_command("slider", [&engine](const json& cmd) {
        Slider& s = widget_named<Slider>(engine, cmd, "a slider");
        const double v = args::number(cmd, "value");
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too.
        if (!(v >= 0.0 && v <= 1.0)) throw CommandError("field \"value\" must be 0 to 1");
        // Goes through the notifying setter, so listeners react as they would to a drag.
        s.set_value(static_cast<float>(v));
        return json{{"value", s.value()}};
    });
    console.add_command("active", [&engine](const json& cmd) {
        return json{{"active", object_named(engine, cmd).active_in_hierarchy()}};
    });
    console.add_command("text", [&engine](const json& cmd) {
        return json{{"text", widget_named<Text>(engine, cmd, "a text field").text}};
    });
    // Also answers for hidden or disabled buttons, which press would not find.
    console.add_command("button", [&engine](const json& cmd) {
        Button& b = widget_named<Button>(engine, cmd, "a button");
        return json{{"active", b.object().active_in_hierarchy()},
                    {"interactable", b.interactable},
                    {"action", b.action()}};
    });
    // Reports the stored fill amount; drawing clamps it to 0..1.
    console.add_command("image", [&engine](const json& cmd) {
        Image& i = widget_named<Image>(engine, cmd, "an image");
        return json{{"enabled", i.enabled()}, {"fill", i.fill_amount}};
    });
}

}  // namespace qv
