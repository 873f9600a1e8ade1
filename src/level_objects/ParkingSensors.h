#pragma once

#include "platform/scene/Component.h"

namespace qv {

// The four sensors of a parking bay; each flag says the car has entered that sensor.
class P1 : public Component {
public:
    static inline bool parking1 = false;
};

class P2 : public Component {
public:
    static inline bool parking2 = false;
};

class P3 : public Component {
public:
    static inline bool parking3 = false;
};

class P4 : public Component {
public:
    static inline bool parking4 = false;
};

}  // namespace qv
