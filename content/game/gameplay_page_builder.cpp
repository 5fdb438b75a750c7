/*
 * Builds the whole in-level interface as one tree of objects under the given canvas and hands its
 * widgets to the GameplayPage component. The template functions describe items that repeat
 * (frames, cards, buttons, rows, pointers) and go to the lists that show them, while the Build
 * functions make the fixed sections. Each section creates its objects first, then passes their
 * addresses to its component through a Def struct. One ShapeLayout on the page is shared by the
 * sections, which register with it the places that differ on a landscape screen. Creation order
 * matters throughout: siblings draw in the order they are made, and a widget must exist before a
 * Def can point at it.
 */
#include "content/game/gameplay_page_builder.h"

#include <memory>

#include "content/game/shape_layout.h"
#include "content/game/stack_layout.h"
#include "content/game/ui_layout_internal.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/joystick.h"
#include "game/interface/gameplay/alarm_screen.h"
#include "game/interface/gameplay/game_countdown.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_up_button.h"
#include "game/interface/gameplay/power/power_up_card.h"
#include "game/interface/gameplay/power/power_up_panel.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/interface/gameplay/survivor_status_frame.h"
#include "game/interface/gameplay/survivors_status_panel.h"
#include "game/interface/gameplay/tasks/task_hint.h"
#include "game/interface/gameplay/tasks/task_pointer.h"
#include "game/interface/gameplay/tasks/task_row.h"
#include "game/interface/gameplay/tasks/tasks_list.h"
#include "game/interface/gameplay/tasks/tasks_pointers_screen.h"
#include "game/interface/gameplay/tutorial_screen.h"
#include "game/interface/leader_board.h"
#include "game/interface/leader_board_item.h"
#include "game/interface/swipe_controller.h"
#include "game/level_flow/gameplay_task.h"  // the task rows hold their tasks

namespace Shadehold::Content {

namespace {

using namespace Engine::UI;
using namespace Layout;
using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
namespace Gameplay = UserInterface::Gameplay;
namespace Power = UserInterface::Gameplay::Power;
namespace Tasks = UserInterface::Gameplay::Tasks;

// Invisible, but an Image in this colour still gives its rect a graphic for touches to land on;
// the swipe area and the joystick's touch area both rely on that.
constexpr Color Clear{0, 0, 0, 0};
constexpr Color Dim{0, 0, 0, 0.75f};

constexpr Vector2 StatusFrameSize{72, 72};
// Three cards with the 30 unit gaps of the Cards row need 3 * 300 + 2 * 30 = 960, which fits its
// width of 1000. A wider card or a fourth one needs that row widened too.
constexpr Vector2 CardSize{300, 580};
constexpr Vector2 PowerButtonSize{140, 140};
constexpr Vector2 TaskRowSize{600, 40};  // the longest task name on one line
constexpr float TaskRowSpacing = 2;
constexpr int TaskRowsShown = 5;  // the most active tasks a level has
constexpr Vector2 TaskPointerSize{320, 130};
constexpr Vector2 ArrowSize{90, 60};
constexpr float RingSide = 150;  // the task progress ring round the middle of the view
constexpr Vector2 LeaderRowSize{900, 96};
// Sets the height of the results list and, through it, of the whole pop-up, so raising it makes
// the window taller in both screen shapes.
constexpr int LeaderRowsShown = 8;  // a level's survivors at most

// The template for one survivor's frame. Like the other templates here, its build function
// captures nothing and so can run long after this function has returned; the pointers it gives the
// component are to children it has just made under the same root.
Engine::Template StatusFrameTemplate() {
    return Engine::Template(
        "StatusFrame",
        [](GameObject& root) {
            Shape(root, StatusFrameSize);
            Transform* parent = &root.GetTransform();
            Image& background = MakeOverlayImage("Background", parent, Stretch(), Color::White());
            // At 56 units in a frame of 72, the icon leaves an 8 unit border of background on each
            // side, so a change of the background stays visible around it.
            Image& icon = MakeOverlayImage("Icon", parent, Pin(Vector2(0.5f), {0, 0}, {56, 56}),
                                           Color::White());
            icon.SetSprite("survivor_icon");
            Image& cross = MakeOverlayImage("Cross", parent, Stretch(), Color::Red());
            cross.SetSprite("status_cross");
            // The cross is the last child, so it covers the icon once shown, and it starts hidden
            // so that a new frame reads as a survivor still in play.
            cross.GetGameObject().SetActive(false);
            root.AddComponent<Gameplay::SurvivorStatusFrame>(Gameplay::SurvivorStatusFrameDef{
                .background = &background, .icon = &icon, .cross = &cross});
        },
        &MakeRectTransform);
}

// The template for one card of the offer. The contents are stacked by fixed offsets from the top
// edge: icon 24 to 194, title 200 to 264, description 272 to 432. The ad notice is pinned to the
// bottom edge instead and takes 460 to 560 of the 580 units, so a shorter card would push it into
// the description.
Engine::Template PowerUpCardTemplate() {
    return Engine::Template(
        "PowerUpCard",
        [](GameObject& root) {
            Shape(root, CardSize);
            Image& face = root.AddComponent<Image>();
            face.SetColor(Panel);
            auto& button = root.AddComponent<Button>();
            // The face is the root's own image, so the whole card is the tap area and it is the
            // graphic the button tints.
            button.SetTargetGraphic(&face);
            Transform* parent = &root.GetTransform();
            Image& icon = MakeOverlayImage("Icon", parent, Pin({0.5f, 1}, {0, -24}, {170, 170}),
                                           Color::White());
            Text& title = MakeText("Title", parent, Pin({0.5f, 1}, {0, -200}, {280, 64}), "", 42);
            title.SetOutlined(true);
            Text& line = MakeText("Description", parent, Pin({0.5f, 1}, {0, -272}, {272, 160}),
                                  "", 30, TextAlignment::Top);
            // The pick is paid for with an ad: said on the card, before the tap.
            RectTransform& cost = MakeRect("AdCost", parent, Pin({0.5f, 0}, {0, 20}, {280, 100}));
            Image& mark = MakeOverlayImage("AdMark", &cost, Pin({0.5f, 1}, {0, 0}, {56, 56}),
                                           Color::White());
            mark.SetSprite("ad_mark");
            Text& notice = MakeText("Notice", &cost, Pin({0.5f, 0}, {0, 0}, {280, 40}),
                                    "Watch an ad", 28);
            notice.SetColor({1, 0.85f, 0.2f, 1});
            root.AddComponent<Power::PowerUpCard>(Power::PowerUpCardDef{
                .titleText = &title, .icon = &icon, .button = &button, .descriptionText = &line});
        },
        &MakeRectTransform);
}

// The template for one button of the power-up column. The timer lies outside the root's rect, to
// its left, so the column's width of one button does not include it.
Engine::Template PowerUpButtonTemplate() {
    return Engine::Template(
        "PowerUpButton",
        [](GameObject& root) {
            Shape(root, PowerButtonSize);
            Image& face = root.AddComponent<Image>();
            face.SetColor(Panel);
            root.AddComponent<Button>().SetTargetGraphic(&face);
            Transform* parent = &root.GetTransform();
            Image& icon = MakeOverlayImage("Icon", parent, Pin(Vector2(0.5f), {0, 0}, {110, 110}),
                                           Color::White());
            Text& count = MakeText("Count", parent, Pin({1, 0}, {-4, 4}, {60, 44}), "", 32,
                                   TextAlignment::BottomRight);
            // Left of the button, beside the column: never under the next button up.
            Text& timer = MakeText("Timer", parent,
                                   Place{.anchorMin = {0, 0.5f},
                                         .anchorMax = {0, 0.5f},
                                         .pivot = {1, 0.5f},
                                         .position = {-10, 0},
                                         .size = {130, 48}},
                                   "", 34, TextAlignment::Right);
            timer.SetOutlined(true);
            timer.GetGameObject().SetActive(false);  // shown while a run is followed
            // The CanvasGroup is added while the Def is being filled, which happens before
            // PowerUpButton itself is added, so the group is already on the object by then. It
            // sits on the root and therefore covers the face, icon, count and timer together.
            root.AddComponent<Power::PowerUpButton>(
                Power::PowerUpButtonDef{.timerText = &timer,
                                        .countText = &count,
                                        .icon = &icon,
                                        .group = &root.AddComponent<CanvasGroup>()});
        },
        &MakeRectTransform);
}

// The template for one line of the task list. The tick takes the left 36 units and the name the
// right 550 of 600, so the name begins at 50 and does not shift when the tick appears.
Engine::Template TaskRowTemplate() {
    return Engine::Template(
        "TaskRow",
        [](GameObject& root) {
            Shape(root, TaskRowSize);
            Transform* parent = &root.GetTransform();
            Image& tick =
                MakeOverlayImage("Tick", parent, Pin({0, 0.5f}, {0, 0}, {36, 36}), Color::Green());
            tick.SetSprite("task_tick");
            tick.GetGameObject().SetActive(false);
            Text& name = MakeText("Name", parent, Pin({1, 0.5f}, {0, 0}, {550, 40}), "", 34,
                                  TextAlignment::Left);
            root.AddComponent<Tasks::TaskRow>(
                Tasks::TaskRowDef{.completeImage = &tick, .text = &name});
        },
        &MakeRectTransform);
}

// The screen places labels and arrows by their bottom-left anchored position.
Engine::Template TaskPointerTemplate() {
    return Engine::Template(
        "TaskPointer",
        [](GameObject& root) {
            auto& rect = *RectTransform::Of(root);
            // Both anchors sit on the parent's bottom-left corner, so an anchored position counts
            // from that corner whatever the size of the screen. With centred anchors the same
            // numbers would land half a screen away.
            rect.SetAnchors({0, 0}, {0, 0});
            Shape(root, TaskPointerSize);
            Transform* parent = &root.GetTransform();
            // Wide enough for a task's name on one line, so it never runs into the distance.
            Text& name = MakeText("Name", parent, Pin({0.5f, 1}, {0, 0}, {640, 56}), "", 36);
            Text& distance =
                MakeText("Distance", parent, Pin({0.5f, 0.5f}, {0, 0}, {320, 40}), "", 32);
            Image& icon =
                MakeOverlayImage("Icon", parent, Pin({0.5f, 0}, {0, 0}, {36, 36}), Color::White());
            icon.SetSprite("task_marker");
            root.AddComponent<Tasks::TaskPointer>(Tasks::TaskPointerDef{
                .nameText = &name, .distanceText = &distance, .pointerIcon = &icon});
        },
        &MakeRectTransform);
}

// The template for one direction arrow. It has no component of its own beyond the image, so
// whoever makes it must place and turn it.
Engine::Template DirectionArrowTemplate() {
    return Engine::Template(
        "DirectionArrow",
        [](GameObject& root) {
            auto& rect = *RectTransform::Of(root);
            rect.SetAnchors({0, 0}, {0, 0});
            Shape(root, ArrowSize);
            Image& arrow = root.AddComponent<Image>();
            arrow.SetSprite("direction_arrow");
            // An arrow lies over the swipe area and the controls; as a touch target it would
            // swallow drags that start on it.
            arrow.SetRaycastTarget(false);
        },
        &MakeRectTransform);
}

// The template for one line of the results. From the left come place, role icon and name; from the
// right, status icon, status and points. The columns are fixed offsets that add up to the row's
// 900 units, so widening one means moving its neighbours.
Engine::Template LeaderRowTemplate() {
    return Engine::Template(
        "LeaderBoardItem",
        [](GameObject& root) {
            Shape(root, LeaderRowSize);
            Image& background = root.AddComponent<Image>();
            background.SetRaycastTarget(false);
            Transform* parent = &root.GetTransform();
            Text& place = MakeText("Place", parent, Pin({0, 0.5f}, {10, 0}, {70, 80}), "", 44);
            Image& role =
                MakeOverlayImage("Role", parent, Pin({0, 0.5f}, {90, 0}, {72, 72}), Color::White());
            Text& name = MakeText("Name", parent, Pin({0, 0.5f}, {175, 0}, {340, 80}), "", 40,
                                  TextAlignment::Left);
            Text& points = MakeText("Points", parent, Pin({1, 0.5f}, {-260, 0}, {130, 80}), "", 40);
            // Pinned to the same spot as the skulls below, units 650 to 810 of the row: the two
            // are alternatives for one column and would overprint if both had content.
            Text& status = MakeText("Status", parent, Pin({1, 0.5f}, {-90, 0}, {160, 80}), "", 36);
            Image& statusIcon = MakeOverlayImage(
                "StatusIcon", parent, Pin({1, 0.5f}, {-10, 0}, {72, 72}), Color::White());
            RectTransform& skulls = MakeRect("Skulls", parent, Pin({1, 0.5f}, {-90, 0}, {160, 60}));
            // Four skulls take 4 * 36 + 3 * 4 = 156 of the container's 160 units; a fifth would
            // spill out towards the status icon or the points.
            skulls.GetGameObject().AddComponent<StackLayout>(StackLayoutDef{.spacing = 4});
            root.AddComponent<UserInterface::LeaderBoardItem>(UserInterface::LeaderBoardItemDef{
                .nameText = &name,
                .placeText = &place,
                .statusText = &status,
                .rewardText = &points,
                .roleImage = &role,
                .statusImage = &statusIcon,
                .backgroundImage = &background,
                .skullsContainer = &skulls.GetGameObject(),
                .skullTemplate = Engine::Template(
                    "Skull",
                    [](GameObject& skull) {
                        Shape(skull, {36, 36});
                        Image& image = skull.AddComponent<Image>();
                        image.SetSprite("skull");
                        image.SetRaycastTarget(false);
                    },
                    &MakeRectTransform),
                .hunterIcon = "hunter_icon",
                .survivorIcon = "survivor_icon",
                .deadStatusIcon = "status_cross",
                .playerStatusIcon = "crown",
                .playerBackground = "row_player",
                .defaultBackground = "row_default"});
        },
        &MakeRectTransform);
}

// Makes the task list at the top left. Its height is 5 * (40 + 2) - 2 = 208, the last subtraction
// dropping the gap after the final row. It starts 280 below the top edge, just under the row of
// survivors' frames, which ends at 180 + 90 = 270.
Tasks::TasksList& BuildTasksList(Transform* parent) {
    // Between the survivors' frames and the banners.
    const float height = TaskRowsShown * (TaskRowSize.y + TaskRowSpacing) - TaskRowSpacing;
    RectTransform& list =
        MakeRect("TasksList", parent, Pin({0, 1}, {40, -280}, {TaskRowSize.x, height}));
    // Rows are packed from the top edge downwards instead of being centred, so the rows already
    // there keep their place when one is added at the end.
    list.GetGameObject().AddComponent<StackLayout>(StackLayoutDef{
        .axis = Axis::Vertical, .spacing = TaskRowSpacing, .centred = false, .topFirst = true});
    return list.GetGameObject().AddComponent<Tasks::TasksList>(
        Tasks::TasksListDef{.taskRowTemplate = TaskRowTemplate()});
}

// Makes the layer of task labels and arrows. Its rect stretches over the whole page, so the
// bottom-left corner that the labels and arrows are anchored to is the page's own. The hint must
// be built before this is called, as its address is kept in the Def.
Tasks::TasksPointersScreen& BuildTasksPointers(Transform* parent, Tasks::TaskHint& hint) {
    RectTransform& screen = MakeRect("TasksPointersScreen", parent, Stretch());
    return screen.GetGameObject().AddComponent<Tasks::TasksPointersScreen>(
        Tasks::TasksPointersScreenDef{.taskPointerTemplate = TaskPointerTemplate(),
                                      .directionArrow = DirectionArrowTemplate(),
                                      .arrowsOffset = {230, 300},
                                      .taskHint = &hint});
}

// Makes the results window: a dimmed backdrop that carries the LeaderBoard component, a frame that
// holds the size and the landscape scale, and inside it the window that pops up. The rating config
// is passed on as a plain pointer and may be null, as the settings allow.
UserInterface::LeaderBoard& BuildLeaderBoard(Transform* parent, ShapeLayout& shape,
                                             const GameplayPageSettings& settings) {
    Image& backdrop = MakeTouchImage("LeaderBoard", parent, Stretch(), Dim);  // blocks the game
    GameObject& board = backdrop.GetGameObject();
    board.SetActive(false);
    // 8 * (96 + 8) = 832, which makes the pop-up 832 + 420 = 1252 tall. The extra 420 holds the
    // title and top margin (170 above the rows) and the button (50 + 130 from the bottom), leaving
    // a gap of 70 between the rows and the button.
    const float listHeight = LeaderRowsShown * (LeaderRowSize.y + 8);
    // Taller than a landscape screen: shown smaller there, by a frame of its own, since the
    // pop-up's scale is its opening animation's.
    const Place popUp = Pin(Vector2(0.5f), {0, 0}, {980, listHeight + 420});
    RectTransform& frame = MakeRect("PopUpFrame", &board.GetTransform(), popUp);
    shape.AddLandscapePlace(frame, popUp, 0.8f);
    // Stretched to the frame, so it takes its size from there and its own scale stays free for the
    // animation. This window, not the frame, is what the Def receives as the pop-up.
    Image& window = MakeOverlayImage("PopUp", &frame, Stretch(), Panel);
    Transform* inside = &window.GetTransform();
    MakeText("Title", inside, Pin({0.5f, 1}, {0, -40}, {900, 100}), "Results", 64);
    RectTransform& rows =
        MakeRect("Items", inside, Pin({0.5f, 1}, {0, -170}, {LeaderRowSize.x, listHeight}));
    rows.GetGameObject().AddComponent<StackLayout>(
        StackLayoutDef{.axis = Axis::Vertical, .spacing = 8, .centred = false, .topFirst = true});
    Button& close = MakeLabelledButton("Close", inside, Pin({0.5f, 0}, {0, 50}, {400, 130}),
                                       "Continue", Color::Green());
    return board.AddComponent<UserInterface::LeaderBoard>(
        UserInterface::LeaderBoardDef{.popUp = &window.GetGameObject(),
                                      .closeButton = &close,
                                      .itemTemplate = LeaderRowTemplate(),
                                      .itemsContainer = &rows.GetGameObject(),
                                      .ratingConfig = settings.ratingConfig});
}

// Makes the movement stick: an invisible touch area at the lower left, a ring centred in it and a
// knob centred in the ring. The knob is a child of the ring, so it follows wherever the ring is
// put.
Joystick& BuildJoystick(Transform* parent, ShapeLayout& shape) {
    // The touch area is larger than the ring, so a thumb that lands a little off still takes it.
    RectTransform& area = MakeRect("MoveJoystick", parent, Pin({0, 0}, {40, 40}, {520, 560}));
    shape.AddLandscapePlace(area, Pin({0, 0}, {40, 40}, {480, 480}));
    // The image goes on the same object as the Joystick, so touches that hit it arrive where the
    // component is. The ring and the knob are only drawn.
    area.GetGameObject().AddComponent<Image>().SetColor(Clear);
    Image& ring = MakeOverlayImage("Background", &area, Pin(Vector2(0.5f), {0, 0}, {320, 320}),
                                   {1, 1, 1, 0.35f});
    ring.SetSprite("joystick_ring");
    Image& knob = MakeOverlayImage("Handle", &ring.GetTransform(),
                                   Pin(Vector2(0.5f), {0, 0}, {130, 130}), {1, 1, 1, 0.7f});
    knob.SetSprite("joystick_knob");
    auto& joystick = area.GetGameObject().AddComponent<Joystick>();
    joystick.SetBackground(RectTransform::Of(ring));
    joystick.SetHandle(RectTransform::Of(knob));
    joystick.SetDeadZone(0.1f);
    return joystick;
}

// Makes the power-up offer, hidden at first, with an empty row for the cards. Title, cards and
// skip button each have a second place for landscape, where there is less height: the title moves
// from 360 to 60 below the top and the button from 260 to 60 above the bottom.
Power::PowerUpsScreen& BuildPowerUpsScreen(Transform* parent, ShapeLayout& shape,
                                           const GameplayPageSettings& settings) {
    Image& backdrop =
        MakeTouchImage("PowerUpsScreen", parent, Stretch(), Dim);  // blocks the controls
    GameObject& screen = backdrop.GetGameObject();
    screen.SetActive(false);
    Transform* inside = &screen.GetTransform();
    Text& title =
        MakeText("Title", inside, Pin({0.5f, 1}, {0, -360}, {900, 120}), "Choose a power-up", 64);
    shape.AddLandscapePlace(*RectTransform::Of(title), Pin({0.5f, 1}, {0, -60}, {900, 120}));
    RectTransform& cards =
        MakeRect("Cards", inside, Pin(Vector2(0.5f), {0, 60}, {1000, CardSize.y + 20}));
    shape.AddLandscapePlace(cards, Pin(Vector2(0.5f), {0, 10}, {1000, CardSize.y + 20}));
    cards.GetGameObject().AddComponent<StackLayout>(StackLayoutDef{.spacing = 30});
    Button& skip =
        MakeLabelledButton("Skip", inside, Pin({0.5f, 0}, {0, 260}, {400, 130}), "Skip", Panel);
    shape.AddLandscapePlace(*RectTransform::Of(skip), Pin({0.5f, 0}, {0, 60}, {400, 130}));
    return screen.AddComponent<Power::PowerUpsScreen>(
        Power::PowerUpsScreenDef{.powerUpCardTemplate = PowerUpCardTemplate(),
                                 .container = &cards,
                                 .skipBtn = &skip,
                                 .showSkipBtnDelay = settings.showSkipButtonDelay});
}

// Makes the tutorial over the dimmed game. The hint starts with the hiding player's words, and
// both wordings go to the component so that it can swap them for the hunter. They are copied into
// strings because the constants are only views.
Gameplay::TutorialScreen& BuildTutorial(Transform* parent, ShapeLayout& shape,
                                        const GameplayPageSettings& settings) {
    Image& backdrop =
        MakeTouchImage("TutorialScreen", parent, Stretch(), Dim);  // takes the closing tap
    GameObject& tutorial = backdrop.GetGameObject();
    tutorial.SetActive(false);
    // Stands above the stick's touch area, which ends at 40 + 560 = 600. In landscape it moves to
    // 440, exactly the top of the ring there: the area's centre is at 40 + 240 = 280 and the ring
    // reaches 160 above it.
    Text& move = MakeText("Move", &tutorial.GetTransform(), Pin({0, 0}, {60, 640}, {480, 200}),
                          "Hold here to move", 44);
    // Over the joystick's ring, under the task list.
    shape.AddLandscapePlace(*RectTransform::Of(move), Pin({0, 0}, {40, 440}, {480, 100}));
    MakeText("Look", &tutorial.GetTransform(), Pin({1, 0.5f}, {-60, 0}, {480, 200}),
             "Swipe to look around", 44);
    // Clear of the banners (which show as the level starts, while this still fades) and of the
    // task list.
    Text& hint = MakeText("Hint", &tutorial.GetTransform(), Pin(Vector2(0.5f), {0, 200}, {900, 200}),
                          std::string(HideTutorialHint), 48);
    shape.AddLandscapePlace(*RectTransform::Of(hint), Pin(Vector2(0.5f), {0, -250}, {840, 200}));
    // The group is on the backdrop itself, so one alpha fades the dimming and the three texts
    // together.
    return tutorial.AddComponent<Gameplay::TutorialScreen>(
        Gameplay::TutorialScreenDef{.canvasGroup = &tutorial.AddComponent<CanvasGroup>(),
                                    .levelMin = settings.tutorialLevelMin,
                                    .levelMax = settings.tutorialLevelMax,
                                    .hint = &hint,
                                    .hideHint = std::string(HideTutorialHint),
                                    .seekHint = std::string(SeekTutorialHint)});
}

// Makes one hidden banner. All banners share the same place, so two shown at once would overprint.
// In landscape it spans 90 to 270 above the middle, which clears the task ring, whose top edge is
// at 75.
Text& BuildBanner(const char* name, Transform* parent, ShapeLayout& shape, const char* wording) {
    Text& banner = MakeText(name, parent, Pin(Vector2(0.5f), {0, 380}, {960, 180}), wording, 96);
    banner.SetOutlined(true);
    // Under the status frames and the task list, over the task ring and its hint, clear of the
    // joystick and the power-ups.
    shape.AddLandscapePlace(*RectTransform::Of(banner), Pin(Vector2(0.5f), {0, 180}, {600, 180}));
    banner.GetGameObject().SetActive(false);
    return banner;
}

}  // namespace

// Builds the page under the canvas and returns its component. Objects belong to the tree, and the
// Defs hold plain pointers into it, so a widget must not be destroyed on its own while the page
// lives. Call it once for each page wanted: every call makes a new tree.
Gameplay::GameplayPage& BuildGameplayPage(Transform& canvas, const GameplayPageSettings& settings) {
    RectTransform& pageRect = MakeRect("GameplayPage", &canvas, Stretch());
    GameObject& page = pageRect.GetGameObject();
    // Turned off before anything is added, so the page is never seen half built; showing it is
    // left to the caller's side.
    page.SetActive(false);
    // First on the page: the page has its size before its widgets read theirs.
    auto& shape = page.AddComponent<ShapeLayout>();

    // Drawn in child order: the controls at the back, the overlays over them.
    RectTransform& baseUI = MakeRect("BaseUI", &pageRect, Stretch());
    // The first child of BaseUI, so it lies behind the joystick and the power-up column: a touch
    // on those goes to them and the swipe gets the rest of the screen.
    Image& swipeArea = MakeTouchImage("SwipeArea", &baseUI, Stretch(), Clear);
    auto& swipe = swipeArea.GetGameObject().AddComponent<UserInterface::SwipeController>();
    Joystick& joystick = BuildJoystick(&baseUI, shape);
    // A column up the right edge, growing from the bottom: room for every survivor power-up
    // without reaching the joystick's side.
    RectTransform& powerRow =
        MakeRect("PowerUpPanel", &baseUI, Pin({1, 0}, {-40, 80}, {PowerButtonSize.x, 780}));
    // The column's 780 units hold five buttons exactly: 5 * 140 + 4 * 20 = 780. A larger button or
    // gap needs a taller column.
    powerRow.GetGameObject().AddComponent<StackLayout>(
        StackLayoutDef{.axis = Axis::Vertical, .spacing = 20, .centred = false});
    auto& powerPanel = powerRow.GetGameObject().AddComponent<Power::PowerUpPanel>(
        Power::PowerUpPanelDef{.itemTemplate = PowerUpButtonTemplate()});

    Text& aliveCount = MakeText("AliveCount", &pageRect, Pin({0, 1}, {40, -50}, {260, 90}), "", 56,
                                TextAlignment::Left);
    aliveCount.SetOutlined(true);
    Text& timer = MakeText("Timer", &pageRect, Pin({0.5f, 1}, {0, -50}, {300, 110}), "", 80);
    timer.SetOutlined(true);
    // Time won, beside the timer: rises from here and fades.
    Text& bonusTime =
        MakeText("BonusTime", &pageRect, Pin({0.5f, 1}, {250, -70}, {200, 80}), "", 56);
    bonusTime.SetColor({0.55f, 1, 0.45f, 1});
    bonusTime.SetOutlined(true);
    // Its box runs from 150 to 350 right of the middle, starting just where the timer's 300 unit
    // box ends, so the two do not overlap while it shows.
    bonusTime.GetGameObject().SetActive(false);
    RectTransform& statusRow =
        MakeRect("SurvivorsStatusPanel", &pageRect, Pin({0.5f, 1}, {0, -180}, {1000, 90}));
    // Twelve frames fit the row: 12 * 72 + 11 * 12 = 996 of 1000 units.
    statusRow.GetGameObject().AddComponent<StackLayout>(StackLayoutDef{.spacing = 12});
    auto& statusPanel = statusRow.GetGameObject().AddComponent<Gameplay::SurvivorsStatusPanel>(
        Gameplay::SurvivorsStatusPanelDef{.statusFrameTemplate = StatusFrameTemplate()});

    Tasks::TasksList& tasksList = BuildTasksList(&pageRect);

    // The work on a task: a ring round the middle of the view, where the player looks, with
    // the hint of what to do (or the task's name) just under it. Part of the controls, so it
    // goes with them when the results or the kill scene come.
    RectTransform& work = MakeRect("TaskWork", &baseUI, Stretch());
    Image& taskProgress = MakeOverlayImage(
        "TaskProgressBar", &work, Pin(Vector2(0.5f), {0, 0}, {RingSide, RingSide}), Color::Green());
    taskProgress.SetSprite("progress_ring");
    taskProgress.SetType(ImageType::Filled);
    taskProgress.SetFillMethod(FillMethod::Radial360);
    taskProgress.SetFillOrigin(2);  // from the top, clockwise, as a clock's hand
    taskProgress.SetFillClockwise(true);
    // Empty and hidden until there is work to show, so no full ring flashes up when it is first
    // switched on.
    taskProgress.SetFillAmount(0);
    // Its edges over the fill, shown and hidden with it.
    MakeOverlayImage("Track", &taskProgress.GetTransform(), Stretch(), Color::White())
        .SetSprite("progress_track");
    taskProgress.GetGameObject().SetActive(false);
    // The centre is 75 + 50 = 125 below the middle; with a height of 70 the text spans 90 to 160
    // below it, 15 clear of the ring's lower edge. The hint and the task's name share this place,
    // so only one of them should be visible at a time.
    const Place hintPlace = Pin(Vector2(0.5f), {0, -(RingSide / 2 + 50)}, {900, 70});
    Text& hintText = MakeText("TaskHint", &work, hintPlace, "", 44);
    hintText.SetOutlined(true);
    hintText.GetGameObject().SetActive(false);
    Text& workingName = MakeText("TaskName", &work, hintPlace, "", 44);
    workingName.SetOutlined(true);
    workingName.SetColor({0.6f, 1, 0.6f, 1});
    workingName.GetGameObject().SetActive(false);
    // The component sits on the TaskWork rect, which is left active, and not on the ring or the
    // texts, which start switched off and are shown and hidden separately.
    auto& hint = work.GetGameObject().AddComponent<Tasks::TaskHint>(Tasks::TaskHintDef{
        .hint = &hintText, .workingName = &workingName, .progressRing = &taskProgress});

    // Under the overlays: a label never hides the offer, the tutorial or the results.
    Tasks::TasksPointersScreen& pointers = BuildTasksPointers(&pageRect, hint);

    Graphic& startText = BuildBanner("StartText", &pageRect, shape, "Hide!");
    Graphic& levelPassedText = BuildBanner("LevelPassedText", &pageRect, shape, "Level passed");
    Text& keyBanner = BuildBanner("KeyBanner", &pageRect, shape, "You have the key!\nFind the exit");
    // The wording has two lines, which at the banner's usual 96 would not fit its height of 180;
    // at 56 they do.
    keyBanner.SetFontSize(56);
    keyBanner.SetColor({0.55f, 1, 0.45f, 1});

    RectTransform& countdownRect =
        MakeRect("Countdown", &pageRect, Pin(Vector2(0.5f), {0, 0}, {1000, 400}));
    // A dark plate under the number: it reads on the pale wallpaper while it fades.
    MakeOverlayImage("Plate", &countdownRect, Pin(Vector2(0.5f), {0, 0}, {380, 380}),
                     {0, 0, 0, 0.6f})
        .SetSprite("plate");
    Text& countdownText = MakeText("Text", &countdownRect, Stretch(), "", 240);
    countdownText.SetOutlined(true);  // white on a pale wall reads only with its dark ring
    // The group is on the parent of both the plate and the text, so they fade as one. Numbers use
    // the text's size of 240; phrases get the smaller 120 to fit the 1000 unit width.
    auto& countdown = countdownRect.GetGameObject().AddComponent<Gameplay::GameCountdown>(
        Gameplay::GameCountdownDef{
            .group = &countdownRect.GetGameObject().AddComponent<CanvasGroup>(),
            .text = &countdownText,
            .phraseFontSize = 120});

    // The hunter's nearness: a steady dark red glow from the edges, the pulse over it.
    Image& alarmGlow = MakeOverlayImage("AlarmGlow", &pageRect, Stretch(), {0.6f, 0, 0, 0});
    alarmGlow.SetSprite("alarm_vignette");
    // Starts with zero alpha instead of being inactive, as do the glow and the blood: showing them
    // is a matter of raising the alpha. They cover the whole screen above the controls, so they
    // must not become touch targets.
    Image& alarmImage = MakeOverlayImage("AlarmScreen", &pageRect, Stretch(), {1, 0, 0, 0});
    alarmImage.SetSprite("alarm_vignette");
    auto& alarm = alarmImage.GetGameObject().AddComponent<Gameplay::AlarmScreen>(
        Gameplay::AlarmScreenDef{.alarmImage = &alarmImage, .glowImage = &alarmGlow});
    Image& blood = MakeOverlayImage("BloodScreen", &pageRect, Stretch(), {0.5f, 0, 0, 0});
    blood.SetSprite("blood_screen");

    // The three blocking overlays come last so that they draw over everything made before them.
    // The results are the very last and so also cover the offer and the tutorial.
    Power::PowerUpsScreen& powerUpsScreen = BuildPowerUpsScreen(&pageRect, shape, settings);
    Gameplay::TutorialScreen& tutorial = BuildTutorial(&pageRect, shape, settings);
    UserInterface::LeaderBoard& leaderBoard = BuildLeaderBoard(&pageRect, shape, settings);

    // Added once all the sections exist, since it needs an address from each. The blood image goes
    // in directly, having no component of its own, while the alarm goes in as its AlarmScreen. The
    // progress ring is shared: TaskHint holds the same image.
    return page.AddComponent<Gameplay::GameplayPage>(Gameplay::GameplayPageDef{
        .moveJoystick = &joystick,
        .swipeController = &swipe,
        .baseUI = &baseUI.GetGameObject(),
        .timerGO = &timer.GetGameObject(),
        .timerText = &timer,
        .survivorsCountText = &aliveCount,
        .levelPassedText = &levelPassedText,
        .startText = &startText,
        .countdown = &countdown,
        .leaderBoard = &leaderBoard,
        .survivorsStatusPanel = &statusPanel,
        .bloodScreen = &blood,
        .alarmScreen = &alarm,
        .tasksPointersScreen = &pointers,
        .tasksList = &tasksList,
        .powerUpsScreen = &powerUpsScreen,
        .powerUpPanel = &powerPanel,
        .tutorialScreen = &tutorial,
        .taskProgressBar = &taskProgress,
        .bonusTimeText = &bonusTime,
        .keyBanner = &keyBanner,
    });
}

}  // namespace Shadehold::Content
