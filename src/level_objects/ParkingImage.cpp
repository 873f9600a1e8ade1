/*
 * Polls the four static sensor flags every frame and turns them into a warning or a completed
 * parking. While `parked` holds, update() starts a delayed win sequence and advances the fill; the
 * first update that finds the image full resets the flags. Later work runs through texoff(),
 * called by its bound name, and the DelayTime() coroutine.
 */
#include "level_objects/ParkingImage.h"

#include <algorithm>

#include "level/Gamemanager.h"
#include "level_objects/ParkingSensors.h"
#include "platform/app/DebugLog.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Widgets.h"

namespace qv {

ParkingImage::ParkingImage() {
    bind("texoff", &ParkingImage::texoff);
}

void ParkingImage::start() {
    parked = false;
}

void ParkingImage::update() {
    // `parked` latches, so the fill goes on without the flags being tested again.
    if (P1::parking1 && P2::parking2 && P3::parking3 && P4::parking4) parked = true;

    // Every wrong frame schedules its own clearing, so the message goes 2 s after the last one.
    if (P3::parking3 && !P2::parking2) {
        invoke_after("texoff", kMessageTime);
        if (missing_.check(printtex, *this, "ParkingImage", "printtex")) {
            printtex->text.clear();
            printtex->text = kWrongParking;
        }
    }

    if (!parked) return;
    // A win request follows 4 s after every parked frame, not just the first.
    start_sequence(DelayTime());
    if (!missing_.check(parking, *this, "ParkingImage", "parking")) return;
    if (parking->fill_amount < 1.0f) {
        const float step = static_cast<float>(clock().delta_time()) * kFillPerSecond;
        // From 0.99 a step of 0.03 would give 1.02; the cap makes it exactly 1, and the next
        // update takes the reset path.
        parking->fill_amount = std::min(1.0f, parking->fill_amount + step);
        return;
    }
    log().write("LevelCompleteeeeeeeeeeeeeeeeeeeeeeeee");
    // The flags must go together with `parked`, or the next update would set it again.
    P1::parking1 = false;
    P2::parking2 = false;
    P3::parking3 = false;
    P4::parking4 = false;
    parked = false;
}

void ParkingImage::texoff() {
    if (missing_.check(printtex, *this, "ParkingImage", "printtex")) printtex->text.clear();
}

Sequence ParkingImage::DelayTime() {
    co_await wait(kWinDelay);
    Gamemanager::LevelComplete = 1;
    if (missing_.check(parking, *this, "ParkingImage", "parking")) parking->set_enabled(false);
}

}  // namespace qv
