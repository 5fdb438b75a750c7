#pragma once
// One sector of the arrow bar on screen: a toggle coloured like its image and labelled "x"
// and the multiplier.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace Engine::UI {
class Image;
class Text;
class Toggle;
}  // namespace Engine::UI

namespace MG::Arrow {

class MGSectorData;

struct MGSectorControllerDef {
    const MGSectorData* data = nullptr;
    Engine::UI::Text* text = nullptr;
    Engine::UI::Image* image = nullptr;
    Engine::UI::Toggle* toggle = nullptr;
};

// The toggle's colours: normal while off, selected while on.
struct SectorColorBlock {
    Engine::Color normal = Engine::Color::White();
    Engine::Color selected{0.96f, 0.96f, 0.96f, 1};
};

class MGSectorController final : public Engine::Component {
public:
    explicit MGSectorController(MGSectorControllerDef def = {});

    void SetSelect(bool isSelect);
    bool IsSelect() const;
    const SectorColorBlock& ColorBlock() const { return _colorBlock; }
    const MGSectorData* Data() const { return _data; }

    void OnCreate() override;

private:
    const MGSectorData* _data;
    Engine::Ref<Engine::UI::Text> _text;
    Engine::Ref<Engine::UI::Image> _image;
    Engine::Ref<Engine::UI::Toggle> _toggle;
    SectorColorBlock _colorBlock;
};

}  // namespace MG::Arrow
