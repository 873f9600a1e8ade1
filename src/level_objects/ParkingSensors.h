#pragma once

#include "platform/scene/Component.h"

namespace qv {

// The four sensors of a parking bay; each flag says the car has entered that sensor. A sensor
// clears its own flag when the scene starts; leaving the sensor keeps it set (the parking
// indicator clears all four once its fill completes). Every entry writes the sensor's number to
// the debug log, whatever entered.
class P1 : public Component {
public:
    static inline bool parking1 = false;

    void start() override;
    void on_trigger_enter(GameObject& other) override;
};

class P2 : public Component {
public:
    static inline bool parking2 = false;

    void start() override;
    void on_trigger_enter(GameObject& other) override;
};

class P3 : public Component {
public:
    static inline bool parking3 = false;

    void start() override;
    void on_trigger_enter(GameObject& other) override;
};

class P4 : public Component {
public:
    static inline bool parking4 = false;

    void start() override;
    void on_trigger_enter(GameObject& other) override;
};

}  // namespace qv
