/*
 * Converts video results to their console names and back; parsing compares with the same names,
 * case included, and returns nothing for other text.
 */
#include "platform/ads/VideoResult.h"

namespace qv {

std::string_view video_result_name(VideoResult result) {
    switch (result) {
        case VideoResult::finished:
            return "finished";
        case VideoResult::skipped:
            return "skipped";
        case VideoResult::failed:
            return "failed";
    }
    // A value outside the enumerators reads as failed, so it never looks like an earned reward.
    return "failed";
}

std::optional<VideoResult> parse_video_result(std::string_view name) {
    for (VideoResult r : {VideoResult::finished, VideoResult::skipped, VideoResult::failed}) {
        if (video_result_name(r) == name) return r;
    }
    return std::nullopt;
}

}  // namespace qv
