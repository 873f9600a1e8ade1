#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One console line and what its answer must contain (a subset of its fields).
struct Step {
    const char* command;
    const char* expect;  // JSON object of expected fields; "" = just {"ok":true}
};

// A new player's road through the whole game, headless, from a fresh data folder.
const Step kRoad[] = {
    {R"({"cmd":"frames","n":1})", ""},  // the first frame starts the menu
    {R"({"cmd":"active","name":"mainloading"})", R"({"active":true})"},
    {R"({"cmd":"seconds","s":3.2})", ""},
    {R"({"cmd":"active","name":"mainpanel"})", R"({"active":false})"},
    {R"({"cmd":"seconds","s":0.1})", ""},  // 3.3 s: the loading screen gives way
    {R"({"cmd":"active","name":"mainpanel"})", R"({"active":true})"},
    {R"({"cmd":"active","name":"mainloading"})", R"({"active":false})"},
    {R"({"cmd":"get","key":"Score"})", R"({"int":0})"},
    {R"({"cmd":"press","action":"ClickBeginer"})", ""},
    {R"({"cmd":"active","name":"GaragePanel"})", R"({"active":true})"},
    {R"({"cmd":"field","name":"PlayGame.levelmode"})", R"({"value":0})"},
    {R"({"cmd":"press","action":"SelectCharcter"})", ""},
    {R"({"cmd":"frames","n":2})", ""},  // loaded at the end of one frame, started in the next
    {R"({"cmd":"scene"})", R"({"scene":"LevelSelection"})"},
    {R"({"cmd":"get","key":"Car"})", R"({"int":0})"},
    {R"({"cmd":"active","name":"Begineerpanel"})", R"({"active":true})"},
    {R"({"cmd":"button","name":"Levels[0]"})", R"({"interactable":false,"action":"Level2"})"},
    {R"({"cmd":"press","action":"Level1"})", ""},
    {R"({"cmd":"seconds","s":2.9})", ""},
    {R"({"cmd":"scene"})", R"({"scene":"LevelSelection"})"},  // the loading sequence takes 3 s
    {R"({"cmd":"seconds","s":1.0})", ""},
    {R"({"cmd":"scene"})", R"({"scene":"NewMainScene"})"},
    {R"({"cmd":"text","name":"hitText"})", R"({"text":"0 / 3"})"},
    {R"({"cmd":"autopilot","on":true})", ""},
    {R"({"cmd":"seconds","s":25})", ""},
    {R"({"cmd":"active","name":"LevelCompletePanel"})", R"({"active":true})"},
    {R"({"cmd":"text","name":"hitText"})", R"({"text":"0 / 3"})"},
    {R"({"cmd":"get","key":"Score"})", R"({"int":100})"},
    {R"({"cmd":"get","key":"level1"})", R"({"int":1})"},
    {R"({"cmd":"press","action":"NextLevel"})", ""},
    {R"({"cmd":"frames","n":2})", ""},
    {R"({"cmd":"scene"})", R"({"scene":"LevelSelection"})"},
    {R"({"cmd":"active","name":"Begineerpanel"})", R"({"active":true})"},
    {R"({"cmd":"button","name":"Levels[0]"})", R"({"interactable":true})"},  // level 2 open
    {R"({"cmd":"get","key":"Level"})", R"({"int":1})"},
    // Play it again, pause, and restart: the level comes back without a press.
    {R"({"cmd":"press","action":"Level1"})", ""},
    {R"({"cmd":"seconds","s":4})", ""},
    {R"({"cmd":"scene"})", R"({"scene":"NewMainScene"})"},
    {R"({"cmd":"press","action":"Pause"})", ""},
    {R"({"cmd":"scene"})", R"({"time_scale":0.0})"},
    {R"({"cmd":"press","action":"Restart"})", ""},
    {R"({"cmd":"frames","n":1})", ""},
    {R"({"cmd":"scene"})", R"({"scene":"LevelSelection"})"},
    {R"({"cmd":"seconds","s":4})", ""},
    {R"({"cmd":"scene"})", R"({"scene":"NewMainScene"})"},
    {R"({"cmd":"field","name":"Gamemanager.getLevel"})", R"({"value":1})"},
    // Home, a car, and back from the level selection: the car panel opens at once.
    {R"({"cmd":"press","action":"Pause"})", ""},
    {R"({"cmd":"press","action":"Home"})", ""},
    {R"({"cmd":"frames","n":2})", ""},
    {R"({"cmd":"scene"})", R"({"scene":"MainMenu","time_scale":1.0})"},
    {R"({"cmd":"active","name":"mainloading"})", R"({"active":true})"},
    {R"({"cmd":"seconds","s":3.4})", ""},
    {R"({"cmd":"press","action":"ClickAdv"})", ""},
    {R"({"cmd":"press","action":"SelectCharcter"})", ""},
    {R"({"cmd":"frames","n":2})", ""},
    {R"({"cmd":"active","name":"Advancepanel"})", R"({"active":true})"},
    {R"({"cmd":"press","action":"BacktoMain"})", ""},
    {R"({"cmd":"frames","n":2})", ""},
    {R"({"cmd":"scene"})", R"({"scene":"MainMenu"})"},
    {R"({"cmd":"active","name":"GaragePanel"})", R"({"active":true})"},
    {R"({"cmd":"active","name":"mainloading"})", R"({"active":false})"},
    {R"({"cmd":"get","key":"Score"})", R"({"int":100})"},
    {R"({"cmd":"quit"})", ""},
};

// Runs the game headless on a fresh data folder with these console lines and checks each answer.
void play(const std::vector<std::pair<std::string, std::string>>& road, const char* tag) {
    const fs::path dir =
        fs::temp_directory_path() / ("qv-e2e-" + std::string(tag) + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream in(dir / "in.txt");
        for (const auto& s : road) in << s.first << '\n';
    }
    const std::string cmd = std::string(QUORVALE_BIN) + " --headless --console --data-dir " +
                            (dir / "save").string() + " < " + (dir / "in.txt").string() + " > " +
                            (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream out(dir / "out.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), road.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const json answer = json::parse(lines[i]);
        ASSERT_TRUE(answer.value("ok", false)) << road[i].first << " -> " << lines[i];
        if (road[i].second.empty()) continue;
        const json expected = json::parse(road[i].second);
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            EXPECT_EQ(answer[it.key()], it.value())
                << "step " << i << ": " << road[i].first << " -> " << lines[i];
        }
    }
    fs::remove_all(dir);
}

TEST(GameFlowTest, FromTheLoadingScreenToTheNextLevelAndBack) {
    std::vector<std::pair<std::string, std::string>> road;
    for (const Step& s : kRoad) road.emplace_back(s.command, s.expect);
    play(road, "road");
}

// A phone's Back (the console's "back", as the Android package's Back key sends it) closes what
// is open first; on the bare main menu it asks whether to leave, and Leave ends the game.
TEST(GameFlowTest, BackClosesTheOpenPanelThenAsksToLeave) {
    const std::vector<std::pair<std::string, std::string>> road = {
        {R"({"cmd":"frames","n":1})", ""},
        {R"({"cmd":"back"})", R"({"taken":false})"},  // the loading screen has no back
        {R"({"cmd":"seconds","s":3.4})", ""},
        {R"({"cmd":"press","action":"ClickBeginer"})", ""},
        {R"({"cmd":"back"})", R"({"taken":true})"},
        {R"({"cmd":"frames","n":1})", ""},
        {R"({"cmd":"active","name":"GaragePanel"})", R"({"active":false})"},
        {R"({"cmd":"active","name":"ExitPanelObj"})", R"({"active":false})"},
        {R"({"cmd":"back"})", R"({"taken":true})"},
        {R"({"cmd":"seconds","s":1})", ""},
        {R"({"cmd":"active","name":"ExitPanelObj"})", R"({"active":true})"},
        {R"({"cmd":"press","action":"Exit"})", ""},
    };
    play(road, "back");
}

// A new player opens and wins every level in turn, each by its autopilot, with no hit. The level
// selection shows the panel of the level just played, so the first level of the next panel is
// reached through the main menu's difficulty buttons, as a player would.
TEST(GameFlowTest, AFreshSaveOpensAndWinsEveryLevel) {
    std::vector<std::pair<std::string, std::string>> road = {
        {R"({"cmd":"frames","n":1})", ""},
        {R"({"cmd":"seconds","s":3.4})", ""},
        {R"({"cmd":"press","action":"ClickBeginer"})", ""},
        {R"({"cmd":"press","action":"SelectCharcter"})", ""},
        {R"({"cmd":"frames","n":2})", ""},
    };
    int cash = 0;
    for (int n = 1; n <= 25; ++n) {
        const std::string level = std::to_string(n);
        road.push_back({R"({"cmd":"press","action":"Level)" + level + "\"}", ""});
        road.push_back({R"({"cmd":"seconds","s":3.5})", ""});
        road.push_back({R"({"cmd":"scene"})", R"({"scene":"NewMainScene"})"});
        road.push_back({R"({"cmd":"autopilot","on":true})", ""});
        road.push_back({R"({"cmd":"seconds","s":75})", ""});
        road.push_back({R"({"cmd":"active","name":"LevelCompletePanel"})", R"({"active":true})"});
        road.push_back({R"({"cmd":"text","name":"hitText"})", R"({"text":"0 / 3"})"});
        road.push_back({R"({"cmd":"get","key":"level)" + level + "\"}", R"({"int":1})"});
        cash += 100 * (n <= 15 ? n : n - 10);
        if (n == 9 || n == 19) {
            road.push_back({R"({"cmd":"press","action":"Home"})", ""});
            road.push_back({R"({"cmd":"frames","n":2})", ""});
            road.push_back({R"({"cmd":"seconds","s":3.4})", ""});
            road.push_back({R"({"cmd":"press","action":")" +
                                std::string(n == 9 ? "ClickAdv" : "ClickExp") + "\"}",
                            ""});
            road.push_back({R"({"cmd":"press","action":"SelectCharcter"})", ""});
        } else if (n < 25) {
            road.push_back({R"({"cmd":"press","action":"NextLevel"})", ""});
        }
        road.push_back({R"({"cmd":"frames","n":2})", ""});
    }
    road.push_back({R"({"cmd":"get","key":"Score"})", R"({"int":)" + std::to_string(cash) + "}"});
    road.push_back({R"({"cmd":"quit"})", ""});
    play(road, "all");
}

}  // namespace
