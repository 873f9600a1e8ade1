#pragma once

namespace qv {

class Engine;
class Console;

// Registers every scene of the game with its builder (the table is in GameScenes.cpp).
void register_game_scenes(Engine& engine);
// The game's own console commands and fields.
void register_game_console(Engine& engine, Console& console);

}  // namespace qv
