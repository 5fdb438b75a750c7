/*
 * Builds the lobby page's widget tree and ties it to one LobbyPage component. BuildLobbyPage adds
 * a ShapeLayout first, and the helpers register a second, landscape place on it for widgets that
 * move when the screen's shape changes. Children are made from back to front, since a later child
 * lies over an earlier one. The helpers return references or fill in pointers, and these are
 * collected for the LobbyPage, which is therefore added last. Level cards are not built here but
 * described by a template that the carousel receives.
 */
#include "content/game/lobby_page_builder.h"

#include <string>
#include <vector>

#include "content/game/shape_layout.h"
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

constexpr Color Dim{1, 1, 1, 0.25f};
constexpr Color TitleGold{1, 0.8f, 0.2f, 1};
constexpr const char* GameTitle = "Shadehold";
// Used for both the card template and the row's SetSizeX, so a card and the width the row reckons
// with stay equal.
constexpr Vector2 CardSize{420, 560};
constexpr float CardSpacing = 40;
// The carousel's band: its centre above the screen's middle and its height; on a landscape
// screen lower and lower down, between the title and the start buttons.
constexpr float BandY = 40;
constexpr float BandHeight = 700;
constexpr float LandscapeBandY = -40;
constexpr float LandscapeBandHeight = 600;
// Room left and right of the carousel for the chapter buttons.
constexpr float SideMargin = 160;
constexpr float UnlockSoundSeconds = 1.2f;

// A passed mark: a dim frame whose check mark lights up. Neither takes a press, so a press on
// the card reaches the carousel.
Toggle& MakeMark(const char* name, Transform* card, const Place& place, const char* sprite) {
    // Frame and check mark share one sprite and differ in colour only: white at a quarter opacity
    // for the frame, full white for the mark stretched over it. The shape thus stays faintly
    // visible while the toggle is off.
    Image& frame = MakeOverlayImage(name, card, place, Dim);
    frame.SetSprite(sprite);
    Image& on = MakeOverlayImage("On", &frame.GetTransform(), Stretch(), Color::White());
    on.SetSprite(sprite);
    auto& toggle = frame.GetGameObject().AddComponent<Toggle>();
    toggle.SetCheckMark(&on);
    // Set without notifying, so that building a card does not raise a change as if the player had
    // passed the level.
    toggle.SetIsOnWithoutNotify(false);
    return toggle;
}

// The lambda runs when a card is made from the template, not when this function is called, so it
// captures nothing and reads only constants. It dereferences the root's RectTransform at once;
// MakeRectTransform is passed so that the root has one.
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
            // Heights counted from the bottom edge of the 560 unit card: marks 25 to 105, number
            // 120 to 190, icon 190 to 530. The icon and the number already touch, so enlarging one
            // means moving the other.
            Image& icon = MakeOverlayImage("Icon", card, Pin({0.5f, 1}, {0, -30}, {340, 340}),
                                           Color::White());
            Text& number = MakeText("Number", card, Pin({0.5f, 0}, {0, 120}, {380, 70}), "", 48);
            Toggle& hide =
                MakeMark("HidePassed", card, Pin({0, 0}, {40, 25}, {80, 80}), "hide_mark");
            Toggle& seek =
                MakeMark("SeekPassed", card, Pin({1, 0}, {-40, 25}, {80, 80}), "seek_mark");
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

// The band is anchored to both sides, so its width of -320 means the parent's width less 160 on
// each side: 760 units on a 1080 wide page. The portrait height of 700 leaves 70 above and below a
// 560 card, the landscape height of 600 leaves 20.
Lobby::LevelsScrollPanel& BuildLevelsScrollPanel(Transform* parent, ShapeLayout& shape) {
    // A clear face over the band catches drags between the cards.
    Image& viewport = MakeTouchImage("LevelsScrollPanel", parent,
                                     {.anchorMin = {0, 0.5f},
                                      .anchorMax = {1, 0.5f},
                                      .position = {0, BandY},
                                      .size = {-2 * SideMargin, BandHeight}},
                                     Color::Clear());
    shape.AddLandscapePlace(*RectTransform::Of(viewport),
                            {.anchorMin = {0, 0.5f},
                             .anchorMax = {1, 0.5f},
                             .position = {0, LandscapeBandY},
                             .size = {-2 * SideMargin, LandscapeBandHeight}});
    GameObject& panel = viewport.GetGameObject();
    panel.AddComponent<RectMask>();
    // The content begins with no width and hangs on the viewport's left edge with its pivot there,
    // so width added later extends to the right and the row's start keeps its place.
    RectTransform& content =
        MakeRect("Content", &viewport.GetTransform(),
                 {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f}, .size = {0, 0}});
    auto& layout = content.GetGameObject().AddComponent<UserInterface::CustomHorizontalLayout>();
    layout.Spacing = CardSpacing;
    layout.SetParent(RectTransform::Of(viewport));
    layout.SetSizeX(CardSize.x);
    auto& scroll = panel.AddComponent<ScrollRect>();
    scroll.SetContent(&content);
    scroll.SetHorizontal(true);
    scroll.SetVertical(false);
    scroll.SetMovement(MovementType::Elastic);
    return panel.AddComponent<Lobby::LevelsScrollPanel>(
        Lobby::LevelsScrollPanelDef{.levelFrameTemplate = LevelFrameTemplate(),
                                    .horizontalLayout = &layout,
                                    .scaleFactor = 0.35f,
                                    .minVelocity = 300,
                                    .maxDistanceScaled = 0.5f,
                                    .autoMoveSpeed = 3000});
}

// Text and placeholder share one area, 40 units narrower than the face, because the field shows
// one in place of the other. The placeholder starts empty and is also handed to PlayerNamePanel.
// No landscape place is registered, so the panel keeps its corner in both shapes.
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

Lobby::ChapterLock& BuildChapterLock(Transform* page, ShapeLayout& shape) {
    RectTransform& frame = MakeRect("ChapterLock", page, Pin({1, 1}, {-30, -170}, {110, 110}));
    shape.AddLandscapePlace(frame, Pin({1, 1}, {-30, -160}, {100, 100}));
    Image& lock = MakeOverlayImage("Lock", &frame, Stretch(), Color::White());
    // The lobby can be built more than once in a run, so the clip is looked up by name first and
    // registered only if that finds nothing.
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
    frame.GetGameObject().SetActive(false);
    return chapterLock;
}

UserInterface::HandPointer& BuildHandPointer(Transform* page, ShapeLayout& shape) {
    // Beside the next button, pointing at it.
    Image& hand = MakeOverlayImage("HandPointer", page, Pin({1, 0.5f}, {-150, BandY}, {100, 100}),
                                   Color::White());
    shape.AddLandscapePlace(*RectTransform::Of(hand),
                            Pin({1, 0.5f}, {-150, LandscapeBandY}, {100, 100}));
    hand.SetSprite("hand_pointer");
    auto& pointer = hand.GetGameObject().AddComponent<UserInterface::HandPointer>();
    pointer.SetVertical(false);
    // The pointer moves between x -150, where it was pinned, and -190, 40 units further from the
    // next button. Landscape changes only the height, so the same two values serve both shapes.
    pointer.SetStartPos(-150);
    pointer.SetEndPos(-190);
    pointer.SetDuration(0.6f);
    hand.GetGameObject().SetActive(false);
    return pointer;
}

// The locked chapter's view in the carousel's place: a title, the price, and a row of locked
// cards.
GameObject& BuildLockedView(Transform* page, ShapeLayout& shape, std::vector<Image*>& images,
                            Text*& price) {
    RectTransform& view = MakeRect("Locked", page, Stretch());
    // On a plate of its own: the chapter's picture behind would drown the words.
    Image& plate =
        MakeOverlayImage("Plate", &view, Pin(Vector2(0.5f), {0, BandY + 255}, {820, 200}), Panel);
    // In portrait the plate covers 195 to 395, above cards from -170 to 130. In landscape it
    // covers 60 to 260, above cards from -270 to 30, so each shape keeps the two apart.
    shape.AddLandscapePlace(*RectTransform::Of(plate), Pin(Vector2(0.5f), {0, 160}, {820, 200}));
    MakeText("Title", &plate.GetTransform(), Pin({0.5f, 1}, {0, -10}, {800, 100}), "Locked", 72);
    price = &MakeText("Price", &plate.GetTransform(), Pin({0.5f, 0}, {0, 15}, {800, 70}), "", 52);
    price->SetColor(TitleGold);
    // Three cards 220 wide, 260 apart, leave the same gap of 40 as the carousel. The row spans 740
    // units, from -370 to 370, and so fits the 760 the carousel has on a 1080 wide page.
    for (float x : {-260.0f, 0.0f, 260.0f}) {
        Image& card = MakeOverlayImage("LockedLevel", &view,
                                       Pin(Vector2(0.5f), {x, BandY - 60}, {220, 300}), Dim);
        shape.AddLandscapePlace(*RectTransform::Of(card),
                                Pin(Vector2(0.5f), {x, -120}, {220, 300}));
        images.push_back(&card);
    }
    view.GetGameObject().SetActive(false);
    return view.GetGameObject();
}

}  // namespace

Lobby::LobbyPage& BuildLobbyPage(Transform& canvas) {
    RectTransform& pageRect = MakeRect("LobbyPage", &canvas, Stretch());
    // First on the page: the page has its size before its widgets read theirs.
    auto& shape = pageRect.GetGameObject().AddComponent<ShapeLayout>();
    Transform* page = &pageRect;
    Image& background = MakeOverlayImage("Background", page, Stretch(), Color::White());
    // Placed on the rectangle it already has.
    const auto place = [&shape](Engine::Component& widget, const Place& landscape) {
        shape.AddLandscapePlace(*RectTransform::Of(widget), landscape);
    };

    // The game's name and the chapter's, between the name field and the balances on a
    // landscape screen, under them on a portrait one.
    Text& title = MakeText("Title", page, Pin({0.5f, 1}, {0, -300}, {900, 120}), GameTitle, 96);
    title.SetColor(TitleGold);
    place(title, Pin({0.5f, 1}, {0, -40}, {800, 100}));
    // Starts 10 units under the title in both shapes: the title ends at -420 in portrait and at
    // -140 in landscape, the name begins at -430 and -150.
    Text& chapterName =
        MakeText("ChapterName", page, Pin({0.5f, 1}, {0, -430}, {900, 70}), "", 52);
    place(chapterName, Pin({0.5f, 1}, {0, -150}, {800, 64}));

    // The carousel and the Hide and Seek buttons sit under one container so that they can vanish
    // together for a locked chapter. The chapter buttons stay on the page itself, so the player
    // can still move on from there.
    RectTransform& unlocked = MakeRect("Unlocked", page, Stretch());
    Lobby::LevelsScrollPanel& carousel = BuildLevelsScrollPanel(&unlocked, shape);
    Button& hide = MakeLabelledButton("Hide", &unlocked, Pin({0.5f, 0}, {-240, 180}, {420, 150}),
                                      "Hide", Color{0.2f, 0.62f, 0.3f, 1});
    place(hide, Pin({0.5f, 0}, {-240, 30}, {420, 140}));
    Button& seek = MakeLabelledButton("Seek", &unlocked, Pin({0.5f, 0}, {240, 180}, {420, 150}),
                                      "Seek", Color{0.72f, 0.1f, 0.1f, 1});
    place(seek, Pin({0.5f, 0}, {240, 30}, {420, 140}));
    std::vector<Image*> lockedImages;
    Text* price = nullptr;
    GameObject& locked = BuildLockedView(page, shape, lockedImages, price);

    // 20 from the edge plus 120 wide ends at 140, inside the 160 that SideMargin keeps free, so
    // neither chapter button covers the carousel.
    Button& previous = MakeLabelledButton("PreviousChapter", page,
                                          Pin({0, 0.5f}, {20, BandY}, {120, 160}), "<", Panel);
    place(previous, Pin({0, 0.5f}, {20, LandscapeBandY}, {120, 160}));
    Button& next = MakeLabelledButton("NextChapter", page, Pin({1, 0.5f}, {-20, BandY}, {120, 160}),
                                      ">", Panel);
    place(next, Pin({1, 0.5f}, {-20, LandscapeBandY}, {120, 160}));
    // The right edge stays 20 units left of the lock: -160 against a lock reaching to -140 in
    // portrait, -150 against -130 in landscape.
    Text& keys = MakeText("KeysStatus", page, Pin({1, 1}, {-160, -180}, {280, 90}), "", 48,
                          TextAlignment::Right);
    // Its "<sprite=0>" is the key, not the coin of the default sheet.
    keys.SetSpriteSheet(Icons::KeysSpriteSheet);
    place(keys, Pin({1, 1}, {-150, -165}, {280, 90}));
    BuildPlayerNamePanel(page);
    Lobby::ChapterLock& chapterLock = BuildChapterLock(page, shape);
    UserInterface::HandPointer& hand = BuildHandPointer(page, shape);

    // Added once all the widgets exist, because the def carries their addresses. The vector
    // lockedImages is copied, and its pointers stay valid after the local one is gone, as the
    // images belong to objects on the page.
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
                            .keysStatusText = &keys,
                            .chapterNameText = &chapterName,
                            .chapterPriceText = price});
}

}  // namespace Shadehold::Content
