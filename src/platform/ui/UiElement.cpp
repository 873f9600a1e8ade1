/*
 * Works out a widget's rectangle afresh on each call: box() asks the nearest widget ancestor for
 * its content_box(), which calls box() in turn, up to the root.
 */
#include "platform/ui/UiElement.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/ScreenLayout.h"

namespace qv {

UiBox UiElement::box() const {
    const ScreenLayout& screen = ScreenLayout::current();
    UiBox parent = rect.stretch ? screen.screen : screen.safe;
    for (GameObject* p = object().parent(); p; p = p->parent()) {
        if (auto* e = p->get<UiElement>()) {
            parent = e->content_box();
            break;
        }
    }
    if (rect.stretch) {
        return UiBox{parent.x + rect.offset.x, parent.y + rect.offset.y,
                     parent.w - 2.0f * rect.offset.x, parent.h - 2.0f * rect.offset.y};
    }
    // The default rect in a 1280x720 parent at 0,0 gives x = 640 - 50 = 590 and y = 360 - 20 =
    // 340.
    const float x =
        parent.x + rect.anchor.x * parent.w + rect.offset.x - rect.pivot.x * rect.size.x;
    const float y =
        parent.y + rect.anchor.y * parent.h + rect.offset.y - rect.pivot.y * rect.size.y;
    return UiBox{x, y, rect.size.x, rect.size.y};
}

UiBox UiElement::content_box() const {
    const ScreenLayout& screen = ScreenLayout::current();
    const UiBox b = box();
    // Exact equality works because a root widget stretched with zero offset gets the screen's
    // numbers unchanged.
    return b == screen.screen ? screen.safe : b;
}

// The track holds a reference, so `element` must outlive it; the z of a key is ignored.
AnimTrack ui_offset_track(UiElement& element, std::vector<AnimTrack::Key> keys) {
    return AnimTrack{std::move(keys),
                     [&element](const glm::vec3& v) { element.rect.offset = glm::vec2(v.x, v.y); }};
}

}  // namespace qv
