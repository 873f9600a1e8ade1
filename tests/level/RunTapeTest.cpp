#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "level/ReplayFiles.h"
#include "level/RunTape.h"
#include "platform/app/AssetFolder.h"
#include "platform/app/BuildId.h"

namespace qv {
namespace {

// A small run: steady input, a ramp of the wheel, frames of uneven length (a window's), a
// pause (frames of no time), and the handbrake.
RunTape sample() {
    RunTape t;
    t.build = std::string(build_id());
    t.level = 3;
    t.car = 4;
    t.level_hash = 0x0123456789abcdefull;
    t.outcome = RunTape::Outcome::Failed;
    t.hits = 3;
    t.seconds = 12.3456789;
    t.end_x = -1.25f;
    t.end_z = 40.0625f;
    t.end_yaw = -179.5f;
    for (int k = 0; k < 95; ++k) {
        const bool paused = k >= 40 && k < 50;
        const int steps = paused ? 0 : (k % 7 == 3 ? 2 : 1);
        t.frames.push_back({paused ? 0 : 990 + (k % 5) * 7, steps});
        for (int s = 0; s < steps; ++s) {
            RunTape::Input in;
            in.throttle = k < 60 ? 4096 : -2048;
            in.steer = static_cast<std::int16_t>(k < 30 ? k * 100 : -4096);
            in.brake = k > 80 ? 4096 : 0;
            in.handbrake = k > 90;
            t.inputs.push_back(in);
        }
    }
    // The autopilot's way: steady frames, the wheel moved a little at every one.
    std::int16_t steer = 0;
    for (int k = 0; k < 40; ++k) {
        t.frames.push_back({1000, 1});
        steer = static_cast<std::int16_t>(steer + (k % 9) * 9 - 36);
        t.inputs.push_back({1000, 0, steer, false});
    }
    for (std::size_t k = 0; k < t.frames.size() / RunTape::kPoseEvery; ++k) {
        t.poses.push_back(RunTape::pose(0.1f * k, 0.0f, -3.0f * k, 0.5f * k - 90.0f));
    }
    return t;
}

std::string error_of(const TapeResult& r) {
    const TapeError* e = std::get_if<TapeError>(&r);
    return e ? e->message : "(read fine)";
}

TEST(RunTape, WhatIsWrittenReadsBackTheSame) {
    const RunTape t = sample();
    const std::string bytes = encode_tape(t);
    const TapeResult back = decode_tape(bytes);
    ASSERT_TRUE(std::holds_alternative<RunTape>(back)) << error_of(back);
    EXPECT_EQ(std::get<RunTape>(back), t);
    // Through a link's text too.
    const TapeResult linked = tape_from_link_text(tape_to_link_text(t));
    ASSERT_TRUE(std::holds_alternative<RunTape>(linked)) << error_of(linked);
    EXPECT_EQ(std::get<RunTape>(linked), t);
    // A minute of held keys at 60 frames a second keeps in a few bytes.
    RunTape steady = t;
    steady.frames.assign(3600, {1000, 1});
    steady.inputs.assign(3600, RunTape::Input{4096, 0, -4096, false});
    steady.poses.assign(360, RunTape::pose(1, 0, 2, 3));
    EXPECT_LT(encode_tape(steady).size(), 2000u);
}

TEST(RunTape, InputIsSteppedAndClamped) {
    const struct {
        DriveInput in;
        RunTape::Input out;
    } cases[] = {
        {{1.0f, 0.0f, -1.0f}, {4096, 0, -4096, false}},
        {{2.0f, -1.0f, 5.0f, true}, {4096, 0, 4096, true}},  // out of range: clamped
        {{std::nanf(""), 0.5f, 0.25f}, {0, 2048, 1024, false}},  // NaN counts as 0
        {{0.0001f, 0.0f, -0.0001f}, {0, 0, 0, false}},  // under half a step
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunTape::quantize(c.in), c.out);
        // The stepped value is exact both ways.
        EXPECT_EQ(RunTape::quantize(RunTape::drive_input(c.out)), c.out);
    }
}

// A broken or foreign file is refused with what is wrong, never read as a run.
TEST(RunTape, BrokenOrForeignBytesAreRefusedSayingWhy) {
    const std::string good = encode_tape(sample());
    const auto resealed = [](std::string body) {
        // The same change with a checksum that fits it: only the check of values can catch it.
        body.resize(body.size() - 4);
        std::uint32_t h = 2166136261u;
        for (char c : body) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
        for (int k = 0; k < 4; ++k) body.push_back(static_cast<char>(h >> (8 * k)));
        return body;
    };
    std::string newer = good;
    newer[4] = 9;
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    RunTape no_level = sample();
    no_level.level = 0;
    RunTape bad_car = sample();
    bad_car.car = 9;
    RunTape too_few_inputs = sample();
    too_few_inputs.inputs.pop_back();
    std::string trailing = good;
    trailing.insert(trailing.size() - 4, "x");
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "not a recorded run"},
        {"another file", "PK\x03\x04 a zip file", "not a recorded run"},
        {"a newer format", newer, "format 9"},
        {"a bit flipped", flipped, "damaged"},
        {"level 0", encode_tape(no_level), "level 0"},
        {"car 9", encode_tape(bad_car), "car 9"},
        {"a step missing", encode_tape(too_few_inputs), "steps"},
        {"bytes after the end", resealed(trailing), "after the end"},
        {"too large", std::string(kMaxTapeBytes + 1, 'Q'), "larger than any run"},
    };
    for (const auto& c : cases) {
        const TapeResult r = decode_tape(c.bytes);
        EXPECT_NE(error_of(r).find(c.says), std::string::npos)
            << c.what << ": " << error_of(r);
    }
    // Cut short anywhere: refused, never read past the end.
    for (std::size_t n = 0; n < good.size(); ++n) {
        EXPECT_TRUE(std::holds_alternative<TapeError>(decode_tape(good.substr(0, n)))) << n;
        if (n + 4 == good.size()) continue;  // resealed, that is the whole run again
        EXPECT_TRUE(std::holds_alternative<TapeError>(decode_tape(resealed(good.substr(0, n) + "????"))))
            << n;
    }
    EXPECT_NE(error_of(tape_from_link_text("QVRN*bad")).find("not part of a run"),
              std::string::npos);
}

class ReplayFilesTest : public ::testing::Test {
protected:
    ReplayFilesTest() {
        set_asset_folder(QV_ASSET_DIR);
        dir = std::filesystem::temp_directory_path() /
              ("qv-replay-files-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
    }
    ~ReplayFilesTest() override { std::filesystem::remove_all(dir); }
    RunTape run(RunTape::Outcome outcome, int hits, double seconds) {
        RunTape t = sample();
        t.level = 1;
        t.level_hash = replay_files::level_file_hash(1);
        t.outcome = outcome;
        t.hits = hits;
        t.seconds = seconds;
        return t;
    }
    double best_seconds() {
        const TapeResult r = replay_files::read(replay_files::best_run(dir, 1));
        return std::holds_alternative<RunTape>(r) ? std::get<RunTape>(r).seconds : -1;
    }
    double last_seconds() {
        const TapeResult r = replay_files::read(replay_files::last_run(dir, 1));
        return std::holds_alternative<RunTape>(r) ? std::get<RunTape>(r).seconds : -1;
    }
    std::filesystem::path dir;
};

TEST_F(ReplayFilesTest, TheLastRunIsAlwaysKeptTheBestOnlyWhenBetter) {
    using O = RunTape::Outcome;
    const struct {
        RunTape::Outcome outcome;
        int hits;
        double seconds;
        double best_after;
    } runs[] = {
        {O::Failed, 3, 9.0, 9.0},   // the first run is the best there is
        {O::Won, 2, 30.0, 30.0},    // a win beats a loss
        {O::Won, 2, 35.0, 30.0},    // slower with as many hits: kept as last only
        {O::Won, 0, 40.0, 40.0},    // fewer hits beat a shorter time
        {O::Failed, 0, 5.0, 40.0},  // a loss never beats a win
        {O::Won, 0, 20.0, 20.0},
    };
    std::string error;
    for (const auto& r : runs) {
        ASSERT_TRUE(replay_files::keep(dir, run(r.outcome, r.hits, r.seconds), &error)) << error;
        EXPECT_EQ(last_seconds(), r.seconds);
        EXPECT_EQ(best_seconds(), r.best_after) << "after a run of " << r.seconds << " s";
    }
    // Written whole: nothing half-made is left beside them.
    for (const auto& e : std::filesystem::directory_iterator(dir / "replays")) {
        EXPECT_EQ(e.path().extension(), ".qvrun") << e.path();
    }
    // A kept best that cannot be read, or that this game can no longer play, is replaced.
    std::ofstream(replay_files::best_run(dir, 1), std::ios::trunc) << "garbage";
    ASSERT_TRUE(replay_files::keep(dir, run(O::Won, 3, 50.0), &error));
    EXPECT_EQ(best_seconds(), 50.0);
    RunTape foreign = run(O::Won, 0, 1.0);
    foreign.build = "0.0-another";
    std::ofstream(replay_files::best_run(dir, 1), std::ios::binary | std::ios::trunc)
        << encode_tape(foreign);
    ASSERT_TRUE(replay_files::keep(dir, run(O::Won, 3, 60.0), &error));
    EXPECT_EQ(best_seconds(), 60.0);
}

TEST_F(ReplayFilesTest, ARunFromAnotherBuildOrLevelFileIsRefusedSayingWhich) {
    RunTape ok = run(RunTape::Outcome::Won, 0, 10.0);
    EXPECT_EQ(replay_files::refusal(ok), "");
    RunTape other_build = ok;
    other_build.build = "0.1-0123456789ab-GNU-9.0-Debug";
    EXPECT_NE(replay_files::refusal(other_build).find("another build"), std::string::npos);
    RunTape edited = ok;
    edited.level_hash ^= 1;
    EXPECT_NE(replay_files::refusal(edited).find("level 1's file has changed"), std::string::npos);
    // A missing file is named in the message.
    const TapeResult missing = replay_files::read(dir / "nothing.qvrun");
    EXPECT_NE(error_of(missing).find("nothing.qvrun: no such file"), std::string::npos)
        << error_of(missing);
}

}  // namespace
}  // namespace qv
