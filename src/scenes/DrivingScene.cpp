#include <array>
#include <memory>
#include <string_view>
#include <tuple>

#include <algorithm>

#include "level/BumperSensors.h"
#include "level/Gamemanager.h"
#include "level/LevelCatalogue.h"
#include "level/LevelFile.h"
#include "level/LevelNotice.h"
#include "level/SensorReadout.h"
#include "level_objects/Arrow.h"
#include "level_objects/CameraChange.h"
#include "level_objects/ImageRotate.h"
#include "level_objects/ParkLight.h"
#include "level_objects/PlaneMaterialChanger.h"
#include "level_objects/Rotator.h"
#include "level_objects/Sensor.h"
#include "level_objects/rotaionimage.h"
#include "menus/ReadyCover.h"
#include "platform/app/SceneEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/car/CarController.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/FillCaption.h"
#include "platform/car/DrivingControls.h"
#include "platform/car/SteeringWheel.h"
#include "platform/car/TiltIndicator.h"
#include "platform/car/TopViewCamera.h"
#include "platform/car/VehicleCamera.h"
#include "scenes/CarCatalogue.h"
#include "driving/CarLamps.h"
#include "scenes/CarParkBuilding.h"
#include "scenes/CityAround.h"
#include "driving/GuidanceArrowPlace.h"
#include "driving/HintLayer.h"
#include "driving/LevelBriefing.h"
#include "scenes/LevelBuilder.h"
#include "driving/LevelMood.h"
#include "driving/LevelSky.h"
#include "scenes/LevelSounds.h"
#include "scenes/MenuDressing.h"
#include "scenes/ReplayPieces.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneBuilders.h"
#include "driving/ShowForLevels.h"
#include "scenes/UiKit.h"
#include "settings/SteeringSensitivity.h"

namespace qv {

namespace {

using namespace ui_kit;

// Each level's goal by level number, for the top view; filled as the levels are built.
using LevelGoals = std::shared_ptr<std::array<GameObject*, Gamemanager::kLevels + 1>>;

constexpr float kLotSize = 240.0f;  // metres, the paved ground of all levels

// The driving controls' look: a near-black back and a near-white rim, so that one of the two
// stands out at 3:1 or more from any floor, light or dark. The back is solid: the world under
// it is then not drawn at all.
const glm::vec4 kControlBack{0.08f, 0.09f, 0.12f, 1.0f};
const glm::vec4 kControlRim{0.95f, 0.95f, 0.97f, 1.0f};
const glm::vec4 kBrakeRed{0.98f, 0.36f, 0.32f,
                          1.0f};  // brighter than kDanger: reads on kControlBack

// The sun, the fog, the level's mood and sky, and the city round the lot under them.
LevelMood& build_light_and_sky(Scene& s) {
    Environment& env = s.create("Environment").add<Environment>();
    // The city round the lot fades into the sky's haze by the far drawing distance (300 m).
    env.fog_start = 100.0f;
    env.fog_end = 280.0f;
    GameObject& sun = s.create("Sun");
    sun.transform().set_euler_angles({-48, 35, 0});
    Light& sunlight = sun.add<Light>();
    sunlight.kind = Light::Kind::Directional;
    LevelMood& mood = s.create("LevelMood").add<LevelMood>();
    mood.start_order = -50;  // after the level controller
    mood.sun = &sunlight;
    mood.environment = &env;
    // The sky and the city round the lot, lit by the same sun.
    LevelSky& sky = s.create("LevelSky").add<LevelSky>();
    sky.start_order = -40;  // after the mood, whose night it follows
    sky.to_sun = -sun.transform().forward();
    sky.sun = &sunlight;
    sky.environment = &env;
    sky.skies = build_skies(s, sky.to_sun);
    sky.city = build_city_around(s, kLotSize / 2, 1.2f,
                                 BakedLight{sky.to_sun, sunlight.colour * sunlight.intensity,
                                            env.ambient});
    return mood;
}

// The paved lot and the low walls round it.
void build_ground(Scene& s) {
    // The ground changes its look with the level range; each texture repeats every 12 m.
    constexpr glm::vec2 kGroundRepeats{kLotSize / 12.0f, kLotSize / 12.0f};
    GameObject& ground =
        mesh_object(s, "Ground", nullptr, assets::plane({kLotSize, kLotSize}, {1, 1}),
                    glm::vec4(1.0f), {0, 0, 0}, assets::asphalt(), kGroundRepeats);
    ground.get<MeshRenderer>()->casts_shadow = false;
    Collider& floor = ground.add<Collider>();
    floor.size = {kLotSize, 1.0f, kLotSize};
    floor.center = {0, -0.5f, 0};
    PlaneMaterialChanger& pmc = ground.add<PlaneMaterialChanger>();
    pmc.WhiteBlackBoxText =
        SceneMaterial{"asphalt", glm::vec4(1.0f), assets::asphalt(), {}, kGroundRepeats};
    pmc.BlackStoneTex =
        SceneMaterial{"worn asphalt", glm::vec4(1.0f), assets::worn_asphalt(), {}, kGroundRepeats};
    pmc.EoodLightBYTex =
        SceneMaterial{"concrete", glm::vec4(1.0f), assets::yard_concrete(), {}, kGroundRepeats};

    // Low walls round the lot keep a car from driving off the world.
    for (int side = 0; side < 4; ++side) {
        GameObject& wall = s.create("LotWall", nullptr);
        const float h = kLotSize / 2;
        const bool ns = side < 2;
        wall.transform().local_position =
            ns ? glm::vec3(0, 0.6f, side == 0 ? -h : h) : glm::vec3(side == 2 ? -h : h, 0.6f, 0);
        const glm::vec3 size =
            ns ? glm::vec3(kLotSize, 1.2f, 0.4f) : glm::vec3(0.4f, 1.2f, kLotSize);
        add_mesh(wall, assets::box(size), glm::vec4(0.6f, 0.6f, 0.62f, 1), assets::concrete());
        wall.add<Collider>().size = size;
    }
}

void build_billboard(Scene& s) {
    // A billboard at the south end: a scrolling strip, a turning wheel sign and a slow fan.
    GameObject& board = s.create("Billboard");
    board.transform().local_position = {-30, 0, 52};
    mesh_object(s, "BoardPost", &board, assets::box({0.4f, 5.0f, 0.4f}),
                glm::vec4(0.35f, 0.36f, 0.4f, 1), {0, 2.5f, 0});
    GameObject& strip =
        mesh_object(s, "ScrollingStrip", &board, assets::box({10, 2.0f, 0.2f}), glm::vec4(1.0f),
                    {0, 5.5f, 0}, assets::asphalt_marked(), {3, 1});
    strip.get<MeshRenderer>()->material().unlit = true;
    strip.add<rotaionimage>().scrollSpeed = 0.25f;
    GameObject& wheel_sign = mesh_object(s, "WheelSign", &board, assets::box({1.6f, 1.6f, 0.15f}),
                                         glm::vec4(0.98f, 0.66f, 0.13f, 1), {6.5f, 5.5f, 0});
    wheel_sign.add<ImageRotate>();
    GameObject& fan = mesh_object(s, "Fan", &board, assets::box({2.4f, 0.3f, 0.1f}),
                                  glm::vec4(0.85f, 0.85f, 0.9f, 1), {-6.5f, 5.5f, 0});
    fan.add<Rotator>();
}

// Lamp posts along the edge of the lot; at night each pools warm light round its foot.
void build_street_lamps(Scene& s, LevelMood& mood) {
    for (int k = -3; k <= 3; ++k) {
        GameObject& post = mesh_object(s, "LampPost", nullptr, assets::cylinder(0.12f, 6.0f, 10),
                                       glm::vec4(0.3f, 0.32f, 0.35f, 1), {k * 30.0f, 3.0f, 40.0f});
        GameObject& lit = s.create("StreetLamp", &post);
        lit.transform().local_position = {0, 3.0f, 0};
        Light& l = lit.add<Light>();
        l.colour = {1.0f, 0.82f, 0.55f};
        l.intensity = 1.6f;
        l.range = 16.0f;
        GameObject& head = mesh_object(s, "LampHead", &lit, assets::box({0.7f, 0.18f, 0.7f}),
                                       glm::vec4(1.0f, 0.93f, 0.72f, 1), {0, 0, 0});
        head.get<MeshRenderer>()->material().unlit = true;
        head.get<MeshRenderer>()->casts_shadow = false;
        lit.set_active(false);
        mood.street_lamps.push_back(&lit);
    }
}

void build_world(Scene& s, Gamemanager& gm) {
    LevelMood& mood = build_light_and_sky(s);
    build_ground(s);
    // The multi-storey car park at the north end; levels 1-10 are played without it.
    GameObject& building = build_car_park(s);
    gm.MultiStoryBuilding = &building;
    build_billboard(s);
    build_street_lamps(s, mood);
}

void build_cars(Scene& s, Gamemanager& gm, CameraChange& views, const LevelGoals& goals) {
    AudioSystem* audio = system_of<AudioSystem>(s);
    for (int n = 0; n < 7; ++n) {
        GameObject& car = s.create("Cars[" + std::to_string(n) + "]");
        car.tag = "Player";
        CarModel model = build_car_model(s, car, n);
        CarController& cc = car.add<CarController>();
        cc.settings = car_settings(n);
        for (int w = 0; w < 4; ++w) cc.wheels[w] = model.wheels[w];
        CarLamps& lamps = car.add<CarLamps>();
        lamps.car = &cc;
        lamps.head = model.head_lamps;
        lamps.tail = model.tail_lamps;
        lamps.reverse = model.reverse_lamps;
        lamps.add_beams(s, car, model.size);
        AudioSource& hum = car.add<AudioSource>();
        if (audio) hum.set_clip(audio->engine_hum());
        hum.set_loop(true);
        hum.set_volume(0.35f);
        cc.engine_sound = &hum;
        BumperSensors& sensors = car.add<BumperSensors>();
        AudioSource& beeper = car.add<AudioSource>();
        if (audio) {
            beeper.set_clip(audio->sensor_tone());
            sensors.beep = audio->sensor_beep();
        }
        beeper.set_loop(true);
        beeper.set_volume(0.5f);
        sensors.beeper = &beeper;
        add_tyre_squeal(s, car);
        // Two extra views of each of the first five cars: over the bonnet and from above.
        if (n < 5) {
            GameObject& bonnet = s.create("BonnetView", &car);
            bonnet.transform().local_position = {0, model.size.y * 0.9f, -model.size.z * 0.15f};
            bonnet.add<Camera>().depth = 1;
            bonnet.set_active(false);
            // A north-up overview of the car and its goal.
            GameObject& top = s.create("TopView", &car);
            top.add<Camera>().depth = 1;
            TopViewCamera& overview = top.add<TopViewCamera>();
            overview.target = &car;
            overview.goal = [goals] {
                const int level = Gamemanager::getLevel;
                return level >= 1 && level <= Gamemanager::kLevels ? (*goals)[level] : nullptr;
            };
            top.set_active(false);
            views.Camera[2 * n + 1] = &bonnet;
            views.Camera[2 * n + 2] = &top;
        }
        car.set_active(false);
        gm.Cars.push_back(&car);
    }
}

Arrow& build_chase_camera(Scene& s, Gamemanager& gm, CameraChange& views) {
    GameObject& chase = s.create("ChaseCamera");
    VehicleCamera& vc = chase.add<VehicleCamera>();
    vc.distance = 6.0f;
    vc.height = 2.6f;
    Camera& cam = chase.add<Camera>();
    cam.far_clip = 300.0f;  // levels 11-25; the level controller opens it up for 1-10
    gm.ChaseCamera = &chase;
    gm.chaseFollowCam = &cam;
    views.Camera[0] = &chase;
    // The guidance arrow of the first five levels stands in the lot past the far end of the car
    // from the chase camera, over the roof: it shows the way without covering the car.
    GameObject& holder = s.create("GuidanceArrow");
    holder.add<ShowForLevels>().last = 5;
    holder.add<GuidanceArrowPlace>().camera = &vc;
    GameObject& a = s.create("Arrow", &holder);
    // 2.4 m from tail to tip, turning about a point 1.2 m from the tail: a shaft and a
    // triangular head 1 m wide, twice: lying flat and standing on edge, so that it shows its shape
    // seen from behind and from the side alike. Its head is raised 35 degrees: the chase camera
    // sees it from barely above, where a level arrow would show as a thin line.
    GameObject& model = s.create("ArrowModel", &a);
    model.transform().set_local_euler_angles({35, 0, 0});
    const glm::vec4 green{0.2f, 0.9f, 0.35f, 1};
    for (const char* name : {"Flat", "Fin"}) {
        GameObject& half = s.create(name, &model);
        if (std::string_view(name) == "Fin") half.transform().set_local_euler_angles({0, 0, 90});
        GameObject& shaft = mesh_object(s, "Shaft", &half, assets::box({0.3f, 0.12f, 1.6f}),
                                        green, {0, 0, 0.4f});
        // A three-sided prism standing on end is a flat triangle; turned so a corner leads.
        GameObject& head = mesh_object(s, "Head", &half, assets::cylinder(0.58f, 0.12f, 3),
                                       green, {0, 0, -0.66f});
        head.transform().set_local_euler_angles({0, 90, 0});
        for (GameObject* part : {&shaft, &head}) {
            MeshRenderer& r = *part->get<MeshRenderer>();
            r.material().unlit = true;
            r.casts_shadow = false;  // a guide, not a thing on the lot
        }
    }
    // The arrow turns itself: the turning component sits on the object whose parts are drawn.
    return a.add<Arrow>();
}

// On-screen driving controls on solid backs with a light rim: they show on a light floor and on
// a dark one alike, and a held one shows a thicker rim.
void build_driving_controls(Scene& s, Gamemanager& gm, GameObject* h) {
    Panel& controls = panel(s, "CarControllPanel", h, fill(), glm::vec4(0, 0, 0, 0));
    controls.blocks_pointer = false;
    GameObject* c = &controls.object();
    gm.CarControllPanel = c;
    DrivingControls& dc = c->add<DrivingControls>();
    auto layer = [&](const char* name) {
        Panel& p = panel(s, name, c, fill(), glm::vec4(0, 0, 0, 0));
        p.blocks_pointer = false;
        return &p.object();
    };
    // Each pad shows its icon in the middle, at most 84 points a side.
    auto pedal = [&](const char* name, GameObject* parent, UiRect r, Icon picture,
                     glm::vec4 colour) {
        Panel& p = panel(s, name, parent, r, kControlBack);
        p.corner_radius = 18;
        p.border_colour = kControlRim;
        p.border_width = 3;
        const float side = std::min(84.0f, std::min(r.size.x, r.size.y) * 0.68f);
        icon(s, "Icon", &p.object(), centred({0, 0}, {side, side}), picture, colour, kControlBack);
        return &p;
    };
    dc.touch_steering = layer("TouchSteering");
    dc.left = pedal("SteerLeft", dc.touch_steering, at({0, 1}, {30, -30}, {130, 130}),
                    Icon::steer_left, kText);
    dc.right = pedal("SteerRight", dc.touch_steering, at({0, 1}, {180, -30}, {130, 130}),
                     Icon::steer_right, kText);
    dc.wheel_steering = layer("WheelSteering");
    SteeringWheel& wheel =
        s.create("SteeringWheel", dc.wheel_steering).add<SteeringWheel>();
    wheel.rect = at({0, 1}, {40, -30}, {230, 230});
    wheel.back_colour = kControlBack;
    wheel.rim_colour = kControlRim;
    dc.wheel = &wheel;
    dc.tilt_steering = layer("TiltSteering");
    TiltIndicator& tilt = s.create("TiltIndicator", dc.tilt_steering).add<TiltIndicator>();
    tilt.rect = at({0, 1}, {30, -60}, {300, 56});
    tilt.back_colour = kControlBack;
    tilt.track_colour = kControlRim;
    dc.tilt_indicator = &tilt;
    // The parking sensors' readout on the right edge, above the pedals; shown while driving.
    SensorReadout& readout = s.create("SensorReadout", c).add<SensorReadout>();
    readout.rect = at({1, 0.5f}, {-24, -70}, {56, 230}, {1, 0.5f});
    readout.back_colour = kControlBack;
    for (GameObject* car : gm.Cars) {
        if (BumperSensors* b = car ? car->get<BumperSensors>() : nullptr) b->readout = &readout;
    }
    dc.gas = pedal("Gas", c, at({1, 1}, {-30, -30}, {130, 170}), Icon::gas, kGood);
    dc.brake = pedal("Brake", c, at({1, 1}, {-180, -30}, {130, 104}), Icon::brake, kBrakeRed);
    dc.reverse =
        pedal("Reverse", c, at({1, 1}, {-180, -150}, {130, kThumb + 4}), Icon::reverse, kAccent);
    // The steering mode under the corner button that changes it (centred on its column, x from
    // the right edge W-200..W-116), so the word reads as that button's state.
    Panel& mode = panel(s, "SteeringModeBack", c, at({1, 0}, {-93, 112}, {130, 38}), kControlBack);
    mode.blocks_pointer = false;
    mode.border_colour = kControlRim;
    mode.border_width = 2;
    dc.mode_text = &text(s, "SteeringMode", &mode.object(), fill(), "Buttons", 24, kText,
                         TextAlignment::Centre, true);
}

// A level that cannot be played says why, instead of the level.
void build_level_notice(Scene& s, Gamemanager& gm, GameObject* h) {
    Panel& notice = panel(s, "LevelNotice", h, centred({0, -60}, {1000, 180}), kPanel);
    text(s, "NoticeTitle", &notice.object(), at({0.5f, 0}, {0, 20}, {940, 50}, {0.5f, 0}),
         "This level cannot be played", 36, kDanger, TextAlignment::Centre, true);
    Text& why = text(s, "NoticeText", &notice.object(),
                     at({0.5f, 0}, {0, 84}, {960, 60}, {0.5f, 0}), "", 24, kText);
    notice.object().add<LevelNotice>().message = &why;
    button(s, "NoticeHome", &notice.object(), at({0.5f, 1}, {0, 50}, {200, kThumb}), "Home", gm,
           "Home", kDanger, 26);
}

// The level's hints and the banner saying what it wants, kept under the panels.
void build_briefing(Scene& s, GameObject* h, LevelHud& lh) {
    Panel& hints = panel(s, "Hints", h, fill(), glm::vec4(0, 0, 0, 0));
    hints.blocks_pointer = false;
    lh.hints = &hints.object();
    Panel& banner = panel(s, "LevelBanner", &hints.object(),
                          at({0.5f, 0}, {0, 270}, {1000, 130}, {0.5f, 0}), kPanel);
    banner.blocks_pointer = false;
    LevelBriefing& brief = s.create("LevelBriefing").add<LevelBriefing>();
    brief.start_order = -50;  // after the level controller, before the first frame is drawn
    brief.banner = &banner.object();
    brief.title =
        &text(s, "LevelTitle", &banner.object(), at({0.5f, 0}, {0, 14}, {960, 54}, {0.5f, 0}), "",
              40, kAccent, TextAlignment::Centre, true);
    brief.goal = &text(s, "LevelGoal", &banner.object(),
                       at({0.5f, 0}, {0, 74}, {960, 40}, {0.5f, 0}), "", 28, kText);
    banner.object().set_active(false);
}

void build_hud(Scene& s, Gamemanager& gm, CameraChange& views, LevelHud& lh) {
    Panel& hud = panel(s, "HUD", nullptr, fill(), glm::vec4(0, 0, 0, 0));
    hud.blocks_pointer = false;
    GameObject* h = &hud.object();
    lh.hud = h;

    Panel& hits = panel(s, "HitPanel", h, at({0, 0}, {20, 20}, {200, 60}), kPanel);
    text(s, "HitLabel", &hits.object(), at({0, 0.5f}, {14, 0}, {70, 40}, {0, 0.5f}), "Hits", 24,
         kDimText, TextAlignment::Left);
    gm.hitText = &text(s, "hitText", &hits.object(), at({1, 0.5f}, {-14, 0}, {110, 44}, {1, 0.5f}),
                       "0 / 3", 32, kText, TextAlignment::Right, true);

    // The corner buttons are icons a thumb's size; their labels name them.
    constexpr glm::vec2 kCorner{kThumb + 4, kThumb + 4};
    Button& pause =
        button(s, "PauseBtn", h, at({1, 0}, {-20, 20}, kCorner), "II", gm, "Pause", kCalm, 30);
    pause.is_back_button = true;
    pause.icon = Icon::pause;
    gm.PauseBtn = &pause.object();
    Button& steer = button(s, "stering", h, at({1, 0}, {-116, 20}, kCorner), "Steering", gm,
                           "SteeringControl", kCalm, 24);
    steer.icon = Icon::wheel;
    gm.stering = &steer.object();
    CameraChange* cc = &views;
    Button& camera = button(s, "CameraBtn", h, at({1, 0}, {-212, 20}, kCorner), "Camera", *cc,
                            "ChangeCamera", kCalm, 24);
    camera.icon = Icon::camera;
    // The corner's row from the right edge in, 12 points apart: with the level over (or in a
    // replay), the camera button left alone stands in the corner.
    ButtonRow& corner = h->add<ButtonRow>();
    corner.items = {&camera, &steer, &pause};
    corner.gap = 12.0f;
    corner.at = -20.0f;
    corner.align = 1.0f;

    // The parking progress ring, what it means, and the message line.
    Image& ring = image(s, "parking", h, at({0.5f, 0}, {0, 96}, {96, 96}, {0.5f, 0}), kGood);
    ring.fill_mode = ImageFill::Radial;
    ring.fill_amount = 0.0f;
    lh.parking = &ring;
    Panel& hold = panel(s, "HoldStill", h, at({0.5f, 0}, {0, 198}, {220, 44}, {0.5f, 0}), kPanel);
    hold.blocks_pointer = false;
    text(s, "HoldStillText", &hold.object(), fill(), "Hold still", 28, kGood,
         TextAlignment::Centre, true);
    hold.object().set_active(false);
    FillCaption& caption = ring.object().add<FillCaption>();
    caption.image = &ring;
    caption.caption = &hold.object();
    lh.printtex = &text(s, "printtex", h, at({0.5f, 0}, {0, 250}, {900, 44}, {0.5f, 0}), "", 30,
                        kBrakeRed, TextAlignment::Centre, true);
    lh.printtex->backing = kHintBacking;
    Text& go = text(s, "GoText", h, at({0.5f, 0.35f}, {0, 0}, {400, 90}), "Go!", 80, kGood,
                    TextAlignment::Centre, true);
    go.backing = kHintBacking;
    go.object().set_active(false);
    lh.go_text = &go.object();

    build_driving_controls(s, gm, h);

    build_level_notice(s, gm, h);
    build_briefing(s, h, lh);
}

// A loading screen like the level selection's, held over the level's first frames until the
// renderer has the level's shaders ready.
void build_ready_cover(Scene& s) {
    Panel& cover = panel(s, "ReadyCover", nullptr, fill(), glm::vec4(0.06f, 0.07f, 0.1f, 1.0f));
    GameObject* c = &cover.object();
    text(s, "ReadyCoverText", c, centred({0, 100}, {600, 40}), "Loading...", 30, kDimText);
    image(s, "ReadyCoverTrack", c, centred({0, 170}, {560, 18}), kAccent);
    c->add<ReadyCover>();
}

void build_panels(Scene& s, Gamemanager& gm) {
    Panel& pause = panel(s, "ResumePanel", nullptr, centred({0, 0}, {760, 440}));
    text(s, "PausedTitle", &pause.object(), at({0.5f, 0}, {0, 24}, {700, 56}, {0.5f, 0}), "Paused",
         44, kAccent, TextAlignment::Centre, true);
    // What the level wants, under the title.
    GameObject* brief_obj = s.find("LevelBriefing", true);
    if (LevelBriefing* brief = brief_obj ? brief_obj->get<LevelBriefing>() : nullptr) {
        brief->pause_title = &text(s, "PauseLevelTitle", &pause.object(),
                                   at({0.5f, 0}, {0, 92}, {720, 40}, {0.5f, 0}), "", 30, kText,
                                   TextAlignment::Centre, true);
        brief->pause_goal = &text(s, "PauseLevelGoal", &pause.object(),
                                  at({0.5f, 0}, {0, 138}, {720, 34}, {0.5f, 0}), "", 24, kDimText);
    }
    button(s, "Resume", &pause.object(), centred({0, 40}, {300, kThumb}), "Resume", gm, "Resume",
           kGood, 30)
        .is_back_button = true;
    button(s, "PauseRestart", &pause.object(), at({0.5f, 1}, {-120, -30}, {210, kThumb}), "Restart",
           gm, "Restart", kCalm, 26);
    button(s, "PauseHome", &pause.object(), at({0.5f, 1}, {120, -30}, {210, kThumb}), "Home", gm,
           "Home", kDanger, 26);
    pause.object().set_active(false);
    gm.ResumePanel = &pause.object();

    // Three rows of buttons under the result, 20 points apart; its foot stays clear of the
    // bottom edge's banner (50 points).
    Panel& won = panel(s, "LevelCompletePanel", nullptr, centred({0, -20}, {620, 640}));
    GameObject* w = &won.object();
    text(s, "WonTitle", w, at({0.5f, 0}, {0, 30}, {540, 60}, {0.5f, 0}), "Parked!", 54, kGood,
         TextAlignment::Centre, true);
    gm.starsText = &text(s, "starsText", w, at({0.5f, 0}, {0, 94}, {540, 64}, {0.5f, 0}), "", 60,
                         kAccent, TextAlignment::Centre, true);
    gm.timeText = &text(s, "timeText", w, at({0.5f, 0}, {0, 162}, {560, 34}, {0.5f, 0}), "", 26,
                        kDimText);
    text(s, "RewardLabel", w, at({0.5f, 0}, {0, 202}, {540, 32}, {0.5f, 0}), "Reward", 24,
         kDimText);
    gm.scoretxt = &text(s, "scoretxt", w, at({0.5f, 0}, {0, 232}, {540, 64}, {0.5f, 0}), "$ 200",
                        54, kAccent, TextAlignment::Centre, true);
    button(s, "NextLevel", w, at({0.5f, 1}, {0, -124}, {320, kThumb}), "Next level", gm,
           "NextLevel", kGood, 30);
    button(s, "WonRestart", w, at({0.5f, 1}, {-130, -24}, {230, kThumb}), "Restart", gm, "Restart",
           kCalm, 26);
    button(s, "WonHome", w, at({0.5f, 1}, {130, -24}, {230, kThumb}), "Home", gm, "Home", kDanger,
           26);
    won.object().set_active(false);
    gm.LevelCompletePanel = &won.object();

    Panel& lost = panel(s, "levelfailpanel", nullptr, centred({0, -40}, {600, 380}));
    text(s, "LostTitle", &lost.object(), at({0.5f, 0}, {0, 30}, {540, 60}, {0.5f, 0}),
         "Too many hits", 50, kDanger, TextAlignment::Centre, true);
    text(s, "LostText", &lost.object(), at({0.5f, 0}, {0, 104}, {540, 40}, {0.5f, 0}),
         "Three touches and the level is lost.", 24, kDimText);
    button(s, "LostRestart", &lost.object(), at({0.5f, 1}, {-130, -30}, {230, kThumb}), "Try again",
           gm, "Restart", kGood, 26);
    button(s, "LostHome", &lost.object(), at({0.5f, 1}, {130, -30}, {230, kThumb}), "Home", gm,
           "Home", kDanger, 26);
    lost.object().set_active(false);
    gm.levelfailpanel = &lost.object();

    build_replay(s, gm, w, &lost.object());

    if (GameObject* hints = s.find("Hints", true)) {
        HintLayer& layer = hints->parent()->add<HintLayer>();
        layer.layer = hints;
        layer.panels = {&pause.object(), &won.object(), &lost.object()};
        // The hit count goes with the level's end: the panel says how it went, and a knock after
        // a loss counts from 1 again ("1 / 3" beside "Too many hits").
        HintLayer& hits = hints->parent()->add<HintLayer>();
        hits.layer = s.find("HitPanel", true);
        hits.panels = {&won.object(), &lost.object()};
    }

    // The pedestrian the level controller's Delay sequence hides; nothing starts it in play.
    GameObject& arbi = s.create("Arbi");
    arbi.set_active(false);
    gm.Arbi = &arbi;
}

void wire_level(Gamemanager& gm, int n, const BuiltLevel& b) {
    *gm.objectives_field(n) = b.group;
    *gm.starting_point_field(n) = b.start;
}

}  // namespace

void build_driving_scene(SceneBuild& build) {
    Scene& s = build.scene();
    Gamemanager& gm = s.create("Gamemanager").add<Gamemanager>();
    gm.start_order = -100;  // the level controller starts before the rest of its scene

    GameObject& views_obj = s.create("CameraChange");
    CameraChange& views = views_obj.add<CameraChange>();
    views.Camera.assign(CameraChange::kViews, nullptr);
    build_world(s, gm);
    const auto goals = std::make_shared<std::array<GameObject*, Gamemanager::kLevels + 1>>();
    build_cars(s, gm, views, goals);
    build_ghosts(s, gm);
    Arrow& arrow = build_chase_camera(s, gm, views);
    if (GameObject* sky = s.find("LevelSky", true)) sky->get<LevelSky>()->camera = gm.chaseFollowCam;
    static LevelHud hud;
    hud = LevelHud{};
    build_hud(s, gm, views, hud);
    build_panels(s, gm);

    s.create("SteeringSensitivity").add<SteeringSensitivity>();  // the stored choice, applied

    GameObject& hit_sound = s.create("HitSOund");
    AudioSource& hs = hit_sound.add<AudioSource>();
    if (AudioSystem* audio = system_of<AudioSystem>(s)) hs.set_clip(audio->hit());
    gm.HitSOund = &hs;
    add_level_ambience(s);

    build_ready_cover(s);

    arrow.TargetList.assign(Arrow::kListedLevels, nullptr);
    // One level file a step: an asynchronous load shows the progress level by level.
    for (int n = 1; n <= Gamemanager::kLevels; ++n) {
        build.add_step([&s, &gm, &arrow, n, goals] {
            const std::filesystem::path file = level_file_path(n);
            if (!std::filesystem::exists(file)) return;
            LevelResult result = load_level(file, n);
            if (const LevelData* d = std::get_if<LevelData>(&result)) {
                const BuiltLevel b = build_level(s, *d, hud);
                wire_level(gm, n, b);
                if (n <= Arrow::kListedLevels) arrow.TargetList[n - 1] = b.goal;
                (*goals)[n] = b.goal;
            }
            LevelCatalogue::instance().put(n, std::move(result));
        });
    }
    build.add_step([&s, &hs] {
        add_click_sounds(s);
        tie_hit_sounds(s, hs);
    });
}

}  // namespace qv
