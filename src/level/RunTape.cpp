/*
 * Turns a recorded run into a compact byte string and back, and that string into link text and
 * back. encode_tape() writes the header and the three counts, lets encode_frames() pack frames
 * together with their inputs, then adds the poses and a checksum. decode_tape() reads the same
 * order back, testing each count before memory is reserved by it. Writer and Reader mirror each
 * other, so a change to one side's order or widths needs the same change on the other and a new
 * kFormat. Inputs, ticks and poses are stored as differences from the value before, starting at
 * zero on both sides.
 */
#include "level/RunTape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qv {

namespace {

// Four characters without a terminating zero, so each use has to give the length 4.
constexpr char kMagic[4] = {'Q', 'V', 'R', 'N'};
constexpr std::uint8_t kFormat = 1;
constexpr std::size_t kMaxBuildText = 200;

// A frame's first byte: its steps in the low three bits, then what follows it.
constexpr std::uint8_t kTicksChange = 1 << 3;  // a zigzag varint: ticks minus the last frame's
constexpr std::uint8_t kRepeat = 1 << 4;       // a varint: the record holds for 2 + n frames
// A frame of one step, as long as the last, whose input only turns the wheel a little (the
// autopilot's, a thumb's): one byte, this bit and the steer's zigzag change (-64..63) below it.
constexpr std::uint8_t kShortSteer = 1 << 7;
// A step's byte: which of the input's values change (a zigzag varint each follows), and the
// handbrake as it is.
constexpr std::uint8_t kThrottle = 1, kBrake = 2, kSteer = 4, kHandbrake = 8;

// The bits of a float as they are (std::bit_cast is missing from the browser build's library).
template <class To, class From>
To same_bits_as(From v) {
    static_assert(sizeof(To) == sizeof(From));
    To out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

// Folds the sign into the lowest bit, so that small changes either way become small numbers: 0,
// -1, 1, -2 become 0, 1, 2, 3. The shift by 63 gives all ones for a negative value, which flips
// the doubled bits.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
// The inverse of zigzag(): 5 is odd, so 5 >> 1 = 2 is flipped to -3; 4 is even and stays 2.
std::int64_t unzigzag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// Grows one byte string. Numbers of more than one byte go lowest byte first by shifting, so the
// bytes are the same whatever the machine's own byte order.
class Writer {
public:
    void byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
    // Seven bits to a byte, lowest first, the top bit set while more follow: 300 becomes 0xAC
    // 0x02. Values below 128 take one byte.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            byte(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        byte(static_cast<std::uint8_t>(v));
    }
    void signed_varint(std::int64_t v) { varint(zigzag(v)); }
    void fixed(std::uint64_t v, int bytes) {
        for (int k = 0; k < bytes; ++k) byte(static_cast<std::uint8_t>(v >> (8 * k)));
    }
    void f32(float v) { fixed(same_bits_as<std::uint32_t>(v), 4); }
    void f64(double v) { fixed(same_bits_as<std::uint64_t>(v), 8); }
    void text(std::string_view t) {
        varint(t.size());
        out_.append(t);
    }
    void raw(std::string_view t) { out_.append(t); }
    std::string& str() { return out_; }

private:
    std::string out_;
};

// Reads what Writer wrote; any read past the end, or a value out of its range, throws a
// TapeError naming the byte where it happened.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    std::size_t at() const { return at_; }
    // Cannot wrap below zero: byte() and text() both test the end before they move at_, and the
    // other reads go through them.
    std::size_t left() const { return in_.size() - at_; }
    // at_ has already moved past what was read, so an error about a value names the byte just
    // behind it.
    [[noreturn]] void fail(const std::string& what) const {
        throw TapeError{what + " (at byte " + std::to_string(at_) + ")"};
    }
    std::uint8_t byte() {
        if (at_ >= in_.size()) fail("the run ends too early: the file is cut short");
        return static_cast<std::uint8_t>(in_[at_++]);
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        // Ten groups at most, with shifts 0 to 63; a tenth byte that still asks for more is
        // refused, so the shift stays below the width of v.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        fail("a number runs on past 64 bits");
    }
    std::int64_t signed_varint() { return unzigzag(varint()); }
    std::uint64_t fixed(int bytes) {
        std::uint64_t v = 0;
        for (int k = 0; k < bytes; ++k) v |= static_cast<std::uint64_t>(byte()) << (8 * k);
        return v;
    }
    float f32() { return same_bits_as<float>(static_cast<std::uint32_t>(fixed(4))); }
    double f64() { return same_bits_as<double>(fixed(8)); }
    std::string text(std::size_t most) {
        const std::uint64_t n = varint();
        // The test against left() has to come before the read: substr() would quietly shorten the
        // text, while at_ would still move by the full n, past the end.
        if (n > most || n > left()) fail("a text longer than it may be");
        std::string t(in_.substr(at_, static_cast<std::size_t>(n)));
        at_ += static_cast<std::size_t>(n);
        return t;
    }

private:
    std::string_view in_;
    std::size_t at_ = 0;
};

// Rounds to the nearest of the 4096 steps: 0.5 gives 2048, and -2 with lo = -1 is first clamped to
// -1 and gives -4096. Anything not finite counts as 0, infinity too, because clamp and lround have
// no useful answer for NaN.
std::int16_t steps_of(float v, float lo) {
    if (!std::isfinite(v)) v = 0.0f;
    v = std::clamp(v, lo, 1.0f);
    return static_cast<std::int16_t>(std::lround(v * RunTape::kInputSteps));
}

// Writes a frame as a one-byte short steer where that fits, otherwise as a full record that is
// held back in `previous` until a different one comes. The inputs are taken from tape.inputs in
// order, f.steps for each frame, so the vector must hold at least the sum of all steps.
void encode_frames(Writer& w, const RunTape& tape) {
    std::int64_t last_ticks = 0;
    RunTape::Input last{};
    std::size_t input = 0;
    std::string previous;  // the last frame's record, written once its repeats are known
    std::uint64_t repeats = 0;
    // Writes the held record. With repeats, the count goes in between the head byte and the rest,
    // since the reader needs it right after the head: three equal frames have repeats = 2 and
    // store 1, which reads back as 1 + 2 = 3. A record has at least its head byte, so an empty
    // `previous` means that nothing is held.
    const auto flush = [&] {
        if (previous.empty()) return;
        if (repeats > 0) {
            previous[0] = static_cast<char>(static_cast<std::uint8_t>(previous[0]) | kRepeat);
            w.byte(static_cast<std::uint8_t>(previous[0]));
            w.varint(repeats - 1);
            w.raw(std::string_view(previous).substr(1));
        } else {
            w.raw(previous);
        }
        previous.clear();
        repeats = 0;
    };
    for (const RunTape::Frame& f : tape.frames) {
        Writer rec;
        const bool ticks_change = f.ticks != last_ticks;
        if (f.steps == 1 && !ticks_change) {
            const RunTape::Input& in = tape.inputs[input];
            const std::uint64_t turn = zigzag(in.steer - last.steer);
            // The short byte has no room for throttle, brake or handbrake, and the reader sets the
            // handbrake off for it, so these must fit. An unmoved wheel is left to the full
            // record, where equal frames fold into one repeat. Steer from 100 to 97 is a change of
            // -3, zigzag 5, and becomes the byte 0x85.
            if (in.throttle == last.throttle && in.brake == last.brake && !in.handbrake &&
                in.steer != last.steer && turn < 128) {
                ++input;
                last = in;
                // The held record belongs to earlier frames and has to go out before this byte, or
                // the frames would be read back in the wrong order.
                flush();
                w.byte(static_cast<std::uint8_t>(kShortSteer | turn));
                continue;
            }
        }
        rec.byte(static_cast<std::uint8_t>(f.steps) | (ticks_change ? kTicksChange : 0));
        if (ticks_change) rec.signed_varint(f.ticks - last_ticks);
        last_ticks = f.ticks;
        for (int s = 0; s < f.steps; ++s) {
            const RunTape::Input& in = tape.inputs[input++];
            // The handbrake is stored as its state and not as a change, so a repeated record keeps
            // it on or off instead of flipping it.
            std::uint8_t flags = in.handbrake ? kHandbrake : 0;
            if (in.throttle != last.throttle) flags |= kThrottle;
            if (in.brake != last.brake) flags |= kBrake;
            if (in.steer != last.steer) flags |= kSteer;
            rec.byte(flags);
            if (flags & kThrottle) rec.signed_varint(in.throttle - last.throttle);
            if (flags & kBrake) rec.signed_varint(in.brake - last.brake);
            if (flags & kSteer) rec.signed_varint(in.steer - last.steer);
            last = in;
        }
        // A record applied again is the same change again: steady input, or a steady ramp.
        if (rec.str() == previous) {
            ++repeats;
        } else {
            flush();
            previous = std::move(rec.str());
        }
    }
    flush();
}

// Rebuilds frames and inputs until the promised frame count is reached. The caller must have
// bounded `frames` and `steps` already, because both are reserved here at once. Throughout the
// loop neither vector grows past its promised count, which keeps the subtractions below from
// wrapping.
void decode_frames(Reader& r, RunTape& tape, std::uint64_t frames, std::uint64_t steps) {
    tape.frames.reserve(static_cast<std::size_t>(frames));
    tape.inputs.reserve(static_cast<std::size_t>(steps));
    RunTape::Frame frame;
    RunTape::Input last{};
    while (tape.frames.size() < frames) {
        const std::uint8_t head = r.byte();
        if (head & kShortSteer) {
            if (tape.inputs.size() >= steps) r.fail("more steps than the run has");
            const std::int64_t steer = last.steer + unzigzag(head & 0x7f);
            if (steer < -RunTape::kInputSteps || steer > RunTape::kInputSteps) {
                r.fail("a driving input out of range");
            }
            last.steer = static_cast<std::int16_t>(steer);
            last.handbrake = false;
            frame.steps = 1;
            // frame.ticks still holds the last frame's value, which is what a short steer means;
            // it is 0 at the start or was range-checked when it was set.
            tape.frames.push_back(frame);
            tape.inputs.push_back(last);
            continue;
        }
        // Bits 5 and 6 of the head are not written by this format, so a set one is refused instead
        // of being read as something else.
        if (head & 0x60) r.fail("a frame of a kind this game does not know");
        frame.steps = head & 7;
        // Three bits can say up to 7, but `record` below has room for kMaxStepsInFrame, so this
        // test has to come before the steps are read into it.
        if (frame.steps > kMaxStepsInFrame) r.fail("a frame with more steps than a frame runs");
        const std::uint64_t times = (head & kRepeat) ? r.varint() + 2 : 1;
        if (times > frames - tape.frames.size()) r.fail("more frames than the run has");
        const std::int64_t ticks_change = (head & kTicksChange) ? r.signed_varint() : 0;
        struct Step {
            std::uint8_t flags;
            std::int64_t d[3];
        };
        // The changes are read once and then applied `times` times, each time to the values the
        // pass before left: a steer change of 100 held for three frames gives 100, 200, 300.
        Step record[kMaxStepsInFrame];
        for (int s = 0; s < frame.steps; ++s) {
            Step& st = record[s];
            st.flags = r.byte();
            if (st.flags & 0xf0) r.fail("a step of a kind this game does not know");
            st.d[0] = (st.flags & kThrottle) ? r.signed_varint() : 0;
            st.d[1] = (st.flags & kBrake) ? r.signed_varint() : 0;
            st.d[2] = (st.flags & kSteer) ? r.signed_varint() : 0;
        }
        // `times` is already held to the frames still due, so the product stays small and cannot
        // overflow.
        if (times * frame.steps > steps - tape.inputs.size()) r.fail("more steps than the run has");
        for (std::uint64_t k = 0; k < times; ++k) {
            // A repeated change of ticks adds up as well, so the limit is tested in each pass and
            // not once for the record.
            frame.ticks += ticks_change;
            if (frame.ticks < 0 || frame.ticks > 60000) r.fail("a frame longer than a second");
            tape.frames.push_back(frame);
            for (int s = 0; s < frame.steps; ++s) {
                const Step& st = record[s];
                RunTape::Input in;
                in.throttle = static_cast<std::int16_t>(last.throttle + st.d[0]);
                in.brake = static_cast<std::int16_t>(last.brake + st.d[1]);
                in.steer = static_cast<std::int16_t>(last.steer + st.d[2]);
                const auto bad = [](std::int64_t v, std::int64_t lo) {
                    return v < lo || v > RunTape::kInputSteps;
                };
                // Tests the wide sums and not the narrowed fields of `in`: a change of 65536 from
                // 0 would turn into 0 in 16 bits and pass unseen.
                if (bad(last.throttle + st.d[0], -RunTape::kInputSteps) ||
                    bad(last.brake + st.d[1], 0) || bad(last.steer + st.d[2], -RunTape::kInputSteps)) {
                    r.fail("a driving input out of range");
                }
                in.handbrake = (st.flags & kHandbrake) != 0;
                tape.inputs.push_back(in);
                last = in;
            }
        }
    }
    // Too many steps are refused inside the loop, so a difference left here means too few.
    if (tape.inputs.size() != steps) r.fail("fewer steps than the run has");
}

// The 32-bit FNV-1a digest. Going through an unsigned byte gives the same sum where char is signed
// and where it is not.
std::uint32_t checksum(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (char c : bytes) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return h;
}

// A character's place is its six-bit value, for writing and reading alike, so the order must not
// change or links already shared stop working.
constexpr char kLinkAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

RunTape::Input RunTape::quantize(const DriveInput& d) {
    return Input{steps_of(d.throttle, -1.0f), steps_of(d.brake, 0.0f), steps_of(d.steer, -1.0f),
                 d.handbrake};
}

DriveInput RunTape::drive_input(const Input& q) {
    constexpr float k = 1.0f / kInputSteps;  // a power of two: exact
    return DriveInput{q.throttle * k, q.brake * k, q.steer * k, q.handbrake};
}

RunTape::Pose RunTape::pose(float x, float y, float z, float yaw_deg) {
    const auto whole = [](float v, float scale) {
        // The clamp keeps the rounded value inside 32 bits, and decode_tape() accepts poses up to
        // the same 1e9. A height of 1.234 m becomes 123, a yaw of 90.04 degrees 900.
        const double s = std::isfinite(v) ? std::clamp(double(v) * scale, -1e9, 1e9) : 0.0;
        return static_cast<std::int32_t>(std::lround(s));
    };
    return Pose{whole(x, 100), whole(y, 100), whole(z, 100), whole(yaw_deg, 10)};
}

std::uint64_t content_hash(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : bytes) h = (h ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
    return h;
}

std::string encode_tape(const RunTape& tape) {
    Writer w;
    w.raw(std::string_view(kMagic, 4));
    w.byte(kFormat);
    // Cut to the length the reader allows, so a long build text cannot make the run unreadable;
    // such a tape reads back with the shortened text.
    w.text(tape.build.substr(0, kMaxBuildText));
    w.byte(static_cast<std::uint8_t>(tape.level));
    w.byte(static_cast<std::uint8_t>(tape.car));
    w.fixed(tape.level_hash, 8);
    w.byte(static_cast<std::uint8_t>(tape.outcome));
    w.varint(static_cast<std::uint64_t>(std::max(tape.hits, 0)));
    w.f64(tape.seconds);
    w.f32(tape.end_x);
    w.f32(tape.end_z);
    w.f32(tape.end_yaw);
    // The counts go before the data, so the reader can bound them and reserve memory once.
    w.varint(tape.frames.size());
    w.varint(tape.inputs.size());
    w.varint(tape.poses.size());
    encode_frames(w, tape);
    RunTape::Pose last{};
    for (const RunTape::Pose& p : tape.poses) {
        w.signed_varint(std::int64_t(p.x_cm) - last.x_cm);
        w.signed_varint(std::int64_t(p.y_cm) - last.y_cm);
        w.signed_varint(std::int64_t(p.z_cm) - last.z_cm);
        w.signed_varint(std::int64_t(p.yaw_decideg) - last.yaw_decideg);
        last = p;
    }
    // The sum is taken before its own four bytes are added, so it covers all that stands before
    // them, the magic and the format byte included.
    w.fixed(checksum(w.str()), 4);
    return std::move(w.str());
}

TapeResult decode_tape(std::string_view bytes) {
    if (bytes.size() > kMaxTapeBytes) {
        return TapeError{"it is larger than any run (" + std::to_string(bytes.size()) + " bytes)"};
    }
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        return TapeError{"it is not a recorded run of this game"};
    }
    // Nine bytes are the magic, the format byte and the checksum; below that the slices that
    // follow would overlap.
    if (bytes.size() < 9) return TapeError{"the run ends too early: the file is cut short"};
    const std::uint32_t kept = static_cast<std::uint32_t>(Reader(bytes.substr(bytes.size() - 4)).fixed(4));
    // Tested before the checksum, so a run in another format is reported as that and not as
    // damaged.
    if (static_cast<std::uint8_t>(bytes[4]) != kFormat) {
        return TapeError{"it was written in format " +
                         std::to_string(static_cast<std::uint8_t>(bytes[4])) +
                         ", and this game reads format " + std::to_string(kFormat)};
    }
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    if (checksum(body) != kept) return TapeError{"it is damaged (its checksum does not match)"};
    // Reader reports trouble by throwing a TapeError; the catch turns it into a returned value, so
    // callers deal with one kind of result.
    try {
        Reader r(body);
        r.fixed(4);
        r.byte();
        RunTape tape;
        tape.build = r.text(kMaxBuildText);
        tape.level = r.byte();
        if (tape.level < 1 || tape.level > 25) r.fail("level " + std::to_string(tape.level) + " is not one of 1 to 25");
        tape.car = r.byte();
        if (tape.car > 6) r.fail("car " + std::to_string(tape.car) + " is not one of 0 to 6");
        tape.level_hash = r.fixed(8);
        const std::uint8_t outcome = r.byte();
        if (outcome != 1 && outcome != 2) r.fail("an outcome that is neither won nor failed");
        tape.outcome = static_cast<RunTape::Outcome>(outcome);
        const std::uint64_t hits = r.varint();
        if (hits > 1000000) r.fail("more hits than a run can count");
        tape.hits = static_cast<int>(hits);
        tape.seconds = r.f64();
        if (!std::isfinite(tape.seconds) || tape.seconds < 0) r.fail("a run's time that is no time");
        tape.end_x = r.f32();
        tape.end_z = r.f32();
        tape.end_yaw = r.f32();
        if (!std::isfinite(tape.end_x) || !std::isfinite(tape.end_z) || !std::isfinite(tape.end_yaw)) {
            r.fail("an end position that is not a number");
        }
        const std::uint64_t frames = r.varint();
        const std::uint64_t steps = r.varint();
        const std::uint64_t poses = r.varint();
        if (frames > kMaxTapeFrames) r.fail("more frames than an hour of play");
        // The frame count is bounded just before, so this product cannot overflow, and it bounds
        // what decode_frames() reserves for inputs.
        if (steps > frames * kMaxStepsInFrame) r.fail("more steps than its frames run");
        // The recorder takes a pose after every tenth frame and none for a started ten: 25 frames
        // have 2 poses.
        if (poses != frames / RunTape::kPoseEvery) r.fail("a pose count that does not fit its frames");
        decode_frames(r, tape, frames, steps);
        tape.poses.reserve(static_cast<std::size_t>(poses));
        RunTape::Pose p{};
        const auto add = [&r](std::int32_t v, std::int64_t d) {
            const std::int64_t s = std::int64_t(v) + d;
            if (s < -1000000000 || s > 1000000000) r.fail("a pose far off the lot");
            return static_cast<std::int32_t>(s);
        };
        for (std::uint64_t k = 0; k < poses; ++k) {
            p.x_cm = add(p.x_cm, r.signed_varint());
            p.y_cm = add(p.y_cm, r.signed_varint());
            p.z_cm = add(p.z_cm, r.signed_varint());
            p.yaw_decideg = add(p.yaw_decideg, r.signed_varint());
            tape.poses.push_back(p);
        }
        if (r.left() != 0) r.fail("bytes after the end of the run");
        return tape;
    } catch (const TapeError& e) {
        return e;
    }
}

std::string tape_to_link_text(const RunTape& tape) {
    const std::string bytes = encode_tape(tape);
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : bytes) {
        acc = (acc << 8) | static_cast<std::uint8_t>(c);
        bits += 8;
        // Takes six bits at a time from the top of what is waiting. Bits already used stay in acc
        // above the waiting ones; the mask hides them until they shift out.
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kLinkAlphabet[(acc >> bits) & 63]);
        }
    }
    // The last two or four bits are filled up with zeros on the right: 4 bytes are 32 bits, five
    // characters take 30, and a sixth carries the last 2.
    if (bits > 0) out.push_back(kLinkAlphabet[(acc << (6 - bits)) & 63]);
    return out;
}

TapeResult tape_from_link_text(std::string_view text) {
    if (text.size() > kMaxTapeBytes / 3 * 4) return TapeError{"the link is longer than any run"};
    std::string bytes;
    bytes.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* at = std::strchr(kLinkAlphabet, text[i]);
        // strchr() also finds the alphabet's terminating zero, so a zero character in the text
        // would pass as value 64 without the second test.
        if (!at || text[i] == '\0') {
            return TapeError{"the link holds a character that is not part of a run, at " +
                             std::to_string(i + 1)};
        }
        acc = (acc << 6) | static_cast<std::uint32_t>(at - kLinkAlphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((acc >> bits) & 0xff));
        }
    }
    // Bits left over that make no whole byte are dropped, as they are the writer's filling; a text
    // cut short is left for decode_tape() to refuse.
    return decode_tape(bytes);
}

}  // namespace qv
