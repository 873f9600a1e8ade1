#pragma once

namespace qv {

// Asks the system to turn the game to landscape. The browser allows it only from a tap and
// mostly in full screen (the Screen Orientation API); it answers later, so true means only that
// the request went out. A desktop has nothing to turn: false.
bool request_landscape();

}  // namespace qv
