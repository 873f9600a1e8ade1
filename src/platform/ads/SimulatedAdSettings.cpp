/*
 * Validates the ad settings and converts fill modes to and from their names. The check() overloads
 * nest: the whole set asks each network, and each network asks its ad kinds, passing a dotted
 * prefix that ends up in the message. Problems are gathered, not thrown, so one pass reports them
 * all; throw_if_problems() turns a non-empty list into an exception.
 */
#include "platform/ads/SimulatedAdSettings.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace qv {

namespace {

void check_range(std::vector<std::string>& out, std::string_view where, std::string_view field,
                 double value, double low, double high) {
    // Both ends are allowed, so a fill_rate of 0 or 1 passes. NaN and infinities are refused by
    // isfinite().
    if (!(std::isfinite(value) && value >= low && value <= high)) {
        std::ostringstream line;
        line << where << "." << field << " = " << value << " is outside " << low << ".." << high;
        out.push_back(line.str());
    }
}

void check_min(std::vector<std::string>& out, std::string_view where, std::string_view field,
               double value, double low, bool strict) {
    // `strict` decides whether the bound itself passes: a load_delay of 0 is accepted, a duration
    // of 0 is not.
    const bool ok = std::isfinite(value) && (strict ? value > low : value >= low);
    if (!ok) {
        std::ostringstream line;
        line << where << "." << field << " = " << value << " must be " << (strict ? "> " : ">= ")
             << low << " seconds";
        out.push_back(line.str());
    }
}

void append(std::vector<std::string>& out, std::vector<std::string> more) {
    out.insert(out.end(), more.begin(), more.end());
}

}  // namespace

std::string_view fill_mode_name(AdFillMode mode) {
    switch (mode) {
        case AdFillMode::normal:
            return "normal";
        case AdFillMode::always_ready:
            return "always_ready";
        case AdFillMode::never_ready:
            return "never_ready";
    }
    // Reached only by a value that is none of the enumerators.
    return "normal";
}

std::optional<AdFillMode> parse_fill_mode(std::string_view name) {
    // Matching against fill_mode_name() keeps both directions on one spelling, and case counts. A
    // new mode must be added to this list as well, or its name will not parse.
    for (AdFillMode m : {AdFillMode::normal, AdFillMode::always_ready, AdFillMode::never_ready}) {
        if (fill_mode_name(m) == name) return m;
    }
    return std::nullopt;
}

std::vector<std::string> check(const AdKindSettings& s, std::string_view where) {
    std::vector<std::string> out;
    check_min(out, where, "load_delay", s.load_delay, 0.0, false);
    check_range(out, where, "fill_rate", s.fill_rate, 0.0, 1.0);
    check_range(out, where, "play_failure_rate", s.play_failure_rate, 0.0, 1.0);
    check_min(out, where, "duration", s.duration, 0.0, true);
    // The upper limit is the duration itself: with 5 s, a closable_after of 6 is outside 0..5. An
    // infinite or NaN duration gives no usable limit and has already been reported above. A
    // duration of -1 passes this test, leaves the empty range 0..-1 and so adds a second line.
    if (std::isfinite(s.duration)) {
        check_range(out, where, "closable_after", s.closable_after, 0.0, s.duration);
    }
    return out;
}

std::vector<std::string> check(const SimulatedAdMobSettings& s) {
    std::vector<std::string> out = check(s.interstitial, "admob.interstitial");
    append(out, check(s.rewarded, "admob.rewarded"));
    return out;
}

std::vector<std::string> check(const SimulatedVidoraSettings& s) {
    std::vector<std::string> out = check(s.video, "vidora.video");
    append(out, check(s.rewarded, "vidora.rewarded"));
    if (s.default_placement.empty()) out.push_back("vidora.default_placement is empty");
    if (s.rewarded_placement.empty()) out.push_back("vidora.rewarded_placement is empty");
    // Placements are told apart by name alone, so equal names would leave one of the two kinds out
    // of reach. Two empty names are reported as empty only.
    if (!s.default_placement.empty() && s.default_placement == s.rewarded_placement) {
        out.push_back("vidora.default_placement and vidora.rewarded_placement are both \"" +
                      s.default_placement + "\"");
    }
    return out;
}

std::vector<std::string> check(const SimulatedHeyzapSettings& s) {
    return check(s.interstitial, "heyzap.interstitial");
}

std::vector<std::string> check(const SimulatedAdSettings& s) {
    std::vector<std::string> out = check(s.admob);
    append(out, check(s.vidora));
    append(out, check(s.heyzap));
    return out;
}

void throw_if_problems(const std::vector<std::string>& problems, std::string_view what) {
    if (problems.empty()) return;
    // One bad field gives, for example, "SimulatedAdMob settings rejected:" and below it the
    // indented line "admob.rewarded.fill_rate = 1.5 is outside 0..1".
    std::string message = std::string(what) + " settings rejected:";
    for (const std::string& p : problems) message += "\n  " + p;
    throw std::invalid_argument(message);
}

}  // namespace qv
