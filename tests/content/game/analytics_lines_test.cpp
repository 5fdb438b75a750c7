// The analytics file of a lost hide level, as the desktop game writes it: the level's start,
// its loss and its frame rate, byte for byte but for each line's time.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/analytics/analytics.h"
#include "engine/device/device_info.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/levels_manager.h"
#include "game_test_util.h"
#include "tests/engine/storage/temp_folder.h"

using namespace Shadehold;

namespace {

// Plays a level through the on-screen controls with a JSON lines backend writing to a temporary
// folder, then reads that file back and compares it with the expected text. The playing happens in
// an inner block, so the run is over before the file is opened. Each line is parsed, filtered by
// name and stripped of its time, then written out again for the comparison. The order of the lines
// and of the keys within them therefore counts.
TEST(AnalyticsLines, ALostHideLevelWritesItsStartLossAndFrameRate) {
    const TempFolder folder;
    const std::filesystem::path file = folder.Path() / "analytics.jsonl";
    {
        GameTest::Run run(5);
        // The backend is swapped before the level is started, or the Start line would miss the
        // file.
        run.runtime.GetService<Engine::AnalyticsService>().SetBackend(
            std::make_unique<Engine::JsonLinesAnalytics>(file));
        Engine::ScriptedInput hand(run.runtime);
        Engine::ScriptedPointer& finger = hand.Finger(0);
        UserInterface::UISystem& ui = *UserInterface::UISystem::Instance();
        ASSERT_TRUE(GameTest::StartFromLobby(hand, finger, ui, false));
        ASSERT_TRUE(GameTest::PassOfferAndTutorial(hand, finger, *ui.GameplayPage()));
        auto* level = LevelOrganization::LevelsManager::Instance()->CurrentLevel();
        bool caught = false;
        // A loss by time passes true and leaves the flag false, so the wait below ends well only
        // if the hunter catches the player within 7200 frames, two minutes.
        level->CurrentGameMode()->OnLose().Add([&](bool byTime) { caught = !byTime; });
        // The player stands still: the hunter comes.
        ASSERT_TRUE(GameTest::StepUntil(hand, 60 * 120, [&] { return caught; }));
        ASSERT_TRUE(GameTest::CloseLeaderBoard(hand, finger, ui));
        ASSERT_TRUE(GameTest::SkipFinishPage(hand, finger, ui));
    }
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string text; std::getline(in, text);) {
        // The ordered variant keeps the keys as they stand in the file. The plain json type would
        // sort them and hide a change in their order.
        nlohmann::ordered_json line = nlohmann::ordered_json::parse(text);
        ASSERT_TRUE(line.contains("time"));
        if (!line["name"].get<std::string>().starts_with("Level")) continue;  // the ads' events
        line.erase("time");
        lines.push_back(line.dump());
    }
    // Dumping the model as JSON adds the quotes and any escapes, so it can be joined into the
    // expected line as it is on any machine.
    const std::string model = nlohmann::json(Engine::Device::Model()).dump();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"name":"LevelProgression","parameters":{"ProgressionType":"Start",)"
                         R"("level_id":"level_01","GameMode":"Hide"}})",
                         R"({"name":"LevelProgression","parameters":{"ProgressionType":"Lose",)"
                         R"("level_id":"level_01","GameMode":"Hide"}})",
                         R"({"name":"LevelAverageFPS","parameters":{"level_id":"level_01",)"
                         R"("AverageFPS":"60","DeviceModel":)" +
                             model + "}}"}));
}

}  // namespace
