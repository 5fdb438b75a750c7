#pragma once
// The four character templates and the key template, as the level's configurator hands
// them to the game modes:
//
//   Survivor bot     layer "Survivor": SurvivorAI, NavMeshAgent, CharacterController,
//                    Survivor, SurvivorVisual (primitive body, animator and its events
//                    mediator on "Model", sounds, footprints, blood, back flag, name label
//                    turned to the camera), RagdollController over a few limb bodies
//   Player survivor  the same body flagged as the player, driven by PlayerSurvivor, with
//                    first-person hands under "CameraPoint" holding the gas spray and the
//                    flashlight, and a trigger sphere that notices the hunter
//   Hunter bot       layer "Hunter": HunterAI, NavMeshAgent, CharacterController, Hunter,
//                    HunterVisual over three HunterSkins ("Shade" horned, "Husk" hunched,
//                    "Maw" jawed; hidden until SetSkin), each with its "KillScene" (the
//                    PlayerDeathAnimator with its animator, kill camera and blood), the kill
//                    trigger sphere, a hidden "Tongue" child
//   Player hunter    the same body driven by PlayerHunter
//   Key              the level key the tasks hand out
//
// On every character the driver (brain or control) runs its frame before the body's step,
// so the body's step sees this frame's Move.

#include <string_view>

#include "content/characters/character_animators.h"
#include "content/characters/character_tuning.h"
#include "engine/core/template.h"

namespace Shadehold::Content {

inline constexpr std::string_view SurvivorBotTemplateName = "SurvivorBot";
inline constexpr std::string_view PlayerSurvivorTemplateName = "PlayerSurvivor";
inline constexpr std::string_view HunterBotTemplateName = "HunterBot";
inline constexpr std::string_view PlayerHunterTemplateName = "PlayerHunter";
inline constexpr std::string_view KeyTemplateName = "Key";
inline constexpr int HunterSkinCount = 3;

struct CharacterTemplates {
    Engine::Template survivorBot;
    Engine::Template playerSurvivor;
    Engine::Template hunterBot;
    Engine::Template playerHunter;
    Engine::Template key;
};

// The templates keep a copy of `tuning` and share one set of animator controllers.
CharacterTemplates MakeCharacterTemplates(const CharacterTuning& tuning);

// The single templates (MakeCharacterTemplates gathers them).
Engine::Template MakeSurvivorTemplate(const CharacterTuning& tuning,
                                      const CharacterAnimators& animators, bool player);
Engine::Template MakeHunterTemplate(const CharacterTuning& tuning,
                                    const CharacterAnimators& animators, bool player);
Engine::Template MakeKeyTemplate();

}  // namespace Shadehold::Content
