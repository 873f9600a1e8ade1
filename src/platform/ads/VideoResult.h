#pragma once

#include <optional>
#include <string_view>

namespace qv {

// How a video ad ended, as a network reports it to the game.
enum class VideoResult {
    finished,  // ran to its end: a rewarded video earns its reward
    skipped,   // closed before its end
    failed,    // could not play (none loaded, or the network failed to show it)
};

// "finished", "skipped", "failed": the names the console uses.
std::string_view video_result_name(VideoResult result);
std::optional<VideoResult> parse_video_result(std::string_view name);

}  // namespace qv
