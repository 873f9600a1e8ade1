#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/vehicle/DriveInput.h"

namespace qv {

// One level run as the car's driving input at every fixed step, with the frames those steps ran
// in: on the same build, from the same level file, playing them again drives the same run to
// the last bit. A pose every few frames lets a ghost car follow the run and shows at once where
// a replay leaves it.
struct RunTape {
    // The input as the car took it: whole steps of 1/kInputSteps, so a run keeps in a few bytes
    // per change (the recorder hands the car the stepped value, so the run drove with it too).
    static constexpr int kInputSteps = 4096;
    static constexpr int kPoseEvery = 10;  // frames between two poses

    struct Input {
        std::int16_t throttle = 0;  // -kInputSteps..kInputSteps
        std::int16_t brake = 0;     // 0..kInputSteps
        std::int16_t steer = 0;     // -kInputSteps..kInputSteps
        bool handbrake = false;
        bool operator==(const Input&) const = default;
    };
    struct Frame {
        std::int64_t ticks = 0;  // game time it moved on (GameClock ticks)
        int steps = 0;           // fixed steps in it, each with one entry of `inputs`
        bool operator==(const Frame&) const = default;
    };
    // Where the car stood after frame kPoseEvery * (k + 1): centimetres and tenths of a degree.
    struct Pose {
        std::int32_t x_cm = 0, y_cm = 0, z_cm = 0, yaw_decideg = 0;
        bool operator==(const Pose&) const = default;
    };
    enum class Outcome : std::uint8_t { Won = 1, Failed = 2 };

    std::string build;            // build_id() of the game that drove it
    int level = 0;                // 1..25
    int car = 0;                  // 0..6, the stored "Car" it was driven with
    std::uint64_t level_hash = 0;  // level_file_hash() of the level's file
    Outcome outcome = Outcome::Won;
    int hits = 0;        // hits counted in the run
    double seconds = 0;  // the run's time as the level counted it
    float end_x = 0, end_z = 0, end_yaw = 0;  // metres and degrees, where the run ended
    std::vector<Frame> frames;
    std::vector<Input> inputs;  // one per step of every frame, in order
    std::vector<Pose> poses;

    static Input quantize(const DriveInput& d);
    static DriveInput drive_input(const Input& q);
    static Pose pose(float x, float y, float z, float yaw_deg);
    bool operator==(const RunTape&) const = default;
};

// Checked on reading like any outside input: a file that is not a run, is damaged or holds
// values no run can have is refused with what is wrong and where.
struct TapeError {
    std::string message;
};
using TapeResult = std::variant<RunTape, TapeError>;

// The versioned binary form of a run: "QVRN", format version, header, run-length coded frames
// and inputs, poses, and a checksum of it all.
std::string encode_tape(const RunTape& tape);
TapeResult decode_tape(std::string_view bytes);

// The same bytes as text for a link: base64 with the URL's alphabet, without padding.
std::string tape_to_link_text(const RunTape& tape);
TapeResult tape_from_link_text(std::string_view text);

// A file's bytes to a 64-bit digest (FNV-1a): a level file's, to tell an edited one.
std::uint64_t content_hash(std::string_view bytes);

// Limits far above any real run, so a damaged file cannot make the game allocate without end.
inline constexpr std::size_t kMaxTapeBytes = 4u << 20;
inline constexpr std::size_t kMaxTapeFrames = 60u * 60u * 60u;  // an hour at 60 frames a second
inline constexpr int kMaxStepsInFrame = 5;

}  // namespace qv
