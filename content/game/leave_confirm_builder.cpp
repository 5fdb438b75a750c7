/*
 * Lays out a question panel over a given page and hands its controls to a LeaveConfirm component.
 * The widgets are nested: a full-page root, a dimmed body, the panel, then the texts and buttons.
 * The caller gets the component back to subscribe to its answer.
 */
#include "content/game/leave_confirm_builder.h"

#include "content/game/ui_layout_internal.h"
#include "game/interface/gameplay/leave_confirm.h"

namespace Shadehold::Content {

namespace {

using namespace Layout;
using Engine::Color;

constexpr Color Dim{0, 0, 0, 0.7f};
constexpr Color StayColor{1, 0.8f, 0.2f, 0.9f};
constexpr Color LeaveColor{0.7f, 0.16f, 0.14f, 0.95f};

}  // namespace

UserInterface::Gameplay::LeaveConfirm& BuildLeaveConfirm(Engine::Transform& gameplayPage) {
    Engine::UI::RectTransform& root = MakeRect("LeaveConfirm", &gameplayPage, Stretch());
    Engine::UI::Image& body = MakeTouchImage("Body", &root, Stretch(), Dim);
    Engine::UI::Image& panel = MakeTouchImage(
        "Panel", &body.GetTransform(), Pin(Engine::Vector2(0.5f), {0, 0}, {860, 620}), Panel);
    Engine::Transform* inside = &panel.GetTransform();
    MakeText("Title", inside, Pin({0.5f, 1}, {0, -60}, {780, 120}), LeaveConfirmTitle, 72);
    MakeText("Message", inside, Pin({0.5f, 1}, {0, -200}, {760, 150}), LeaveConfirmMessage, 44);
    Engine::UI::Button& stay =
        MakeLabelledButton("Stay", inside, Pin({0, 0}, {50, 60}, {360, 140}), "Stay", StayColor);
    Engine::UI::Button& leave = MakeLabelledButton(
        "Leave", inside, Pin({1, 0}, {-50, 60}, {360, 140}), "Leave", LeaveColor);
    // Only the body is switched off. The component goes on the root, which stays active, so hiding
    // the question does not switch off the object that has to show it.
    body.GetGameObject().SetActive(false);
    return root.GetGameObject().AddComponent<UserInterface::Gameplay::LeaveConfirm>(
        UserInterface::Gameplay::LeaveConfirmDef{
            .body = &body.GetGameObject(), .leaveButton = &leave, .stayButton = &stay});
}

}  // namespace Shadehold::Content
