/*
 * Builds the lobby page's object tree in code and wires its components together. Each helper makes
 * one part under the given parent, gives it its behaviour component and returns a reference;
 * BuildLobbyPage runs the helpers and passes the results to the LobbyPage component, which it adds
 * last because its definition needs pointers to the finished parts. Those pointers are plain ones
 * into the same page's tree, so no part may be destroyed while the page still uses it. Level cards
 * are the exception: only a template for them is made here.
 */
#include "content/game/lobby_page_builder.h"

#include <string>
#include <vector>

#include "content/game/ui_layout_internal.h"
#include "content/icons/icon_art.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "game/interface/custom_horizontal_layout.h"
#include "game/interface/hand_pointer.h"
#include "game/interface/lobby/chapter_lock.h"
#include "game/interface/lobby/level_frame.h"
#include "game/interface/lobby/levels_scroll_panel.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/lobby/player_name_panel.h"

namespace Shadehold::Content {

namespace {

using namespace Engine::UI;
using namespace Layout;
using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
namespace Lobby = UserInterface::Lobby;

// Shared by the unlit marks and the locked view's cards, so a change here shows in both.
constexpr Color Dim{1, 1, 1, 0.25f};
// The card's width is also given to the row's layout, and the offsets inside the card template are
// fitted to this height.
constexpr Vector2 CardSize{420, 560};
constexpr float CardSpacing = 40;
// The carousel's band: its centre above the screen's middle and its height.
constexpr float BandY = 40;
// Leaves 70 units above and below a card of 560 at its plain size; the mask cuts off what reaches
// further.
constexpr float BandHeight = 700;
// Room left and right of the carousel for the chapter buttons.
constexpr float SideMargin = 160;
// Used only when the registry has no clip of that name; a clip already there keeps its own length.
constexpr float UnlockSoundSeconds = 1.2f;

// A passed mark: a dim frame whose check mark lights up. Neither takes a press, so a press on
// the card reaches the carousel.
Toggle& MakeMark(const char* name, Transform* card, const Place& place, const char* sprite) {
    // The frame stays visible in both states. The "On" child covers it with the same sprite at
    // full white, so switching the toggle looks like lighting the mark.
    Image& frame = MakeOverlayImage(name, card, place, Dim);
    frame.SetSprite(sprite);
    Image& on = MakeOverlayImage("On", &frame.GetTransform(), Stretch(), Color::White());
    on.SetSprite(sprite);
    auto& toggle = frame.GetGameObject().AddComponent<Toggle>();
    toggle.SetCheckMark(&on);
    // A new card starts unlit, and no listener takes this first setting for a change.
    toggle.SetIsOnWithoutNotify(false);
    return toggle;
}

// Nothing is built here: the function runs for each card made from the template, so the pointers
// given to LevelFrame are to that card's own children. MakeRectTransform gives the root the
// RectTransform that the function dereferences unchecked.
Engine::Template LevelFrameTemplate() {
    return Engine::Template(
        "LevelFrame",
        [](GameObject& root) {
            auto& rect = *RectTransform::Of(root);
            // Placed by the row from the content's left edge, centred on its height.
            rect.SetAnchors({0, 0.5f}, {0, 0.5f});
            Shape(root, CardSize);
            // The card's face takes presses so a drag that starts on it moves the row.
            root.AddComponent<Image>().SetColor(Panel);
            Transform* card = &root.GetTransform();
            // From the card's top, the icon takes 30 to 370, the number 370 to 440 and the marks
            // 455 to 535 of 560. A taller icon would run into the number.
            Image& icon = MakeOverlayImage("Icon", card, Pin({0.5f, 1}, {0, -30}, {340, 340}),
                                           Color::White());
            Text& number = MakeText("Number", card, Pin({0.5f, 0}, {0, 120}, {380, 70}), "", 48);
            Toggle& hide =
                MakeMark("HidePassed", card, Pin({0, 0}, {40, 25}, {80, 80}), "hide_mark");
            Toggle& seek =
                MakeMark("SeekPassed", card, Pin({1, 0}, {-40, 25}, {80, 80}), "seek_mark");
            // Overlaps the icon's upper right corner, so it is made after the icon. It starts
            // inactive, and a new card shows no badge until it is switched on.
            Image& completed = MakeOverlayImage(
                "Completed", card, Pin({1, 1}, {-10, -10}, {110, 110}), Color::White());
            completed.SetSprite("level_completed");
            completed.GetGameObject().SetActive(false);
            root.AddComponent<Lobby::LevelFrame>(
                Lobby::LevelFrameDef{.iconImage = &icon,
                                     .textNumber = &number,
                                     .seekToggle = &seek,
                                     .hideToggle = &hide,
                                     .completedImage = &completed.GetGameObject()});
        },
        &MakeRectTransform);
}

// The viewport masks and catches drags, the content inside it carries the row, and the ScrollRect
// moves the content. The negative width is an inset: on a 1080 wide page 1080 - 320 = 760 units
// stay visible, enough for one centred card of 420 and, past the gaps of 40, 130 of each neighbour
// at plain size.
Lobby::LevelsScrollPanel& BuildLevelsScrollPanel(Transform* parent) {
    // A clear face over the band catches drags between the cards.
    Image& viewport = MakeTouchImage("LevelsScrollPanel", parent,
                                     {.anchorMin = {0, 0.5f},
                                      .anchorMax = {1, 0.5f},
                                      .position = {0, BandY},
                                      .size = {-2 * SideMargin, BandHeight}},
                                     Color::Clear());
    GameObject& panel = viewport.GetGameObject();
    panel.AddComponent<RectMask>();
    // As tall as the viewport and zero wide while there are no cards. The pivot on the left edge
    // makes any width extend to the right.
    RectTransform& content =
        MakeRect("Content", &viewport.GetTransform(),
                 {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f}, .size = {0, 0}});
    auto& layout = content.GetGameObject().AddComponent<UserInterface::CustomHorizontalLayout>();
    layout.Spacing = CardSpacing;
    layout.SetParent(RectTransform::Of(viewport));
    // Must match the template's card width; with the spacing, cards stand 460 apart.
    layout.SetSizeX(CardSize.x);
    auto& scroll = panel.AddComponent<ScrollRect>();
    scroll.SetContent(&content);
    scroll.SetHorizontal(true);
    scroll.SetVertical(false);
    // The row can be pulled past its ends and springs back.
    scroll.SetMovement(MovementType::Elastic);
    return panel.AddComponent<Lobby::LevelsScrollPanel>(
        Lobby::LevelsScrollPanelDef{.levelFrameTemplate = LevelFrameTemplate(),
                                    .horizontalLayout = &layout,
                                    .scaleFactor = 0.35f,
                                    .minVelocity = 300,
                                    .maxDistanceScaled = 0.5f,
                                    .autoMoveSpeed = 3000});
}

// The text and the placeholder share one area, inset 20 on each side, so typed text appears where
// the placeholder stood.
Lobby::PlayerNamePanel& BuildPlayerNamePanel(Transform* page) {
    Image& face = MakeTouchImage("PlayerNamePanel", page, Pin({0, 1}, {30, -50}, {520, 90}), Panel);
    Transform* inside = &face.GetTransform();
    const Place textArea{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-40, 0}};
    Text& text = MakeText("Text", inside, textArea, "", 44, TextAlignment::Left);
    Text& placeholder = MakeText("Placeholder", inside, textArea, "", 44, TextAlignment::Left);
    placeholder.SetColor({1, 1, 1, 0.5f});
    auto& field = face.GetGameObject().AddComponent<InputField>();
    field.SetTargetGraphic(&face);
    field.SetTextComponent(&text);
    field.SetPlaceholder(&placeholder);
    field.SetCharacterLimit(PlayerNameCharacterLimit);
    return face.GetGameObject().AddComponent<Lobby::PlayerNamePanel>(&placeholder);
}

Lobby::ChapterLock& BuildChapterLock(Transform* page) {
    RectTransform& frame = MakeRect("ChapterLock", page, Pin({1, 1}, {-30, -170}, {110, 110}));
    Image& lock = MakeOverlayImage("Lock", &frame, Stretch(), Color::White());
    // Looks the clip up first, so one already registered under this name is used as it is.
    auto& clips = Engine::Runtime::Current().GetService<Engine::AudioClipRegistry>();
    std::shared_ptr<const Engine::AudioClip> clip = clips.Find("chapter_unlock");
    if (!clip) clip = clips.Add({.name = "chapter_unlock", .length = UnlockSoundSeconds});
    auto& sound = frame.GetGameObject().AddComponent<Engine::AudioSource>(
        Engine::AudioSourceDef{.clip = std::move(clip)});
    auto& chapterLock = frame.GetGameObject().AddComponent<Lobby::ChapterLock>(
        Lobby::ChapterLockDef{.lockImage = &lock,
                              .lockedSprite = "chapter_lock_closed",
                              .unlockedSprite = "chapter_lock_open",
                              .audioSource = &sound,
                              .throwDistance = 1200,
                              .moveSpeed = 1500,
                              .rotationSpeed = 900});
    // Hidden until the chapter lock is needed.
    frame.GetGameObject().SetActive(false);
    return chapterLock;
}

UserInterface::HandPointer& BuildHandPointer(Transform* page) {
    // Beside the next button, pointing at it.
    Image& hand = MakeOverlayImage("HandPointer", page, Pin({1, 0.5f}, {-150, BandY}, {100, 100}),
                                   Color::White());
    hand.SetSprite("hand_pointer");
    auto& pointer = hand.GetGameObject().AddComponent<UserInterface::HandPointer>();
    pointer.SetVertical(false);
    // Equal to the pinned x above. The hand's right edge is then 10 units from the next button,
    // and 50 at the end position.
    pointer.SetStartPos(-150);
    pointer.SetEndPos(-190);
    pointer.SetDuration(0.6f);
    hand.GetGameObject().SetActive(false);
    return pointer;
}

// The locked chapter's view in the carousel's place: a title and a row of locked cards.
GameObject& BuildLockedView(Transform* page, std::vector<Image*>& images) {
    RectTransform& view = MakeRect("Locked", page, Stretch());
    MakeText("Title", &view, Pin(Vector2(0.5f), {0, BandY + 300}, {800, 100}), "Locked", 72);
    // Cards of 220 placed 260 apart leave gaps of 40, the carousel's spacing. The row is 740 wide,
    // inside the 760 the carousel has on a 1080 page.
    for (float x : {-260.0f, 0.0f, 260.0f}) {
        images.push_back(&MakeOverlayImage("LockedLevel", &view,
                                           Pin(Vector2(0.5f), {x, BandY - 60}, {220, 300}), Dim));
    }
    // Starts off while the unlocked container starts on, so the two never show together on a new
    // page.
    view.GetGameObject().SetActive(false);
    return view.GetGameObject();
}

}  // namespace

Lobby::LobbyPage& BuildLobbyPage(Transform& canvas) {
    RectTransform& pageRect = MakeRect("LobbyPage", &canvas, Stretch());
    Transform* page = &pageRect;
    Image& background = MakeOverlayImage("Background", page, Stretch(), Color::White());

    // Holds the carousel with the Hide and Seek buttons, so one switch hides all three for a
    // locked chapter. The chapter buttons stay outside it, on the page, to allow leaving a locked
    // chapter.
    RectTransform& unlocked = MakeRect("Unlocked", page, Stretch());
    Lobby::LevelsScrollPanel& carousel = BuildLevelsScrollPanel(&unlocked);
    Button& hide = MakeLabelledButton("Hide", &unlocked, Pin({0.5f, 0}, {-240, 180}, {420, 150}),
                                      "Hide", Color{0.2f, 0.62f, 0.3f, 1});
    Button& seek = MakeLabelledButton("Seek", &unlocked, Pin({0.5f, 0}, {240, 180}, {420, 150}),
                                      "Seek", Color{0.72f, 0.1f, 0.1f, 1});
    std::vector<Image*> lockedImages;
    GameObject& locked = BuildLockedView(page, lockedImages);

    // Each chapter button ends 140 units from its screen edge, 20 short of the carousel's side
    // margin.
    Button& previous = MakeLabelledButton("PreviousChapter", page,
                                          Pin({0, 0.5f}, {20, BandY}, {120, 160}), "<", Panel);
    Button& next = MakeLabelledButton("NextChapter", page, Pin({1, 0.5f}, {-20, BandY}, {120, 160}),
                                      ">", Panel);
    // Its right edge is 20 units left of the chapter lock.
    Text& keys = MakeText("KeysStatus", page, Pin({1, 1}, {-160, -180}, {280, 90}), "", 48,
                          TextAlignment::Right);
    // Its "<sprite=0>" is the key, not the coin of the default sheet.
    keys.SetSpriteSheet(Icons::KeysSpriteSheet);
    // The returned panel is not passed to the page; it works through its own components.
    BuildPlayerNamePanel(page);
    Lobby::ChapterLock& chapterLock = BuildChapterLock(page);
    UserInterface::HandPointer& hand = BuildHandPointer(page);

    return pageRect.GetGameObject().AddComponent<Lobby::LobbyPage>(
        Lobby::LobbyPageDef{.hideButton = &hide,
                            .seekButton = &seek,
                            .backgroundImage = &background,
                            .levelsScrollPanel = &carousel,
                            .lockedContainer = &locked,
                            .unlockedContainer = &unlocked.GetGameObject(),
                            .lockedChapterImages = lockedImages,
                            .nextChapterBtn = &next,
                            .prevChapterBtn = &previous,
                            .chapterLock = &chapterLock,
                            .handPointer = &hand,
                            .keysStatusText = &keys});
}

}  // namespace Shadehold::Content
