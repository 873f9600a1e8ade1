#pragma once

#include "level_objects/MissingRefs.h"
#include "platform/scene/Component.h"

namespace qv {

// Reveal triggers: when the car enters the volume they show one or two scene objects, in the
// order of their fields. None of them hides anything again; a second entry changes nothing.

// Shared entry handling of the family; not placed in scenes on its own.
class RevealTrigger : public Component {
public:
    void on_trigger_enter(GameObject& other) override;

protected:
    struct Shown {
        const char* field;
        GameObject* object;
    };
    // Shows this trigger's objects, in order, through show().
    virtual void reveal() = 0;
    // `component` is the class name for the log line of a missing field.
    void show(const char* component, Shown first);
    void show(const char* component, Shown first, Shown second);

private:
    MissingRefs missing_;
};

class FirstFloor : public RevealTrigger {
public:
    GameObject* Token1flor = nullptr;

protected:
    void reveal() override { show("FirstFloor", {"Token1flor", Token1flor}); }
};

class Token1flor : public RevealTrigger {
public:
    GameObject* Token1floor = nullptr;
    GameObject* Token2floor = nullptr;

protected:
    void reveal() override {
        show("Token1flor", {"Token1floor", Token1floor}, {"Token2floor", Token2floor});
    }
};

class Token3flor : public RevealTrigger {
public:
    GameObject* Token1floor = nullptr;
    GameObject* Token2floor = nullptr;

protected:
    void reveal() override {
        show("Token3flor", {"Token1floor", Token1floor}, {"Token2floor", Token2floor});
    }
};

class Token9flor : public RevealTrigger {
public:
    GameObject* Token1floor = nullptr;
    GameObject* Token2floor = nullptr;

protected:
    void reveal() override {
        show("Token9flor", {"Token1floor", Token1floor}, {"Token2floor", Token2floor});
    }
};

class Token11flor : public RevealTrigger {
public:
    GameObject* Token1floor = nullptr;
    GameObject* Token2floor = nullptr;

protected:
    void reveal() override {
        show("Token11flor", {"Token1floor", Token1floor}, {"Token2floor", Token2floor});
    }
};

class Token13flor : public RevealTrigger {
public:
    GameObject* Token1floor = nullptr;

protected:
    void reveal() override { show("Token13flor", {"Token1floor", Token1floor}); }
};

class Token15flor : public RevealTrigger {
public:
    GameObject* Token1floor = nullptr;
    GameObject* Token2floor = nullptr;

protected:
    void reveal() override {
        show("Token15flor", {"Token1floor", Token1floor}, {"Token2floor", Token2floor});
    }
};

class Level6Parking : public RevealTrigger {
public:
    GameObject* Token6floor = nullptr;
    GameObject* Token61floor = nullptr;

protected:
    void reveal() override {
        show("Level6Parking", {"Token6floor", Token6floor}, {"Token61floor", Token61floor});
    }
};

class ParkingToken : public RevealTrigger {
public:
    GameObject* Token1 = nullptr;
    GameObject* Token2 = nullptr;

protected:
    void reveal() override { show("ParkingToken", {"Token1", Token1}, {"Token2", Token2}); }
};

}  // namespace qv
