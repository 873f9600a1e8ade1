#pragma once

#include <string>
#include <string_view>

namespace qv {

// Links to the app store's web pages: https://HOST/PATH?id=VALUE with the value URL-encoded.
std::string store_link(std::string_view host, std::string_view path, std::string_view id);
std::string url_encode(std::string_view text);

inline constexpr const char* kGamePagePath = "/store/apps/details";
inline constexpr const char* kMakerPagePath = "/store/apps/developer";

}  // namespace qv
