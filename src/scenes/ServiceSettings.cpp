/*
 * Keeps one read-only settings object, built from the struct's defaults on the first call.
 */
#include "scenes/ServiceSettings.h"

namespace qv {

const ServiceSettings& service_settings() {
    static const ServiceSettings settings;
    return settings;
}

}  // namespace qv
