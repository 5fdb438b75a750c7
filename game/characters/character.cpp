#include "game/characters/character.h"

#include "engine/core/game_object.h"
#include "engine/render/text_label_3d.h"

namespace Shadehold::Characters {

Character::Character(CharacterDef def)
    : _thisIsPlayerCharacter(def.thisIsPlayerCharacter), _nameText(def.nameText) {}

void Character::SetName(std::string characterName) {
    _characterName = std::move(characterName);
    // The world label has no markup: the name, typed by the player, shows exactly as typed.
    if (Engine::TextLabel3D* label = _nameText.Get()) label->SetText(_characterName);
}

void Character::HideName() {
    if (Engine::TextLabel3D* label = _nameText.Get()) label->GetGameObject().SetActive(false);
}

void Character::OnUpdate() {
    if (IsActive) OnActiveUpdate();
}

}  // namespace Shadehold::Characters
