#pragma once

#include <filesystem>

#include "platform/store/SaveLock.h"

namespace qv {

// The browser build's claim on the save: one tab at a time. The page takes the Web Lock
// "quorvale-save" before the game starts (web/qv-page.js) and holds it while the tab lives; this
// hands its outcome to the store as a SaveLocker. Releasing the returned lock lets the lock go, so
// another tab may take the save when it next starts. Outside a browser the save is never taken.
SaveLockAttempt claim_for_this_tab(const std::filesystem::path& save_file);

}  // namespace qv
