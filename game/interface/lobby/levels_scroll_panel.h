#pragma once
// The lobby's level carousel: one LevelFrame card per level of the shown chapter, in a row
// placed by the CustomHorizontalLayout on the scroll view's content. The card nearest the
// middle of the panel is the selected level; it is drawn largest and on top, the others shrink
// with their distance from the middle. Once the player lets go and the scroll view's speed has
// fallen to MinVelocity, the row glides at constant speed until the selected card stands in
// the middle. The row's counted width ends after the first level passed in neither mode, so
// the scroll view cannot be dragged past it.
//
// Sits on the scroll view's object (its rectangle is the viewport, pivot at its centre); the
// scroll view and the rectangle are found when created. Nothing runs per frame before the
// first UpdateContent.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {
class ScrollRect;
}
namespace Shadehold::LevelOrganization {
class ChapterSO;
}

namespace Shadehold::UserInterface {
class CustomHorizontalLayout;
}

namespace Shadehold::UserInterface::Lobby {

class LevelFrame;

struct LevelsScrollPanelDef {
    Engine::Template levelFrameTemplate{};               // its root carries a LevelFrame
    CustomHorizontalLayout* horizontalLayout = nullptr;  // on the scroll view's content
    float scaleFactor = 0;        // shrink at full distance: 0 never, 1 down to nothing
    float minVelocity = 0;        // layout units per second at or below which the row glides
    float maxDistanceScaled = 1;  // screen widths from the middle where a card is smallest
    float autoMoveSpeed = 0;      // glide speed, layout units per second
};

class LevelsScrollPanel : public Engine::Component,
                          public Engine::UI::IBeginDragHandler,
                          public Engine::UI::IEndDragHandler {
public:
    explicit LevelsScrollPanel(LevelsScrollPanelDef def = {});

    // Index in the chapter's level list of the card nearest the middle.
    int SelectedLevelIndex = 0;

    // Replaces the cards with one per level of `chapter`, in level order.
    void UpdateContent(const LevelOrganization::ChapterSO& chapter);

    // The per-frame steps, over the cards in level order.
    // Scales each card by its distance from the middle and draws the nearest last.
    void AdjustItemsSizesAndOrder(const std::vector<LevelFrame*>& children);
    // Stops the scroll view's inertia and moves the content one frame's step towards the
    // position that centres card `index`, landing on it exactly when within one step.
    void AutoMoveToCenter(const std::vector<LevelFrame*>& children, int index);
    // The content's anchored X that centres card `index` at rest.
    float CalculateOffsetByX(const std::vector<LevelFrame*>& children, int index) const;

    // The cards in level order.
    const std::vector<LevelFrame*>& LevelFrames() const { return _levelFrames; }
    bool IsDragging() const { return _dragging; }

    void OnBeginDrag(Engine::UI::PointerEventData& data) override;
    void OnEndDrag(Engine::UI::PointerEventData& data) override;
    void OnCreate() override;
    void OnUpdate() override;

private:
    float DistanceFromMiddle(const LevelFrame& frame) const;

    Engine::Template _levelFrameTemplate;
    Engine::Ref<CustomHorizontalLayout> _horizontalLayout;
    float _scaleFactor;
    float _minVelocity;
    float _maxDistanceScaled;
    float _autoMoveSpeed;
    Engine::Ref<Engine::UI::ScrollRect> _scrollView;
    Engine::UI::RectRef _rectTransform;
    bool _dragging = false;
    float _middlePosX = 0;
    bool _initialized = false;
    // The cards belong to the layout's object; the handles tell when one is gone, and
    // _levelFrames (the live ones, in level order) is refreshed from them every frame.
    std::vector<Engine::Ref<LevelFrame>> _frameRefs;
    std::vector<LevelFrame*> _levelFrames;
    std::vector<LevelFrame*> _byDistance;  // reused each frame
};

}  // namespace Shadehold::UserInterface::Lobby
