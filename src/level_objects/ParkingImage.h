#pragma once

#include "level_objects/MissingRefs.h"
#include "platform/scene/Component.h"

namespace qv {

class Image;
class Text;

// The parking indicator. Once the car has entered all four sensors it fills `parking` at 0.3 of
// the image per second of game time (full after 3.33 s) and, 4 s of game time after each frame of
// filling, requests the win. Entering sensor 3 without sensor 2 shows a wrong-parking message,
// cleared 2 s of game time after the last frame in which that held.
class ParkingImage : public Component {
public:
    static constexpr float kFillPerSecond = 0.3f;  // fraction of the image per game second
    static constexpr double kWinDelay = 4.0;       // game seconds from a parked frame to the win
    static constexpr double kMessageTime = 2.0;    // game seconds the message outlives its cause
    static constexpr const char* kWrongParking = "Please park your car properly";

    Text* printtex = nullptr;  // the message line
    Image* parking = nullptr;  // the progress image; its fill_amount (0..1) grows while parked
    bool parked = false;       // all four sensors entered, fill not completed yet

    ParkingImage();

    void start() override;
    void update() override;

    void texoff();         // clears the message line
    Sequence DelayTime();  // waits 4 s, requests the win and hides the progress image

private:
    MissingRefs missing_;
};

}  // namespace qv
