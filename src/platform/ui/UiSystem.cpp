/*
 * Turns pointer events, Back presses and gamepad moves into calls on widgets, and paints them.
 * Nearly everything starts from a fresh list of visible widgets in drawing order: painting walks
 * it forwards, hit tests walk it backwards to meet the topmost first. The pressed and focused
 * widgets are remembered between calls, so they are checked against that list before use. A
 * portrait screen cuts input short, since the notice then covers the game.
 */
#include "platform/ui/UiSystem.h"

#include "platform/app/Engine.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Widgets.h"

namespace qv {

std::vector<UiElement*> UiSystem::visible_elements() const {
    std::vector<UiElement*> out;
    SceneManager& scenes = engine_.scenes();
    // Persistent widgets come first, so those of the active scene draw over them and get the
    // pointer before them.
    for (const Scene* s : {&scenes.persistent(), &scenes.active()}) {
        for (Component* c : s->drawn()) {
            // This check makes the cast below valid: UiElement's constructor is what sets the
            // widget role.
            if (c->role() != Component::Role::widget) continue;
            auto* e = static_cast<UiElement*>(c);
            if (e->active_and_enabled()) out.push_back(e);
        }
    }
    return out;
}

// Widgets that take no pointer are passed over, so a tap on one lands on whatever below it does.
UiElement* UiSystem::hit(glm::vec2 p) const {
    const auto elements = visible_elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if ((*it)->takes_pointer() && (*it)->box().contains(p)) return *it;
    }
    return nullptr;
}

// A widget that was hidden or disabled counts as gone too, because the list holds active, enabled
// ones.
bool UiSystem::still_there(const UiElement* e) const {
    // Compared by address only: the widget may have gone with its scene since it was pressed.
    for (UiElement* live : visible_elements()) {
        if (live == e) return true;
    }
    return false;
}

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    engine_.add_system(*this);
}

UiSystem::~UiSystem() {
    engine_.remove_system(*this);
}

void UiSystem::input() {
    const bool portrait = ScreenLayout::current().portrait();
    // Acts on the change to portrait, not on the state, or the button would be clicked again on
    // every call while the phone stays upright.
    if (portrait && !was_portrait_) {
        if (Button* pause = find_button("Pause")) pause->click();
    }
    was_portrait_ = portrait;
}

void UiSystem::pointer(PointerKind kind, glm::vec2 p) {
    if (ScreenLayout::current().portrait()) {
        // A tap is what the browser wants before it turns the screen.
        if (kind == PointerKind::Down) request_landscape();
        pressed_.reset();
        return;
    }
    // An overlay that takes an event also ends the press under way, so a later move or release
    // does not reach the widget beneath.
    if (overlay_pointer && overlay_pointer(kind, p)) {
        pressed_.reset();
        return;
    }
    // Down is exempt because it picks a new target anyway.
    if (pressed_ && kind != PointerKind::Down && !still_there(pressed_.get())) pressed_.reset();
    switch (kind) {
        case PointerKind::Down:
            pressed_ = hit(p);
            if (pressed_) pressed_->pointer_down(p);
            break;
        case PointerKind::Move:
            // The pressed widget keeps getting moves after the pointer leaves its box, so a slider
            // can be dragged past its end.
            if (pressed_) pressed_->pointer_drag(p);
            break;
        case PointerKind::Up:
            if (UiElement* target = pressed_.get()) {
                // Forgotten before the call, since a click may run code that changes the scene.
                // The release counts as inside when the topmost widget at that point is still the
                // pressed one; a panel that opened over it meanwhile prevents the click.
                pressed_.reset();
                target->pointer_up(p, hit(p) == target);
            }
            pressed_.reset();
            break;
    }
}

bool UiSystem::press_back() {
    if (ScreenLayout::current().portrait()) return true;  // nothing behind the notice acts
    if (overlay_back && overlay_back()) return true;
    // Topmost first, so the back button of an open panel wins over one beneath. One that is not
    // interactable is skipped and the search goes on down.
    const auto elements = visible_elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        auto* b = dynamic_cast<Button*>(*it);
        if (b && b->is_back_button && b->interactable) return b->click();
    }
    return false;
}

// Searches back to front, so of two buttons with the same action the lower one is returned, even
// if something covers it.
Button* UiSystem::find_button(std::string_view action) const {
    for (UiElement* e : visible_elements()) {
        auto* b = dynamic_cast<Button*>(e);
        if (b && b->interactable && b->action() == action) return b;
    }
    return nullptr;
}

namespace {

glm::vec2 centre(const UiBox& b) {
    return {b.x + 0.5f * b.w, b.y + 0.5f * b.h};
}

}  // namespace

// A focused button covered by a panel gives null here, but focus_ keeps it, so the focus is valid
// again once the panel goes, unless move_focus has chosen another meanwhile.
Button* UiSystem::focused() const {
    Button* f = focus_.get();
    if (!f || !still_there(f)) return nullptr;
    return f->interactable && hit(centre(f->box())) == f ? f : nullptr;
}

void UiSystem::move_focus(glm::vec2 direction) {
    if (ScreenLayout::current().portrait()) return;
    // Buttons a tap on their middle would press: none hidden behind a panel.
    std::vector<Button*> reachable;
    for (UiElement* e : visible_elements()) {
        auto* b = dynamic_cast<Button*>(e);
        if (b && b->interactable && hit(centre(b->box())) == b) reachable.push_back(b);
    }
    Button* from = focused();
    // Clears the mark on the remembered button even when focused() gave null because it is
    // covered; otherwise two buttons could show the ring.
    if (Button* f = focus_.get(); f && still_there(f)) f->focused = false;
    Button* best = nullptr;
    float best_score = 0.0f;
    const glm::vec2 middle = centre(ScreenLayout::current().screen);
    // Normalizing a zero vector would give NaN. With a zero direction no button counts as being
    // that way, so an existing focus stays.
    const glm::vec2 dir = glm::length(direction) > 0 ? glm::normalize(direction) : glm::vec2(0);
    for (Button* b : reachable) {
        if (b == from) continue;
        float score = 0.0f;
        if (from) {
            const glm::vec2 d = centre(b->box()) - centre(from->box());
            const float along = glm::dot(d, dir);
            if (along <= 1.0f) continue;  // not that way
            // Straight on counts more than off to the side.
            score = along + 2.0f * std::abs(d.x * dir.y - d.y * dir.x);
        } else {
            score = glm::length(centre(b->box()) - middle);
        }
        if (!best || score < best_score) {
            best = b;
            best_score = score;
        }
    }
    // With nothing that way the old focus stays; with nothing reachable at all it becomes empty.
    focus_ = best ? best : from;
    if (focus_) focus_->focused = true;
}

bool UiSystem::press_focused() {
    Button* b = focused();
    return b && b->click();
}

// Buttons covered by a panel are included, as no hit test is made.
std::vector<UiBox> UiSystem::button_boxes() const {
    std::vector<UiBox> out;
    for (UiElement* e : visible_elements()) {
        auto* b = dynamic_cast<Button*>(e);
        if (b && b->interactable) out.push_back(b->box());
    }
    return out;
}

void UiSystem::paint_portrait_notice(UiPainter& painter) {
    const ScreenLayout& l = ScreenLayout::current();
    if (!l.portrait()) return;
    painter.fill(l.screen, glm::vec4(0.06f, 0.07f, 0.1f, 1.0f), 0.0f);
    // A phone outline turned on its side, over the words.
    const glm::vec2 c{l.safe.x + l.safe.w * 0.5f, l.safe.y + l.safe.h * 0.42f};
    // The dark box lies 20 points inside the orange one on each side, which leaves a frame as the
    // outline.
    painter.fill(UiBox{c.x - 260, c.y - 150, 520, 300}, glm::vec4(0.98f, 0.66f, 0.13f, 1), 40);
    painter.fill(UiBox{c.x - 240, c.y - 130, 480, 260}, glm::vec4(0.16f, 0.19f, 0.25f, 1), 24);
    const glm::vec4 white{0.96f, 0.96f, 0.97f, 1};
    painter.text(UiBox{l.safe.x, c.y + 200, l.safe.w, 110}, "Turn your phone", 96, white,
                 TextAlignment::Centre, true);
    painter.text(UiBox{l.safe.x, c.y + 330, l.safe.w, 70}, "Quorvale plays in landscape", 54,
                 glm::vec4(0.72f, 0.75f, 0.8f, 1), TextAlignment::Centre, false);
}

namespace {

// An opaque panel over the whole screen; its rounded corners, if any, show a little. (Its box,
// not its rect: a stretched panel covers only its parent.)
const Panel* full_screen_panel(const UiElement* e) {
    const auto* p = dynamic_cast<const Panel*>(e);
    // Even slight transparency rules a panel out, as what lies behind would show through.
    if (!p || p->colour.a < 1.0f) return nullptr;
    const UiBox b = p->box(), s = ScreenLayout::current().screen;
    const bool covers = b.x <= s.x && b.y <= s.y && b.x + b.w >= s.x + s.w && b.y + b.h >= s.y + s.h;
    return covers ? p : nullptr;
}

}  // namespace

void UiSystem::paint(UiPainter& painter, const std::vector<UiElement*>& widgets) {
    std::size_t first = 0;
    // Looks from the top down for a panel that hides all below it; a rounded one does not qualify
    // because its corners leave gaps. With one at index 2 of 6, widgets 2 to 5 are drawn; with
    // none, all are.
    for (std::size_t i = widgets.size(); i > 0; --i) {
        const Panel* p = full_screen_panel(widgets[i - 1]);
        if (p && p->corner_radius <= 0.0f) {
            first = i - 1;
            break;
        }
    }
    for (std::size_t i = first; i < widgets.size(); ++i) widgets[i]->draw(painter, widgets[i]->box());
}

// Unlike paint(), this accepts rounded panels, ignoring the little that shows at their corners.
bool UiSystem::covers_screen(const std::vector<UiElement*>& widgets) {
    if (ScreenLayout::current().portrait()) return true;
    for (const UiElement* e : widgets) {
        if (full_screen_panel(e)) return true;
    }
    return false;
}

}  // namespace qv
