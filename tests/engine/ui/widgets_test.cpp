// Sprites, toggles, images, canvas groups and the canvas walk a renderer reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_tree.h"
#include "tests/engine/ui/ui_test_util.h"

using namespace UiTest;

namespace {

// Registering a name again keeps its id but replaces the data, so ids already handed out go on
// working. With no texture given, the sprite's own name is used. An empty name finds nothing,
// whereas an unknown one gives the missing sprite with id 0, so real ids start above 0. An unknown
// id gives null.
TEST(SpriteRegistry, NamesResolveAndUnknownOnesWarnOnceAndShowTheMissingSprite) {
    Runtime runtime;
    SpriteRegistry& sprites = SpriteRegistry::Get();
    int coin = sprites.Register("coin", {.size = {64, 64}, .border = {4, 4, 4, 4}});
    EXPECT_GT(coin, 0);
    EXPECT_EQ(sprites.Register("coin", {.size = {32, 32}}), coin);
    EXPECT_EQ(sprites.Find("coin")->size, Vector2(32, 32));
    EXPECT_EQ(sprites.Find("coin")->texture, "coin");
    EXPECT_EQ(sprites.Find(""), nullptr);

    // Set up before the first lookup of the unknown name, since the warning comes only once and
    // would otherwise be missed.
    LogCapture capture;
    const SpriteInfo* missing = sprites.Find("no_such_icon");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->missing);
    EXPECT_EQ(missing->id, 0);
    sprites.Find("no_such_icon");
    EXPECT_EQ(capture.Count(LogLevel::Warning, "no_such_icon"), 1);
    EXPECT_EQ(sprites.FindById(coin)->name, "coin");
    EXPECT_EQ(sprites.FindById(99), nullptr);
}

TEST(Image, FillAmountIsClampedAndTheSpriteLooksUpByName) {
    UiFixture ui;
    SpriteRegistry::Get().Register("bar", {.size = {10, 10}});
    Image& image = MakeImage("Bar", ui.Root(), {0, 0}, {10, 10});
    image.SetSprite("bar");
    EXPECT_EQ(image.Sprite()->name, "bar");
    image.SetType(ImageType::Filled);
    image.SetFillMethod(FillMethod::Radial360);
    // Values outside 0 to 1 are pulled to the nearer end: 1.5 reads back as 1 and -1 as 0.
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
    image.SetFillAmount(-1);
    EXPECT_EQ(image.FillAmount(), 0.0f);
}

// The first toggle is already on when both join the group, so clicking the second has to turn it
// off. The log shows the order: the old toggle reports off before the new one reports on.
TEST(Toggle, ClicksFlipItAndAGroupKeepsOneOn) {
    UiFixture ui;
    ToggleGroup& group =
        MakeRect("Group", ui.Root(), {0, 0}, {10, 10}).GetGameObject().AddComponent<ToggleGroup>();
    Image& firstImage = MakeImage("First", ui.Root(), {0, 0}, {100, 100});
    Toggle& first = firstImage.GetGameObject().AddComponent<Toggle>();
    Image& mark = MakeImage("Mark", firstImage.Rect(), {0, 0}, {10, 10});
    // The mark lies on top of the toggle's corner, so it must not take the touch meant for the
    // toggle.
    mark.SetRaycastTarget(false);
    first.SetCheckMark(&mark);
    Toggle& second =
        MakeImage("Second", ui.Root(), {200, 0}, {100, 100}).GetGameObject().AddComponent<Toggle>();
    std::vector<std::string> changes;
    first.OnValueChanged.Add(
        [&](bool on) { changes.push_back(std::string("first:") + (on ? "on" : "off")); });
    second.OnValueChanged.Add(
        [&](bool on) { changes.push_back(std::string("second:") + (on ? "on" : "off")); });
    // The toggle starts off, and its mark already follows that state before the first click.
    EXPECT_FALSE(mark.Enabled());

    ui.Press({10, 10});
    ui.Release({10, 10});
    EXPECT_TRUE(first.IsOn());
    EXPECT_TRUE(mark.Enabled());

    first.SetGroup(&group);
    second.SetGroup(&group);
    ui.Press({210, 10});
    ui.Release({210, 10});
    EXPECT_FALSE(first.IsOn());
    EXPECT_TRUE(second.IsOn());
    EXPECT_EQ(group.ActiveToggle(), &second);
    // The group does not allow all off: clicking the one that is on keeps it on.
    ui.Press({210, 10});
    ui.Release({210, 10});
    EXPECT_TRUE(second.IsOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"first:on", "first:off", "second:on"}));

    // Only the silence is checked: the log still holds the three earlier entries.
    second.SetIsOnWithoutNotify(false);
    EXPECT_EQ(changes.size(), 3u);
}

// Parents come before their children and siblings in the order they were made. The inactive object
// is left out together with its child, although the child itself was never switched off.
TEST(UiTree, TheWalkGivesDrawOrderCornersAndInheritedAlpha) {
    UiFixture ui;
    RectTransform& panel = MakeRect("Panel", ui.Root(), {10, 20}, {100, 50});
    panel.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    MakeImage("A", &panel, {0, 0}, {10, 10});
    RawImage& b = MakeRect("B", &panel, {5, 5}, {10, 10}).GetGameObject().AddComponent<RawImage>();
    CanvasGroup& inner = b.GetGameObject().AddComponent<CanvasGroup>();
    inner.SetAlpha(0.5f);
    GameObject& hidden = MakeRect("Hidden", &panel, {0, 0}, {10, 10}).GetGameObject();
    hidden.SetActive(false);
    MakeImage("UnderHidden", &hidden.GetTransform(), {0, 0}, {1, 1});

    std::vector<std::string> order;
    std::vector<float> alphas;
    Vector2 bCorner{0};
    VisitWidgets(*ui.canvas, [&](const WidgetView& view) {
        order.push_back(view.rect->GetGameObject().Name());
        alphas.push_back(view.alpha);
        // Picks out B by the address of its graphic; its bottom-left corner is the panel's (10,
        // 20) plus its own (5, 5), so (15, 25).
        if (view.graphic == &b) bCorner = view.corners[0];
    });
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "Panel", "A", "B"}));
    // Group alphas multiply down the tree: the panel's 0.5 passes to A as it is, and B's own group
    // makes it 0.5 * 0.5 = 0.25.
    EXPECT_EQ(alphas, (std::vector<float>{1, 0.5f, 0.5f, 0.25f}));
    EXPECT_EQ(bCorner, Vector2(15, 25));
    EXPECT_FLOAT_EQ(CombinedGroupState(b.GetGameObject()).alpha, 0.25f);
}

// Multiplied channel by channel, alpha included: 1 * 0.5, 0.5 * 1, 1 * 1 and 1 * 0.5. SetAlpha
// changes the colour and not the tint, and a zero there gives zero whatever the tint is.
TEST(Graphic, ADrawColourIsTheColourTimesTheTint) {
    UiFixture ui;
    Text& label = MakeText("Label", ui.Root(), {0, 0}, {10, 10});
    label.SetColor({1, 0.5f, 1, 1});
    label.SetTint({0.5f, 1, 1, 0.5f});
    EXPECT_EQ(label.DrawColor(), (Color{0.5f, 0.5f, 1, 0.5f}));
    label.SetAlpha(0);
    EXPECT_EQ(label.DrawColor().a, 0.0f);
}

// Create makes an object without a rectangle, unlike CreateWith<RectTransform>. The component is
// still added; the log entry is the only sign checked.
TEST(Graphic, OnAPlainTransformItLogsAnError) {
    Runtime runtime;
    LogCapture capture;
    GameObject::Create("Plain").AddComponent<Image>();
    EXPECT_EQ(capture.Count(LogLevel::Error, "RectTransform"), 1);
}

}  // namespace
