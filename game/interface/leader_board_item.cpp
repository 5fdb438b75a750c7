/*
 * Writes one ranked entry into the texts and images of a row. The role setters rebuild the skulls
 * and hide or show the status text. The crown and status setters share one image, so whichever is
 * called last decides what it shows. SetRoleSurvivor leaves the background alone; the status
 * setters choose it for a survivor's row.
 */
#include "game/interface/leader_board_item.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/interface/text_formats.h"

namespace Shadehold::UserInterface {

namespace {

void SetLabel(Engine::UI::Text* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

void SetShown(Engine::Component* component, bool shown) {
    if (component) component->GetGameObject().SetActive(shown);
}

}  // namespace

LeaderBoardItem::LeaderBoardItem(LeaderBoardItemDef def)
    : _nameText(def.nameText),
      _placeText(def.placeText),
      _statusText(def.statusText),
      _rewardText(def.rewardText),
      _roleImage(def.roleImage),
      _statusImage(def.statusImage),
      _backgroundImage(def.backgroundImage),
      _skullsContainer(def.skullsContainer),
      _skullTemplate(std::move(def.skullTemplate)),
      _hunterIcon(std::move(def.hunterIcon)),
      _survivorIcon(std::move(def.survivorIcon)),
      _deadStatusIcon(std::move(def.deadStatusIcon)),
      _playerStatusIcon(std::move(def.playerStatusIcon)),
      _playerBackground(std::move(def.playerBackground)),
      _defaultBackground(std::move(def.defaultBackground)) {}

void LeaderBoardItem::SetPlace(int placeNumber) {
    SetLabel(_placeText.Get(), fmt::format("{}", placeNumber));
}

void LeaderBoardItem::SetReward(int reward) {
    SetLabel(_rewardText.Get(), fmt::format("{}", reward));
}

void LeaderBoardItem::SetName(std::string_view itemName) {
    if (Engine::UI::Text* name = _nameText.Get()) name->SetLiteralText(std::string(itemName));
}

void LeaderBoardItem::SetRoleHunter(int kills, bool isPlayer) {
    // Without this a second call would add to the first: 3 kills and then 2 would show 5 skulls.
    RemoveSkulls();
    Engine::GameObject* container = _skullsContainer.Get();
    if (container && !_skullTemplate.IsEmpty()) {
        for (int i = 0; i < kills; ++i) {
            _skulls.emplace_back(_skullTemplate.Instantiate(&container->GetTransform()));
        }
    }
    SetBackground(isPlayer);
    if (Engine::UI::Image* role = _roleImage.Get()) role->SetSprite(_hunterIcon);
    // The skulls take the place of the text, and a status left from an earlier use of the row
    // stays out of sight.
    SetShown(_statusText.Get(), false);
}

void LeaderBoardItem::SetRoleSurvivor() {
    // A row that showed a hunter before would otherwise keep its skulls.
    RemoveSkulls();
    if (Engine::UI::Image* role = _roleImage.Get()) role->SetSprite(_survivorIcon);
    SetShown(_statusText.Get(), true);
}

void LeaderBoardItem::SetCrown(bool show) {
    // Passing false also hides an icon that a status setter had put up, since the image is shared.
    SetStatusImage(_playerStatusIcon, show);
}

void LeaderBoardItem::SetStatusSurvived(bool isPlayer) {
    SetBackground(isPlayer);
    SetLabel(_statusText.Get(), std::string(SurvivedStatusText));
    // For a bot the dead icon is assigned but the image is switched off, so a living survivor's
    // row does not show it.
    SetStatusImage(isPlayer ? _playerStatusIcon : _deadStatusIcon, isPlayer);
}

void LeaderBoardItem::SetStatusDied(std::chrono::duration<float> dieTime, bool isPlayer) {
    SetBackground(isPlayer);
    SetStatusImage(_deadStatusIcon, true);
    // The count is in seconds, so 75 reads as "01:15".
    SetLabel(_statusText.Get(), FormatMinutesSeconds(dieTime.count()));
}

void LeaderBoardItem::RemoveSkulls() {
    for (const Engine::Ref<Engine::GameObject>& skull : _skulls) {
        if (Engine::GameObject* alive = skull.Get()) Engine::Destroy(*alive);
    }
    // Forgotten at once, so the list holds only the skulls made next, even while the old objects
    // await destruction.
    _skulls.clear();
}

void LeaderBoardItem::SetBackground(bool isPlayer) {
    if (Engine::UI::Image* background = _backgroundImage.Get())
        background->SetSprite(isPlayer ? _playerBackground : _defaultBackground);
}

void LeaderBoardItem::SetStatusImage(const std::string& sprite, bool shown) {
    Engine::UI::Image* image = _statusImage.Get();
    if (!image) return;
    image->SetSprite(sprite);
    image->GetGameObject().SetActive(shown);
}

}  // namespace Shadehold::UserInterface
