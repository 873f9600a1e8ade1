#pragma once

namespace qv {

class Console;
class Engine;
class UiSystem;

// The console's screen commands: press, slider, active, text, button, image.
void register_ui_console(Console& console, Engine& engine, UiSystem& ui);

}  // namespace qv
