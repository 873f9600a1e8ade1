#pragma once

#include <string_view>

namespace qv {

// This build's identity: version, commit (and a digest of changes not committed), compiler and
// build type, e.g. "0.1-4c8db63a1b2c-GNU-12.2.0-RelWithDebInfo". Two builds that may compute a
// car's way differently have different identities.
std::string_view build_id();

}  // namespace qv
