/*
 * Passes https links to the opener, if one is set, and logs the outcome of each request.
 */
#include "platform/app/Application.h"

#include "platform/app/DebugLog.h"

namespace qv {

bool Application::open_link(const std::string& url) {
    if (url.rfind("https://", 0) != 0) {
        log_.write("refused to open a link that is not https: " + url);
        return false;
    }
    // Recorded before the opener runs, so opened_links() also holds a link it failed to open.
    opened_.push_back(url);
    if (!link_opener) {
        log_.write("open link: " + url);
        return true;
    }
    if (!link_opener(url)) {
        log_.write("could not open the link " + url + " (no browser?)");
        return false;
    }
    log_.write("open link: " + url);
    return true;
}

}  // namespace qv
