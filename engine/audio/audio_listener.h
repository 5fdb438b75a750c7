#pragma once
// Where the player hears from. One listener is heard at a time: the first enabled one, in
// the order listeners were enabled; a second enabled listener is reported with a warning
// (switch the lobby's listener off before a level's comes on). With none, nothing is heard.

#include "engine/core/component.h"

namespace Engine {

class AudioListener final : public Component {
public:
    // The listener that is heard; null when none is enabled.
    static AudioListener* Active();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
