#include <string>

#include "menus/LevelSelection.h"
#include "menus/LoadingBar.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "menus/LevelSelectionReadout.h"
#include "menus/LevelStars.h"
#include "scenes/MenuDressing.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneBuilders.h"
#include "scenes/UiKit.h"
#include "state/SaveKeys.h"

namespace qv {

namespace {

using namespace ui_kit;

// Level buttons, in reference points.
constexpr glm::vec2 kButtonSize{150, 110};
constexpr float kButtonGap = 22.0f;
constexpr float kStarsPoints = 22.0f;  // window points: the smallest the best stars are drawn

// A parking lot under an evening sky behind the panels: a few parked cars, nothing that moves.
void build_lot(Scene& s) {
    const glm::vec4 sky{0.55f, 0.7f, 0.88f, 1.0f};
    Environment& env = s.create("Environment").add<Environment>();
    env.ambient = {0.42f, 0.42f, 0.46f};
    env.fog_colour = glm::vec3(sky);
    env.fog_start = 25.0f;
    env.fog_end = 70.0f;
    GameObject& sun = s.create("Sun");
    sun.transform().set_euler_angles({-55, 35, 0});
    sun.add<Light>().kind = Light::Kind::Directional;
    // Bays of 2.5 m by 5 m, far enough every way to fill the view.
    mesh_object(s, "Lot", nullptr, assets::plane({120, 120}, {48, 24}), glm::vec4(1), {0, 0, 0},
                assets::asphalt_marked());
    // Parked in bays that show beside and above the level panel.
    const struct {
        int car;
        float x, z, yaw;  // metres, degrees
    } parked[] = {{2, -11.25f, -2.5f, 0},
                  {4, 11.25f, -2.5f, 180},
                  {1, -16.25f, -12.5f, 180},
                  {6, 16.25f, -12.5f, 0},
                  {3, -3.75f, -12.5f, 0}};
    for (const auto& p : parked) {
        GameObject& car = s.create("ParkedCar");
        car.transform().local_position = {p.x, 0, p.z};
        car.transform().set_local_euler_angles({0, p.yaw, 0});
        build_car_model(s, car, p.car);
    }
    GameObject& cam = s.create("LevelSelectionCamera");
    Camera& c = cam.add<Camera>();
    c.field_of_view = 50.0f;
    c.far_clip = 80.0f;
    c.clear_colour = sky;
    cam.transform().local_position = {0, 9, 12};
    cam.transform().set_local_euler_angles({-34, 0, 0});
}

// One difficulty panel with the buttons of levels first..last in two centred rows.
GameObject& build_panel(Scene& s, LevelSelection& ls, LevelStars& stars, const std::string& name,
                        const char* title, glm::vec4 title_colour, int first, int last) {
    Panel& p = panel(s, name, nullptr, centred({0, 40}, {900, 390}));
    GameObject* o = &p.object();
    text(s, "PanelTitle", o, at({0.5f, 0}, {0, 18}, {700, 50}, {0.5f, 0}), title, 40, title_colour,
         TextAlignment::Centre, true);
    text(s, "PanelRange", o, at({0.5f, 0}, {0, 64}, {700, 30}, {0.5f, 0}),
         "Levels " + std::to_string(first) + " - " + std::to_string(last), 24, kDimText);

    const int count = last - first + 1;
    const int per_row = (count + 1) / 2;
    for (int level = first; level <= last; ++level) {
        const int k = level - first;
        const int row = k / per_row;
        const int in_row = row == 0 ? per_row : count - per_row;
        const float x = (k % per_row - (in_row - 1) * 0.5f) * (kButtonSize.x + kButtonGap);
        const float y = 110.0f + row * (kButtonSize.y + kButtonGap);
        const UiRect r = at({0.5f, 0}, {x, y}, kButtonSize, {0.5f, 0});
        const std::string n = std::to_string(level);
        Button* b = nullptr;
        if (level == 1) {
            b = &button(s, "Level1Button", o, r, n, ls, "Level1", kAccent, 44);
        } else {
            const std::string entry = "[" + std::to_string(level - 2) + "]";
            b = &button(s, "Levels" + entry, o, r, n, ls, "Level" + n, kAccent, 44);
            ls.Levels.push_back(b);
            // Over its button and see-through for clicks: the button's own state decides. It
            // darkens nothing: a badge along the bottom leaves the number readable, and the
            // button's disabled look says it cannot be pressed.
            Panel& lock = panel(s, "Levellocks" + entry, o, r, glm::vec4(0.0f));
            lock.blocks_pointer = false;
            Panel& badge =
                panel(s, "LockBadge", &lock.object(), at({0.5f, 1}, {0, -4}, {48, 36}), kPanel);
            badge.corner_radius = 8.0f;
            badge.blocks_pointer = false;
            icon(s, "LockIcon", &badge.object(), centred({0, 0}, {28, 28}), Icon::lock, kText);
            ls.Levellocks.push_back(&lock.object());
        }
        // The best stars won on it, under the number: at their own size on a big screen, and
        // never under 22 window points, where a hollow star still reads as one (on 800x480 that
        // is 35 reference points, which the room under the number takes).
        Text& best = text(s, "BestStars", &b->object(), at({0.5f, 1}, {0, -2}, {140, 36}), "", 26,
                          kDarkText, TextAlignment::Centre, true);
        best.min_points = kStarsPoints;
        if (stars.stars.size() < static_cast<std::size_t>(level)) stars.stars.resize(level);
        stars.stars[level - 1] = &best;
    }
    return *o;
}

void build_loading_screen(Scene& s, LevelSelection& ls) {
    Panel& lp = panel(s, "loadingscreen", nullptr, fill(), glm::vec4(0.06f, 0.07f, 0.1f, 1.0f));
    GameObject* l = &lp.object();
    // Below the loading banner in the top left corner (300 x 250).
    Text& title = text(s, "LoadingLevel", l, centred({0, 0}, {900, 110}), "", 96, kAccent,
                       TextAlignment::Centre, true);
    LevelSelectionReadout& level = l->add<LevelSelectionReadout>();
    level.text = &title;
    level.key = keys::Level;
    level.prefix = "Level ";
    loading_bar(s, l, 3.0f);  // the loading sequence's three waits
    l->set_active(false);
    ls.loadingscreen = l;
}

}  // namespace

void build_level_selection(SceneBuild& build) {
    Scene& s = build.scene();
    LevelSelection& ls = s.create("LevelSelection").add<LevelSelection>();
    build_lot(s);

    text(s, "LevelSelectionTitle", nullptr, at({0.5f, 0}, {0, 24}, {600, 56}, {0.5f, 0}),
         "Choose a level", 44, kText, TextAlignment::Centre, true);
    button(s, "BackButton", nullptr, at({0, 0}, {24, 20}, {150, kThumb}), "Back", ls, "BacktoMain",
           kDanger, 28)
        .is_back_button = true;
    Text& amount = cash_panel(s, nullptr, "Cash");
    LevelSelectionReadout& readout = amount.object().parent()->add<LevelSelectionReadout>();
    readout.text = &amount;
    readout.key = keys::Score;

    // The start shows the panel of the chosen difficulty; until then only the first is up.
    LevelStars& stars = s.create("LevelStars").add<LevelStars>();
    ls.Begineerpanel = &build_panel(s, ls, stars, "Begineerpanel", "Beginner", kGood, 1, 9);
    ls.Advancepanel = &build_panel(s, ls, stars, "Advancepanel", "Advanced", kCalm, 10, 19);
    ls.ExpertPanel = &build_panel(s, ls, stars, "ExpertPanel", "Expert", kDanger, 20, 25);
    ls.Advancepanel->set_active(false);
    ls.ExpertPanel->set_active(false);

    build_loading_screen(s, ls);  // last: drawn over everything
    add_menu_music(s);
    add_click_sounds(s);
}

}  // namespace qv
