/*
 * Gathers the level's character templates and the key template into one set. The bot and player
 * forms of each character come from the same maker, told apart by its last argument, while the key
 * is built here from three primitives.
 */
#include "content/characters/character_templates.h"

#include "content/characters/character_parts_internal.h"

namespace Shadehold::Content {

using namespace CharacterParts;

Engine::Template MakeKeyTemplate() {
    return Engine::Template(std::string(KeyTemplateName), [](Engine::GameObject& root) {
        // Made inside the builder, so the three parts of one key share a material but two keys do
        // not.
        MaterialPtr brass = MakeMaterial("Key", {0.95f, 0.75f, 0.25f, 1}, "brass");
        Part("Bow", root, Engine::MeshKind::Sphere, {0, 0.1f, 0}, {0.1f, 0.1f, 0.03f}, brass);
        Part("Shank", root, Engine::MeshKind::Box, {0, -0.02f, 0}, {0.025f, 0.16f, 0.025f}, brass);
        Part("Bit", root, Engine::MeshKind::Box, {0.03f, -0.08f, 0}, {0.04f, 0.03f, 0.02f}, brass);
    });
}

CharacterTemplates MakeCharacterTemplates(const CharacterTuning& tuning) {
    const CharacterAnimators animators = BuildCharacterAnimators();
    return {
        .survivorBot = MakeSurvivorTemplate(tuning, animators, false),
        .playerSurvivor = MakeSurvivorTemplate(tuning, animators, true),
        .hunterBot = MakeHunterTemplate(tuning, animators, false),
        .playerHunter = MakeHunterTemplate(tuning, animators, true),
        .key = MakeKeyTemplate(),
    };
}

}  // namespace Shadehold::Content
