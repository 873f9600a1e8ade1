#include "platform/ui/UiSystem.h"

#include "platform/app/Engine.h"
#include "platform/ui/Widgets.h"

namespace qv {

std::vector<UiElement*> UiSystem::visible_elements() const {
    std::vector<UiElement*> out;
    SceneManager& scenes = engine_.scenes();
    for (const Scene* s : {&scenes.persistent(), &scenes.active()}) {
        for (Component* c : s->components()) {
            auto* e = dynamic_cast<UiElement*>(c);
            if (e && e->active_and_enabled()) out.push_back(e);
        }
    }
    return out;
}

UiElement* UiSystem::hit(glm::vec2 p) const {
    const auto elements = visible_elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if ((*it)->takes_pointer() && (*it)->box().contains(p)) return *it;
    }
    return nullptr;
}

bool UiSystem::still_there(const UiElement* e) const {
    // Compared by address only: the widget may have gone with its scene since it was pressed.
    for (UiElement* live : visible_elements()) {
        if (live == e) return true;
    }
    return false;
}

void UiSystem::pointer(PointerKind kind, glm::vec2 p) {
    if (overlay_pointer && overlay_pointer(kind, p)) {
        pressed_ = nullptr;
        return;
    }
    if (pressed_ && kind != PointerKind::Down && !still_there(pressed_)) pressed_ = nullptr;
    switch (kind) {
        case PointerKind::Down:
            pressed_ = hit(p);
            if (pressed_) pressed_->pointer_down(p);
            break;
        case PointerKind::Move:
            if (pressed_) pressed_->pointer_drag(p);
            break;
        case PointerKind::Up:
            if (pressed_) {
                UiElement* target = pressed_;
                pressed_ = nullptr;
                target->pointer_up(p, hit(p) == target);
            }
            pressed_ = nullptr;
            break;
    }
}

bool UiSystem::press_back() {
    const auto elements = visible_elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        auto* b = dynamic_cast<Button*>(*it);
        if (b && b->is_back_button && b->interactable) return b->click();
    }
    return false;
}

Button* UiSystem::find_button(std::string_view action) const {
    for (UiElement* e : visible_elements()) {
        auto* b = dynamic_cast<Button*>(e);
        if (b && b->interactable && b->action() == action) return b;
    }
    return nullptr;
}

void UiSystem::paint(UiPainter& painter, const std::vector<UiElement*>& widgets) {
    for (UiElement* e : widgets) e->draw(painter, e->box());
}

bool UiSystem::covers_screen(const std::vector<UiElement*>& widgets) {
    for (const UiElement* e : widgets) {
        const auto* p = dynamic_cast<const Panel*>(e);
        if (p && p->colour.a >= 1.0f && p->rect.stretch && p->rect.offset == glm::vec2(0.0f)) {
            return true;
        }
    }
    return false;
}

}  // namespace qv
