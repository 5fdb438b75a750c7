#pragma once
// The row of survivor status frames on the gameplay page: one frame per survivor of the
// level, in the survivors' order, each turning to its dead look when its survivor dies.
// Disabling the panel removes the frames, so every level builds a fresh row.

#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

namespace Shadehold::Characters::Survivor {
class Survivor;
}

namespace Shadehold::UserInterface::Gameplay {

class SurvivorStatusFrame;

struct SurvivorsStatusPanelDef {
    // Builds one frame; its root object carries a SurvivorStatusFrame.
    Engine::Template statusFrameTemplate{};
};

class SurvivorsStatusPanel : public Engine::Component {
public:
    explicit SurvivorsStatusPanel(SurvivorsStatusPanelDef def = {});

    // For each survivor, in order: a frame made from the template under the panel, in the
    // survivor's colour at full brightness, alive, and set dead by the survivor's OnDeath.
    // Frames made earlier stay. Absent survivors get no frame; a template without a frame
    // component is reported and its copy removed.
    void SetSurvivors(std::span<Characters::Survivor::Survivor* const> survivors);

    // The frames made since the panel was last disabled; empty handles once destroyed.
    const std::vector<Engine::Ref<SurvivorStatusFrame>>& Frames() const { return _frames; }

    // Destroys the frames' objects (end of frame) and forgets them.
    void OnDisable() override;

private:
    Engine::Template _statusFrameTemplate;
    std::vector<Engine::Ref<SurvivorStatusFrame>> _frames;
};

}  // namespace Shadehold::UserInterface::Gameplay
