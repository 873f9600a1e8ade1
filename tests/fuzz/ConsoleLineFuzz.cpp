// Any bytes as console input, a few lines at a time, on the headless game with every command
// the launcher registers except the window's: each line gets exactly one JSON answer.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/app/Console.h"
#include "platform/ui/UiConsole.h"
#include "scenes/GameScenes.h"
#include "support/HeadlessGame.h"

namespace {

struct Session {
    Session() {
        qv::register_ui_console(console, game.engine, game.ui);
        qv::register_game_console(game.engine, console);
        // Long runs would only slow the search down; the limit itself is under test too.
        console.time_limit_seconds = 0.02;
        game.engine.scenes().load_now("MainMenu");
    }
    qv::testing::HeadlessGame game;
    qv::Console console{game.engine};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Session session;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (int lines = 0; lines < 8 && !input.empty(); ++lines) {
        const std::size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        const auto answer = nlohmann::json::parse(session.console.handle_line(line));
        if (!answer.is_object() || !answer["ok"].is_boolean()) __builtin_trap();
    }
    return 0;
}
