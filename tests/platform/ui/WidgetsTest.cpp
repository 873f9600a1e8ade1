#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/ui/FillCaption.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"
#include "support/Contrast.h"

namespace qv {
namespace {

// Records what a widget draws.
struct RecordingPainter : UiPainter {
    struct Call {
        UiBox box;
        glm::vec4 colour;
        std::string text;
    };
    std::vector<Call> calls;
    void fill(const UiBox& b, const glm::vec4& c, float) override { calls.push_back({b, c, ""}); }
    void image(const UiBox& b, int, const glm::vec4& c, ImageFill, float) override {
        calls.push_back({b, c, ""});
    }
    void text(const UiBox& b, std::string_view t, float, const glm::vec4& c, TextAlignment,
              bool) override {
        calls.push_back({b, c, std::string(t)});
    }
    void polygon(std::span<const glm::vec2> outline, const glm::vec4& c) override {
        shapes.push_back({std::vector<glm::vec2>(outline.begin(), outline.end()), c});
    }
    float text_width(std::string_view t, float size, bool) override {
        return static_cast<float>(t.size()) * size * 0.5f;
    }
    const Call* text_call() const {
        for (const Call& c : calls)
            if (!c.text.empty()) return &c;
        return nullptr;
    }
    struct Shape {
        std::vector<glm::vec2> outline;
        glm::vec4 colour;
    };
    std::vector<Shape> shapes;
};

TEST(Widgets, ButtonLabelsArePaddedAndDisabledButtonsReadable) {
    Button b;
    b.label = "Achievements";
    const UiBox box{100, 20, 210, 56};
    RecordingPainter p;
    b.draw(p, box);
    ASSERT_TRUE(p.text_call());
    const UiBox label = p.text_call()->box;
    EXPECT_GE(label.x - box.x, 8.0f);
    EXPECT_GE(box.x + box.w - (label.x + label.w), 8.0f);
    // A locked level's button: its number must still read (it was 1.3:1 on its lock).
    b.interactable = false;
    EXPECT_GE(testing::contrast(glm::vec3(b.label_colour_now()), glm::vec3(b.back_colour_now())),
              4.5f);
    EXPECT_EQ(b.back_colour_now().a, 1.0f);
}

// Every icon is drawn, all inside the square it is given, however wide its box: a shape that
// strays out of its box would spill onto a neighbouring button.
TEST(Widgets, IconsKeepInsideTheirSquare) {
    const UiBox box{100, 50, 300, 80};  // wide: the icon takes the 80x80 square in its middle
    const UiBox square{210, 50, 80, 80};
    for (Icon icon : {Icon::gas, Icon::brake, Icon::reverse, Icon::steer_left, Icon::steer_right,
                      Icon::wheel, Icon::camera, Icon::pause, Icon::arrow_left, Icon::arrow_right,
                      Icon::star, Icon::lock, Icon::car, Icon::home, Icon::restart, Icon::play}) {
        SCOPED_TRACE(static_cast<int>(icon));
        RecordingPainter p;
        draw_icon(p, icon, box, {1, 1, 1, 1}, {0, 0, 0, 1});
        ASSERT_FALSE(p.shapes.empty());
        for (const auto& shape : p.shapes) {
            EXPECT_GE(shape.outline.size(), 3u);
            for (glm::vec2 q : shape.outline) {
                EXPECT_GE(q.x, square.x - 0.01f);
                EXPECT_LE(q.x, square.x + square.w + 0.01f);
                EXPECT_GE(q.y, square.y - 0.01f);
                EXPECT_LE(q.y, square.y + square.h + 0.01f);
            }
        }
    }
}

// Rating stars are drawn as star shapes, won ones in the text's colour; a text that only holds a
// star among words stays text. An icon button draws its icon, not its label.
TEST(Widgets, StarTextsAreShapesAndIconButtonsDrawNoLabel) {
    struct Case {
        const char* text;
        int stars, won;  // shapes expected; 0 stars: drawn as text
    };
    for (const Case c : {Case{"\u2605\u2605\u2606", 3, 2}, Case{"\u2606\u2606\u2606", 3, 0},
                         Case{"\u2605\u2605\u2605\u2606\u2606", 5, 3}, Case{"Best \u2605", 0, 0}}) {
        SCOPED_TRACE(c.text);
        Text t;
        t.text = c.text;
        t.colour = {1, 0.7f, 0.1f, 1};
        RecordingPainter p;
        t.draw(p, UiBox{0, 0, 300, 60});
        EXPECT_EQ(p.shapes.size(), static_cast<std::size_t>(c.stars));
        EXPECT_EQ(p.text_call() != nullptr, c.stars == 0);
        int won = 0;
        for (const auto& s : p.shapes) won += s.colour == t.colour;
        EXPECT_EQ(won, c.won);
    }
    Button b;
    b.label = "Camera";
    b.icon = Icon::camera;
    RecordingPainter p;
    b.draw(p, UiBox{0, 0, 90, 90});
    EXPECT_EQ(p.text_call(), nullptr);
    EXPECT_FALSE(p.shapes.empty());
    // Beside its label, the icon comes first and both keep inside the label's padded room.
    b.icon_and_label = true;
    const UiBox wide{0, 0, 260, 80};
    RecordingPainter q;
    b.draw(q, wide);
    ASSERT_TRUE(q.text_call());
    const UiBox room = Button::label_box(wide), label = q.text_call()->box;
    EXPECT_GE(label.x, room.x);
    EXPECT_LE(label.x + label.w, room.x + room.w + 0.01f);
    for (const auto& shape : q.shapes)
        for (glm::vec2 pt : shape.outline) {
            EXPECT_GE(pt.x, room.x - 0.01f);
            EXPECT_LE(pt.x, label.x);
        }
}

TEST(Widgets, PanelBorderIsDrawnInsideItsBox) {
    Panel p;
    p.colour = {0, 0, 0, 1};
    p.border_colour = {1, 1, 1, 1};
    p.border_width = 3;
    RecordingPainter r;
    p.draw(r, UiBox{0, 0, 100, 50});
    // The second fill is inset by the border's width on each side, 100 - 2 * 3 = 94 by 50 - 2 * 3
    // = 44, which leaves a rim of the first one showing.
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_EQ(r.calls[0].box, (UiBox{0, 0, 100, 50}));
    EXPECT_EQ(r.calls[1].box, (UiBox{3, 3, 94, 44}));
}

// The caption of a filling image ("Hold still" under the parking ring) shows only while it fills.
TEST(Widgets, FillCaptionShowsWhileTheImageFills) {
    Engine engine{SettingsStore::in_memory()};
    Image* ring = nullptr;
    GameObject* caption = nullptr;
    engine.scenes().register_scene("S", [&](SceneBuild& b) {
        Scene& s = b.scene();
        ring = &s.create("parking").add<Image>();
        caption = &s.create("HoldStill");
        auto& fc = ring->object().add<FillCaption>();
        fc.image = ring;
        fc.caption = caption;
    });
    engine.scenes().load_now("S");
    struct Case {
        float fill;
        bool enabled;
        bool shown;
    };
    // The caption's state carries over from case to case, so the third case checks that a shown
    // caption is hidden again when the image is full. The last has a part-filled image that is
    // disabled, which must not bring it back.
    for (const Case c : {Case{0.0f, true, false}, Case{0.4f, true, true}, Case{1.0f, true, false},
                         Case{0.4f, false, false}}) {
        ring->fill_amount = c.fill;
        ring->set_enabled(c.enabled);
        engine.frame(1.0 / 60.0);
        EXPECT_EQ(caption->active_self(), c.shown) << c.fill << " " << c.enabled;
    }
    engine.scenes().unload_all();
}

// A square-cornered opaque panel over the whole screen (a loading cover) hides what was drawn
// before it: painting starts there. A translucent or rounded one leaves it showing, and so does
// one stretched over a smaller parent.
TEST(Widgets, PaintingStartsAtTheLastPanelHidingTheScreen) {
    Engine engine{SettingsStore::in_memory()};
    UiSystem ui{engine};
    engine.add_system(ui);
    Panel* cover = nullptr;
    Panel* card = nullptr;
    engine.scenes().register_scene("S", [&](SceneBuild& b) {
        Scene& s = b.scene();
        Text& behind = s.create("Behind").add<Text>();
        behind.text = "behind";
        card = &s.create("Card").add<Panel>();
        card->colour.a = 0.0f;  // draws nothing
        card->rect.size = {300, 200};
        cover = &s.create("Cover", &card->object()).add<Panel>();
        cover->rect.stretch = true;
        Text& front = s.create("Front").add<Text>();
        front.text = "front";
    });
    engine.scenes().load_now("S");
    struct Case {
        float alpha, radius;
        bool in_card;
        bool behind_drawn;
    };
    for (const Case c : {Case{1.0f, 0.0f, false, false}, Case{0.9f, 0.0f, false, true},
                         Case{1.0f, 12.0f, false, true}, Case{1.0f, 0.0f, true, true}}) {
        cover->colour.a = c.alpha;
        cover->corner_radius = c.radius;
        card->rect.stretch = !c.in_card;  // the card itself over the screen, or 300x200
        RecordingPainter r;
        UiSystem::paint(r, ui.visible_elements());
        std::string texts;
        for (const auto& call : r.calls) texts += call.text.empty() ? "[fill]" : call.text;
        EXPECT_EQ(texts, c.behind_drawn ? "behind[fill]front" : "[fill]front")
            << c.alpha << " " << c.radius << " " << c.in_card;
    }
    engine.scenes().unload_all();
}

}  // namespace
}  // namespace qv
