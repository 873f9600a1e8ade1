/*
 * Guards the level object components against being declared but never placed, or named in one
 * table and not in another. A hand-kept list pairs each component's name with a check for it on a
 * scene object. The tests hold that list against the class declarations read from the headers'
 * text, against the objects of the loaded driving scene, and against the schema table, whose names
 * must also turn up in the level files. The last test compares the schema table with the builder
 * table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "level/LevelFile.h"
#include "level/LevelObjectSchema.h"
#include "level_objects/Arrow.h"
#include "level_objects/ArrowRotator.h"
#include "level_objects/AtrbiWalk.h"
#include "level_objects/Barrier.h"
#include "level_objects/BarrierTrigger.h"
#include "level_objects/CameraChange.h"
#include "level_objects/CameraChangeCheck.h"
#include "level_objects/CarStopper.h"
#include "level_objects/CarStopper1.h"
#include "level_objects/Checkpoint.h"
#include "level_objects/CheckpointController.h"
#include "level_objects/FinishLine.h"
#include "level_objects/ImageRotate.h"
#include "level_objects/ImpactSound.h"
#include "level_objects/LevelFailed.h"
#include "level_objects/Lighning.h"
#include "level_objects/LookAtTargetController.h"
#include "level_objects/ParkLight.h"
#include "level_objects/ParkingImage.h"
#include "level_objects/ParkingSensors.h"
#include "level_objects/PlaneMaterialChanger.h"
#include "level_objects/RevealTriggers.h"
#include "level_objects/Reversetext.h"
#include "level_objects/Rotator.h"
#include "level_objects/Sensor.h"
#include "level_objects/TicketWalking.h"
#include "level_objects/WalkingStop.h"
#include "level_objects/lvlComplete.h"
#include "level_objects/rotaionimage.h"
#include "platform/scene/GameObject.h"
#include "scenes/LevelObjectTable.h"
#include "state/SaveKeys.h"
#include "support/HeadlessGame.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Every component of the level objects, and how to find one in the driving scene (which holds
// all 25 levels' objects groups and the scene's own dressing).
struct Placed {
    // Must be spelled as the class is in its header, because it is compared with names cut out of
    // the source text.
    const char* component;
    std::function<bool(const GameObject&)> carries;
};

// The compiler does not tie the name to T, so a row with a mismatched pair would search the scene
// for one class and report another.
template <class T>
Placed row(const char* name) {
    return {name, [](const GameObject& o) { return o.get<T>() != nullptr; }};
}

const std::vector<Placed>& components() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good between tests.
    static const std::vector<Placed> all = {
        row<Arrow>("Arrow"),
        row<ArrowRotator>("ArrowRotator"),
        row<AtrbiWalk>("AtrbiWalk"),
        row<Barrier>("Barrier"),
        row<BarrierTrigger>("BarrierTrigger"),
        row<CameraChange>("CameraChange"),
        row<CameraChangeCheck>("CameraChangeCheck"),
        row<CarStopper>("CarStopper"),
        row<CarStopper1>("CarStopper1"),
        row<Checkpoint>("Checkpoint"),
        row<CheckpointController>("CheckpointController"),
        row<FinishLine>("FinishLine"),
        row<ImageRotate>("ImageRotate"),
        row<ImpactSound>("ImpactSound"),
        row<LevelFailed>("LevelFailed"),
        row<Lighning>("Lighning"),
        row<LookAtTargetController>("LookAtTargetController"),
        row<ParkLight>("ParkLight"),
        row<ParkingImage>("ParkingImage"),
        row<P1>("P1"),
        row<P2>("P2"),
        row<P3>("P3"),
        row<P4>("P4"),
        row<PlaneMaterialChanger>("PlaneMaterialChanger"),
        row<FirstFloor>("FirstFloor"),
        row<Token1flor>("Token1flor"),
        row<Token3flor>("Token3flor"),
        row<Token9flor>("Token9flor"),
        row<Token11flor>("Token11flor"),
        row<Token13flor>("Token13flor"),
        row<Token15flor>("Token15flor"),
        row<Level6Parking>("Level6Parking"),
        row<ParkingToken>("ParkingToken"),
        row<Reversetext>("Reversetext"),
        row<Rotator>("Rotator"),
        row<Sensor>("Sensor"),
        row<TicketWalking>("TicketWalking"),
        row<WalkingStop>("WalkingStop"),
        row<lvlComplete>("lvlComplete"),
        row<rotaionimage>("rotaionimage"),
    };
    return all;
}

bool listed(const std::string& name) {
    return std::any_of(components().begin(), components().end(),
                       [&](const Placed& p) { return name == p.component; });
}

// The component classes declared in src/level_objects/ (the shared base of the reveal triggers
// is never placed on its own).
std::set<std::string> declared_components() {
    std::set<std::string> names;
    // Matches text, not parsed C++: the base must be written right after "public", and a class
    // marked final or declared as a struct is not found. Since \s also takes line ends, a
    // declaration may be broken over lines.
    const std::regex decl(R"(class\s+(\w+)\s*:\s*public\s+(Component|RevealTrigger)\b)");
    for (const auto& entry : fs::directory_iterator(fs::path(QV_SOURCE_DIR) / "level_objects")) {
        // The folder is not searched recursively, so only headers lying directly in it count.
        if (entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The regex iterators point into this string, so it needs a name and must outlive the
        // loop.
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), decl), end; it != end; ++it) {
            if ((*it)[1] != "RevealTrigger") names.insert((*it)[1]);
        }
    }
    return names;
}

TEST(EveryLevelObject, IsInTheListBelow) {
    const std::set<std::string> declared = declared_components();
    // Together with the loop this makes the two lists equal: the loop proves each declared name is
    // listed, and the size rules out a row with no class behind it or a row entered twice. It also
    // fails when the scan finds nothing, where the loop alone would pass without checking a name.
    EXPECT_GE(declared.size(), components().size());
    for (const std::string& name : declared) {
        EXPECT_TRUE(listed(name)) << name << " is a level object this test does not know: add it "
                                  << "to components() and place it in a level or the scene";
    }
}

TEST(EveryLevelObject, IsPlacedInTheDrivingScene) {
    testing::HeadlessGame game;
    game.engine.store().set_int(keys::Level, 1);
    ASSERT_TRUE(game.engine.scenes().load_now("NewMainScene"));
    // No frame is run here after the load, so the objects are examined as the load left them.
    const auto& objects = game.engine.scenes().active().objects();
    for (const Placed& p : components()) {
        const bool placed = std::any_of(objects.begin(), objects.end(),
                                        [&](const auto& o) { return p.carries(*o); });
        EXPECT_TRUE(placed) << p.component << " is placed in no level and not in the scene";
    }
}

// Each object a level file may name is named by some shipped level.
TEST(EveryLevelObject, OfTheLevelFileTableIsUsedByALevel) {
    std::set<std::string> used;
    for (int n = 1; n <= 25; ++n) {
        const LevelResult r = load_level(level_file_path(n), n);
        const LevelData* d = std::get_if<LevelData>(&r);
        // The message is evaluated only on failure, when r holds the error; with a level loaded,
        // that std::get would throw.
        ASSERT_NE(d, nullptr) << std::get<LevelError>(r).text();
        // Names from the 25 levels gather in one set, so a component needs just one level to use
        // it.
        for (const LevelThing& t : d->things) used.insert(t.component);
    }
    for (const LevelObjectSchema& k : level_object_schemas()) {
        EXPECT_TRUE(used.count(k.component)) << k.component << " is placed by no level file";
        EXPECT_TRUE(listed(k.component)) << k.component;
    }
}

// The reader's schema and the scene's builders name the same objects: a file the reader takes
// never names one that nothing builds, and no builder waits for a name no file may use.
TEST(EveryLevelObject, TheSchemaAndTheBuildersNameTheSameObjects) {
    std::set<std::string> schema, built;
    for (const LevelObjectSchema& k : level_object_schemas()) schema.insert(k.component);
    for (const LevelObjectBuilder& b : level_object_builders()) built.insert(b.component);
    EXPECT_EQ(schema, built);
    // Sets drop repeats, so the comparison above cannot see them. With names A and B in the schema
    // and A, B, B among the builders, the sets match, but 2 names against 3 builders fails the
    // last check.
    EXPECT_EQ(schema.size(), level_object_schemas().size()) << "a name has two rows";
    EXPECT_EQ(built.size(), level_object_builders().size()) << "a name has two builders";
}

}  // namespace
}  // namespace qv
