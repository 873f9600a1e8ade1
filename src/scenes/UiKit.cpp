/*
 * Makes screen widgets for the scene set-up. The basic makers create a new object under the given
 * parent, add one widget component to it, fill in its rectangle and look, and return the component
 * so that the caller can adjust it further. The cash panel, the lock badge and the loading bar are
 * put together from these same makers. show_on_click instead finds its objects by name, so it must
 * run after both have been created.
 */
#include "scenes/UiKit.h"

#include <string_view>
#include <utility>

#include "menus/LoadingBar.h"
#include "platform/app/Engine.h"
#include "platform/app/SceneEngine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace qv::ui_kit {

UiRect at(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec2 pivot) {
    UiRect r;
    r.anchor = anchor;
    // A negative x, as in the default, means no pivot was given and the anchor serves for both.
    // With anchor {1, 0} and offset {-20, 20} the widget then hangs by its own top right corner,
    // 20 in from the parent's.
    r.pivot = pivot.x < 0 ? anchor : pivot;
    r.offset = offset;
    r.size = size;
    return r;
}

UiRect centred(glm::vec2 offset, glm::vec2 size) {
    return at({0.5f, 0.5f}, offset, size);
}

UiRect fill(float inset) {
    UiRect r;
    r.stretch = true;
    // For a stretched rectangle the offset carries the inset, and size keeps its default. An inset
    // of 0 is what panel() looks for to recognise a full-window panel.
    r.offset = {inset, inset};
    return r;
}

Panel& panel(Scene& s, const std::string& name, GameObject* parent, const UiRect& rect,
             glm::vec4 colour) {
    Panel& p = s.create(name, parent).add<Panel>();
    p.rect = rect;
    p.colour = colour;
    // One that covers the whole window is a plain box, square to its edges (drawn as one, and
    // nothing of the world shows at its corners).
    if (rect.stretch && rect.offset == glm::vec2(0.0f) && !parent) {
        p.corner_radius = 0.0f;
        // Leaving here also keeps the rim off, which a full-window panel in kPanel would otherwise
        // get below.
        return p;
    }
    // The game's boxes share one look: a solid face with a thin lighter rim.
    if (colour == kPanel || colour == kPanelLight) {
        // For kPanel this gives a rim of (0.21, 0.24, 0.30), fully opaque. The colours are
        // compared exactly, so a panel in a slightly different shade gets no rim.
        p.border_colour = glm::vec4(glm::vec3(colour) + glm::vec3(0.12f, 0.13f, 0.15f), 1.0f);
        p.border_width = 2.0f;
        p.corner_radius = 14.0f;
    }
    return p;
}

Text& text(Scene& s, const std::string& name, GameObject* parent, const UiRect& rect,
           const std::string& content, float size, glm::vec4 colour, TextAlignment align,
           bool bold) {
    Text& t = s.create(name, parent).add<Text>();
    t.rect = rect;
    t.text = content;
    t.font_size = size;
    t.colour = colour;
    t.align = align;
    t.bold = bold;
    return t;
}

namespace {

// The picture beside the label of a button bound to each of these operations: one picture for
// one kind of action on every screen.
Icon icon_for(std::string_view operation) {
    // Names are matched whole and with their case. An operation that is not listed gives
    // Icon::none, and its button shows the label alone.
    static constexpr std::pair<std::string_view, Icon> kIcons[] = {
        {"Home", Icon::home},
        {"HomeBtn", Icon::home},
        {"Restart", Icon::restart},
        {"Resume", Icon::play},
        {"NextLevel", Icon::play},
        {"BacktoMain", Icon::arrow_left},
        {"ClickBackbtn", Icon::arrow_left},
    };
    for (const auto& [op, icon] : kIcons)
        if (op == operation) return icon;
    return Icon::none;
}

}  // namespace

Button& button(Scene& s, const std::string& name, GameObject* parent, const UiRect& rect,
               const std::string& label, Component& target, const std::string& operation,
               glm::vec4 colour, float font_size) {
    Button& b = s.create(name, parent).add<Button>();
    b.rect = rect;
    b.label = label;
    b.colour = colour;
    b.font_size = font_size;
    b.label_colour = colour == kAccent ? kDarkText : kText;
    b.bind_action(target, operation);
    // The operation's name both binds the action and picks the picture, so renaming an operation
    // means changing kIcons too.
    b.icon = icon_for(operation);
    b.icon_and_label = b.icon != Icon::none;
    return b;
}

Image& image(Scene& s, const std::string& name, GameObject* parent, const UiRect& rect,
             glm::vec4 colour, int texture) {
    Image& i = s.create(name, parent).add<Image>();
    i.rect = rect;
    i.colour = colour;
    i.texture = texture;
    return i;
}

IconImage& icon(Scene& s, const std::string& name, GameObject* parent, const UiRect& rect,
                Icon picture, glm::vec4 colour, glm::vec4 cut) {
    IconImage& i = s.create(name, parent).add<IconImage>();
    i.rect = rect;
    i.icon = picture;
    i.colour = colour;
    i.cut = cut;
    return i;
}

Text& cash_panel(Scene& s, GameObject* parent, const std::string& amount_name) {
    Panel& cash = panel(s, "CashPanel", parent, at({1, 0}, {-20, 20}, {230, 56}), kPanel);
    text(s, "CashLabel", &cash.object(), at({0, 0.5f}, {16, 0}, {80, 40}), "Cash", 24, kDimText,
         TextAlignment::Left);
    // The amount is 130 wide and ends 16 from the right edge, so it spans 84 to 214 of the panel's
    // 230, and right alignment lets longer amounts grow leftwards. The "0" stands until the caller
    // writes to the returned text.
    return text(s, amount_name, &cash.object(), at({1, 0.5f}, {-16, 0}, {130, 44}), "0", 32,
                kAccent, TextAlignment::Right, true);
}

Panel& lock_badge(Scene& s, const std::string& name, GameObject* parent, const UiRect& rect) {
    Panel& badge = panel(s, name, parent, rect, kPanel);
    // The badge is only a sign, so presses on it are left to what lies beneath.
    badge.blocks_pointer = false;
    badge.border_colour = kDanger;
    badge.border_width = 2.0f;
    // Everything inside is laid out from the height. For a badge of 240 x 60 the padlock spans 18
    // to 55.2 and the text 63 to 228, which leaves 12 at the right. The rectangle therefore needs
    // a real size, wider than 1.25 times its height, and not one from fill().
    const float h = rect.size.y;
    icon(s, "LockIcon", &badge.object(), at({0, 0.5f}, {h * 0.3f, 0}, {h * 0.62f, h * 0.62f}),
         Icon::lock, kDanger, kPanel);
    text(s, "LockText", &badge.object(),
         at({0, 0.5f}, {h * 1.05f, 0}, {rect.size.x - h * 1.25f, h}), "LOCKED", 30, kDanger,
         TextAlignment::Left, true);
    return badge;
}

Slider& slider(Scene& s, const std::string& name, GameObject* parent, const UiRect& rect) {
    Slider& sl = s.create(name, parent).add<Slider>();
    sl.rect = rect;
    return sl;
}

bool show_on_click(Scene& s, std::string_view button, std::string_view panel) {
    GameObject* from = s.find(button, true);
    Button* b = from ? from->get<Button>() : nullptr;
    GameObject* to = s.find(panel, true);
    if (!b || !to) {
        // A scene without an engine still has its manager's log to write to.
        Engine* e = engine_of(s);
        (e ? e->log() : s.manager().log())
            .write("scene \"" + s.name() + "\": no button \"" + std::string(button) +
                   "\" or no object \"" + std::string(panel) + "\" to show");
        return false;
    }
    // The handler keeps a bare pointer to the panel's object, so that object must live as long as
    // the button can be clicked.
    b->on_click.add(*b, [to] { to->set_active(true); });
    return true;
}

void loading_bar(Scene& s, GameObject* screen, float expected_seconds) {
    text(s, "LoadingText", screen, centred({0, 100}, {600, 40}), "Loading...", 30, kDimText);
    image(s, "LoadingTrack", screen, centred({0, 170}, {560, 18}),
          glm::vec4(0.2f, 0.22f, 0.28f, 1));
    Image& bar = image(s, "LoadingFill", screen, centred({0, 170}, {560, 18}), kAccent);
    bar.fill_mode = ImageFill::Horizontal;
    bar.fill_amount = 0.0f;
    // The component sits on the screen object itself, so screen must not be null, and it is added
    // last because it needs the fill image made above.
    LoadingBar& lb = screen->add<LoadingBar>();
    lb.bar = &bar;
    lb.expected_seconds = expected_seconds;
}

}  // namespace qv::ui_kit
