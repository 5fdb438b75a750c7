#pragma once
// One row of the leaderboard: place, name, role icon, points and fate. A survivor's fate is
// "Survivor" or the time it stayed alive ("mm:ss"); the player's hunter shows one skull per
// kill instead. The player's row has its own background, and its status image shows the
// player icon, which doubles as the crown of the first place.
//
// Every reference is authored and may be absent; an operation on an absent one does nothing.
// Sprites are SpriteRegistry names.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace Shadehold::UserInterface {

struct LeaderBoardItemDef {
    Engine::UI::Text* nameText = nullptr;
    Engine::UI::Text* placeText = nullptr;
    Engine::UI::Text* statusText = nullptr;
    Engine::UI::Text* rewardText = nullptr;  // the row's points
    Engine::UI::Image* roleImage = nullptr;
    Engine::UI::Image* statusImage = nullptr;
    Engine::UI::Image* backgroundImage = nullptr;
    Engine::GameObject* skullsContainer = nullptr;  // the skulls are made under it
    Engine::Template skullTemplate{};               // one skull image
    std::string hunterIcon{};
    std::string survivorIcon{};
    std::string deadStatusIcon{};
    std::string playerStatusIcon{};  // also the crown
    std::string playerBackground{};
    std::string defaultBackground{};
};

class LeaderBoardItem : public Engine::Component {
public:
    static constexpr std::string_view SurvivedStatusText = "Survivor";

    explicit LeaderBoardItem(LeaderBoardItemDef def = {});

    void SetPlace(int placeNumber);
    void SetReward(int reward);
    // The name reads as typed: anything in it that looks like a tag is shown as text.
    void SetName(std::string_view itemName);

    // Earlier skulls removed, `kills` skulls made (none for 0 or less), the player's or the
    // default background, the hunter icon, the status text hidden.
    void SetRoleHunter(int kills, bool isPlayer);
    // Earlier skulls removed, the survivor icon, the status text shown.
    void SetRoleSurvivor();
    // The status image carries the player icon and shows only when `show`.
    void SetCrown(bool show);
    // "Survivor"; the status image shows the player icon, for the player only.
    void SetStatusSurvived(bool isPlayer);
    // The time alive as "mm:ss" (hours dropped), with the dead icon shown.
    void SetStatusDied(std::chrono::duration<float> dieTime, bool isPlayer);

    Engine::UI::Text* NameText() const { return _nameText.Get(); }
    Engine::UI::Text* PlaceText() const { return _placeText.Get(); }
    Engine::UI::Text* StatusText() const { return _statusText.Get(); }
    Engine::UI::Text* RewardText() const { return _rewardText.Get(); }
    Engine::UI::Image* RoleImage() const { return _roleImage.Get(); }
    Engine::UI::Image* StatusImage() const { return _statusImage.Get(); }
    Engine::UI::Image* BackgroundImage() const { return _backgroundImage.Get(); }
    // The skulls made since the role was last set; empty handles once destroyed.
    const std::vector<Engine::Ref<Engine::GameObject>>& Skulls() const { return _skulls; }

private:
    void RemoveSkulls();
    void SetBackground(bool isPlayer);
    void SetStatusImage(const std::string& sprite, bool shown);

    Engine::Ref<Engine::UI::Text> _nameText;
    Engine::Ref<Engine::UI::Text> _placeText;
    Engine::Ref<Engine::UI::Text> _statusText;
    Engine::Ref<Engine::UI::Text> _rewardText;
    Engine::Ref<Engine::UI::Image> _roleImage;
    Engine::Ref<Engine::UI::Image> _statusImage;
    Engine::Ref<Engine::UI::Image> _backgroundImage;
    Engine::Ref<Engine::GameObject> _skullsContainer;
    Engine::Template _skullTemplate;
    std::string _hunterIcon;
    std::string _survivorIcon;
    std::string _deadStatusIcon;
    std::string _playerStatusIcon;
    std::string _playerBackground;
    std::string _defaultBackground;
    std::vector<Engine::Ref<Engine::GameObject>> _skulls;
};

}  // namespace Shadehold::UserInterface
