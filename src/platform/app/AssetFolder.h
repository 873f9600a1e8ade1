#pragma once

#include <filesystem>
#include <string>

namespace qv {

// Where the game's assets (levels/, fonts/) are. The launcher settles it once at start-up; until
// then the first use looks for them beside the running binary.
const std::filesystem::path& asset_folder();
void set_asset_folder(std::filesystem::path folder);

// The first of these that holds the game's assets: beside an installed binary
// (<bin>/../share/quorvale/assets), an assets/ folder next to the binary, and the source tree the
// binary was built from. Empty when none does; `tried` then lists the places looked at.
std::filesystem::path find_asset_folder(const std::filesystem::path& binary, std::string* tried);
// Whether `folder` holds the game's assets, and if not, what is missing.
bool holds_assets(const std::filesystem::path& folder, std::string* missing);
// The running binary, as the kernel names it.
std::filesystem::path running_binary();

}  // namespace qv
