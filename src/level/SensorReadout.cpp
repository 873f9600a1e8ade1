#include "level/SensorReadout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiPainter.h"

namespace qv {

int SensorReadout::lit(std::optional<float> metres) {
    if (!metres || !std::isfinite(*metres)) return 0;
    int n = 0;
    for (float under : kBarUnder) n += *metres < under ? 1 : 0;
    return n;
}

void SensorReadout::draw(UiPainter& painter, const UiBox& box) const {
    painter.fill(box, back_colour, std::min(box.w * 0.5f, 14.0f));
    // The car in the middle, a third of the height; the bars fill the rest, ahead above it.
    const float pad = box.w * 0.18f;
    const float car_h = box.h / 3.0f;
    const UiBox car{box.x + box.w * 0.3f, box.y + box.h * 0.5f - car_h * 0.5f, box.w * 0.4f,
                    car_h};
    painter.fill(car, car_colour, car.w * 0.3f);
    const float span = (box.h - car_h) * 0.5f - pad;  // from the bumper to the edge, each end
    const float step = span / kBars;
    const float bar_h = step * 0.62f;
    const int front = lit(front_m), rear = lit(rear_m);
    for (int k = 0; k < kBars; ++k) {
        // Bar k counts from the outside in: the last one sits at the bumper.
        const float out = (kBars - 1 - k) * step + step * 0.2f;  // from the bumper
        const float w = box.w - 2 * pad;
        const UiBox ahead{box.x + pad, car.y - out - bar_h, w, bar_h};
        const UiBox behind{box.x + pad, car.y + car.h + out, w, bar_h};
        painter.fill(ahead, k < front ? bar_colour[k] : off_colour, bar_h * 0.4f);
        painter.fill(behind, k < rear ? bar_colour[k] : off_colour, bar_h * 0.4f);
    }
}

}  // namespace qv
