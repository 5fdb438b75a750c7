#pragma once
// Widgets for the finish page's tests: buttons a pointer press can reach and reward buttons
// with both looks and both cost marks.

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/interface/finish/reward_ad_button.h"
#include "tests/game/interface/interface_test_util.h"

namespace FinishTest {

using namespace InterfaceTest;
using Shadehold::UserInterface::Finish::RewardAdButton;
using Shadehold::UserInterface::Finish::RewardAdButtonDef;

// A 100 x 50 button with its bottom-left corner at `corner` of the parent.
inline Button& MakeButton(const char* name, Transform* parent, Vector2 corner) {
    GameObject& object = MakeRect(name, parent, corner, {100, 50}).GetGameObject();
    object.AddComponent<Image>();
    return object.AddComponent<Button>();
}

inline RewardAdButton& MakeRewardButton(const char* name, Transform* parent, Vector2 corner) {
    Button& button = MakeButton(name, parent, corner);
    Transform* self = &button.GetTransform();
    auto look = [&](const char* part) { return &GameObject::Create(part, self); };
    return button.GetGameObject().AddComponent<RewardAdButton>(
        RewardAdButtonDef{.availableLook = look("Available"),
                          .unavailableLook = look("Unavailable"),
                          .freeMark = look("Free"),
                          .adMark = look("Ad")});
}

// A click where a finger would make it: press and release at one screen point.
inline void Tap(Fixture& fixture, Vector2 at) {
    fixture.In().QueuePress(0, at);
    fixture.In().QueueRelease(0, at);
    fixture.runtime.Step();
}

}  // namespace FinishTest
