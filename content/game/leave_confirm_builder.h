#pragma once
// The question before a level is left, built on the gameplay page as its last child, so it
// lies over every in-level widget and goes away with the page: a dimmed screen that takes
// every press (the joystick and the swipe area under it wait) with a panel saying what
// leaving costs, and Stay (left, the gamepad's first focus) and Leave buttons. Hidden until
// asked; the caller wires OnLeave to the way back to the lobby.

namespace Engine {
class Transform;
}
namespace Shadehold::UserInterface::Gameplay {
class LeaveConfirm;
}

namespace Shadehold::Content {

inline constexpr const char* LeaveConfirmTitle = "Leave the level?";
inline constexpr const char* LeaveConfirmMessage =
    "The round will be lost, and the coins it earned with it.";

UserInterface::Gameplay::LeaveConfirm& BuildLeaveConfirm(Engine::Transform& gameplayPage);

}  // namespace Shadehold::Content
