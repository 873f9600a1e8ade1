/*
 * Makes and shares the meshes and textures that scenes are built from, and assembles cars out of
 * them. Shapes are built on first request and cached by their dimensions, car meshes by car index.
 * Textures work differently: the first call to prepare() or to a texture accessor queues all
 * twelve as start-up work, and each accessor then fetches its own result. The builders at the end
 * put these meshes on new scene objects and set the colour and texture per renderer, so objects
 * can share one mesh and still look different.
 */
#include "scenes/SceneAssets.h"

#include <glm/glm.hpp>
#include <map>

#include "platform/app/StartupWork.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/LotTextures.h"
#include "platform/render/Textures.h"
#include "platform/scene/Scene.h"
#include "scenes/CarCatalogue.h"
#include "driving/CarLamps.h"

namespace qv {

namespace assets {

namespace {

template <class Make>
MeshRef cached(const std::string& key, Make make) {
    // A static in a template exists once per instantiation, and each caller passes its own lambda
    // type, so boxes, cylinders, planes and ramps each have their own map. The kind in the key
    // still matters, because the key is also the asset's name.
    static std::map<std::string, MeshRef> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    return cache[key] = make_mesh_asset(key, make());
}

// Joins the kind and the values into one string: a 2 x 2 x 2 box gives
// "box:2.000000:2.000000:2.000000". std::to_string writes six decimals, so sizes that differ by
// less than that can share a mesh. Each value that shapes the mesh must be in the list, or a
// different shape would get the cached one.
std::string key(const char* kind, std::initializer_list<float> v) {
    std::string k = kind;
    for (float f : v) k += ":" + std::to_string(f);
    return k;
}

}  // namespace

MeshRef box(glm::vec3 s) {
    return cached(key("box", {s.x, s.y, s.z}), [&] { return make_box(s); });
}
MeshRef cylinder(float r, float h, int segments) {
    return cached(key("cyl", {r, h, float(segments)}),
                  [&] { return make_cylinder(r, h, segments); });
}
MeshRef plane(glm::vec2 s, glm::vec2 uv) {
    return cached(key("plane", {s.x, s.y, uv.x, uv.y}), [&] { return make_plane(s, uv); });
}
MeshRef ramp(float w, float l, float h) {
    return cached(key("ramp", {w, l, h}), [&] { return make_ramp(w, l, h); });
}

namespace {

// The procedural textures take a few milliseconds each; prepare() hands them all to the
// start-up work, and each accessor waits for its own if need be. The two the main menu shows
// are made while the window opens; the others, for later scenes, once the first frame is drawn,
// so that they leave the cores to it.
struct Textures {
    // The order of these fields is the order of the initialisers in textures(). They all have one
    // type, so a swapped pair would still compile and hand out the wrong texture.
    StartupWork::Result<TextureRef> asphalt, asphalt_marked, worn_asphalt, yard_concrete,
        deck_concrete, showroom_floor, pillar, signs, checker, stone, wood, concrete;
};

template <class Make>
StartupWork::Result<TextureRef> later(const char* name, Make make,
                                      StartupWork::When when = StartupWork::When::after_first_frame) {
    // The job can run after this call has returned, so it copies `make` and the `name` pointer.
    // The text behind `name` is not copied and has to outlive the job, as a string literal does.
    return startup_work().add<TextureRef>(
        [name, make] { return make_texture_asset(name, make()); }, when);
}
constexpr StartupWork::When kFirstScene = StartupWork::When::now;

AsphaltLines plain() {
    AsphaltLines none;
    none.bays = 0;
    none.end_line = false;
    return none;
}

// Where the car park's pillars carry hazard stripes: a band from each floor up, in v of the
// pillar's face (0 at its top, 9.8 m up; 1 at its foot).
std::vector<glm::vec2> pillar_bands() {
    std::vector<glm::vec2> bands;
    for (float floor : {0.0f, 3.4f, 6.6f}) {
        // Each band is 0.9 m tall and listed top edge first, as v falls with height. With a 9.8 m
        // pillar, the floor at 3.4 m gives 1 - 4.3 / 9.8 = 0.561 to 1 - 3.4 / 9.8 = 0.653.
        bands.push_back({1.0f - (floor + 0.9f) / kPillarHeight, 1.0f - floor / kPillarHeight});
    }
    return bands;
}

const Textures& textures() {
    // The static's initialiser queues every job exactly once, whichever caller comes first.
    static const Textures t = [] {
        return Textures{
            // 512 texels over the 12 m each repeat covers: 2.3 cm a texel.
            later("asphalt", [] { return make_asphalt(512, 7, plain()); }),
            later(
                "asphalt lines", [] { return make_asphalt(256, 11, AsphaltLines{}); },
                kFirstScene),
            later("worn asphalt",
                  [] {
                      AsphaltSurface worn;
                      worn.tone = {0.27f, 0.27f, 0.29f};
                      worn.wear = 0.5f;
                      worn.patches = 0.5f;
                      worn.cracks = 1.0f;
                      return make_asphalt(512, 23, plain(), worn);
                  }),
            later("yard concrete",
                  [] {
                      ConcreteLook yard;
                      yard.tone = {0.62f, 0.62f, 0.6f};
                      yard.slabs = 4;
                      yard.joint = 0.004f;
                      yard.stains = 0.45f;
                      return make_concrete(512, 31, yard);
                  }),
            later("deck concrete", [] { return make_concrete(256, 9, ConcreteLook{}); }),
            later(
                "showroom floor",
                [] {
                    ConcreteLook polished;
                    polished.tone = {0.5f, 0.53f, 0.6f};
                    polished.joint = 0.008f;
                    polished.stains = 0.15f;
                    return make_concrete(256, 5, polished);
                },
                kFirstScene),
            later("pillar", [] { return make_striped_pillar(64, 512, 3, pillar_bands()); }),
            later("signs", [] { return make_sign_faces(128); }),
            later("checker",
                  [] {
                      return make_checker(256, 8, {0.92f, 0.92f, 0.92f, 1}, {0.12f, 0.12f, 0.14f, 1});
                  }),
            later("stone", [] { return make_stone(256, 3); }),
            later("wood", [] { return make_wood_planks(256, 5); }),
            later("concrete", [] { return make_stone(256, 9, 2); }),
        };
    }();
    return t;
}

}  // namespace

void prepare() {
    // The result is dropped on purpose: the call is made to start the jobs early. Without it the
    // first accessor would start them and then have to wait.
    textures();
}

TextureRef asphalt() {
    return textures().asphalt.get();
}
TextureRef asphalt_marked() {
    return textures().asphalt_marked.get();
}
TextureRef worn_asphalt() {
    return textures().worn_asphalt.get();
}
TextureRef yard_concrete() {
    return textures().yard_concrete.get();
}
TextureRef deck_concrete() {
    return textures().deck_concrete.get();
}
TextureRef showroom_floor() {
    return textures().showroom_floor.get();
}
TextureRef pillar() {
    return textures().pillar.get();
}
TextureRef signs() {
    return textures().signs.get();
}
TextureRef checker() {
    return textures().checker.get();
}
TextureRef stone() {
    return textures().stone.get();
}
TextureRef wood() {
    return textures().wood.get();
}
TextureRef concrete() {
    // This one comes from make_stone, unlike the yard and deck textures, so a change to
    // ConcreteLook does not reach it.
    return textures().concrete.get();
}

}  // namespace assets

// Returns the new renderer so that callers can go on to set what has no parameter here, such as
// specular or casts_shadow.
MeshRenderer& add_mesh(GameObject& object, MeshRef mesh, glm::vec4 colour, TextureRef texture,
                       glm::vec2 texture_scale) {
    MeshRenderer& mr = object.add<MeshRenderer>();
    mr.mesh = std::move(mesh);
    SceneMaterial& m = mr.material();
    m.colour = colour;
    m.texture = std::move(texture);
    m.texture_scale = texture_scale;
    return mr;
}

GameObject& mesh_object(Scene& scene, const std::string& name, GameObject* parent, MeshRef mesh,
                        glm::vec4 colour, glm::vec3 position, TextureRef texture,
                        glm::vec2 texture_scale) {
    GameObject& o = scene.create(name, parent);
    // The position is local, so under a parent it counts from the parent's origin and turns with
    // it.
    o.transform().local_position = position;
    add_mesh(o, std::move(mesh), colour, std::move(texture), texture_scale);
    return o;
}

namespace {

constexpr float kCarSpecular = 0.5f;  // paint and glass: a clear coat's highlight

// `shape` stays after the meshes are made because both car builders copy the size, wheel radius
// and wheel centres from it.
struct CarMeshes {
    MeshRef body, head_lamps, tail_lamps, reverse_lamps, wheel;
    MeshRef whole;  // all of it in one, for a parked car
    CarMesh shape;
};

const CarMeshes& car_meshes(int index) {
    static std::map<int, CarMeshes> cache;
    auto it = cache.find(index);
    if (it != cache.end()) return it->second;
    const CarInfo& info = car_info(index);
    const std::string name = info.name;
    CarMeshes m;
    m.shape = make_car_mesh(car_look(index));
    // Paint and glass share one highlight: one draw for both.
    MeshData body = m.shape.body;
    // The glass goes into a copy of the body, so `shape` keeps its parts separate for merge_car
    // below. The identity matrix leaves the glass where it was modelled.
    append_mesh(body, m.shape.glass, glm::mat4(1.0f));
    m.body = make_mesh_asset("car body " + name, std::move(body));
    m.whole = make_mesh_asset("parked car " + name, merge_car(m.shape));
    m.head_lamps = make_mesh_asset("car head lamps " + name, m.shape.head_lamps);
    m.tail_lamps = make_mesh_asset("car tail lamps " + name, m.shape.tail_lamps);
    m.reverse_lamps = make_mesh_asset("car reverse lamps " + name, m.shape.reverse_lamps);
    m.wheel = make_mesh_asset("car wheel " + name, m.shape.wheel);
    // A std::map does not move its elements when it grows, so references returned for other cars
    // stay valid. A vector here would break them.
    return cache[index] = std::move(m);
}

}  // namespace

// Draws the whole car as one object with one mesh. The lamp and wheel pointers of the returned
// model are not set here, so code that lights lamps or turns wheels needs build_car_model; the
// sizes and wheel centres are filled in by both.
CarModel build_parked_car(Scene& scene, GameObject& parent, int index) {
    const CarMeshes& meshes = car_meshes(index);
    CarModel model;
    model.body = &scene.create("Body", &parent);
    add_mesh(*model.body, meshes.whole, glm::vec4(1.0f)).material().specular = kCarSpecular;
    model.size = meshes.shape.size;
    model.wheel_radius = meshes.shape.wheel_radius;
    for (int w = 0; w < 4; ++w) model.wheel_centres[w] = meshes.shape.wheel_centres[w];
    return model;
}

// Creates eight objects directly under `parent`: the body, three lamp sets and four wheels. They
// are siblings, so a wheel can turn or a lamp change colour without touching the body, and code
// that walks the parent's children reaches each part.
CarModel build_car_model(Scene& scene, GameObject& parent, int index) {
    const CarMeshes& meshes = car_meshes(index);
    CarModel model;
    model.body = &scene.create("Body", &parent);
    MeshRenderer& body = add_mesh(*model.body, meshes.body, glm::vec4(1.0f));
    body.material().specular = kCarSpecular;
    // A driven car moves nearly every frame: a soft shadow under it costs a few hundred
    // pixels, where casting into the shadow map would redraw the map every frame.
    body.shadow_blob = meshes.shape.size;
    // Makes one lamp set in its switched-off colour and returns the renderer, through which the
    // colour can be changed later.
    const auto lamp = [&](const char* name, CarLamp kind, const MeshRef& mesh) {
        GameObject& o = scene.create(name, &parent);
        MeshRenderer& r = add_mesh(o, mesh, car_lamp_colour(kind, false));
        r.material().specular = 0.8f;
        r.casts_shadow = false;  // lenses sit flush: their shadow is the body's
        return &r;
    };
    model.head_lamps = lamp("HeadLamps", CarLamp::head, meshes.head_lamps);
    model.tail_lamps = lamp("TailLamps", CarLamp::tail, meshes.tail_lamps);
    model.reverse_lamps = lamp("ReverseLamps", CarLamp::reverse, meshes.reverse_lamps);
    // These names follow the order of shape.wheel_centres: slot w is the same wheel in the names,
    // the centres and model.wheels, so reordering one means reordering all.
    static const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int w = 0; w < 4; ++w) {
        GameObject& wheel = scene.create(names[w], &parent);
        wheel.transform().local_position = meshes.shape.wheel_centres[w];
        MeshRenderer& r = add_mesh(wheel, meshes.wheel, glm::vec4(1.0f));
        r.material().specular = 0.25f;
        r.casts_shadow = false;  // inside the body's soft shadow
        model.wheels[w] = &wheel;
        model.wheel_centres[w] = meshes.shape.wheel_centres[w];
    }
    model.size = meshes.shape.size;
    model.wheel_radius = meshes.shape.wheel_radius;
    return model;
}

}  // namespace qv
