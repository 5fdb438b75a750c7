/*
 * Sends presses, moves and releases through the UI event system and checks which graphic is hit
 * and which handlers hear of it, in what order. Event tests put a Recorder on an image or on its
 * parent, let each callback append an entry to the fixture's log, and compare the whole log at the
 * end. Hit tests send no events and ask the event system for the front graphic at a point.
 * Rectangles are given as bottom-left corner and size, in screen pixels.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_util.h"

using namespace UiTest;

namespace {

// Records every pointer event it receives, tagged with its object's name.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Entries go straight into the caller's vector, so a test can read the log between two steps.
    explicit Recorder(std::vector<std::string>& log) : _log(log) {}
    void OnPointerDown(PointerEventData& d) override { Add("down", d); }
    void OnPointerUp(PointerEventData& d) override { Add("up", d); }
    void OnPointerClick(PointerEventData& d) override { Add("click", d); }
    void OnBeginDrag(PointerEventData& d) override { Add("begin", d); }
    void OnDrag(PointerEventData& d) override { Add("drag", d); }
    void OnEndDrag(PointerEventData& d) override { Add("end", d); }

private:
    void Add(const char* what, const PointerEventData& d) {
        // Appended piece by piece: GCC 12 reports a false -Wrestrict on `"#" + std::string`.
        std::string entry = Name() + ":" + what;
        // Pointer 0 gets no suffix, so single-pointer tests read "Target:down", while pointer 1
        // gives "Left:down#1" and the mouse, with id -1, gives "Target:down#-1".
        if (d.pointerId) entry.append("#").append(std::to_string(d.pointerId));
        _log.push_back(std::move(entry));
    }
    std::vector<std::string>& _log;
};

class EventSystemTest : public testing::Test, public UiFixture {
protected:
    // Steps no frame and sends no event. The result is null where no graphic takes the hit.
    Graphic* HitAt(Vector2 p) { return EventSystem::Get().Raycast(p); }
    std::vector<std::string> log;
};

TEST_F(EventSystemTest, TheTopmostRaycastTargetTakesTheHit) {
    Image& back = MakeImage("Back", Root(), {0, 0}, {200, 200});
    Image& front = MakeImage("Front", Root(), {50, 50}, {100, 100});
    // The front image spans 50 to 150 on both axes, so (75, 75) lies in both images and (10, 10)
    // in the back one alone.
    EXPECT_EQ(HitAt({75, 75}), &front);
    EXPECT_EQ(HitAt({10, 10}), &back);
    EXPECT_EQ(HitAt({500, 500}), nullptr);

    // Three switches can each take the front image out of hit tests: its raycast flag, its
    // object's active state and its own enabled flag. Each is restored before the next is tried,
    // so no result is owed to an earlier switch.
    front.SetRaycastTarget(false);
    EXPECT_EQ(HitAt({75, 75}), &back);
    front.SetRaycastTarget(true);
    front.GetGameObject().SetActive(false);
    EXPECT_EQ(HitAt({75, 75}), &back);
    front.GetGameObject().SetActive(true);
    front.SetEnabled(false);
    EXPECT_EQ(HitAt({75, 75}), &back);
    front.SetEnabled(true);
    // Sibling order is draw order: moved first, the front image is drawn under the back.
    front.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(HitAt({75, 75}), &back);
}

TEST_F(EventSystemTest, ADestroyedGraphicIsNoLongerHit) {
    Image& back = MakeImage("Back", Root(), {0, 0}, {200, 200});
    // Both images cover the same square, so a stale entry for the destroyed one would show up as a
    // hit in place of the back image.
    Image& front = MakeImage("Front", Root(), {0, 0}, {200, 200});
    Destroy(front);
    runtime.Step();
    EXPECT_EQ(HitAt({10, 10}), &back);
    EXPECT_EQ(back.Rect()->LinkedGraphic(), &back);
}

TEST_F(EventSystemTest, GroupsThatDoNotBlockLetPointersThrough) {
    Image& back = MakeImage("Back", Root(), {0, 0}, {200, 200});
    RectTransform& panel = MakeRect("Panel", Root(), {0, 0}, {200, 200});
    CanvasGroup& group = panel.GetGameObject().AddComponent<CanvasGroup>();
    // The label lies in front of the back image and inside the group, so the hit tells whether the
    // group blocks.
    Text& label = MakeText("Label", &panel, {20, 20}, {50, 50});
    EXPECT_EQ(HitAt({30, 30}), &label);
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(HitAt({30, 30}), &back);

    // A nested group cannot block again under one that does not...
    CanvasGroup& inner = label.GetGameObject().AddComponent<CanvasGroup>();
    EXPECT_EQ(HitAt({30, 30}), &back);
    // ...unless it ignores its parents.
    inner.SetIgnoreParentGroups(true);
    // This also shows that a new group blocks by default, since the setting was not touched on the
    // inner one.
    EXPECT_EQ(HitAt({30, 30}), &label);
    // A disabled group does not count.
    group.SetEnabled(false);
    // With the inner group off as well, its ignore-parents flag no longer shields the label, so
    // this hit depends on the outer group being skipped.
    inner.SetEnabled(false);
    EXPECT_EQ(HitAt({30, 30}), &label);
}

TEST_F(EventSystemTest, MasksClipHitsToTheirRectangle) {
    RectTransform& viewport = MakeRect("Viewport", Root(), {0, 0}, {100, 100});
    viewport.GetGameObject().AddComponent<RectMask>();
    // The image runs 200 pixels past the viewport's right edge at x = 100, so (150, 50) is inside
    // the image but outside the mask.
    Image& wide = MakeImage("Wide", &viewport, {0, 0}, {300, 100});
    EXPECT_EQ(HitAt({50, 50}), &wide);
    EXPECT_EQ(HitAt({150, 50}), nullptr);
}

TEST_F(EventSystemTest, RotatedAndScaledRectanglesAreHitWhereTheyAreDrawn) {
    Image& image = MakeImage("Diamond", Root(), {0, 0}, {100, 100});
    RectTransform& rect = *image.Rect();
    // With the pivot at the centre, rotation and scale both act about (500, 500), and the plain
    // square runs from 450 to 550.
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({500, 500});
    rect.SetLocalEulerAngles({0, 0, 45});
    // Half the diagonal of the square is about 70.7, so the tip reaches y = 570.7. The corner
    // point is off by 45 on both axes, and 45 + 45 = 90 is more than 70.7, which puts it outside.
    EXPECT_EQ(HitAt({500, 565}), &image);   // inside the top tip of the diamond
    EXPECT_EQ(HitAt({545, 545}), nullptr);  // a corner of the unrotated square
    rect.SetLocalEulerAngles({0, 0, 0});
    rect.SetLocalScale({2, 2, 1});
    // At double scale the square runs from 400 to 600. Unscaled it would end at 550 and miss this
    // point.
    EXPECT_EQ(HitAt({590, 590}), &image);
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasesTakeHitsFirst) {
    Image& low = MakeImage("Low", Root(), {0, 0}, {100, 100});
    GameObject& popupRoot = GameObject::CreateWith<RectTransform>("Popup");
    Canvas& popup = popupRoot.AddComponent<Canvas>();
    // Both images cover the same pixels on separate root canvases, so only the sorting order can
    // decide between them.
    Image& high = MakeImage("High", &popupRoot.GetTransform(), {0, 0}, {100, 100});
    popup.SetSortingOrder(-1);
    EXPECT_EQ(HitAt({50, 50}), &low);
    popup.SetSortingOrder(5);
    EXPECT_EQ(HitAt({50, 50}), &high);
}

TEST_F(EventSystemTest, PressAndReleaseOnTheSameObjectClicks) {
    MakeImage("Target", Root(), {0, 0}, {100, 100}).GetGameObject().AddComponent<Recorder>(log);
    Press({10, 10});
    // The release is about 14 pixels away, so a click needs the same object and not the same spot.
    // With no move in between, no drag begins either.
    Release({20, 20});
    EXPECT_EQ(log, (std::vector<std::string>{"Target:down", "Target:up", "Target:click"}));
}

TEST_F(EventSystemTest, ReleaseElsewhereDoesNotClick) {
    MakeImage("Target", Root(), {0, 0}, {100, 100}).GetGameObject().AddComponent<Recorder>(log);
    MakeImage("Other", Root(), {200, 0}, {100, 100});
    Press({10, 10});
    // The pointer is over Other by now, yet the up event still goes to the object that was
    // pressed. Only the click is withheld.
    Release({250, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"Target:down", "Target:up"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstParentWithAHandler) {
    RectTransform& panel = MakeRect("Panel", Root(), {0, 0}, {100, 100});
    panel.GetGameObject().AddComponent<Recorder>(log);
    // The icon takes the hit but handles nothing, so down, up and click all climb to the panel.
    MakeImage("Icon", &panel, {0, 0}, {50, 50});
    Press({10, 10});
    Release({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"Panel:down", "Panel:up", "Panel:click"}));
}

TEST_F(EventSystemTest, DragsBeginAfterTheThresholdAndEndOnRelease) {
    MakeImage("Area", Root(), {0, 0}, {500, 500}).GetGameObject().AddComponent<Recorder>(log);
    Press({100, 100});
    Move({105, 100});  // under the 10 pixel threshold
    EXPECT_EQ(log, (std::vector<std::string>{"Area:down"}));
    // 15 pixels from the press is past the threshold, so this one move logs both the begin and the
    // first drag. The next move logs the second drag.
    Move({115, 100});
    Move({130, 100});
    // A release after a drag sends up, then click, then end, so the end-drag handler runs last.
    Release({130, 100});
    // Press and drag went to the same object, so the click still follows.
    EXPECT_EQ(log, (std::vector<std::string>{"Area:down", "Area:begin", "Area:drag", "Area:drag",
                                             "Area:up", "Area:click", "Area:end"}));
}

TEST_F(EventSystemTest, ADragTakenByAParentCancelsTheChildsClick) {
    // The parent handles drags only and the card inside it handles clicks, so one gesture can pass
    // from one receiver to another.
    RectTransform& scroll = MakeRect("Scroll", Root(), {0, 0}, {500, 500});
    class DragOnly : public Component, public IBeginDragHandler, public IDragHandler {
    public:
        explicit DragOnly(int& drags) : _drags(drags) {}
        void OnBeginDrag(PointerEventData&) override {}
        void OnDrag(PointerEventData&) override { ++_drags; }
        int& _drags;
    };
    int drags = 0;
    scroll.GetGameObject().AddComponent<DragOnly>(drags);
    Button& button =
        MakeRect("Card", &scroll, {0, 0}, {100, 100}).GetGameObject().AddComponent<Button>();
    button.GetGameObject().AddComponent<Image>();
    int clicks = 0;
    button.OnClick.Add([&] { ++clicks; });

    Press({10, 10});
    Move({60, 10});
    EXPECT_FALSE(button.IsPressed());  // the card got its pointer-up when the drag began
    // The release is back over the card, where it would count as a click had the drag not
    // cancelled the press. It adds no further drag event, so the count stays at one.
    Release({10, 10});
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(clicks, 0);

    // With no drag in between, the same card clicks as usual, even though the release is 2 pixels
    // off.
    Press({10, 10});
    Release({12, 10});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EveryPointerIsFollowedOnItsOwn) {
    MakeImage("Left", Root(), {0, 0}, {100, 100}).GetGameObject().AddComponent<Recorder>(log);
    MakeImage("Right", Root(), {200, 0}, {100, 100}).GetGameObject().AddComponent<Recorder>(log);
    // Both presses share one frame and both releases the next, in reverse order, and the log must
    // follow the queue. Pointer 1 is released over Right, which pointer 2 had pressed, and that
    // must not pass for a click of its own.
    In().QueuePress(1, {10, 10});
    In().QueuePress(2, {210, 10});
    runtime.Step();
    In().QueueRelease(2, {210, 10});
    In().QueueRelease(1, {250, 10});
    runtime.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Left:down#1", "Right:down#2", "Right:up#2",
                                             "Right:click#2", "Left:up#1"}));
}

TEST_F(EventSystemTest, MouseAndTouchGiveTheSameEvents) {
    MakeImage("Target", Root(), {0, 0}, {100, 100}).GetGameObject().AddComponent<Recorder>(log);
    Press({10, 10}, MousePointerId);
    Release({10, 10}, MousePointerId);
    EXPECT_EQ(log, (std::vector<std::string>{"Target:down#-1", "Target:up#-1", "Target:click#-1"}));
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhenInteractable) {
    Button& button =
        MakeImage("Button", Root(), {0, 0}, {100, 100}).GetGameObject().AddComponent<Button>();
    Image& under = MakeImage("Under", Root(), {0, 0}, {100, 100});
    // Created last, this image would be drawn over the button, so it is moved behind it.
    under.GetTransform().SetAsFirstSibling();
    int clicks = 0;
    button.OnClick.Add([&] { ++clicks; });
    auto click = [&] {
        Press({10, 10});
        Release({10, 10});
    };
    click();
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    click();
    EXPECT_EQ(clicks, 1);
    // A non-interactable button still covers what lies under it.
    EXPECT_EQ(HitAt({10, 10}), button.GetComponent<Image>());

    button.SetInteractable(true);
    CanvasGroup& group = button.GetGameObject().AddComponent<CanvasGroup>();
    // The group switches the button off while the button's own flag is true, so both must allow a
    // click.
    group.SetInteractable(false);
    click();
    EXPECT_EQ(clicks, 1);
    group.SetInteractable(true);
    click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ColourTransitionTintsWhilePressedAndWhenDisabled) {
    Image& image = MakeImage("Button", Root(), {0, 0}, {100, 100});
    Button& button = image.GetGameObject().AddComponent<Button>();
    ColorTransition colours{
        .normal = Color::White(), .pressed = Color::Red(), .disabled = Color::Black()};
    button.SetTransition(colours);
    // No frame is stepped after SetTransition or SetInteractable, so the tint has to be right as
    // soon as the call returns.
    EXPECT_EQ(image.Tint(), Color::White());
    Press({10, 10});
    EXPECT_EQ(image.Tint(), Color::Red());
    Release({10, 10});
    EXPECT_EQ(image.Tint(), Color::White());
    button.SetInteractable(false);
    EXPECT_EQ(image.Tint(), Color::Black());
    // The tint is kept apart from the image's own colour, which stays white while the disabled
    // tint is black.
    EXPECT_EQ(image.GetColor(), Color::White());
}

TEST_F(EventSystemTest, HandlersThatHideTheirPageMidEventAreSafe) {
    RectTransform& page = MakeRect("Page", Root(), {0, 0}, {100, 100});
    Button& button =
        MakeImage("Close", &page, {0, 0}, {100, 100}).GetGameObject().AddComponent<Button>();
    // The button destroys its own parent from inside its click, so the event system comes back
    // from a handler whose object is on its way out.
    button.OnClick.Add([&] { Destroy(page.GetGameObject()); });
    // The reference turns false once the page is gone, so the test can ask without touching the
    // destroyed object.
    Ref<GameObject> alive(page.GetGameObject());
    Press({10, 10});
    Release({10, 10});
    EXPECT_FALSE(alive);
    // Nothing is expected of this second click except that it gets through without reaching for
    // the destroyed button.
    Press({10, 10});
    Release({10, 10});
}

}  // namespace
