#pragma once

namespace qv {

// Reads what the system keeps for itself at the screen's edges (a notch, rounded corners, a
// gesture bar) into ScreenLayout::system_insets. The browser reports it through the page's CSS
// safe-area insets, refreshed when the page is resized or turned; a desktop window has none.
void refresh_system_insets();

}  // namespace qv
