#include "scenes/MenuDressing.h"

#include "menus/PlayGame.h"
#include "menus/SaveStatusStrip.h"
#include "platform/anim/Animator.h"
#include "platform/app/SceneEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Widgets.h"
#include "scenes/SceneAssets.h"
#include "scenes/UiKit.h"
#include "settings/clicksound.h"

namespace qv {

void add_turntable_spin(GameObject& car, float start_yaw) {
    Animator& a = car.add<Animator>();
    a.add_clip(
        AnimClip{"spin",
                 {rotation_track(car, {{0, {0, start_yaw, 0}}, {12, {0, start_yaw + 360, 0}}})},
                 true});
    a.while_flag("Spin", "spin");
    a.set_bool("Spin", true);
}

void build_showroom_room(Scene& s) {
    Environment& env = s.create("Environment").add<Environment>();
    env.ambient = {0.38f, 0.38f, 0.42f};
    GameObject& sun = s.create("Sun");
    sun.transform().set_euler_angles({-50, 30, 0});
    sun.add<Light>().kind = Light::Kind::Directional;
    // The floor only receives shadows: drawing it into the shadow map would cost a lot for nothing.
    // Floor and wall reach far past the sides of the widest view (a 20:9 screen, the menu
    // camera turned towards the car), so no edge of the room ever shows.
    // Polished concrete in slabs of 2 m.
    mesh_object(s, "Floor", nullptr, assets::plane({100, 100}, {25, 25}), glm::vec4(1.0f),
                {0, 0, 0}, assets::showroom_floor())
        .get<MeshRenderer>()
        ->casts_shadow = false;
    mesh_object(s, "BackWall", nullptr, assets::box({100, 16, 0.5f}),
                glm::vec4(0.3f, 0.34f, 0.42f, 1), {0, 8, -8});
    GameObject& lamp = s.create("ShowroomLamp");
    lamp.transform().local_position = {0, 4, 2};
    Light& l = lamp.add<Light>();
    l.range = 14;
    l.intensity = 0.7f;
}

void build_menu_world(Scene& s, PlayGame& menu) {
    build_showroom_room(s);
    mesh_object(s, "Turntable", nullptr, assets::cylinder(2.8f, 0.2f, 48),
                glm::vec4(0.22f, 0.23f, 0.27f, 1), {0, 0.1f, 0});

    GameObject& cam = s.create("MenuCamera");
    cam.add<Camera>().field_of_view = 50.0f;
    // The main view looks at the whole showroom from above the car, so the car shows whole in
    // the band between the difficulty buttons and the bottom row; the car view comes close to
    // the turntable.
    const glm::vec3 main_pos{0, 3.25f, 12.0f}, main_rot{-1.5f, 0, 0};
    const glm::vec3 car_pos{2.2f, 1.7f, 5.6f}, car_rot{-8, 20, 0};
    cam.transform().local_position = main_pos;
    cam.transform().set_local_euler_angles(main_rot);
    Animator& anim = cam.add<Animator>();
    anim.add_clip(AnimClip{"to cars",
                           {position_track(cam, {{0, main_pos}, {0.8f, car_pos}}),
                            rotation_track(cam, {{0, main_rot}, {0.8f, car_rot}})}});
    anim.add_clip(AnimClip{"to main",
                           {position_track(cam, {{0, car_pos}, {0.8f, main_pos}}),
                            rotation_track(cam, {{0, car_rot}, {0.8f, main_rot}})}});
    anim.on_trigger("startcam", "to cars");
    anim.on_trigger("returncam", "to main");
    menu.CameraAnim = &anim;

    for (int n = 0; n < 5; ++n) {
        GameObject& car = s.create("Car[" + std::to_string(n) + "]");
        car.transform().local_position = {0, 0.2f, 0};
        build_car_model(s, car, n);
        add_turntable_spin(car);
        car.get<Animator>()->set_enabled(n == 0);
        car.set_active(n == 0);
        menu.Car.push_back(&car);
    }
}

void add_menu_music(Scene& s) {
    AudioSource& music = s.create("MenuMusic").add<AudioSource>();
    music.bus = AudioBus::Music;
    music.set_loop(true);
    music.play_on_start = true;
    if (AudioSystem* audio = system_of<AudioSystem>(s)) music.set_clip(audio->music());
}

void add_click_sounds(Scene& s) {
    AudioSystem* audio = system_of<AudioSystem>(s);
    std::vector<GameObject*> buttons;
    for (Component* c : s.components()) {
        if (dynamic_cast<Button*>(c)) buttons.push_back(&c->object());
    }
    for (GameObject* b : buttons) {
        clicksound& cs = b->add<clicksound>();
        if (audio) cs.sound = audio->click();
    }
}

void add_save_status(Scene& s) {
    using namespace ui_kit;
    GameObject& holder = s.create("SaveStatus");
    SaveStatusStrip& status = holder.add<SaveStatusStrip>();
    // Along the bottom edge, under the lowest row of buttons of every screen (those end 40 points
    // above the edge) and between the driving pedals: titles and buttons stay uncovered.
    Panel& strip = panel(s, "SaveStatusStrip", &holder, at({0.5f, 1}, {0, -2}, {640, 34}),
                         glm::vec4(0.55f, 0.12f, 0.1f, 0.9f));
    strip.blocks_pointer = false;  // the buttons under it still work
    status.strip = &strip.object();
    status.message = &text(s, "SaveStatusText", &strip.object(), fill(2), "", 23, kText);
    strip.object().set_active(false);
}

}  // namespace qv
