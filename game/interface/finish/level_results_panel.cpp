/*
 * Turns a list of tasks or survivors into result rows, a coin sum and a timed count-up. Both
 * ShowResults overloads reduce their entries to done flags and pass them to ShowRows, which clears
 * the old rows, orders the flags, creates rows and adds up the reward in one pass. The visible
 * ticks are delayed calls that run later and touch the panel only through weak references. Rows
 * and the running sum are shared state, so each showing has to start from ClearPreviousResults.
 */
#include "game/interface/finish/level_results_panel.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/characters/survivor/survivor.h"
#include "game/interface/finish/task_frame.h"
#include "game/interface/finish/victim_frame.h"
#include "game/interface/text_formats.h"
#include "game/level_flow/gameplay_task.h"

namespace Shadehold::UserInterface::Finish {

namespace {
constexpr Engine::Vector3 RewardPunch{0.5f, 0.5f, 0.5f};
constexpr float RewardPunchDuration = 0.25f;

void Tick(Engine::GameObject& row, bool isVictim) {
    if (isVictim) {
        if (VictimFrame* frame = row.GetComponent<VictimFrame>()) frame->SetKilled(true);
    } else if (TaskFrame* frame = row.GetComponent<TaskFrame>()) {
        frame->SetComplete(true);
    }
}
}  // namespace

LevelResultsPanel::LevelResultsPanel(LevelResultsPanelDef def)
    : _targetsContainer(def.targetsContainer ? &def.targetsContainer->GetGameObject() : nullptr),
      _victimFrameTemplate(std::move(def.victimFrameTemplate)),
      _taskFrameTemplate(std::move(def.taskFrameTemplate)),
      _rewardText(def.rewardText),
      _panelTitle(def.panelTitle),
      _keyToggle(def.keyToggle) {}

void LevelResultsPanel::ShowResults(std::span<LevelTasks::GameplayTask* const> tasks,
                                    int rewardPerTask, bool hasKey) {
    // The flags are copied out here, so the delayed ticks never go back to the tasks themselves.
    std::vector<bool> done;
    done.reserve(tasks.size());
    for (const LevelTasks::GameplayTask* task : tasks) done.push_back(task && task->Completed);
    ShowRows(RowKind::Task, done, rewardPerTask, hasKey);
}

void LevelResultsPanel::ShowResults(std::span<Characters::Survivor::Survivor* const> survivors,
                                    int rewardPerTask, bool hasKey) {
    std::vector<bool> done;
    done.reserve(survivors.size());
    for (const auto* survivor : survivors) done.push_back(survivor && survivor->IsDead);
    ShowRows(RowKind::Victim, done, rewardPerTask, hasKey);
}

void LevelResultsPanel::ShowRows(RowKind kind, const std::vector<bool>& done, int rewardPerTask,
                                 bool hasKey) {
    // Must come first: rows are appended and coins are added below, so leftovers from an earlier
    // showing would be counted again.
    ClearPreviousResults();
    const bool isVictim = kind == RowKind::Victim;
    if (Engine::UI::Text* title = _panelTitle.Get()) {
        title->SetText(std::string(isVictim ? SurvivorsTitle : TasksTitle));
    }
    if (Engine::UI::Toggle* key = _keyToggle.Get()) key->SetIsOn(!hasKey);

    std::vector<size_t> order(done.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorts indices rather than flags, so each row can still name its source entry. Flags {no,
    // yes, yes} give the order 1, 2, 0.
    std::stable_partition(order.begin(), order.end(), [&](size_t i) { return done[i]; });

    const Engine::Template& rowTemplate = isVictim ? _victimFrameTemplate : _taskFrameTemplate;
    if (rowTemplate.IsEmpty() && !done.empty()) {
        Engine::Log::Warning("LevelResultsPanel '{}': no {} frame template; sums only", Name(),
                             isVictim ? "victim" : "task");
    }
    Engine::Transform* container =
        _targetsContainer ? &_targetsContainer->GetTransform() : &GetTransform();

    // Only done entries advance the delay. With two done entries at 10 coins each, the ticks fall
    // at 0 s showing 10 and at 0.25 s showing 20, while the sum is 20 as soon as the loop ends.
    float delay = 0;
    for (size_t index : order) {
        Engine::Ref<Engine::GameObject> row;
        if (!rowTemplate.IsEmpty()) {
            row = &rowTemplate.Instantiate(container);
            _rows.push_back({row, index, done[index]});
        }
        if (!done[index]) continue;
        _rewardCoins += rewardPerTask;
        // Copied per step because the member already holds the final sum when later ticks run.
        const int total = _rewardCoins;
        Engine::Ref<LevelResultsPanel> panel(this);
        Engine::Tweening::DelayedCall(delay, [row, panel, total, isVictim] {
            Engine::GameObject* object = row.Get();
            LevelResultsPanel* alive = panel.Get();
            if (!object || !alive) return;
            Tick(*object, isVictim);
            alive->SetRewardText(total);
        });
        delay += TickInterval;
    }
    // Raised for an empty list too, with a sum of 0, and without waiting for the delayed ticks.
    OnRewardCalculated.Invoke();
}

void LevelResultsPanel::ClearPreviousResults() {
    for (const Row& row : _rows) {
        if (Engine::GameObject* object = row.object.Get()) Engine::Destroy(*object);
    }
    _rows.clear();
    if (Engine::UI::Text* text = _rewardText.Get()) text->SetText(FormatCurrency(0));
    _rewardCoins = 0;
}

void LevelResultsPanel::SetRewardText(int reward) {
    Engine::UI::Text* text = _rewardText.Get();
    if (!text) return;
    text->SetText(FormatCurrency(reward));
    Engine::Transform& transform = text->GetTransform();
    // A punch lasts as long as the gap between ticks, so the previous one may still be running;
    // starting from 1 keeps leftover scale from building up.
    transform.SetLocalScale(Engine::Vector3(1));
    Engine::Tweening::PunchScale(transform, RewardPunch, RewardPunchDuration, 0, 1);
}

void LevelResultsPanel::OnDisable() {
    if (Engine::UI::Text* text = _rewardText.Get()) {
        // Killing without completion leaves the scale wherever the punch had taken it, so it is
        // set back explicitly.
        text->GetTransform().SetLocalScale(Engine::Vector3(1));
        Engine::Tweening::Kill(text->GetTransform(), false);
    }
    ClearPreviousResults();
}

}  // namespace Shadehold::UserInterface::Finish
