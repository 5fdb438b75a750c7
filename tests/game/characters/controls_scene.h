#pragma once
// The player's inputs for the control tests: the gameplay interface (a UISystem with its
// gameplay page and task progress bar), a fixed movement joystick driven by real pointer
// events, the swipe area, and the level camera.

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/swipe_controller.h"
#include "game/interface/ui_system.h"
#include "tests/game/characters/character_scene.h"

namespace CharacterTest {

using Shadehold::UserInterface::SwipeController;
using Shadehold::UserInterface::UISystem;
using Shadehold::UserInterface::Gameplay::GameplayPage;

class ControlsScene : public CharacterScene {
protected:
    // The joystick's ring is 200 pixels wide: one pixel off its centre is a deflection of 0.01.
    static constexpr float RingRadius = 100;

    ControlsScene() {
        GameObject& canvasObject = GameObject::CreateWith<UI::RectTransform>("Canvas");
        canvasObject.AddComponent<UI::Canvas>();
        UI::RectTransform& area = Rect("Area", &canvasObject.GetTransform(), {0, 0}, {400, 400});
        area.GetGameObject().AddComponent<UI::Image>();
        UI::RectTransform& ring = Rect("Ring", &area, {0, 0}, {2 * RingRadius, 2 * RingRadius});
        ring.SetPivot({0.5f, 0.5f});
        ring.SetAnchoredPosition(RingCentre);
        joystick = &area.GetGameObject().AddComponent<UI::Joystick>();
        joystick->SetBackground(&ring);

        swipe = &GameObject::Create("Swipe").AddComponent<SwipeController>();

        GameObject& uiObject = GameObject::Create("UI");
        ui = &uiObject.AddComponent<UISystem>();
        GameObject& pageObject = GameObject::Create("GameplayPage", &uiObject.GetTransform());
        UI::RectTransform& barRect =
            Rect("TaskProgressBar", &canvasObject.GetTransform(), {400, 0}, {300, 40});
        progressBar = &barRect.GetGameObject().AddComponent<UI::Image>();
        progressBar->SetType(UI::ImageType::Filled);
        progressBar->GetGameObject().SetActive(false);
        GameplayPage& page = pageObject.AddComponent<GameplayPage>(
            Shadehold::UserInterface::Gameplay::GameplayPageDef{.taskProgressBar = progressBar});
        ui->SetPages(nullptr, &page, nullptr, nullptr);

        camera = &GameObject::Create("Camera").AddComponent<Camera>(CameraDef{.main = true});
    }

    // Puts a finger on the joystick `offset` pixels from the ring's centre (one frame).
    void Hold(Vector2 offset) {
        Input& input = runtime.GetService<Input>();
        if (_holding) {
            input.QueueMove(0, RingCentre + offset);
        } else {
            input.QueuePress(0, RingCentre + offset);
        }
        _holding = true;
        runtime.Step();
    }
    void Let() {
        runtime.GetService<Input>().QueueRelease(0, RingCentre);
        _holding = false;
        runtime.Step();
    }
    // One frame with a finger on the swipe area that dragged by `delta` of the screen.
    void Swipe(Vector2 delta, bool touched = true) {
        swipe->Touched = touched;
        swipe->DragDelta = delta;
        runtime.Step();
        swipe->Touched = false;
    }
    float Yaw(const Transform& transform) const {
        const Vector3 forward = transform.Forward();
        return std::atan2(forward.x, forward.z) * Math::Rad2Deg;
    }

    static constexpr Vector2 RingCentre{200, 200};
    UI::Joystick* joystick = nullptr;
    SwipeController* swipe = nullptr;
    UISystem* ui = nullptr;
    UI::Image* progressBar = nullptr;
    Camera* camera = nullptr;

private:
    static UI::RectTransform& Rect(const char* name, Transform* parent, Vector2 corner,
                                   Vector2 size) {
        GameObject& object = GameObject::CreateWith<UI::RectTransform>(name, parent);
        UI::RectTransform& rect = *object.GetTransformAs<UI::RectTransform>();
        rect.SetAnchors(Vector2(0), Vector2(0));
        rect.SetPivot(Vector2(0));
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(corner);
        return rect;
    }

    bool _holding = false;
};

}  // namespace CharacterTest
