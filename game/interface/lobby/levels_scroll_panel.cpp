/*
 * Builds a row of cards from a chapter's levels, then derives the selection, sizes and drawing
 * order each frame from where the cards stand. UpdateContent has to run first and again for
 * another chapter. OnUpdate then refreshes the live cards and the panel's middle, which the
 * distance measurements depend on, before it picks, scales and possibly glides. The glide moves
 * only the content, so its effect on the selection is read back on the next frame.
 */
#include "game/interface/lobby/levels_scroll_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/ui/scroll_rect.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/custom_horizontal_layout.h"
#include "game/interface/lobby/level_frame.h"
#include "game/level_flow/chapter_so.h"
#include "game/level_flow/level_so.h"

namespace Shadehold::UserInterface::Lobby {

using Engine::UI::RectTransform;

namespace {
// With every level passed in some mode, every card counts in the row's width.
constexpr int NoCut = 1000;
}  // namespace

LevelsScrollPanel::LevelsScrollPanel(LevelsScrollPanelDef def)
    : _levelFrameTemplate(std::move(def.levelFrameTemplate)),
      _horizontalLayout(def.horizontalLayout),
      _scaleFactor(def.scaleFactor),
      _minVelocity(def.minVelocity),
      _maxDistanceScaled(def.maxDistanceScaled),
      _autoMoveSpeed(def.autoMoveSpeed) {}

void LevelsScrollPanel::OnCreate() {
    _scrollView = GetComponent<Engine::UI::ScrollRect>();
    _rectTransform = RectTransform::Of(*this);
}

void LevelsScrollPanel::OnBeginDrag(Engine::UI::PointerEventData&) {
    _dragging = true;
}

void LevelsScrollPanel::OnEndDrag(Engine::UI::PointerEventData&) {
    _dragging = false;
}

void LevelsScrollPanel::UpdateContent(const LevelOrganization::ChapterSO& chapter) {
    for (const Engine::Ref<LevelFrame>& frame : _frameRefs) {
        if (LevelFrame* alive = frame.Get()) {
            // Out of the row at once: the layout of this frame sees only the new cards.
            alive->GetTransform().SetParent(nullptr);
            Engine::Destroy(alive->GetGameObject());
        }
    }
    _frameRefs.clear();
    _levelFrames.clear();

    CustomHorizontalLayout* layout = _horizontalLayout.Get();
    // The old cards are already gone here, so without a layout or a template the row simply stays
    // empty.
    if (!layout || _levelFrameTemplate.IsEmpty()) return;
    bool unplayedMet = false;
    int cut = NoCut;
    const auto& levels = chapter.Levels();
    for (size_t i = 0; i < levels.size(); ++i) {
        const GameData::LevelData data = GameData::GameDataStorage::GetLevelData(levels[i]->ID());
        Engine::GameObject& card = _levelFrameTemplate.Instantiate(&layout->GetTransform());
        auto* frame = card.GetComponent<LevelFrame>();
        if (!frame) {
            Engine::Destroy(card);
            continue;
        }
        // New cards stand in creation order for the layout's sort by X.
        if (RectTransform* rect = frame->RectTransform()) {
            rect->SetAnchoredX(rect->AnchoredPosition().x + float(i + 1));
        }
        // A survivor pass fills the hide mark and a hunter pass the seek mark. The completed image
        // needs both, while a single pass is enough to keep the row open to the next level.
        const bool both = data.IsSurvivorPassed && data.IsHunterPassed;
        frame->SetLevelIcon(unplayedMet ? chapter.LevelIconLocked() : chapter.LevelIcon())
            .SetLevelNumber(int(i) + 1)
            .SetHidePassed(data.IsSurvivorPassed)
            .SetSeekPassed(data.IsHunterPassed)
            .SetIsCompleted(both);
        _frameRefs.emplace_back(frame);
        _levelFrames.push_back(frame);
        if (!data.IsSurvivorPassed && !data.IsHunterPassed) {
            // The flag is raised after the card is filled, so the first unplayed level keeps the
            // normal icon and all later cards get the locked one. With levels passed, passed,
            // unplayed, unplayed, the cut is 2 and only the fourth card looks locked.
            if (!unplayedMet) cut = int(i);
            unplayedMet = true;
        }
    }
    // Set before Layout(), so the row is laid out with this chapter's cut and not the previous
    // one's.
    layout->MaxItemIndex = cut;
    // The row at once, so this frame's selection reads the cards where the row puts them.
    layout->Layout();
    _initialized = true;
}

float LevelsScrollPanel::DistanceFromMiddle(const LevelFrame& frame) const {
    // Only the horizontal distance counts. The value is measured against the middle stored by the
    // latest OnUpdate, not against a freshly read one.
    return std::abs(frame.GetTransform().Position().x - _middlePosX);
}

void LevelsScrollPanel::OnUpdate() {
    if (!_initialized) return;
    // Rebuilt from the handles because a raw pointer to a card destroyed elsewhere would dangle.
    _levelFrames.clear();
    for (const Engine::Ref<LevelFrame>& frame : _frameRefs) {
        if (LevelFrame* alive = frame.Get()) _levelFrames.push_back(alive);
    }
    RectTransform* self = _rectTransform.Get();
    // With no live card the selection keeps its last value.
    if (_levelFrames.empty() || !self) return;
    _middlePosX = self->Position().x;

    // Strictly nearer wins, so a tie goes to the card earlier in level order.
    size_t nearest = 0;
    for (size_t i = 1; i < _levelFrames.size(); ++i) {
        if (DistanceFromMiddle(*_levelFrames[i]) < DistanceFromMiddle(*_levelFrames[nearest]))
            nearest = i;
    }
    SelectedLevelIndex = int(nearest);

    AdjustItemsSizesAndOrder(_levelFrames);
    // The drag test comes after selection and sizing, so both follow the finger; only the glide
    // waits for the release.
    if (_dragging) return;
    Engine::UI::ScrollRect* scrollView = _scrollView.Get();
    // AutoMoveToCenter zeroes the velocity, so a glide once begun passes this test on later frames
    // until something sets the row moving again.
    if (scrollView && glm::length(scrollView->Velocity()) <= _minVelocity) {
        AutoMoveToCenter(_levelFrames, SelectedLevelIndex);
    }
}

void LevelsScrollPanel::AdjustItemsSizesAndOrder(const std::vector<LevelFrame*>& children) {
    // A copy is sorted because selection and offsets need `children` to stay in level order. The
    // sort is stable, so on a tie rank 0 is the same card that OnUpdate selected.
    _byDistance.assign(children.begin(), children.end());
    std::stable_sort(_byDistance.begin(), _byDistance.end(),
                     [this](const LevelFrame* a, const LevelFrame* b) {
                         return DistanceFromMiddle(*a) < DistanceFromMiddle(*b);
                     });
    const float screenWidth = float(Engine::Screen::Width());
    const int count = int(_byDistance.size());
    for (int rank = 0; rank < count; ++rank) {
        LevelFrame& frame = *_byDistance[size_t(rank)];
        float distance = DistanceFromMiddle(frame) / screenWidth;
        // On a screen 1000 wide, with a maximum of 0.5 and a scale factor of 0.4, a card 250 from
        // the middle gives 0.25 / 0.5 = 0.5 and a scale of 0.8; from 500 outwards it stays at 0.6.
        // A maximum of zero or less would break the division, so every card then counts as fully
        // distant, the centred one included.
        distance = _maxDistanceScaled > 0 ? distance / _maxDistanceScaled : 1.0f;
        distance = std::clamp(distance, 0.0f, 1.0f);
        const float scale = std::clamp(1 - _scaleFactor * distance, 0.0f, 1.0f);
        frame.GetTransform().SetLocalScale(Engine::Vector3(scale));
        // The nearest is drawn last, on top of the others.
        frame.GetTransform().SetSiblingIndex(count - 1 - rank);
    }
}

void LevelsScrollPanel::AutoMoveToCenter(const std::vector<LevelFrame*>& children, int index) {
    Engine::UI::ScrollRect* scrollView = _scrollView.Get();
    RectTransform* content = scrollView ? scrollView->Content() : nullptr;
    if (!content) return;
    // Leftover inertia would otherwise keep moving the content against the glide.
    scrollView->SetVelocity(Engine::Vector2(0));
    const float target = CalculateOffsetByX(children, index);
    const float step = Engine::Time::DeltaTime() * _autoMoveSpeed;
    const float current = content->AnchoredPosition().x;
    const float difference = target - current;
    // Without this landing the row would overshoot and swing around the target. With a step of 10
    // and a target of -300, content at -285 moves to -295 and then lands on -300.
    if (std::abs(difference) <= step) {
        content->SetAnchoredX(target);
    } else {
        content->SetAnchoredX(current + (difference >= 0 ? step : -step));
    }
}

float LevelsScrollPanel::CalculateOffsetByX(const std::vector<LevelFrame*>& children,
                                            int index) const {
    const CustomHorizontalLayout* layout = _horizontalLayout.Get();
    const float spacing = layout ? layout->Spacing : 0.0f;
    float offset = 0;
    // Sums the scaled widths and gaps of the cards before `index`; the card itself is not counted.
    // For index 2, widths of 200 at scales 0.6 and 0.8 with spacing 20 give 140 + 180, so the
    // result is -320. The scales change as the row moves, which is why the target is computed anew
    // for every step.
    for (int i = 0; i < index && i < int(children.size()); ++i) {
        const RectTransform* rect = children[size_t(i)]->RectTransform();
        if (rect) offset += rect->Width() * rect->LocalScale().x + spacing;
    }
    return -offset;
}

}  // namespace Shadehold::UserInterface::Lobby
