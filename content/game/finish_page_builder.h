#pragma once
// The finish page built in code on the lobby's canvas, in the units of the screen's shape
// (ShapeLayout): the outcome's title at the top, the level results in the middle (one row per
// task or hider, the coin total and the key's mark), under them (beside them on a landscape
// screen) the reward multiplier (its bar of zones, the sweeping arrow, the live reward and the
// stop button) or, in its place after a time-out, the bonus-time button, and the skip button
// at the bottom.

#include "engine/core/transform.h"

namespace Shadehold::UserInterface::Finish {
class FinishPage;
}

namespace Shadehold::Content {

// The page's object covers `canvas` and is inactive (UISystem shows it).
UserInterface::Finish::FinishPage& BuildFinishPage(Engine::Transform& canvas);

}  // namespace Shadehold::Content
