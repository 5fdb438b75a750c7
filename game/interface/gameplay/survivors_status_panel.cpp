/*
 * Builds one status frame per survivor and leaves the later updates to events: SetSurvivors
 * colours each frame, marks it alive and ties it to the survivor's OnDeath. The panel keeps only
 * handles to the frames, which OnDisable uses to destroy them.
 */
#include "game/interface/gameplay/survivors_status_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/characters/survivor/survivor.h"
#include "game/interface/gameplay/survivor_status_frame.h"

namespace Shadehold::UserInterface::Gameplay {

using Characters::Survivor::Survivor;

SurvivorsStatusPanel::SurvivorsStatusPanel(SurvivorsStatusPanelDef def)
    : _statusFrameTemplate(std::move(def.statusFrameTemplate)) {}

void SurvivorsStatusPanel::SetSurvivors(std::span<Survivor* const> survivors) {
    if (_statusFrameTemplate.IsEmpty()) {
        Engine::Log::Warning("SurvivorsStatusPanel '{}': no status frame template", Name());
        return;
    }
    for (Survivor* survivor : survivors) {
        if (!survivor) continue;
        Engine::GameObject& object = _statusFrameTemplate.Instantiate(&GetTransform());
        SurvivorStatusFrame* frame = object.GetComponent<SurvivorStatusFrame>();
        if (!frame) {
            Engine::Log::Error("SurvivorsStatusPanel '{}': template '{}' has no status frame",
                               Name(), _statusFrameTemplate.Name());
            Engine::Destroy(object);
            // Stops at the first failure, since the same template would fail for the remaining
            // survivors too; the error is logged once per call.
            return;
        }
        frame->SetAliveColor(survivor->Color());
        frame->SetStatusAlive();
        // Bound to the frame: a frame destroyed with its panel row is never called.
        survivor->OnDeath.Add(frame, &SurvivorStatusFrame::SetStatusDead);
        _frames.emplace_back(frame);
    }
}

void SurvivorsStatusPanel::OnDisable() {
    for (const Engine::Ref<SurvivorStatusFrame>& frame : _frames) {
        if (SurvivorStatusFrame* alive = frame.Get()) Engine::Destroy(alive->GetGameObject());
    }
    // The objects go only at the end of the frame, but the list is emptied now, so a SetSurvivors
    // call in the same frame starts a new one.
    _frames.clear();
}

}  // namespace Shadehold::UserInterface::Gameplay
