/*
 * Builds store page links; only the id is encoded, so host and path must already be fit for a URL.
 */
#include "settings/StoreLinks.h"

namespace qv {

std::string url_encode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so c >> 4 stays within 0..15 for bytes above 127: 0xE9 becomes "%E9".
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
                                c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string store_link(std::string_view host, std::string_view path, std::string_view id) {
    return "https://" + std::string(host) + std::string(path) + "?id=" + url_encode(id);
}

}  // namespace qv
