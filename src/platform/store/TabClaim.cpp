#include "platform/store/TabClaim.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace qv {

namespace {

#ifdef __EMSCRIPTEN__
// 1: this tab holds the lock; 0: another tab does.
EM_JS(int, page_claimed_save, (), { return Module.qvPage && !Module.qvPage.saveClaimed ? 0 : 1; });
EM_JS(void, page_release_save, (), {
    if (Module.qvPage) Module.qvPage.releaseSave();
});
#else
int page_claimed_save() {
    return 1;
}
void page_release_save() {}
#endif

class TabLock : public SaveLock {
public:
    ~TabLock() override { page_release_save(); }
};

}  // namespace

SaveLockAttempt claim_for_this_tab(const std::filesystem::path&) {
    SaveLockAttempt attempt;
    if (page_claimed_save()) {
        attempt.lock = std::make_unique<TabLock>();
    } else {
        // The save's folder means nothing to a player in a browser: say what holds it.
        attempt.in_use = true;
        attempt.in_use_words = SaveInUseWords{
            "another tab has this save open",
            "another tab of this game has the saved progress open",
            "Another tab of this game already has your saved progress open, so this tab leaves "
            "it alone: what you do here is kept only until this tab is closed or reloaded. Close "
            "the other tab and reload this one to play on."};
    }
    return attempt;
}

}  // namespace qv
