#include "platform/ui/SystemInsets.h"

#include "platform/ui/ScreenLayout.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A hidden probe padded by the page's safe-area insets; its computed padding is the inset in CSS
// pixels, which are the browser window's points. Measured once and again on every resize or turn,
// so a frame only reads four numbers. Needs viewport-fit=cover, which the page's shell sets.
EM_JS(double, qv_safe_inset, (int edge), {
    if (!Module.qvInsets) {
        var probe = document.createElement("div");
        probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;" +
            "pointer-events:none;padding:env(safe-area-inset-top) env(safe-area-inset-right) " +
            "env(safe-area-inset-bottom) env(safe-area-inset-left)";
        document.body.appendChild(probe);
        var measure = function() {
            var s = getComputedStyle(probe);
            Module.qvInsets = [parseFloat(s.paddingLeft) || 0, parseFloat(s.paddingTop) || 0,
                               parseFloat(s.paddingRight) || 0, parseFloat(s.paddingBottom) || 0];
        };
        measure();
        window.addEventListener("resize", measure);
        window.addEventListener("orientationchange", measure);
    }
    return Module.qvInsets[edge];
});
#endif

namespace qv {

void refresh_system_insets() {
#ifdef __EMSCRIPTEN__
    ScreenLayout::system_insets = SafeInsets{static_cast<float>(qv_safe_inset(0)),
                                             static_cast<float>(qv_safe_inset(1)),
                                             static_cast<float>(qv_safe_inset(2)),
                                             static_cast<float>(qv_safe_inset(3))};
#endif
}

}  // namespace qv
