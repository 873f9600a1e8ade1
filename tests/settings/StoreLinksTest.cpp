/*
 * Tests that store_link builds an https address with the id percent-encoded, and that
 * Application::open_link hands only https links to the installed opener. The opener here is a
 * lambda that counts its calls and reports success or failure as the test chooses.
 */
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/app/DebugLog.h"
#include "settings/StoreLinks.h"

namespace qv {
namespace {

TEST(StoreLinksTest, LinksAreHttpsWithTheIdEncoded) {
    struct Case {
        const char* path;
        const char* id;
        const char* link;
    };
    // Encoding works on bytes: the two UTF-8 bytes of the accented letter become %C3%A9. A space
    // becomes %20 and "/" becomes %2F, while dots stay as they are.
    const Case cases[] = {
        {kGamePagePath, "com.quorvale.parking",
         "https://store.example/store/apps/details?id=com.quorvale.parking"},
        {kMakerPagePath, "Quorvale Games",
         "https://store.example/store/apps/developer?id=Quorvale%20Games"},
        // A value cannot add query keys or leave the path.
        {kMakerPagePath, "a&b=c#d/../e",
         "https://store.example/store/apps/developer?id=a%26b%3Dc%23d%2F..%2Fe"},
        {kGamePagePath, "caf\xc3\xa9", "https://store.example/store/apps/details?id=caf%C3%A9"},
    };
    for (const Case& c : cases) EXPECT_EQ(store_link("store.example", c.path, c.id), c.link);
}

TEST(StoreLinksTest, OnlyHttpsLinksGoOutAndFailuresAreLogged) {
    DebugLog log;
    Application app(log);
    int opened = 0;
    bool browser = true;
    app.link_opener = [&](const std::string&) {
        ++opened;
        return browser;
    };
    EXPECT_FALSE(app.open_link("http://store.example/x"));
    EXPECT_FALSE(app.open_link("file:///etc/passwd"));
    // Still zero: the http and file links were refused before the opener was asked.
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(app.open_link("https://store.example/x"));
    browser = false;  // a desktop without a browser
    EXPECT_FALSE(app.open_link("https://store.example/y"));
    // The failed https link counts too, since it did reach the opener.
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(log.contains("could not open the link https://store.example/y (no browser?)"));
}

}  // namespace
}  // namespace qv
