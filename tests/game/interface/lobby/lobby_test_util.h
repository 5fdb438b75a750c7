/*
 * Builds what the lobby's widget tests share: chapter definitions with their levels, stored passed
 * flags, and a scrolling row of cards ready to be filled. The catalogue owns the chapters and
 * levels it makes and hands out plain pointers, so it has to outlive whatever reads them. The
 * carousel builder nests a content rect in a viewport, puts the layout on the content and the
 * scroll and the panel on the viewport, and passes the panel a template that builds its cards. The
 * tuning values go straight into the layout and the panel, so a test changes one of them without
 * touching the rest.
 */
#pragma once
// Chapters made in the test and a level carousel on a screen canvas, for the lobby's widget
// tests. The carousel is 1000 x 600 pixels centred at (540, 960) on the 1080 x 1920 screen
// (canvas scale 1), its cards 200 wide; card i stands at 540 + content X + i × (its scaled
// width + spacing) while the row is at rest.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/template.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/custom_horizontal_layout.h"
#include "game/interface/lobby/level_frame.h"
#include "game/interface/lobby/levels_scroll_panel.h"
#include "game/level_flow/chapter_so.h"
#include "game/level_flow/level_so.h"
#include "tests/game/interface/interface_test_util.h"

namespace LobbyTest {

using namespace InterfaceTest;
using Shadehold::LevelOrganization::ChapterDef;
using Shadehold::LevelOrganization::ChapterSO;
using Shadehold::LevelOrganization::LevelSO;
namespace Lobby = Shadehold::UserInterface::Lobby;

inline constexpr float CardWidth = 200;

// Chapters and their levels, owned by the test.
class Catalogue {
public:
    // Derives the level ids from the chapter's id, counted from 1: id "a" with two levels gives
    // "a_level_1" and "a_level_2". A count of zero or less makes a chapter without levels. The
    // returned reference stays valid as more chapters are added, because a growing vector moves
    // the unique_ptrs and not the objects they own.
    const ChapterSO& AddChapter(ChapterDef def, int levelCount) {
        std::vector<const LevelSO*> levels;
        for (int i = 0; i < levelCount; ++i) {
            std::string id = def.id + "_level_" + std::to_string(i + 1);
            _levels.push_back(std::make_unique<LevelSO>(id, id));
            levels.push_back(_levels.back().get());
        }
        // The definition is moved away only here, after the loop has read its id for the last
        // time.
        _chapters.push_back(std::make_unique<ChapterSO>(std::move(def), std::move(levels)));
        return *_chapters.back();
    }
    // A fresh list in the order the chapters were added; one taken before a later AddChapter lacks
    // the new chapter.
    std::vector<const ChapterSO*> Chapters() const {
        std::vector<const ChapterSO*> chapters;
        for (const auto& chapter : _chapters) chapters.push_back(chapter.get());
        return chapters;
    }

private:
    std::vector<std::unique_ptr<LevelSO>> _levels;
    // Declared after the levels and so destroyed before them: a chapter goes before the levels it
    // was given pointers to.
    std::vector<std::unique_ptr<ChapterSO>> _chapters;
};

// Every text derives from the id, so a card or background on screen tells which chapter it came
// from.
inline ChapterDef OpenChapter(std::string id) {
    return {.id = id,
            .name = id,
            .levelIcon = id + "_icon",
            .levelIconLocked = id + "_locked",
            .background = id + "_background"};
}
inline ChapterDef LockedChapter(std::string id, int price) {
    ChapterDef def = OpenChapter(std::move(id));
    def.lockedByDefault = true;
    def.price = price;
    return def;
}

// Hide is played as the survivor and seek as the hunter, so the arguments run in the opposite
// order to the fields. Both flags are written on each call: passing one mode means stating the
// other as well.
inline void SetPassed(const LevelSO& level, bool hide, bool seek) {
    Shadehold::GameData::GameDataStorage::SetLevelData(
        {.ID = level.ID(), .IsHunterPassed = seek, .IsSurvivorPassed = hide});
}

inline Engine::Template CardTemplate() {
    return Engine::Template(
        "Card",
        [](GameObject& root) {
            auto& rect = *RectTransform::Of(root);
            // Both anchors sit on one point, the parent's left edge at half height, so the size
            // delta is the card's real size and its x is measured from the content's left edge.
            rect.SetAnchors({0, 0.5f}, {0, 0.5f});
            rect.SetSizeDelta({CardWidth, 300});
            root.AddComponent<Image>();
            Transform* card = &root.GetTransform();
            // The image on the toggle's own object doubles as its check mark, so the mark needs no
            // child.
            auto toggle = [card](const char* name) {
                Image& mark =
                    MakeRect(name, card, {0, 0}, {40, 40}).GetGameObject().AddComponent<Image>();
                auto& t = mark.GetGameObject().AddComponent<Toggle>();
                t.SetCheckMark(&mark);
                return &t;
            };
            GameObject& completed = MakeRect("Completed", card, {0, 0}, {40, 40}).GetGameObject();
            completed.SetActive(false);
            root.AddComponent<Lobby::LevelFrame>(
                Lobby::LevelFrameDef{.iconImage = &MakeRect("Icon", card, {0, 0}, {100, 100})
                                                       .GetGameObject()
                                                       .AddComponent<Image>(),
                                     .textNumber = &MakeText("Number", card, {0, 0}, {100, 40}),
                                     .seekToggle = toggle("Seek"),
                                     .hideToggle = toggle("Hide"),
                                     .completedImage = &completed});
        },
        &MakeRectTransform);
}

struct Carousel {
    Lobby::LevelsScrollPanel* panel = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Shadehold::UserInterface::CustomHorizontalLayout* layout = nullptr;
};

struct CarouselTuning {
    float spacing = 40;
    float scaleFactor = 0;
    float minVelocity = 50;
    // A fraction of the screen's width: 0.25 × 1080 gives the 270.
    float maxDistanceScaled = 0.25f;  // 270 pixels
    float autoMoveSpeed = 600;        // 10 units a frame
};

inline Carousel MakeCarousel(Transform* parent, const CarouselTuning& tuning = {}) {
    RectTransform& viewport = MakeRect("Carousel", parent, {0, 0}, {1000, 600});
    viewport.SetPivot(Vector2(0.5f));
    // With the pivot in the middle this places the centre, so the viewport covers x from 40 to
    // 1040 and y from 660 to 1260.
    viewport.SetAnchoredPosition({540, 960});
    viewport.GetGameObject().AddComponent<Image>();
    RectTransform& content = MakeRect("Content", &viewport, {0, 0}, {0, 0});
    // Pinned to the viewport's left edge and stretched over its height. The pivot on the left
    // makes the content's x the position of its left edge, and a change of width moves only the
    // right one.
    content.SetAnchors({0, 0}, {0, 1});
    content.SetPivot({0, 0.5f});
    auto& layout =
        content.GetGameObject().AddComponent<Shadehold::UserInterface::CustomHorizontalLayout>();
    layout.Spacing = tuning.spacing;
    layout.SetParent(&viewport);
    // Has to equal the width the card template sets; both take CardWidth so that they cannot drift
    // apart.
    layout.SetSizeX(CardWidth);
    auto& scroll = viewport.GetGameObject().AddComponent<ScrollRect>();
    scroll.SetContent(&content);
    auto& panel = viewport.GetGameObject().AddComponent<Lobby::LevelsScrollPanel>(
        Lobby::LevelsScrollPanelDef{.levelFrameTemplate = CardTemplate(),
                                    .horizontalLayout = &layout,
                                    .scaleFactor = tuning.scaleFactor,
                                    .minVelocity = tuning.minVelocity,
                                    .maxDistanceScaled = tuning.maxDistanceScaled,
                                    .autoMoveSpeed = tuning.autoMoveSpeed});
    return {&panel, &scroll, &content, &layout};
}

}  // namespace LobbyTest
