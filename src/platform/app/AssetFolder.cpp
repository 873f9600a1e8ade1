/*
 * Finds the assets folder and keeps the answer for the whole process in one function-local static.
 * asset_folder() searches only while nothing is settled, so a set_asset_folder() call made earlier
 * replaces the search.
 */
#include "platform/app/AssetFolder.h"

#include <optional>
#include <system_error>
#include <vector>

namespace qv {

namespace {

std::optional<std::filesystem::path>& settled() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

}  // namespace

bool holds_assets(const std::filesystem::path& folder, std::string* missing) {
    std::error_code ec;
    for (const char* part : {"levels", "fonts"}) {
        // With the error_code overload a path that cannot be examined counts as not a folder
        // instead of throwing.
        if (!std::filesystem::is_directory(folder / part, ec)) {
            if (missing) *missing = (folder / part).string() + " is not a folder";
            return false;
        }
    }
    return true;
}

std::filesystem::path running_binary() {
    std::error_code ec;
    // On Linux this link leads to the running executable. On failure the empty path makes
    // find_asset_folder() skip the places beside the binary.
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
}

std::filesystem::path find_asset_folder(const std::filesystem::path& binary, std::string* tried) {
    std::vector<std::filesystem::path> places;
    if (!binary.empty()) {
        const std::filesystem::path bin = binary.parent_path();
        places.push_back(bin / QV_INSTALLED_ASSETS);
        places.push_back(bin / "assets");
    }
    places.push_back(QV_SOURCE_ASSETS);
    std::string list;
    for (const std::filesystem::path& p : places) {
        if (holds_assets(p, nullptr)) return p.lexically_normal();
        list += (list.empty() ? "" : ", ") + p.lexically_normal().string();
    }
    if (tried) *tried = list;
    return {};
}

const std::filesystem::path& asset_folder() {
    std::optional<std::filesystem::path>& f = settled();
    // An empty result is settled too, so a failed search is not repeated.
    if (!f) f = find_asset_folder(running_binary(), nullptr);
    return *f;
}

void set_asset_folder(std::filesystem::path folder) {
    settled() = std::move(folder);
}

}  // namespace qv
