#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/ui/Widgets.h"

namespace qv {

class Scene;
class GameObject;
class Component;

// The game's look for screen widgets, and small makers for the scene set-up.
namespace ui_kit {

// Panels are solid: the world under one is then not drawn at all.
inline const glm::vec4 kPanel{0.09f, 0.11f, 0.15f, 1.0f};
inline const glm::vec4 kPanelLight{0.16f, 0.19f, 0.25f, 1.0f};
inline const glm::vec4 kAccent{0.98f, 0.66f, 0.13f, 1.0f};  // amber: the main action
inline const glm::vec4 kCalm{0.22f, 0.56f, 0.86f, 1.0f};    // blue: going somewhere
inline const glm::vec4 kGood{0.27f, 0.72f, 0.38f, 1.0f};    // green: buy, go on
inline const glm::vec4 kDanger{0.86f, 0.28f, 0.25f, 1.0f};  // red: leave, failure
// Behind a text over the world (hints, messages): dark enough for any text colour to read on
// a white floor, see-through enough to show it is over the world.
inline const glm::vec4 kHintBacking{0.05f, 0.06f, 0.08f, 0.92f};
inline const glm::vec4 kText{0.96f, 0.96f, 0.97f, 1.0f};
inline const glm::vec4 kDimText{0.72f, 0.75f, 0.8f, 1.0f};
inline const glm::vec4 kDarkText{0.07f, 0.07f, 0.09f, 1.0f};

// A button's height at the least, reference points: 44 window points (about 7 mm, a thumb) on
// the flattest phone screens the game is made for, where a reference point is 0.572 window
// points (915x412) or 0.625 (800x480).
inline constexpr float kThumb = 80.0f;

// Anchor presets: where on the parent the widget hangs, and by which of its own points.
UiRect at(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec2 pivot = {-1, -1});
UiRect centred(glm::vec2 offset, glm::vec2 size);
UiRect fill(float inset = 0.0f);

Panel& panel(Scene& s, const std::string& name, GameObject* parent, const UiRect& rect,
             glm::vec4 colour = kPanel);
Text& text(Scene& s, const std::string& name, GameObject* parent, const UiRect& rect,
           const std::string& content, float size = 28.0f, glm::vec4 colour = kText,
           TextAlignment align = TextAlignment::Centre, bool bold = false);
Button& button(Scene& s, const std::string& name, GameObject* parent, const UiRect& rect,
               const std::string& label, Component& target, const std::string& operation,
               glm::vec4 colour = kAccent, float font_size = 28.0f);
Image& image(Scene& s, const std::string& name, GameObject* parent, const UiRect& rect,
             glm::vec4 colour, int texture = -1);
IconImage& icon(Scene& s, const std::string& name, GameObject* parent, const UiRect& rect,
                Icon picture, glm::vec4 colour = kText, glm::vec4 cut = kPanel);
// The player's cash in the top right corner: "Cash" and the amount, in the text `amount`
// (named `amount_name`), on a panel named "CashPanel" under `parent`.
Text& cash_panel(Scene& s, GameObject* parent, const std::string& amount_name);
// A dark badge with a padlock and "LOCKED", for a car that is not the player's yet.
Panel& lock_badge(Scene& s, const std::string& name, GameObject* parent, const UiRect& rect);
Slider& slider(Scene& s, const std::string& name, GameObject* parent, const UiRect& rect);
// "Loading..." with a bar under it that fills over `expected_seconds` and then with the scene
// load, on a loading screen.
void loading_bar(Scene& s, GameObject* screen, float expected_seconds);
// Makes the button named `button` show the object named `panel` (both may be inactive). False,
// with a log line, when either is missing.
bool show_on_click(Scene& s, std::string_view button, std::string_view panel);

}  // namespace ui_kit
}  // namespace qv
