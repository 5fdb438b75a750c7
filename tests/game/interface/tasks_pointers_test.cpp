// The task pointers: labels over the open tasks in view with their distance, edge arrows
// turned towards the ones out of view, nothing for done or inactive tasks, the green exit
// label once the key is held, and nothing left after the screen is disabled.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/interface/gameplay/tasks/task_pointer.h"
#include "game/interface/gameplay/tasks/tasks_pointers_screen.h"
#include "tests/game/interface/tasks_test_util.h"

using namespace TasksTest;
using Shadehold::UserInterface::Gameplay::Tasks::TaskPointer;
using Shadehold::UserInterface::Gameplay::Tasks::TaskPointerDef;
using Shadehold::UserInterface::Gameplay::Tasks::TasksPointersScreen;
using Shadehold::UserInterface::Gameplay::Tasks::TasksPointersScreenDef;

namespace {

// Half of this, (500, 300), is both the screen centre and the half axes of the ellipse the arrows
// stand on.
constexpr Vector2 ScreenSize{1000, 600};
// The least distance of an arrow from the edges: x stays within 50 to 950 and y within 40 to 560.
constexpr Vector2 ArrowsOffset{50, 40};

// Anchors the template's root to the screen's bottom-left corner, as the layout does.
RectTransform& AnchorBottomLeft(GameObject& root) {
    // The root must already have a RectTransform, which is why the templates using this pass
    // MakeRectTransform.
    auto& rect = *root.GetTransformAs<RectTransform>();
    // With both anchors at zero, AnchoredPosition counts from the bottom-left corner, so the tests
    // can compare it directly with screen points.
    rect.SetAnchors(Vector2(0), Vector2(0));
    return rect;
}

Template LabelTemplate() {
    return Template(
        "TaskPointer",
        [](GameObject& root) {
            AnchorBottomLeft(root);
            Transform* parent = &root.GetTransform();
            auto& name = MakeText("Name", parent, {0, 20}, {100, 20});
            auto& distance = MakeText("Distance", parent, {0, 0}, {100, 20});
            Image& icon = UiTest::MakeImage("Icon", parent, {0, 40}, {20, 20});
            root.AddComponent<TaskPointer>(
                TaskPointerDef{.nameText = &name, .distanceText = &distance, .pointerIcon = &icon});
        },
        &MakeRectTransform);
}

Template ArrowTemplate() {
    // The arrow is a bare rectangle with no component of its own; the tests read its direction
    // from the rectangle's right axis.
    return Template(
        "Arrow",
        [](GameObject& root) {
            AnchorBottomLeft(root).SetSizeDelta({30, 30});
        },
        &MakeRectTransform);
}

// A player at the origin looking along +Z with the camera at the same point, and a screen that
// stays empty until Initialize. Labels and arrows are kept per task, at the index of the task in
// the vector passed in.
class TasksPointersTest : public testing::Test, public Fixture {
protected:
    TasksPointersTest() {
        // The interface rectangle below gets the same size, so a projected point and an anchored
        // position share one scale.
        Screen::SetSize(int(ScreenSize.x), int(ScreenSize.y));
        screen = &MakeRect("Screen", canvas, {0, 0}, ScreenSize)
                      .GetGameObject()
                      .AddComponent<TasksPointersScreen>(
                          TasksPointersScreenDef{.taskPointerTemplate = LabelTemplate(),
                                                 .directionArrow = ArrowTemplate(),
                                                 .arrowsOffset = ArrowsOffset});
        player = &GameObject::Create("Player").GetTransform();
        camera = &GameObject::Create("Camera", player).AddComponent<Camera>();
    }
    // One task whose pointer point is `pointerPoint`, drawn for one frame.
    void DrawOne(Vector3 position, Vector3 pointerPoint) {
        // Each call makes a new task and hands over only that one, so index 0 is the task just
        // made. The frame is needed because showing and placing happen as the screen updates, not
        // in Initialize.
        GameplayTask& task = MakeTask("Fuse box", position, pointerPoint);
        std::vector<GameplayTask*> tasks{&task};
        screen->Initialize(tasks, *player, *camera);
        runtime.Step();
    }
    TaskPointer& Label(size_t i = 0) const { return *screen->Pointers().at(i); }
    RectTransform& Arrow(size_t i = 0) const { return *screen->Arrows().at(i).Get(); }
    static bool Shown(const Component& component) { return component.GetGameObject().ActiveSelf(); }
    // Arrows are handed out as RectTransform rather than as a component like the labels, hence the
    // second overload.
    static bool Shown(const RectTransform& rect) { return rect.GetGameObject().ActiveSelf(); }

    TasksPointersScreen* screen = nullptr;
    Transform* player = nullptr;
    Camera* camera = nullptr;
};

TEST_F(TasksPointersTest, ATaskInViewGetsItsLabelAtTheProjectedPointAndNoArrow) {
    struct Case {
        Vector3 pointerPoint;
        Vector2 anchored;  // viewport point × screen rectangle
    };
    // The camera's 60 degree vertical view gives a focal length of 300 / tan 30° = 519.615 pixels.
    // The point (2, 1, 10) therefore lands 519.615 * 2 / 10 = 103.923 right of the centre and
    // 51.962 above it.
    for (const Case& c : {Case{{0, 0, 10}, {500, 300}}, Case{{2, 1, 10}, {603.923f, 351.962f}}}) {
        SCOPED_TRACE(c.pointerPoint.x);
        DrawOne({0, 0, 10}, c.pointerPoint);
        EXPECT_TRUE(Shown(Label()));
        EXPECT_FALSE(Shown(Arrow()));
        EXPECT_EQ(Label().NameField()->GetText(), "Fuse box");
        EXPECT_NEAR(RectTransform::Of(Label())->AnchoredPosition().x, c.anchored.x, 0.01f);
        EXPECT_NEAR(RectTransform::Of(Label())->AnchoredPosition().y, c.anchored.y, 0.01f);
        // Switching off drops this case's label and arrow, so the next one starts from an empty
        // screen.
        screen->GetGameObject().SetActive(false);
        screen->GetGameObject().SetActive(true);
    }
}

// On screen, up stands for straight ahead of the player and right for the player's right; height
// plays no part. The position is the centre plus the direction times the half axes (500, 300),
// then clamped by the offsets.
struct ArrowCase {
    const char* where;
    Vector3 pointerPoint;  // the player stands at the origin looking along +Z
    Vector2 right;         // the arrow's pointing direction on screen
    Vector2 anchored;      // on the ellipse, clamped to the offsets
};

// Joins the fixture with the parameter, so each case runs as its own test with a fresh screen.
class ArrowPlacementTest : public TasksPointersTest,
                           public testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowPlacementTest, AnOutOfViewTaskGetsAnArrowOnTheEdgeTurnedTowardsIt) {
    const ArrowCase& c = GetParam();
    DrawOne(c.pointerPoint, c.pointerPoint);
    EXPECT_FALSE(Shown(Label()));
    // Position and direction are only meaningful for an arrow that is drawn, so a hidden one ends
    // the test here.
    ASSERT_TRUE(Shown(Arrow()));
    EXPECT_NEAR(Arrow().Right().x, c.right.x, 1e-5f);
    EXPECT_NEAR(Arrow().Right().y, c.right.y, 1e-5f);
    EXPECT_NEAR(Arrow().AnchoredPosition().x, c.anchored.x, 0.01f);
    EXPECT_NEAR(Arrow().AnchoredPosition().y, c.anchored.y, 0.01f);
}

// Either component of a unit direction at 45 degrees, about 0.7071. It is const rather than
// constexpr because std::sqrt is not portably usable in constant expressions.
const float Diagonal = std::sqrt(0.5f);

// Worked case "ahead right": (10, 0, 5) normalises to (0.894427, 0.447214), giving x = 500 + 500 *
// 0.894427 = 947.214 and y = 300 + 300 * 0.447214 = 434.164. Both lie inside 950 and 560, so
// nothing is clamped. For "right" the ellipse gives x = 1000, which is pulled in to 950.
INSTANTIATE_TEST_SUITE_P(
    TasksPointers, ArrowPlacementTest,
    testing::Values(
        // Above the view but ahead: rotation 90, top centre moved down to the offset.
        ArrowCase{"ahead", {0, 100, 10}, {0, 1}, {500, 600 - ArrowsOffset.y}},
        // Rotation 0: the right edge, moved in by the offset.
        ArrowCase{"right", {10, 0, 0}, {1, 0}, {1000 - ArrowsOffset.x, 300}},
        ArrowCase{"left", {-10, 0, 0}, {-1, 0}, {ArrowsOffset.x, 300}},
        // Projects to the screen centre mirrored, yet lies behind: rotation -90, bottom centre.
        ArrowCase{"behind", {0, 0, -10}, {0, -1}, {500, ArrowsOffset.y}},
        // No horizontal direction: angle 0, rotation 90, top centre.
        ArrowCase{"straight above", {0, 10, 0}, {0, 1}, {500, 600 - ArrowsOffset.y}},
        // Inside the offsets the ellipse point stands as it is.
        ArrowCase{"ahead right", {10, 0, 5}, {0.894427f, 0.447214f}, {947.214f, 434.164f}},
        ArrowCase{"behind left", {-10, 0, -10}, {-Diagonal, -Diagonal}, {146.447f, 87.868f}}),
    [](const testing::TestParamInfo<ArrowCase>& info) {
        // GoogleTest accepts no spaces in parameter names, so "straight above" becomes
        // "straightabove". The names must stay unique after this.
        std::string name = info.param.where;
        std::erase(name, ' ');
        return name;
    });

TEST_F(TasksPointersTest, TheArrowFollowsThePlayersHeading) {
    // The camera turns along as the player's child. The task at +Z is then on the left, where the
    // ellipse gives x = 0 and the offset moves the arrow in to 50.
    player->SetEulerAngles({0, 90, 0});  // now facing +X
    DrawOne({0, 0, 10}, {0, 0, 10});
    ASSERT_TRUE(Shown(Arrow()));
    EXPECT_NEAR(Arrow().Right().x, -1, 1e-5f) << "a task on the old heading is now to the left";
    EXPECT_NEAR(Arrow().AnchoredPosition().x, ArrowsOffset.x, 0.01f);
}

TEST(TasksPointersScreenTest, OnScreenMeansStrictlyInsideAndInFront) {
    InterfaceTest::Fixture fixture;
    Screen::SetSize(int(ScreenSize.x), int(ScreenSize.y));
    struct Case {
        Vector3 point;
        bool onScreen;
    };
    // x and y are pixels and z is the depth in front of the camera. The borders 0, 1000 and 600
    // themselves count as outside, as does depth 0, while 0.01 inside them is enough.
    for (const Case& c :
         {Case{{500, 300, 1}, true}, Case{{0.01f, 599.99f, 0.01f}, true}, Case{{0, 300, 1}, false},
          Case{{1000, 300, 1}, false}, Case{{500, 0, 1}, false}, Case{{500, 600, 1}, false},
          Case{{500, 300, 0}, false}, Case{{500, 300, -1}, false}}) {
        EXPECT_EQ(TasksPointersScreen::IsPointOnScreen(c.point), c.onScreen)
            << c.point.x << ", " << c.point.y << ", " << c.point.z;
    }
}

TEST_F(TasksPointersTest, TheDistanceIsFromThePlayerToTheTaskItself) {
    struct Case {
        Vector3 position;  // the pointer point stays at (0, 0, 10)
        const char* text;
    };
    // Measured to the pointer point, all cases would read 10.0 m. With the task at (3, 0, 4) the
    // text must be 5.0 m, from the root of 9 + 16.
    for (const Case& c :
         {Case{{0, 0, 10}, "10.0 m"}, Case{{0, -1, 12.3f}, "12.3 m"}, Case{{3, 0, 4}, "5.0 m"}}) {
        DrawOne(c.position, {0, 0, 10});
        EXPECT_EQ(Label().DistanceField()->GetText(), c.text);
        screen->GetGameObject().SetActive(false);
        screen->GetGameObject().SetActive(true);
    }
}

TEST_F(TasksPointersTest, DoneAndInactiveTasksShowNeitherLabelNorArrow) {
    GameplayTask& inView = MakeTask("In view", {0, 0, 10}, {0, 0, 10});
    GameplayTask& behind = MakeTask("Behind", {0, 0, -10}, {0, 0, -10});
    GameplayTask& inactive = MakeTask("Inactive", {0, 0, 10}, {0, 0, 10});
    // It shares the place of the task in view, so only its being inactive can keep its label
    // hidden.
    inactive.SetActive(false);
    std::vector<GameplayTask*> tasks{&inView, &behind, &inactive};
    screen->Initialize(tasks, *player, *camera);
    runtime.Step();
    EXPECT_TRUE(Shown(Label(0)));
    EXPECT_TRUE(Shown(Arrow(1)));
    EXPECT_FALSE(Shown(Label(2)));
    EXPECT_FALSE(Shown(Arrow(2)));

    Complete(inView);
    Complete(behind);
    // The pointers react on the next frame. They are hidden, not removed: reading index 0 to 2
    // below would throw if the entries were gone.
    runtime.Step();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(Shown(Label(i))) << i;
        EXPECT_FALSE(Shown(Arrow(i))) << i;
    }
}

TEST_F(TasksPointersTest, TheExitIsMarkedInGreenOnlyAfterTheKeyAndWhileInView) {
    GameObject& exit = GameObject::Create("Exit");
    exit.GetTransform().SetPosition({0, 0, 20});
    GameObject& exitPoint = GameObject::Create("PointerPoint", &exit.GetTransform());
    // The point is 2 m above the exit, which makes the two distances differ: 20.0 m to the exit,
    // but about 20.1 m to the point. The text checked below thus shows that the second argument of
    // ShowExitMarker is the one measured to.
    exitPoint.GetTransform().SetPosition({0, 2, 20});
    DrawOne({0, 0, 10}, {0, 0, 10});
    EXPECT_EQ(screen->ExitPointer(), nullptr);

    int marked = 0;  // the key's moment, which the page celebrates
    screen->OnExitMarked.Add([&marked] { ++marked; });
    screen->ShowExitMarker(exitPoint.GetTransform(), exit.GetTransform());
    // Repeating the call must change nothing: the event is not raised again, and the child count
    // below shows that no second label was made.
    screen->ShowExitMarker(exitPoint.GetTransform(), exit.GetTransform());
    EXPECT_EQ(marked, 1) << "raised when first marked only";
    runtime.Step();
    TaskPointer* label = screen->ExitPointer();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(screen->GetTransform().ChildCount(), 3) << "one task label, one arrow, one exit";
    EXPECT_TRUE(Shown(*label));
    EXPECT_EQ(label->NameField()->GetText(), "Exit");
    EXPECT_EQ(label->DistanceField()->GetText(), "20.0 m");
    for (Color color : {label->NameField()->GetColor(), label->DistanceField()->GetColor(),
                        label->PointerIcon()->GetColor()}) {
        EXPECT_EQ(color, (Color{0, 1, 0, 1}));
    }
    EXPECT_NEAR(RectTransform::Of(*label)->AnchoredPosition().x, 500, 0.01f);

    // Turned round, both the exit and the task lie behind. The task changes to its arrow, while
    // the exit label just disappears.
    player->SetEulerAngles({0, 180, 0});
    runtime.Step();
    EXPECT_FALSE(Shown(*label)) << "the exit has no arrow";
    EXPECT_TRUE(Shown(Arrow()));
}

TEST_F(TasksPointersTest, DisablingRemovesEverythingAndDrawsNothingUntilTheNextInitialize) {
    GameObject& exit = GameObject::Create("Exit");
    exit.GetTransform().SetPosition({0, 0, 20});
    DrawOne({0, 0, 10}, {0, 0, 10});
    screen->ShowExitMarker(exit.GetTransform(), exit.GetTransform());
    runtime.Step();
    // Copies are taken first because the screen forgets its own references when disabled; they
    // show whether the objects are really destroyed.
    std::vector<Ref<TaskPointer>> labels = screen->Pointers();
    Ref<TaskPointer> exitLabel = screen->ExitPointer();

    screen->GetGameObject().SetActive(false);
    // All of this holds in the same call that disables the screen, before a frame has run. Only
    // the destruction of the objects waits for the step below.
    EXPECT_FALSE(screen->Initialized());
    EXPECT_TRUE(screen->Pointers().empty());
    EXPECT_TRUE(screen->Arrows().empty());
    EXPECT_EQ(screen->ExitPointer(), nullptr);
    runtime.Step();
    EXPECT_FALSE(labels[0]);
    EXPECT_FALSE(exitLabel);

    screen->GetGameObject().SetActive(true);
    runtime.Step();
    EXPECT_EQ(screen->GetTransform().ChildCount(), 0) << "no exit label without a new key";
    DrawOne({0, 0, 10}, {0, 0, 10});
    // One label and one arrow: the exit marked before the disabling is forgotten and needs a new
    // ShowExitMarker.
    EXPECT_EQ(screen->GetTransform().ChildCount(), 2);
    EXPECT_TRUE(Shown(Label()));
}

TEST_F(TasksPointersTest, ALabelTemplateWithoutAPointerIsReportedAndTheArrowsStillWork) {
    auto& bad = MakeRect("Bad", canvas, {0, 0}, ScreenSize)
                    .GetGameObject()
                    .AddComponent<TasksPointersScreen>(
                        TasksPointersScreenDef{.taskPointerTemplate = Template(
                                                   "Empty", [](GameObject&) {}, &MakeRectTransform),
                                               .directionArrow = ArrowTemplate(),
                                               .arrowsOffset = ArrowsOffset});
    GameplayTask& inView = MakeTask("In view", {0, 0, 10}, {0, 0, 10});
    GameplayTask& behind = MakeTask("Behind", {0, 0, -10}, {0, 0, -10});
    std::vector<GameplayTask*> tasks{&inView, &behind};
    LogCapture log;
    bad.Initialize(tasks, *player, *camera);
    bad.ShowExitMarker(inView.GetTransform(), inView.GetTransform());
    // One error for each failed label: two tasks and the exit.
    EXPECT_EQ(log.Count(LogLevel::Error, "Empty"), 3);
    runtime.Step();
    // The failed labels keep empty entries, so the indices of labels, arrows and tasks still
    // agree. Check an entry before using it.
    ASSERT_EQ(bad.Pointers().size(), 2u);
    EXPECT_FALSE(bad.Pointers()[0]);
    EXPECT_EQ(bad.ExitPointer(), nullptr);
    EXPECT_EQ(bad.GetTransform().ChildCount(), 2) << "only the arrows remain";
    EXPECT_TRUE(Shown(*bad.Arrows()[1].Get()));
}

}  // namespace

// A task in view with a wall between it and the camera: never seen through the wall, only
// pointed at by its arrow (at the top of the screen, straight ahead).
TEST_F(TasksPointersTest, ATaskBehindAWallGetsItsArrowAndNoLabel) {
    GameObject& wall = GameObject::Create("Wall");
    wall.GetTransform().SetPosition({0, 0, 5});
    // The wall covers x and y from -2 to 2 at z = 5, squarely across the line from the camera at
    // the origin to the task at z = 10.
    wall.AddComponent<Engine::BoxCollider>(
        Engine::BoxColliderDef{.size = {4, 4, 0.2f}});
    // Without this the wall might not be in its place in physics when the frame in DrawOne tests
    // the line of sight.
    Engine::Physics::SyncTransforms();
    DrawOne({0, 0, 10}, {0, 0, 10});
    EXPECT_FALSE(Shown(Label()));
    ASSERT_TRUE(Shown(Arrow()));
    EXPECT_NEAR(Arrow().AnchoredPosition().y, ScreenSize.y - ArrowsOffset.y, 0.01f);
}

// Two tasks behind one another: the nearer keeps its whole label at its point, the farther
// moves up a step or drops its name, so neither covers the other.
TEST_F(TasksPointersTest, LabelsAtOnePlaceDoNotCoverEachOtherTheNearestKeepingItsPlace) {
    // The far task is passed first on purpose, so the near one cannot win its place through list
    // order. Label 0 is therefore the far task and label 1 the near one.
    GameplayTask& far = MakeTask("Far task", {0, 0, 20}, {0, 0, 20});
    GameplayTask& near = MakeTask("Near task", {0, 0, 8}, {0, 0, 8});
    std::vector<GameplayTask*> tasks{&far, &near};
    screen->Initialize(tasks, *player, *camera);
    runtime.Step();
    ASSERT_TRUE(Shown(Label(1)));
    EXPECT_TRUE(Label(1).NameField()->GetGameObject().ActiveSelf());
    EXPECT_NEAR(RectTransform::Of(Label(1))->AnchoredPosition().y, 300, 0.01f);
    // Three outcomes are accepted for the far label: hidden, moved up by more than a pixel, or
    // shown without its name.
    if (!Shown(Label(0))) return;  // left out: covers nothing
    const bool lifted = RectTransform::Of(Label(0))->AnchoredPosition().y > 300 + 1;
    const bool shortened = !Label(0).NameField()->GetGameObject().ActiveSelf();
    EXPECT_TRUE(lifted || shortened);
}
