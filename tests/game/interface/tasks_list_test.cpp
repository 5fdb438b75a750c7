// The task list: one named row per task in order, the row of a completed task ticked, fresh
// rows on every SetTasks and none after the list is disabled.
#include "game/interface/gameplay/tasks/tasks_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "game/interface/gameplay/tasks/task_row.h"
#include "tests/game/interface/tasks_test_util.h"

using namespace TasksTest;
using Shadehold::UserInterface::Gameplay::Tasks::TaskRow;
using Shadehold::UserInterface::Gameplay::Tasks::TaskRowDef;
using Shadehold::UserInterface::Gameplay::Tasks::TasksList;
using Shadehold::UserInterface::Gameplay::Tasks::TasksListDef;

namespace {

// A row: a name and a tick that starts hidden.
Template RowTemplate() {
    // The builder fills a fresh root for each copy, and MakeRectTransform gives that root a
    // rectangle, so a row can be laid out under the list.
    return Template(
        "TaskRow",
        [](GameObject& root) {
            Transform* parent = &root.GetTransform();
            Image& tick = UiTest::MakeImage("Tick", parent, {0, 0}, {20, 20});
            // Ticks() reads this flag, so a new row has to start with it off to count as not done.
            tick.GetGameObject().SetActive(false);
            auto& text = MakeText("Text", parent, {20, 0}, {200, 20});
            root.AddComponent<TaskRow>(TaskRowDef{.completeImage = &tick, .text = &text});
        },
        &MakeRectTransform);
}

// Three open tasks and an empty list; each test hands over the tasks it needs. The index in tasks
// equals the row index only when the whole vector is passed.
class TasksListTest : public testing::Test, public Fixture {
protected:
    TasksListTest() {
        list = &MakeRect("List", canvas, {0, 0}, {300, 200})
                    .GetGameObject()
                    .AddComponent<TasksList>(TasksListDef{.taskRowTemplate = RowTemplate()});
        tasks = {&MakeTask("Fuse box", {0, 0, 5}, {0, 1, 5}),
                 &MakeTask("Generator", {5, 0, 0}, {5, 1, 0}),
                 &MakeTask("Valve", {-5, 0, 0}, {-5, 1, 0})};
    }
    // at() throws on a missing row, so a wrong row count fails the test instead of reading past
    // the end.
    TaskRow& Row(size_t i) const { return *list->Rows().at(i); }
    // One flag per row in row order, so comparing the whole vector checks the number of rows as
    // well as which are ticked.
    std::vector<bool> Ticks() const {
        std::vector<bool> ticks;
        for (const auto& row : list->Rows()) {
            ticks.push_back(row->CompleteImage()->GetGameObject().ActiveSelf());
        }
        return ticks;
    }

    TasksList* list = nullptr;
    std::vector<GameplayTask*> tasks;
};

TEST_F(TasksListTest, MakesOneNamedRowPerTaskInOrderUnderTheList) {
    list->SetTasks(tasks);
    // Asserted rather than expected, since the loop below reads a row for each task.
    ASSERT_EQ(list->Rows().size(), 3u);
    for (size_t i = 0; i < tasks.size(); ++i) {
        EXPECT_EQ(Row(i).Task(), tasks[i]);
        EXPECT_EQ(Row(i).Text()->GetText(), tasks[i]->Name());
        EXPECT_EQ(Row(i).GetTransform().Parent(), &list->GetTransform());
    }
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(Ticks(), (std::vector<bool>{false, false, false}));
}

TEST_F(TasksListTest, CompletingATaskTicksOnlyItsRow) {
    list->SetTasks(tasks);
    // No frame runs between completing and checking: the tick has to appear within the completion
    // call itself. The second round also shows that an earlier tick stays.
    Complete(*tasks[1]);
    EXPECT_EQ(Ticks(), (std::vector<bool>{false, true, false}));
    Complete(*tasks[2]);
    EXPECT_EQ(Ticks(), (std::vector<bool>{false, true, true}));
}

// Done, a row catches the eye: it swells for a moment and its name turns green; the others
// stay as they are.
TEST_F(TasksListTest, ADoneRowSwellsAndTurnsGreenTheOthersStayAsTheyAre) {
    list->SetTasks(tasks);
    const Color before = Row(0).Text()->GetColor();
    Complete(*tasks[1]);
    // A third of the way through, the scale must be visibly off 1. The next run brings the total
    // to 4/3 of the animation, safely past its end, where the scale is back but the colour
    // remains.
    runtime.RunFor(TaskRow::DoneAnimation / 3);
    EXPECT_GT(std::abs(Row(1).GetTransform().LocalScale().x - 1), 0.01f) << "swelling";
    EXPECT_FLOAT_EQ(Row(0).GetTransform().LocalScale().x, 1);
    runtime.RunFor(TaskRow::DoneAnimation);
    EXPECT_NEAR(Row(1).GetTransform().LocalScale().x, 1, 1e-3f) << "and back";
    EXPECT_EQ(Row(1).Text()->GetColor(), TaskRow::DoneColor);
    EXPECT_EQ(Row(0).Text()->GetColor(), before);
}

TEST_F(TasksListTest, ATaskWithoutARowTicksNothing) {
    // The middle task gets no row, yet its completion is still announced to the list, which must
    // not tick a neighbour instead.
    list->SetTasks(std::vector<GameplayTask*>{tasks[0], tasks[2]});
    Complete(*tasks[1]);
    EXPECT_EQ(Ticks(), (std::vector<bool>{false, false}));
}

TEST_F(TasksListTest, SetTasksReplacesThePreviousRows) {
    list->SetTasks(tasks);
    // Copied before the swap, because the list drops its own references. A Ref turns false once
    // its object is destroyed, which is how the old rows are followed to their end.
    std::vector<Ref<TaskRow>> old = list->Rows();
    list->SetTasks(std::vector<GameplayTask*>{tasks[2]});
    ASSERT_EQ(list->Rows().size(), 1u);
    EXPECT_EQ(Row(0).Task(), tasks[2]);
    runtime.Step();
    for (const auto& row : old) EXPECT_FALSE(row) << "destroyed at the end of the frame";
    EXPECT_EQ(list->GetTransform().ChildCount(), 1);
}

TEST_F(TasksListTest, DisablingTheListRemovesTheRowsAndTheNextLevelStartsFresh) {
    list->SetTasks(tasks);
    Complete(*tasks[0]);
    std::vector<Ref<TaskRow>> old = list->Rows();
    list->GetGameObject().SetActive(false);
    // The list is empty at once, while the row objects themselves last until the following frame.
    EXPECT_TRUE(list->Rows().empty());
    runtime.Step();
    for (const auto& row : old) EXPECT_FALSE(row);

    list->GetGameObject().SetActive(true);
    GameplayTask& next = MakeTask("Lever", {0, 0, 0}, {0, 1, 0});
    list->SetTasks(std::vector<GameplayTask*>{&next});
    // A tick here proves that the list hears completions again after being switched back on.
    Complete(next);
    EXPECT_EQ(Ticks(), (std::vector<bool>{true}));
}

TEST_F(TasksListTest, ADestroyedListNoLongerListens) {
    // OnComplete is shared by all tasks, so the test compares with a starting count instead of
    // expecting zero. SetTasks has not run: the list listens even without rows.
    const int listening = GameplayTask::OnComplete().ListenerCount();
    Destroy(list->GetGameObject());
    runtime.Step();
    EXPECT_EQ(GameplayTask::OnComplete().ListenerCount(), listening - 1);
    // Has no expectation of its own; it passes if the completion does not reach the destroyed
    // list.
    Complete(*tasks[0]);
}

TEST_F(TasksListTest, ATemplateWithoutARowIsReportedAndMakesNoRow) {
    auto& bad = MakeRect("Bad", canvas, {0, 0}, {10, 10})
                    .GetGameObject()
                    .AddComponent<TasksList>(
                        TasksListDef{.taskRowTemplate = Template("Empty", [](GameObject&) {})});
    // Capturing has to begin before SetTasks, where the error is logged. Three tasks give a single
    // error, so the list reports the bad template once, not once per task.
    LogCapture log;
    bad.SetTasks(tasks);
    EXPECT_TRUE(bad.Rows().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "Empty"), 1);
    runtime.Step();
    EXPECT_EQ(bad.GetTransform().ChildCount(), 0) << "the rowless copy is removed";
}

}  // namespace
