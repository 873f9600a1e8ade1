#include "platform/anim/Animator.h"
#include "platform/app/SceneEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Textures.h"
#include "platform/scene/SceneManager.h"
#include "scenes/MenuDressing.h"
#include "sandbox/SandboxControls.h"
#include "sandbox/SandboxTextureScroll.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneBuilders.h"
#include "scenes/UiKit.h"

// A test ground for the engine: one screen with every feature the game stands on, so a change to
// the renderer, the widgets, sound or animation shows up at a glance (and in the screenshot test).

#include "scenes/ServiceObject.h"
#include "services/Ads_Demo.h"
#include "services/Plugins_Initilization.h"

namespace qv {

namespace {

using namespace ui_kit;

// The sky behind everything; the fog fades into the same colour so distant ground meets it.
constexpr glm::vec4 kSky{0.58f, 0.71f, 0.87f, 1.0f};

// Asphalt without paint for the open ground (the shared asphalt textures carry bay lines). At
// 128 pixels repeated every 2 m it is as sharp as the 256-pixel ones every 4 m, and a quarter
// of their making time at start-up.
TextureRef plain_asphalt() {
    static TextureRef t = make_texture_asset(
        "asphalt plain", make_asphalt(128, 17, AsphaltLines{.bays = 0, .end_line = false}));
    return t;
}

void build_world(Scene& s) {
    Environment& env = s.create("Environment").add<Environment>();
    env.ambient = {0.30f, 0.32f, 0.38f};
    env.fog_colour = glm::vec3(kSky);
    env.fog_start = 22.0f;
    env.fog_end = 85.0f;

    GameObject& sun = s.create("Sun");
    sun.transform().set_euler_angles({-42, -55, 0});
    Light& sun_light = sun.add<Light>();
    sun_light.kind = Light::Kind::Directional;
    sun_light.intensity = 0.8f;
    sun_light.shadows = true;

    // The panel covers the left of the screen, so the camera stands right of the scene's middle.
    GameObject& cam = s.create("SandboxCamera");
    cam.transform().local_position = {3.0f, 5.5f, 14.0f};
    cam.transform().set_local_euler_angles({-16, 0, 0});
    Camera& camera = cam.add<Camera>();
    camera.field_of_view = 55.0f;
    camera.far_clip = 150.0f;
    camera.clear_colour = kSky;

    // The ground reaches past the end of the fog, so its edge is never seen. Flat ground casts no
    // shadow on anything: keeping it out of the shadow map spares filling the whole map each frame.
    GameObject& ground = mesh_object(s, "Ground", nullptr, assets::plane({200, 200}, {100, 100}),
                                     glm::vec4(1.0f), {0, 0, 0}, plain_asphalt());
    ground.get<MeshRenderer>()->casts_shadow = false;
    // A row of six 2.5 m bays, 5 mm over the ground so the two never fight for depth.
    GameObject& bays = mesh_object(s, "ParkingBays", nullptr, assets::plane({15, 5.5f}, {6, 1}),
                                   glm::vec4(1.0f), {5.5f, 0.005f, 1.5f}, assets::asphalt_marked());
    bays.get<MeshRenderer>()->casts_shadow = false;

    mesh_object(s, "WoodCrate", nullptr, assets::box({1.4f, 1.4f, 1.4f}), glm::vec4(1.0f),
                {0.6f, 0.7f, 2.2f}, assets::wood())
        .transform()
        .set_euler_angles({0, 20, 0});
    mesh_object(s, "StoneBlock", nullptr, assets::box({2, 2, 2}), glm::vec4(1.0f), {5.5f, 1, -4.5f},
                assets::stone());
    mesh_object(s, "CheckerCube", nullptr, assets::box({1.6f, 1.6f, 1.6f}), glm::vec4(1.0f),
                {10.5f, 0.8f, -1.5f}, assets::checker())
        .transform()
        .set_euler_angles({0, -30, 0});
    mesh_object(s, "Pillar", nullptr, assets::cylinder(0.6f, 3.0f, 32), glm::vec4(1.0f),
                {9.0f, 1.5f, -7.5f}, assets::concrete());
    mesh_object(s, "Ramp", nullptr, assets::ramp(3.0f, 5.0f, 1.2f), glm::vec4(0.95f, 0.9f, 0.8f, 1),
                {13.5f, 0, -6.5f}, assets::wood())
        .transform()
        .set_euler_angles({0, -20, 0});

    GameObject& car = s.create("SandboxCar");
    car.transform().local_position = {4.2f, 0, 1.6f};
    car.transform().set_euler_angles({0, 25, 0});
    build_car_model(s, car, 1);

    // A belt whose checker pattern runs along it.
    mesh_object(s, "BeltFrame", nullptr, assets::box({4.9f, 0.3f, 1.5f}),
                glm::vec4(0.3f, 0.32f, 0.36f, 1), {6.6f, 0.15f, 6.2f});
    GameObject& belt =
        mesh_object(s, "ConveyorBelt", nullptr, assets::box({4.5f, 0.1f, 1.1f}), glm::vec4(1.0f),
                    {6.6f, 0.35f, 6.2f}, assets::checker(), {2.0f, 0.5f});
    belt.add<SandboxTextureScroll>().speed = {0.6f, 0.0f};
}

// A lamp post: a pole, a glowing head and the point light it casts.
void build_lamp(Scene& s, SandboxControls& controls, const std::string& name, glm::vec3 foot,
                glm::vec3 colour) {
    GameObject& post = mesh_object(s, name, nullptr, assets::cylinder(0.08f, 2.4f, 12),
                                   glm::vec4(0.2f, 0.2f, 0.22f, 1), foot + glm::vec3(0, 1.2f, 0));
    GameObject& head = mesh_object(s, name + "Bulb", &post, assets::box({0.35f, 0.25f, 0.35f}),
                                   glm::vec4(colour, 1.0f), {0, 1.3f, 0});
    MeshRenderer& bulb = *head.get<MeshRenderer>();
    bulb.material().unlit = true;
    bulb.casts_shadow = false;
    Light& light = head.add<Light>();
    light.kind = Light::Kind::Point;
    light.colour = colour;
    light.intensity = 3.0f;
    light.range = 8.0f;
    controls.Lamps.push_back(&light);
    controls.LampBulbs.push_back(&bulb);
}

// A parking barrier whose arm goes up and down for as long as its "Cycle" flag holds.
void build_barrier(Scene& s) {
    const glm::vec3 foot{-1.5f, 0, -5.0f};
    mesh_object(s, "BarrierPost", nullptr, assets::box({0.35f, 1.2f, 0.35f}),
                glm::vec4(0.85f, 0.75f, 0.2f, 1), foot + glm::vec3(0, 0.6f, 0));
    GameObject& pivot = s.create("BarrierPivot");
    pivot.transform().local_position = foot + glm::vec3(0, 1.05f, 0);
    mesh_object(s, "BarrierArm", &pivot, assets::box({4.0f, 0.14f, 0.14f}),
                glm::vec4(0.9f, 0.15f, 0.12f, 1), {2.1f, 0, 0});
    Animator& anim = pivot.add<Animator>();
    // Up in 1.5 s, held 1 s, down in 1.5 s, held 1 s: the arm (along +X) tilts about Z.
    anim.add_clip(AnimClip{"lift",
                           {rotation_track(pivot, {{0.0f, {0, 0, 0}},
                                                   {1.5f, {0, 0, 80}},
                                                   {2.5f, {0, 0, 80}},
                                                   {4.0f, {0, 0, 0}},
                                                   {5.0f, {0, 0, 0}}})},
                           true});
    anim.while_flag("Cycle", "lift");
    anim.set_bool("Cycle", true);
}

void build_panel(Scene& s, SandboxControls& c) {
    // Rows top to bottom, reference points; the buttons and the slider a thumb tall.
    Panel& panel = ui_kit::panel(s, "SandboxPanel", nullptr, at({0, 0}, {20, 20}, {400, 552}));
    GameObject* p = &panel.object();
    text(s, "SandboxTitle", p, at({0.5f, 0}, {0, 12}, {360, 48}, {0.5f, 0}), "Sandbox", 38, kAccent,
         TextAlignment::Centre, true);
    c.SandboxText = &text(s, "SandboxText", p, at({0.5f, 0}, {0, 62}, {360, 44}, {0.5f, 0}),
                          SandboxControls::messages().front(), 26, kText);
    button(s, "ChangeTextButton", p, at({0.5f, 0}, {0, 112}, {360, kThumb}, {0.5f, 0}),
           "Change text", c, "ChangeText", kAccent, 28);
    c.LampsButton = &button(s, "LampsButton", p, at({0.5f, 0}, {0, 202}, {360, kThumb}, {0.5f, 0}),
                            "Lamps: on", c, "ToggleLamps", kCalm, 28);

    c.VolumeText = &text(s, "VolumeText", p, at({0, 0}, {24, 290}, {352, 34}), "Volume", 24, kText,
                         TextAlignment::Left);
    // A thumb tall to touch, reaching up behind its label's lower edge, as in the settings.
    Slider& volume = slider(s, "VolumeSlider", p, at({0, 0}, {30, 310}, {340, kThumb}));
    volume.set_value_without_notify(c.Hum ? c.Hum->volume() : 0.5f);
    volume.on_value_changed.add(c, [&c](float v) { c.set_volume(v); });

    text(s, "FillsLabel", p, at({0, 0}, {24, 398}, {352, 30}), "Fills", 23, kDimText,
         TextAlignment::Left);
    const glm::vec4 track{0.22f, 0.25f, 0.31f, 1.0f};
    image(s, "RadialTrack", p, at({0, 0}, {30, 436}, {96, 96}), track);
    c.RadialFill = &image(s, "RadialFill", p, at({0, 0}, {30, 436}, {96, 96}), kGood);
    c.RadialFill->fill_mode = ImageFill::Radial;
    image(s, "HorizontalTrack", p, at({0, 0}, {150, 470}, {220, 28}), track);
    c.HorizontalFill = &image(s, "HorizontalFill", p, at({0, 0}, {150, 470}, {220, 28}), kAccent);
    c.HorizontalFill->fill_mode = ImageFill::Horizontal;
}

}  // namespace

void build_sandbox(SceneBuild& build) {
    Scene& s = build.scene();
    SandboxControls& controls = s.create("SandboxControls").add<SandboxControls>();

    build_world(s);
    build_lamp(s, controls, "LampWarm", {1.8f, 0, -1.2f}, {1.0f, 0.62f, 0.25f});
    build_lamp(s, controls, "LampCool", {8.5f, 0, 3.0f}, {0.35f, 0.75f, 1.0f});
    build_barrier(s);

    // A looping hum whose volume the panel's slider sets (effects bus, so the settings apply).
    GameObject& hum = s.create("SandboxHum");
    AudioSource& source = hum.add<AudioSource>();
    if (AudioSystem* audio = system_of<AudioSystem>(s)) source.set_clip(audio->engine_hum());
    source.set_loop(true);
    source.set_volume(0.5f);
    source.play_on_start = true;
    controls.Hum = &source;

    build_panel(s, controls);

    // The ad toolbox's demonstration: its gameplay banner at the top right, one button per
    // network, and the two medium rectangles of the start-loading pair.
    create_service_object(s);  // the networks need their identifiers first
    GameObject& ads = s.create("Ads_Demo");
    Ads_Demo& demo = ads.add<Ads_Demo>();
    auto& toolbox = ads.add<Plugins_Initilization>();
    const struct {
        const char* name;
        const char* label;
        Component* target;
        const char* op;
    } buttons[] = {
        {"AdmobAdButton", "AdMob ad", &demo, "ShowAdmobAdd"},
        {"VidoraAdButton", "Vidora ad", &demo, "ShowVidoraAdd"},
        {"HeyzapAdButton", "Heyzap ad", &demo, "ShowHeyzapAdd"},
        {"BannerPairButton", "Two banners", &toolbox, "ShowAdmobBanner_TopLeftRight_StartLoading"},
        {"BannerPairOffButton", "No banners", &toolbox, "RemoveBanner_TopLeftRight_StartLoading"},
    };
    // Stacked up from the bottom right corner, a thumb tall each, under the gameplay banner.
    for (int k = 0; k < 5; ++k) {
        ui_kit::button(s, buttons[k].name, nullptr,
                       ui_kit::at({1, 1}, {-20, -20 - 90.0f * k}, {220, kThumb}), buttons[k].label,
                       *buttons[k].target, buttons[k].op, ui_kit::kCalm, 24);
    }
    add_click_sounds(s);
}

}  // namespace qv
