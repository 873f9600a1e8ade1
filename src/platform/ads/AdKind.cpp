/*
 * Maps ad kinds, networks and formats to their text names, and splits a kind into its network and
 * format. Parsing reuses the naming switch, so both directions share one spelling.
 */
#include "platform/ads/AdKind.h"

namespace qv {

std::string_view ad_kind_name(AdKind kind) {
    switch (kind) {
        case AdKind::admob:
            return "admob";
        case AdKind::admob_rewarded:
            return "admob_rewarded";
        case AdKind::vidora:
            return "vidora";
        case AdKind::vidora_rewarded:
            return "vidora_rewarded";
        case AdKind::heyzap:
            return "heyzap";
    }
    // Reached only for a value outside the enumerators. Leaving out a default case lets compilers
    // warn when a new kind has no name.
    return "admob";
}

// Exact, case-sensitive match. A kind missing from kAllAdKinds would have a name but could not be
// parsed back.
std::optional<AdKind> parse_ad_kind(std::string_view name) {
    for (AdKind kind : kAllAdKinds) {
        if (ad_kind_name(kind) == name) return kind;
    }
    return std::nullopt;
}

std::string_view ad_network_name(AdNetwork network) {
    switch (network) {
        case AdNetwork::admob:
            return "admob";
        case AdNetwork::vidora:
            return "vidora";
        case AdNetwork::heyzap:
            return "heyzap";
    }
    return "admob";
}

std::string_view ad_format_name(AdFormat format) {
    return format == AdFormat::rewarded ? "rewarded" : "interstitial";
}

AdNetwork network_of(AdKind kind) {
    switch (kind) {
        case AdKind::admob:
        case AdKind::admob_rewarded:
            return AdNetwork::admob;
        case AdKind::vidora:
        case AdKind::vidora_rewarded:
            return AdNetwork::vidora;
        case AdKind::heyzap:
            return AdNetwork::heyzap;
    }
    return AdNetwork::admob;
}

// Kinds not named here count as interstitial, so a new rewarded kind must be added by hand.
AdFormat format_of(AdKind kind) {
    return kind == AdKind::admob_rewarded || kind == AdKind::vidora_rewarded
               ? AdFormat::rewarded
               : AdFormat::interstitial;
}

}  // namespace qv
