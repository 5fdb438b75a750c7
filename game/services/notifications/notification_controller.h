#pragma once
// A scene component of the framework's notification family that does nothing; scenes may
// carry it.

#include "engine/core/component.h"

namespace Brightkit {

class NotificationController final : public Engine::Component {};

}  // namespace Brightkit
