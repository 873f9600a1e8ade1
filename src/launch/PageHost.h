#pragma once

namespace qv::page_host {

// What the game asks of an app that hosts its page, when there is one (the Android package's
// activity, through web/qv-host.js). In a plain browser tab and on the desktop these do nothing.

// The phone's vibrator, for `milliseconds`.
void vibrate(int milliseconds);
// The game has ended (its Exit): the app closes.
void game_ended();

}  // namespace qv::page_host
