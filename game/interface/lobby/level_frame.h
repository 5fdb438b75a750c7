#pragma once
// One card of the level carousel: the level's icon, its number ("Level {0}"), the hide and
// seek passed marks and the image shown once both modes are passed. Each setter returns the
// card, so a card is filled in one chained expression. Absent references are skipped.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {
class Image;
class Text;
class Toggle;
}  // namespace Engine::UI

namespace Shadehold::UserInterface::Lobby {

struct LevelFrameDef {
    Engine::UI::Image* iconImage = nullptr;
    Engine::UI::Text* textNumber = nullptr;
    Engine::UI::Toggle* seekToggle = nullptr;
    Engine::UI::Toggle* hideToggle = nullptr;
    Engine::GameObject* completedImage = nullptr;
};

class LevelFrame : public Engine::Component {
public:
    explicit LevelFrame(LevelFrameDef def = {});

    // A SpriteRegistry name.
    LevelFrame& SetLevelIcon(std::string sprite);
    // "Level {0}" with `number`.
    LevelFrame& SetLevelNumber(int number);
    LevelFrame& SetIsCompleted(bool completed);
    LevelFrame& SetSeekPassed(bool passed);
    LevelFrame& SetHidePassed(bool passed);

    Engine::UI::RectTransform* RectTransform() const {
        return Engine::UI::RectTransform::Of(*this);
    }
    Engine::UI::Image* IconImage() const { return _iconImage.Get(); }
    Engine::UI::Text* TextNumber() const { return _textNumber.Get(); }
    Engine::UI::Toggle* SeekToggle() const { return _seekToggle.Get(); }
    Engine::UI::Toggle* HideToggle() const { return _hideToggle.Get(); }
    Engine::GameObject* CompletedImage() const { return _completedImage.Get(); }

private:
    Engine::Ref<Engine::UI::Image> _iconImage;
    Engine::Ref<Engine::UI::Text> _textNumber;
    Engine::Ref<Engine::UI::Toggle> _seekToggle;
    Engine::Ref<Engine::UI::Toggle> _hideToggle;
    Engine::Ref<Engine::GameObject> _completedImage;
};

}  // namespace Shadehold::UserInterface::Lobby
