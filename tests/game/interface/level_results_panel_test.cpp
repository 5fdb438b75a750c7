// The level results: done rows first in a stable order, ticks 0.25 s apart with the coin
// total counting up, sums final at once, and rows cleared or replaced without stray ticks.
#include "game/interface/finish/level_results_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/toggle.h"
#include "game/interface/finish/task_frame.h"
#include "game/interface/finish/victim_frame.h"
#include "game/level_flow/gameplay_task.h"
#include "tests/game/interface/gameplay_test_util.h"

using namespace GameplayTest;
using Shadehold::LevelTasks::GameplayTask;
using Shadehold::LevelTasks::GameplayTaskDef;
using Shadehold::UserInterface::Finish::LevelResultsPanel;
using Shadehold::UserInterface::Finish::LevelResultsPanelDef;
using Shadehold::UserInterface::Finish::TaskFrame;
using Shadehold::UserInterface::Finish::TaskFrameDef;
using Shadehold::UserInterface::Finish::VictimFrame;

namespace {

// Each row gets its own mark as a child object, switched off before TaskFrame receives it as
// completeMark. The mark of a row that is never ticked can then be read through CompleteMark() and
// must still be off. The last lambda gives the root a RectTransform, since rows are laid out
// inside a rectangle.
Template TaskRowTemplate() {
    return Template(
        "TaskRow",
        [](GameObject& root) {
            GameObject& tick = GameObject::Create("Tick", &root.GetTransform());
            tick.SetActive(false);
            root.AddComponent<TaskFrame>(TaskFrameDef{.completeMark = &tick});
        },
        [] { return std::make_unique<RectTransform>(); });
}

// VictimFrame takes no definition here, so no toggle is passed to it. The Toggle goes on the same
// object and is added first, so it is already there when the frame is added.
Template VictimRowTemplate() {
    return Template(
        "VictimRow",
        [](GameObject& root) {
            root.AddComponent<Toggle>();
            root.AddComponent<VictimFrame>();
        },
        [] { return std::make_unique<RectTransform>(); });
}

// The constructor builds one panel with its widgets and row templates. A test then calls
// ShowResults and either reads the panel at once, to see what is settled inside the call, or runs
// the runtime to let the ticks arrive.
class ResultsTest : public testing::Test, public Fixture {
protected:
    // The widgets come before the panel because its definition holds plain pointers to them.
    ResultsTest() {
        GameObject& object = MakeRect("Results", canvas, {0, 0}, {400, 400}).GetGameObject();
        Transform* self = &object.GetTransform();
        container = &MakeRect("Rows", self, {0, 0}, {400, 300});
        reward = &MakeText("Reward", self, {0, 300}, {100, 50});
        title = &MakeText("Title", self, {0, 350}, {100, 50});
        keyToggle = &GameObject::Create("Key", self).AddComponent<Toggle>();
        panel = &object.AddComponent<LevelResultsPanel>(
            LevelResultsPanelDef{.targetsContainer = container,
                                 .victimFrameTemplate = VictimRowTemplate(),
                                 .taskFrameTemplate = TaskRowTemplate(),
                                 .rewardText = reward,
                                 .panelTitle = title,
                                 .keyToggle = keyToggle});
        // The handler reads RewardCoins() while the event is being raised, so a sum still counting
        // up would be caught here. Each event appends one entry, which also lets the tests check
        // how often it was raised.
        panel->OnRewardCalculated.Add([this] { sumsAtEvent.push_back(panel->RewardCoins()); });
    }

    // Tasks named by their place in the list; `done` marks the completed ones.
    std::vector<GameplayTask*> Tasks(const std::vector<bool>& done) {
        std::vector<GameplayTask*> tasks;
        for (bool completed : done) {
            // The name is the list size before the push, so the first task is "0" and the second
            // "1".
            auto& task = GameObject::Create("Task").AddComponent<GameplayTask>(
                GameplayTaskDef{.name = std::to_string(tasks.size())});
            // Every task is active, so the tests vary only in Completed.
            task.Active = true;
            task.Completed = completed;
            tasks.push_back(&task);
        }
        return tasks;
    }
    // Counts the marked rows of either kind, so it serves both the task and the survivor results.
    // Each bool adds 0 or 1 to the sum.
    int TickedRows() const {
        int ticked = 0;
        for (const auto& row : panel->Rows()) {
            GameObject* object = row.object.Get();
            // The row refers to its object through a handle that can come back null, and such a
            // row counts as unticked.
            if (!object) continue;
            if (auto* frame = object->GetComponent<TaskFrame>()) ticked += frame->IsComplete();
            if (auto* frame = object->GetComponent<VictimFrame>()) ticked += frame->IsKilled();
        }
        return ticked;
    }
    // Lists, from the top row down, the place each row's entry had in the list given to
    // ShowResults.
    std::vector<size_t> Order() const {
        std::vector<size_t> order;
        for (const auto& row : panel->Rows()) order.push_back(row.sourceIndex);
        return order;
    }

    RectTransform* container = nullptr;
    Text* reward = nullptr;
    Text* title = nullptr;
    Toggle* keyToggle = nullptr;
    LevelResultsPanel* panel = nullptr;
    std::vector<int> sumsAtEvent;
};

TEST_F(ResultsTest, CompletedTasksComeFirstEachGroupInItsGivenOrder) {
    // Entries 1, 3 and 4 are done and 0, 2 and 5 are open, which gives the order 1, 3, 4, 0, 2, 5.
    // Three done tasks at 10 coins each make the sum of 30.
    auto tasks = Tasks({false, true, false, true, true, false});
    panel->ShowResults(tasks, 10, true);
    EXPECT_EQ(Order(), (std::vector<size_t>{1, 3, 4, 0, 2, 5}));
    EXPECT_EQ(container->ChildCount(), 6);
    EXPECT_EQ(title->GetText(), "Tasks completed");
    EXPECT_FALSE(keyToggle->IsOn()) << "the key is owned";
    // No frame has run yet, so the event was raised inside ShowResults, with the full sum, while
    // the text still shows zero.
    EXPECT_EQ(sumsAtEvent, std::vector<int>{30}) << "the sum is final when the event comes";
    EXPECT_EQ(reward->GetText(), "0 <sprite=0>") << "the count-up has not begun";
}

TEST_F(ResultsTest, TicksComeAQuarterSecondApartWhileTheRewardCountsUp) {
    // Five of the six are done. The open one, third in the list, moves to the last row, where the
    // end of the test looks for it.
    auto tasks = Tasks({true, true, false, true, true, true});
    panel->ShowResults(tasks, 10, false);
    EXPECT_EQ(TickedRows(), 0);

    // A snapshot taken when the reward text changes: the new text, the rows ticked by then and the
    // frame number.
    struct Change {
        std::string text;
        int ticked;
        int frame;
    };
    std::vector<Change> changes;
    bool punched = false;
    // Ninety frames are 1.5 s at 60 a second. The five ticks span 4 x 0.25 = 1 s, so there is time
    // left for the last punch to settle.
    for (int frame = 1; frame <= 90; ++frame) {
        runtime.Step();
        // The punch is brief, so it is looked for on every frame and remembered once seen.
        punched = punched || reward->GetTransform().LocalScale().x > 1.01f;
        // The first frame is recorded whatever the text is. As the first expected text is "10",
        // the first tick has to come on the very first step.
        if (changes.empty() || changes.back().text != reward->GetText()) {
            changes.push_back({reward->GetText(), TickedRows(), frame});
        }
    }
    const std::vector<std::string> texts{"10 <sprite=0>", "20 <sprite=0>", "30 <sprite=0>",
                                         "40 <sprite=0>", "50 <sprite=0>"};
    // Stops the test on a wrong count, because the loop below indexes changes by the size of
    // texts.
    ASSERT_EQ(changes.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(changes[i].text, texts[i]);
        EXPECT_EQ(changes[i].ticked, static_cast<int>(i) + 1) << "each tick with its total";
        // Times are measured from the first change. For i = 2 that is 0.5 s, or 30 frames, with a
        // frame and a half allowed for rounding to whole frames.
        EXPECT_NEAR((changes[i].frame - changes[0].frame) / 60.0f, 0.25f * i, 1.5f / 60);
    }
    EXPECT_TRUE(punched);
    EXPECT_FLOAT_EQ(reward->GetTransform().LocalScale().x, 1) << "the punch ends at rest";
    EXPECT_TRUE(keyToggle->IsOn()) << "the key is not owned yet";
    const GameObject* openRow = panel->Rows().back().object.Get();
    EXPECT_FALSE(openRow->GetComponent<TaskFrame>()->CompleteMark()->ActiveSelf());
}

TEST_F(ResultsTest, NoCompletedTaskShowsZeroAndStillReportsTheSum) {
    auto tasks = Tasks({false, false});
    panel->ShowResults(tasks, 10, true);
    // Long enough for a wrongly scheduled tick to show up in the text or the rows.
    runtime.RunFor(1);
    EXPECT_EQ(reward->GetText(), "0 <sprite=0>");
    EXPECT_EQ(TickedRows(), 0);
    EXPECT_EQ(panel->RewardCoins(), 0);
    EXPECT_EQ(sumsAtEvent, std::vector<int>{0});
}

TEST_F(ResultsTest, ShowingAgainReplacesTheRowsAndTheEarlierTicksFindNothing) {
    auto first = Tasks({true, true, true});
    panel->ShowResults(first, 10, true);
    runtime.RunFor(0.3f);  // two of three ticked
    // The first list's third tick, due about 0.5 s in, is still pending when this list takes over.
    auto second = Tasks({false, true});
    panel->ShowResults(second, 10, true);
    EXPECT_EQ(panel->RewardCoins(), 10);
    // Runs well past the time of that pending tick. Had it still counted, the text would not stop
    // at 10, the sum of the one done task in the second list.
    runtime.RunFor(1);
    EXPECT_EQ(reward->GetText(), "10 <sprite=0>");
    EXPECT_EQ(Order(), (std::vector<size_t>{1, 0}));
    EXPECT_EQ(container->ChildCount(), 2) << "the first rows are gone";
    EXPECT_EQ(TickedRows(), 1);
    // The first entry is 30 although only two of its three rows were ticked: the sum does not wait
    // for the count-up.
    EXPECT_EQ(sumsAtEvent, (std::vector<int>{30, 10}));
}

TEST_F(ResultsTest, DisablingMidCountStopsThePunchAndClearsTheRows) {
    auto tasks = Tasks({true, true, true});
    panel->ShowResults(tasks, 10, true);
    runtime.RunFor(0.1f);
    // Checks that a punch is under way. Without it, the scale of 1 expected after disabling would
    // prove nothing.
    ASSERT_GT(reward->GetTransform().LocalScale().x, 1.0f);
    // The scale, rows and sum are checked with no frame in between, so the clean-up has to happen
    // during the deactivation itself.
    panel->GetGameObject().SetActive(false);
    EXPECT_FLOAT_EQ(reward->GetTransform().LocalScale().x, 1);
    EXPECT_TRUE(panel->Rows().empty());
    EXPECT_EQ(panel->RewardCoins(), 0);
    // Covers the times at which the second and third ticks were due, about 0.25 s and 0.5 s after
    // the first.
    runtime.RunFor(1);
    EXPECT_EQ(reward->GetText(), "0 <sprite=0>") << "the later ticks found their rows gone";
    EXPECT_FLOAT_EQ(reward->GetTransform().LocalScale().x, 1);
    EXPECT_EQ(container->ChildCount(), 0);
}

TEST_F(ResultsTest, RevealedHidersComeFirstAndTheirTogglesTurnOn) {
    std::vector<Survivor*> survivors{&MakeSurvivor("A", Color::White()),
                                     &MakeSurvivor("B", Color::White()),
                                     &MakeSurvivor("C", Color::White())};
    // Only C is dead, so source index 2 moves to the top and A and B keep their order below it.
    // One revealed hider at 15 coins makes the sum 15.
    survivors[2]->IsDead = true;
    panel->ShowResults(survivors, 15, false);
    EXPECT_EQ(title->GetText(), "Hiders revealed");
    EXPECT_TRUE(keyToggle->IsOn());
    EXPECT_EQ(Order(), (std::vector<size_t>{2, 0, 1}));
    EXPECT_EQ(panel->RewardCoins(), 15);
    runtime.RunFor(0.5f);
    EXPECT_EQ(reward->GetText(), "15 <sprite=0>");
    EXPECT_TRUE(panel->Rows()[0].object->GetComponent<VictimFrame>()->IsKilled());
    EXPECT_EQ(TickedRows(), 1);
}

}  // namespace
