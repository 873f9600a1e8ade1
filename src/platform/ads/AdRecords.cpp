/*
 * Renders a recorded call as text, arguments unquoted; without arguments it gives "name()".
 */
#include "platform/ads/AdRecords.h"

namespace qv {

std::string AdCall::text() const {
    std::string out = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out += ", ";
        out += args[i];
    }
    return out + ")";
}

}  // namespace qv
