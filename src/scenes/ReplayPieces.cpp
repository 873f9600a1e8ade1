/*
 * Creates the objects that show recorded runs and hands them to their controllers. One function
 * gives a RunTapeDeck its buttons, bar and notice; the other gives a GhostCar one hidden model per
 * car. The controllers keep plain pointers to objects created in the scene.
 */
#include "scenes/ReplayPieces.h"

#include <string>

#include "level/Gamemanager.h"
#include "level/GhostCar.h"
#include "level/RunTapeDeck.h"
#include "platform/app/Engine.h"
#include "platform/app/SceneEngine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "scenes/SceneAssets.h"
#include "scenes/UiKit.h"

namespace qv {

using namespace ui_kit;

void build_replay(Scene& s, Gamemanager& gm, GameObject* won, GameObject* lost) {
    RunTapeDeck& deck = s.create("RunTapeDeck").add<RunTapeDeck>();
    deck.manager = &gm;
    // Index 0 is the won panel and 1 the lost one, here, in `row` and in the deck's button arrays.
    GameObject* panels[2] = {won, lost};
    const float row[2] = {-224, -130};  // 20 points above each panel's bottom buttons
    // Where there is no link to share a run in, Replay stands alone in the middle.
    Engine* engine = engine_of(s);
    // A scene without an engine counts as one with no link.
    const bool share = engine && engine->app().share_in_link;
    for (int k = 0; k < 2; ++k) {
        // With sharing, the offsets -130 and 130 lie 260 apart and each button is 230 wide, which
        // leaves a gap of 30 between the two.
        const UiRect replay_at = at({0.5f, 1}, {share ? -130.0f : 0.0f, row[k]}, {230, kThumb});
        deck.replay_buttons[k] = &button(s, k == 0 ? "WonReplay" : "LostReplay", panels[k],
                                         replay_at, "Replay", deck, "Replay", kCalm, 26)
                                      .object();
        deck.share_buttons[k] = &button(s, k == 0 ? "WonShareRun" : "LostShareRun", panels[k],
                                        at({0.5f, 1}, {130, row[k]}, {230, kThumb}), "Share run",
                                        deck, "ShareRun", kCalm, 26)
                                     .object();
    }
    // Clear of the bottom edge's banner (50 reference points) with room to spare.
    Panel& bar = panel(s, "ReplayBar", nullptr, at({0.5f, 1}, {0, -70}, {640, 100}, {0.5f, 1}));
    GameObject* b = &bar.object();
    text(s, "ReplayTitle", b, at({0, 0.5f}, {24, 0}, {160, 50}, {0, 0.5f}), "Replay", 30, kAccent,
         TextAlignment::Left, true);
    deck.speed = &button(s, "ReplaySpeed", b, at({0.5f, 0.5f}, {10, 0}, {200, kThumb}),
                         "Speed 1x", deck, "ToggleSpeed", kCalm, 26);
    Button& leave =
        button(s, "LeaveReplay", b, at({1, 0.5f}, {-24, 0}, {170, kThumb}, {1, 0.5f}), "Leave",
               deck, "LeaveReplay", kDanger, 26);
    leave.is_back_button = true;
    deck.controls = b;
    Text& notice = text(s, "ReplayNotice", nullptr, at({0.5f, 0}, {0, 100}, {1000, 44}, {0.5f, 0}),
                        "", 28, kDanger, TextAlignment::Centre, true);
    notice.object().set_active(false);
    deck.notice = &notice;
}

void build_ghosts(Scene& s, Gamemanager& gm) {
    GhostCar& ghost = s.create("GhostCar").add<GhostCar>();
    ghost.manager = &gm;
    for (int n = 0; n < 7; ++n) {
        GameObject& look = s.create("Ghost[" + std::to_string(n) + "]");
        // The loop number is both the car index and the slot in `looks`, so looks[3] is car 3.
        build_car_model(s, look, n);
        // One level of children is enough: build_car_model puts the body, three lamp sets and four
        // wheels directly under `look`. A part nested deeper would stay opaque.
        for (GameObject* part : look.children()) {
            MeshRenderer* r = part->get<MeshRenderer>();
            if (!r) continue;
            r->casts_shadow = false;
            r->material().transparent = true;
            // Just the alpha changes, so the lamps keep their own tint. The meshes are shared with
            // other cars of this index, which is why the fade is set on the renderer's material.
            r->material().colour.a = 0.35f;
        }
        look.set_active(false);
        ghost.looks[n] = &look;
    }
}

}  // namespace qv
