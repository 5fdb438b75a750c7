#pragma once
// The label over a task (or the exit) on screen: its name, its distance from the player and
// an icon, all in one colour.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace Shadehold::UserInterface::Gameplay::Tasks {

struct TaskPointerDef {
    Engine::UI::Text* nameText = nullptr;
    Engine::UI::Text* distanceText = nullptr;
    Engine::UI::Image* pointerIcon = nullptr;
};

class TaskPointer : public Engine::Component {
public:
    explicit TaskPointer(TaskPointerDef def = {});

    Engine::UI::Text* NameField() const { return _nameText.Get(); }
    Engine::UI::Text* DistanceField() const { return _distanceText.Get(); }
    Engine::UI::Image* PointerIcon() const { return _pointerIcon.Get(); }

    // Both texts and the icon.
    void SetColor(Engine::Color color);

private:
    Engine::Ref<Engine::UI::Text> _nameText;
    Engine::Ref<Engine::UI::Text> _distanceText;
    Engine::Ref<Engine::UI::Image> _pointerIcon;
};

}  // namespace Shadehold::UserInterface::Gameplay::Tasks
