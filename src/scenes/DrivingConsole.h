#pragma once

namespace qv {

class Console;
class Engine;

// The console's driving commands: drive, place, autopilot, route, car.
void register_driving_console(Engine& engine, Console& console);

}  // namespace qv
