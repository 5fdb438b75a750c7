/*
 * Builds the finish page as a tree of widgets under the lobby's canvas and hands them to the
 * components that run it. Each helper makes one block, wires its own component and returns it;
 * BuildFinishPage places the blocks and joins them in one FinishPage definition. A widget is
 * created at its portrait place, and its landscape place is registered with ShapeLayout. The page
 * is switched off before anything is added to it, and each later showing also arms the jingle,
 * which reads the title at the end of that frame. The multiplier's zones come from one table, used
 * both to draw the bar and to read the arrow.
 */
#include "content/game/finish_page_builder.h"

#include <fmt/format.h>

#include <vector>

#include "content/game/game_audio.h"
#include "content/game/shape_layout.h"
#include "content/game/stack_layout.h"
#include "content/game/ui_layout_internal.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/finish/level_results_panel.h"
#include "game/interface/finish/minigame_multiplier.h"
#include "game/interface/finish/reward_ad_button.h"
#include "game/interface/finish/task_frame.h"
#include "game/interface/finish/victim_frame.h"

namespace Shadehold::Content {

namespace {

using namespace Engine::UI;
using namespace Layout;
using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
namespace Finish = UserInterface::Finish;

// Fully opaque, so nothing drawn beneath the page shows through.
constexpr Color Backdrop{0.05f, 0.05f, 0.07f, 1};
// Shared by the task and victim frames, so either kind fits the results panel's container, which
// is 140 high.
constexpr Vector2 ResultRowSize{120, 120};
constexpr float BarWidth = 800;
// The results and the multiplier side by side fill a landscape screen's width a little smaller.
constexpr float LandscapeScale = 0.9f;

// The bar's zones, low at the ends and the best in the middle; the arrow reads them on its
// anchored X, which is 0 at the bar's centre.
const std::vector<Finish::MultiplierZone>& Zones() {
    // Five zones of 160 units meet edge to edge from -400 to 400, which is exactly BarWidth.
    // Changing the bounds or the width alone would leave the coloured zones short of the bar's
    // ends or past them.
    static const std::vector<Finish::MultiplierZone> zones{
        {-400, -240, 2}, {-240, -80, 3}, {-80, 80, 5}, {80, 240, 3}, {240, 400, 2}};
    return zones;
}

// The win or lose jingle each time the page shows: the outcome is known by the end of the frame
// the page comes up in, once its title is set.
class OutcomeJingle final : public Engine::Component {
public:
    explicit OutcomeJingle(Text& title) : _title(&title) {}
    void OnEnable() override { _pending = true; }
    // The flag drops before the checks, so each showing gets one attempt: with no audio or an
    // empty title the jingle is skipped, not retried on the next frame.
    void OnLateUpdate() override {
        if (!_pending) return;
        _pending = false;
        const GameAudio* audio = GameAudio::Instance();
        const Text* title = _title.Get();
        if (!audio || !title || title->GetText().empty()) return;
        // The outcome is read from the title's words. Any other text that isn't empty counts as a
        // loss, so a win must show exactly WinTitle.
        if (title->GetText() == Finish::FinishPage::WinTitle) {
            audio->Manager().PlayWin();
        } else {
            audio->Manager().PlayLoose();
        }
    }

private:
    Engine::Ref<Text> _title;
    bool _pending = false;
};

// The lambda captures nothing and makes every part from the root it is given, so the template
// holds no pointer into the page being built.
Engine::Template TaskFrameTemplate() {
    return Engine::Template(
        "TaskFrame",
        [](GameObject& root) {
            Shape(root, ResultRowSize);
            Image& face = root.AddComponent<Image>();
            face.SetColor(Panel);
            face.SetRaycastTarget(false);
            Image& tick = MakeOverlayImage("Tick", &root.GetTransform(), Stretch(), Color::Green());
            tick.SetSprite("task_tick");
            // Hidden from the start, so a new frame reads as a task not yet done.
            tick.GetGameObject().SetActive(false);
            root.AddComponent<Finish::TaskFrame>(
                Finish::TaskFrameDef{.completeMark = &tick.GetGameObject()});
        },
        &MakeRectTransform);
}

Engine::Template VictimFrameTemplate() {
    return Engine::Template(
        "VictimFrame",
        [](GameObject& root) {
            Shape(root, ResultRowSize);
            Image& face = root.AddComponent<Image>();
            face.SetColor(Panel);
            face.SetRaycastTarget(false);
            Transform* parent = &root.GetTransform();
            Image& icon = MakeOverlayImage("Icon", parent, Stretch(), Color::White());
            icon.SetSprite("survivor_icon");
            Image& cross = MakeOverlayImage("Cross", parent, Stretch(), Color::Red());
            cross.SetSprite("status_cross");
            // The cross is the toggle's check mark, so the toggle's state decides whether it
            // shows. It was made after the icon and is therefore drawn over it.
            root.AddComponent<Toggle>().SetCheckMark(&cross);
            root.AddComponent<Finish::VictimFrame>(Finish::VictimFrameDef{.survivorIcon = &icon});
        },
        &MakeRectTransform);
}

// The cost marks sit in the button's corner; the looks tint the whole face.
Finish::RewardAdButton& MakeRewardButton(const char* name, Transform* parent, const Place& place,
                                         const char* label) {
    Button& button = MakeLabelledButton(name, parent, place, label, Color::Green());
    Transform* face = &button.GetTransform();
    // Both marks get the same 56-unit square, 8 units in from the top right corner, so they are
    // alternatives: shown together, one would cover the other.
    auto mark = [face](const char* part, const char* sprite) {
        Image& image =
            MakeOverlayImage(part, face, Pin({1, 1}, {-8, -8}, {56, 56}), Color::White());
        image.SetSprite(sprite);
        return &image.GetGameObject();
    };
    // A darker face under the label, so the words stay bright: the button still takes a
    // press while no advertisement is ready. Shown only once the page says so.
    Image& shade = MakeOverlayImage("Unavailable", face, Stretch(), {0, 0, 0, 0.35f});
    // As the newest child the shade would be drawn over the label; index 0 moves it beneath the
    // button's other children.
    shade.GetTransform().SetSiblingIndex(0);
    GameObject& unavailable = shade.GetGameObject();
    unavailable.SetActive(false);
    // The plain green face is itself the available look, so no object is given for it. The shade's
    // alpha of 0.35 leaves 65% of that green when it is on.
    return button.GetGameObject().AddComponent<Finish::RewardAdButton>(
        Finish::RewardAdButtonDef{.button = &button,
                                  .availableLook = nullptr,
                                  .unavailableLook = &unavailable,
                                  .freeMark = mark("Free", "free_mark"),
                                  .adMark = mark("Ad", "ad_mark")});
}

// Only the empty container is made here. The frames are left to LevelResultsPanel, which receives
// one template for victims and one for tasks.
Finish::LevelResultsPanel& BuildResultsPanel(Transform* parent) {
    Image& panel = MakeOverlayImage("LevelResultsPanel", parent,
                                    Pin(Vector2(0.5f), {0, 260}, {960, 560}), Panel);
    Transform* inside = &panel.GetTransform();
    Text& title = MakeText("Title", inside, Pin({0.5f, 1}, {0, -30}, {900, 80}), "", 52);
    RectTransform& rows = MakeRect("Rows", inside, Pin(Vector2(0.5f), {0, 20}, {900, 140}));
    // The stack positions whatever is added to the container later, with gaps of 16, which is why
    // the frame templates set a size but no place.
    rows.GetGameObject().AddComponent<StackLayout>(StackLayoutDef{.spacing = 16});
    // Centred at -60 and 400 wide, the reward ends at 140; the key, centred at 220 and 90 wide,
    // starts at 175, so a long total has 35 units to spare.
    Text& reward = MakeText("Reward", inside, Pin({0.5f, 0}, {-60, 40}, {400, 90}), "", 64);
    Image& keyFace =
        MakeOverlayImage("Key", inside, Pin({0.5f, 0}, {220, 40}, {90, 90}), {1, 1, 1, 0.3f});
    keyFace.SetSprite("key");
    // Two copies of the key: the faint one at 0.3 alpha stays visible, and the bright one over it
    // is the toggle's check mark. Off therefore shows a pale key, not an empty spot.
    Image& keyOn = MakeOverlayImage("On", &keyFace.GetTransform(), Stretch(), Color::White());
    keyOn.SetSprite("key");
    auto& keyToggle = keyFace.GetGameObject().AddComponent<Toggle>();
    keyToggle.SetCheckMark(&keyOn);
    return panel.GetGameObject().AddComponent<Finish::LevelResultsPanel>(
        Finish::LevelResultsPanelDef{.targetsContainer = &rows,
                                     .victimFrameTemplate = VictimFrameTemplate(),
                                     .taskFrameTemplate = TaskFrameTemplate(),
                                     .rewardText = &reward,
                                     .panelTitle = &title,
                                     .keyToggle = &keyToggle});
}

Finish::MinigameMultiplier& BuildMultiplier(Transform* parent) {
    RectTransform& area =
        MakeRect("MinigameMultiplier", parent, Pin(Vector2(0.5f), {0, -240}, {960, 380}));
    RectTransform& bar = MakeRect("Bar", &area, Pin({0.5f, 1}, {0, -60}, {BarWidth, 80}));
    for (const Finish::MultiplierZone& zone : Zones()) {
        // Better zones are brighter: a multiplier of 2 gives 0.54, 3 gives 0.66 and 5 gives 0.9.
        // From 6 upwards the value passes 1, the top of the colour range.
        const float shade = 0.3f + 0.12f * zone.multiplier;
        // A zone is centred on the middle of its bounds: -400 to -240 gives a centre of -320 and a
        // width of 160, in the same units the arrow's X is read in.
        MakeOverlayImage(
            "Zone", &bar,
            Pin(Vector2(0.5f), {(zone.min + zone.max) / 2, 0}, {zone.max - zone.min, 80}),
            {shade, shade * 0.8f, 0.1f, 1});
        // The cast drops any fraction, so a multiplier of 2.5 would be labelled x2.
        MakeText("Multiplier", &bar,
                 Pin(Vector2(0.5f), {(zone.min + zone.max) / 2, 0}, {zone.max - zone.min, 80}),
                 fmt::format("x{}", int(zone.multiplier)), 44);
    }
    // Anchored on the bar's centre, its pivot, as the sweep needs.
    Image& arrow =
        MakeOverlayImage("Arrow", &bar, Pin(Vector2(0.5f), {0, 0}, {24, 120}), Color::White());
    // Made after the zones, the arrow is drawn over them, and at 120 high it stands out 20 units
    // above and below the bar.
    arrow.SetSprite("multiplier_arrow");
    Text& live = MakeText("Reward", &area, Pin({0.5f, 0.5f}, {0, -20}, {600, 80}), "", 52);
    Finish::RewardAdButton& stop =
        MakeRewardButton("Stop", &area, Pin({0.5f, 0}, {0, 0}, {460, 130}), "Get more");
    GameObject& bonusKey =
        MakeOverlayImage("BonusKey", &area, Pin({0.5f, 0.5f}, {340, -20}, {70, 70}), Color::White())
            .GetGameObject();
    bonusKey.GetComponent<Image>()->SetSprite("key");
    bonusKey.SetActive(false);
    return area.GetGameObject().AddComponent<Finish::MinigameMultiplier>(
        Finish::MinigameMultiplierDef{.zones = Zones(),
                                      .speed = 600,
                                      .arrow = RectTransform::Of(arrow),
                                      .stopButton = &stop,
                                      .multipliedRewardText = &live,
                                      .bonusKey = &bonusKey});
}

}  // namespace

Finish::FinishPage& BuildFinishPage(Transform& canvas) {
    Image& background = MakeTouchImage("FinishPage", &canvas, Stretch(), Backdrop);
    GameObject& page = background.GetGameObject();
    // Switched off before its components are added, so none of them is enabled on a half-built
    // page and the jingle is not armed until the page is really shown.
    page.SetActive(false);
    // First on the page: the page has its size before its widgets read theirs.
    auto& shape = page.AddComponent<ShapeLayout>();
    // Takes any component and finds the rect on its object. The place is given at full size, with
    // the scale passed separately.
    const auto place = [&shape](Engine::Component& widget, const Place& landscape,
                                float scale = 1) {
        shape.AddLandscapePlace(*RectTransform::Of(widget), landscape, scale);
    };
    Transform* inside = &page.GetTransform();
    Text& title = MakeText("Title", inside, Pin({0.5f, 1}, {0, -220}, {960, 160}), "", 110);
    // The title and the skip button keep their edge of the screen in landscape and only move
    // closer to it: the title from 220 units to 40, the skip button from 160 to 60.
    place(title, Pin({0.5f, 1}, {0, -40}, {960, 160}));
    // Side by side on a landscape screen: the results on the left, the offer on the right.
    Finish::LevelResultsPanel& results = BuildResultsPanel(inside);
    // At 0.9 the 960-unit panel is 864 wide and spans -912 to -48; the multiplier mirrors it from
    // 48 to 912. Unscaled, the two would touch at 0.
    place(results, Pin(Vector2(0.5f), {-480, -20}, {960, 560}), LandscapeScale);
    Finish::MinigameMultiplier& minigame = BuildMultiplier(inside);
    place(minigame, Pin(Vector2(0.5f), {480, 0}, {960, 380}), LandscapeScale);
    // Where the multiplier's stop button is: the page shows one of the two.
    Finish::RewardAdButton& bonusTime = MakeRewardButton(
        "BonusTime", inside, Pin(Vector2(0.5f), {0, -365}, {460, 130}), "More time");
    // Matches the stop button in both shapes. In portrait the multiplier's bottom edge is -240 -
    // 190 = -430, and half the button's 130 above it gives -365. In landscape the edge is -190
    // before scaling, so the centre is -125 times the scale, or -112.5. Moving or resizing the
    // multiplier means working these out again.
    place(bonusTime, Pin(Vector2(0.5f), {480, -125 * LandscapeScale}, {460, 130}),
          LandscapeScale);
    Button& skip =
        MakeLabelledButton("Skip", inside, Pin({0.5f, 0}, {0, 160}, {400, 130}), "Skip", Panel);
    place(skip, Pin({0.5f, 0}, {0, 60}, {400, 130}));
    // Added once every block exists, since its definition takes pointers to them all.
    auto& finish =
        page.AddComponent<Finish::FinishPage>(Finish::FinishPageDef{.minigame = &minigame,
                                                                    .resultsPanel = &results,
                                                                    .titleText = &title,
                                                                    .skipButton = &skip,
                                                                    .bonusTimeButton = &bonusTime});
    // Sits on the page's own object, so it is enabled together with the page.
    page.AddComponent<OutcomeJingle>(title);
    return finish;
}

}  // namespace Shadehold::Content
