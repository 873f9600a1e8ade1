#include "scenes/CityAround.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "driving/SkyLooks.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/scene/Scene.h"
#include "scenes/SceneAssets.h"

namespace qv {

namespace {

// Street widths, metres out from the lot's edge.
constexpr float kPavement = 7.0f;  // with the trees and the street lamps
constexpr float kRoad = 12.0f;
constexpr float kFarPavement = 5.0f;
constexpr float kCityEdge = 330.0f;  // metres from the middle: past it the fog is total

const glm::vec4 kDayGlass{0.46f, 0.58f, 0.72f, 1.0f};
const glm::vec4 kDayLampHead{0.86f, 0.87f, 0.85f, 1.0f};
const glm::vec4 kWindowLight{1.0f, 0.80f, 0.48f, 1.0f};
const glm::vec4 kLampLight{1.0f, 0.92f, 0.72f, 1.0f};

// Clear toy-town colours for the walls.
const glm::vec3 kWalls[] = {
    {0.95f, 0.90f, 0.80f}, {0.93f, 0.66f, 0.58f}, {0.66f, 0.84f, 0.75f}, {0.66f, 0.77f, 0.90f},
    {0.96f, 0.86f, 0.58f}, {0.78f, 0.73f, 0.88f}, {0.93f, 0.93f, 0.91f}, {0.85f, 0.55f, 0.43f},
};

struct Random {
    std::uint32_t state;
    explicit Random(std::uint32_t seed) : state(seed * 747796405u + 2891336453u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xffffff) / static_cast<float>(0x1000000);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

// The four rectangles of a square ring between half sizes d0 and d1.
void ring(std::vector<GroundPatch>& out, float d0, float d1, glm::vec3 colour) {
    out.push_back({{-d1, -d1, d1, -d0}, colour});
    out.push_back({{-d1, d0, d1, d1}, colour});
    out.push_back({{-d1, -d0, -d0, d0}, colour});
    out.push_back({{d0, -d0, d1, d0}, colour});
}

// A point `along` metres along side `side` (0 north, 1 south, 2 west, 3 east) at `out` metres
// from the lot's centre, and the way back towards the lot.
glm::vec2 on_side(int side, float along, float out) {
    switch (side) {
        case 0:
            return {along, -out};
        case 1:
            return {along, out};
        case 2:
            return {-out, along};
        default:
            return {out, along};
    }
}
glm::vec2 inward(int side) {
    static const glm::vec2 kIn[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    return kIn[side];
}

MeshRenderer& city_mesh(Scene& s, const std::string& name, MeshData data,
                        std::vector<MeshRenderer*>* baked,
                        std::vector<GameObject*>* details = nullptr) {
    GameObject& o = s.create(name);
    MeshRenderer& r = add_mesh(o, make_mesh_asset(name, std::move(data)), glm::vec4(1.0f));
    r.material().unlit = true;  // the light is in the colours
    r.casts_shadow = false;
    r.merge = false;
    if (baked) baked->push_back(&r);
    if (details) details->push_back(&o);
    return r;
}

// The city is cut into its four sides, each drawn as a mesh of walls, one of windows and one
// of details, none merged with another item: the sides behind the camera are left out whole.
constexpr int kSectors = 4;
int sector_of(glm::vec2 p) {
    if (std::abs(p.y) >= std::abs(p.x)) return p.y < 0.0f ? 0 : 1;  // north, south
    return p.x < 0.0f ? 2 : 3;                                      // west, east
}

template <class Spec, class At>
std::vector<std::vector<Spec>> in_sectors(const std::vector<Spec>& all, At at) {
    std::vector<std::vector<Spec>> out(kSectors);
    for (const Spec& s : all) out[static_cast<std::size_t>(sector_of(at(s)))].push_back(s);
    return out;
}

std::string numbered(const char* name, int n) {
    return std::string(name) + "[" + std::to_string(n) + "]";
}

std::vector<BuildingSpec> lay_out_buildings(float first_row) {
    std::vector<BuildingSpec> out;
    Random rnd(21);
    unsigned seed = 1;
    for (int side = 0; side < 4; ++side) {
        const bool long_side = side < 2;  // north and south rows reach past the corners
        const float reach = long_side ? first_row + 60.0f : first_row - 6.0f;
        for (int row = 0; row < 2; ++row) {
            float along = -reach;
            while (along < reach) {
                const float width = rnd.range(22.0f, 40.0f);
                const float depth = row == 0 ? rnd.range(12.0f, 24.0f) : rnd.range(16.0f, 28.0f);
                const float height = row == 0 ? rnd.range(8.0f, 22.0f) : rnd.range(18.0f, 42.0f);
                const float out_at = first_row + (row == 0 ? 0.0f : 34.0f) + depth * 0.5f;
                const glm::vec2 c = on_side(side, along + width * 0.5f, out_at);
                BuildingSpec b;
                b.centre = c;
                b.size = side < 2 ? glm::vec2(width, depth) : glm::vec2(depth, width);
                b.height = height;
                b.colour = kWalls[static_cast<std::size_t>(rnd.next() * std::size(kWalls)) %
                                  std::size(kWalls)];
                b.facing = inward(side);
                b.seed = seed++;
                out.push_back(b);
                along += width + rnd.range(4.0f, 10.0f);
            }
        }
    }
    return out;
}

}  // namespace

Skies build_skies(Scene& s, glm::vec3 to_sun) {
    const auto sky = [&](const char* name, const SkyLook& look) {
        GameObject& o = s.create(name);
        MeshRenderer& r = add_mesh(o, make_mesh_asset(name, make_sky_dome(look)), glm::vec4(1.0f));
        r.material().unlit = true;
        r.sky = true;
        o.set_active(false);
        return &o;
    };
    Skies out;
    out.day = sky("DaySky", day_sky(to_sun));
    out.afternoon = sky("AfternoonSky", afternoon_sky(to_sun));
    out.morning = sky("MorningSky", morning_sky(to_sun));
    // The moon stands opposite the sun's place, well up.
    out.night = sky("NightSky", night_sky(glm::vec3(-to_sun.x, std::abs(to_sun.y), -to_sun.z)));
    out.day->set_active(true);
    return out;
}

CityLooks build_city_around(Scene& s, float lot_half, float wall_height, const BakedLight& light) {
    CityLooks looks;
    const float road_in = lot_half + kPavement, road_out = road_in + kRoad;
    const float city_in = road_out + kFarPavement;

    std::vector<GroundPatch> ground;
    ring(ground, lot_half, road_in, {0.80f, 0.79f, 0.76f});
    ring(ground, road_in, road_out, {0.30f, 0.31f, 0.34f});
    ring(ground, road_out, city_in, {0.80f, 0.79f, 0.76f});
    ring(ground, city_in, kCityEdge, {0.60f, 0.66f, 0.55f});
    MeshData ground_mesh = make_ground_patches(ground, 0.0f, light);
    // The road's broken centre line.
    std::vector<GroundPatch> dashes;
    const float mid = 0.5f * (road_in + road_out);
    for (int side = 0; side < 4; ++side) {
        for (float along = -road_out; along + 3.0f < road_out; along += 9.0f) {
            const glm::vec2 a = on_side(side, along, mid), b = on_side(side, along + 3.0f, mid);
            const glm::vec2 lo = glm::min(a, b) - glm::vec2(0.08f),
                            hi = glm::max(a, b) + glm::vec2(0.08f);
            dashes.push_back({{lo.x, lo.y, hi.x, hi.y}, {0.92f, 0.9f, 0.82f}});
        }
    }
    append_mesh(ground_mesh, make_ground_patches(dashes, 0.02f, light), glm::mat4(1.0f));
    city_mesh(s, "CityGround", std::move(ground_mesh), &looks.baked);

    const auto buildings = in_sectors(lay_out_buildings(city_in + 2.0f),
                                      [](const BuildingSpec& b) { return b.centre; });

    std::vector<TreeSpec> trees;
    std::vector<StreetLampSpec> lamps;
    unsigned seed = 1;
    Random rnd(9);
    for (int side = 0; side < 4; ++side) {
        for (float along = -lot_half + 6.0f; along < lot_half - 4.0f; along += 24.0f) {
            trees.push_back({on_side(side, along + rnd.range(-1.0f, 1.0f), lot_half + 3.2f),
                             rnd.range(5.5f, 8.0f), seed++});
        }
        for (float along = -road_out + 8.0f; along < road_out - 8.0f; along += 48.0f) {
            trees.push_back({on_side(side, along, road_out + 2.5f), rnd.range(5.0f, 7.0f), seed++});
        }
        for (float along = -lot_half; along <= lot_half; along += 30.0f) {
            lamps.push_back({on_side(side, along, road_in - 0.6f), -inward(side)});
        }
    }
    const auto tree_sides = in_sectors(trees, [](const TreeSpec& t) { return t.at; });
    const auto lamp_sides = in_sectors(lamps, [](const StreetLampSpec& l) { return l.at; });
    // The fence on the lot's wall, a run along each side (north, south, west, east).
    const float f = lot_half - 0.05f;
    const glm::vec2 runs[4][2] = {
        {{-f, -f}, {f, -f}}, {{-f, f}, {f, f}}, {{-f, -f}, {-f, f}}, {{f, -f}, {f, f}}};
    for (int k = 0; k < kSectors; ++k) {
        BuildingMeshes b = make_buildings(buildings[k], light);
        StreetLampMeshes l = make_street_lamps(lamp_sides[k], 7.0f, light);
        // Walls, windows and lamp heads in one mesh, by day and by night: one draw a side.
        const auto block = [&](const char* name, glm::vec4 walls, glm::vec4 windows,
                               glm::vec4 heads) {
            MeshData m;
            append_mesh(m, b.walls, glm::mat4(1.0f), walls);
            append_mesh(m, b.windows, glm::mat4(1.0f), windows);
            append_mesh(m, l.heads, glm::mat4(1.0f), heads);
            return &city_mesh(s, numbered(name, k), std::move(m), nullptr).object();
        };
        looks.day_blocks.push_back(block("CityBlock", glm::vec4(1.0f), kDayGlass, kDayLampHead));
        looks.night_blocks.push_back(block("CityBlockNight", kCityNightDim, kWindowLight, kLampLight));
        looks.night_blocks.back()->set_active(false);
        // Trees, lamp posts and fence share the baked look: one mesh.
        MeshData details = make_trees(tree_sides[k], light);
        append_mesh(details, l.poles, glm::mat4(1.0f));
        append_mesh(details,
                    make_fence(runs[k], wall_height, 1.1f, 12.0f, {0.25f, 0.42f, 0.34f}, light),
                    glm::mat4(1.0f));
        city_mesh(s, numbered("CityDetails", k), std::move(details), &looks.baked, &looks.details);
    }
    return looks;
}

}  // namespace qv
