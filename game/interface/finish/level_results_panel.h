#pragma once
// The results panel of the finish page: one row per task (hide mode) or per hider (seek
// mode), the done ones first, ticked one after another 0.25 s apart in real time while the
// coin total under them counts up. The sums are final as soon as ShowResults returns; only
// the display runs on.
//
// A tick step belongs to the tween timeline, not to the panel: a step that comes due after
// its row was cleared finds the row gone and does nothing.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine
namespace Engine::UI {
class Text;
class Toggle;
}  // namespace Engine::UI
namespace Shadehold::Characters::Survivor {
class Survivor;
}
namespace Shadehold::LevelTasks {
class GameplayTask;
}

namespace Shadehold::UserInterface::Finish {

struct LevelResultsPanelDef {
    Engine::Transform* targetsContainer = nullptr;  // receives the rows; null: the panel
    Engine::Template victimFrameTemplate{};         // root carries a VictimFrame and its Toggle
    Engine::Template taskFrameTemplate{};           // root carries a TaskFrame
    Engine::UI::Text* rewardText = nullptr;
    Engine::UI::Text* panelTitle = nullptr;
    Engine::UI::Toggle* keyToggle = nullptr;  // on: this level's key is not owned yet
};

class LevelResultsPanel : public Engine::Component {
public:
    static constexpr std::string_view TasksTitle = "Tasks completed";
    static constexpr std::string_view SurvivorsTitle = "Hiders revealed";
    // Real-time seconds between two ticks.
    static constexpr float TickInterval = 0.25f;

    // A row on the panel and the entry of the given list it stands for.
    struct Row {
        Engine::Ref<Engine::GameObject> object;
        size_t sourceIndex = 0;
        bool done = false;
    };

    explicit LevelResultsPanel(LevelResultsPanelDef def = {});

    // Raised once per ShowResults, when RewardCoins holds the final sum.
    Engine::Event<> OnRewardCalculated;

    // Hide mode: a row per task, completed tasks first (each group in the given order);
    // RewardCoins = completed × rewardPerTask. Absent tasks count as not completed.
    void ShowResults(std::span<LevelTasks::GameplayTask* const> tasks, int rewardPerTask,
                     bool hasKey);
    // Seek mode: a row per survivor, dead ones first, read as revealed.
    void ShowResults(std::span<Characters::Survivor::Survivor* const> survivors, int rewardPerTask,
                     bool hasKey);

    // Destroys the rows (end of frame), shows "0 <sprite=0>" and sets RewardCoins to 0.
    void ClearPreviousResults();
    // "{0} <sprite=0>", with a punch of the text's scale (0.5 over 0.25 s, from scale 1).
    void SetRewardText(int reward);

    int RewardCoins() const { return _rewardCoins; }
    void SetRewardCoins(int coins) { _rewardCoins = coins; }
    const std::vector<Row>& Rows() const { return _rows; }
    Engine::UI::Text* RewardText() const { return _rewardText.Get(); }
    Engine::UI::Text* PanelTitle() const { return _panelTitle.Get(); }
    Engine::UI::Toggle* KeyToggle() const { return _keyToggle.Get(); }

    // Resets the reward text's scale, kills its punch without completing it, clears the rows.
    void OnDisable() override;

private:
    enum class RowKind { Task, Victim };
    void ShowRows(RowKind kind, const std::vector<bool>& done, int rewardPerTask, bool hasKey);

    Engine::Ref<Engine::GameObject> _targetsContainer;
    Engine::Template _victimFrameTemplate;
    Engine::Template _taskFrameTemplate;
    Engine::Ref<Engine::UI::Text> _rewardText;
    Engine::Ref<Engine::UI::Text> _panelTitle;
    Engine::Ref<Engine::UI::Toggle> _keyToggle;
    int _rewardCoins = 0;
    std::vector<Row> _rows;
};

}  // namespace Shadehold::UserInterface::Finish
