#pragma once
// A television: off, its screen shows the base texture; TurnOn plays the frames one after the
// other, one per frame time, from the one it stopped at and round again for ever; TurnOff
// returns to the base texture. Disabling it stops the show on the frame it shows.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/sequence/sequence.h"

namespace Engine {
struct Material;
class Renderer;
}  // namespace Engine

namespace Shadehold::Props {

struct TVShowDef {
    Engine::Renderer* renderer = nullptr;
    int materialIndex = 0;      // the screen's material slot
    std::string baseTexture{};  // the screen when off
    std::vector<std::string> frames{};
    float frameRate = 1;  // seconds per frame, > 0
};

class TVShow final : public Engine::Component {
public:
    explicit TVShow(TVShowDef def = {});

    // The screen's own material; null before creation or without one.
    const std::shared_ptr<Engine::Material>& ScreenMaterial() const { return _materialCopy; }
    bool IsOn() const { return _show.IsRunning(); }
    int CurrentFrameIndex() const { return _currentFrameIndex; }

    void TurnOn();
    void TurnOff();

    void OnCreate() override;
    void OnDisable() override { _show.Stop(); }

private:
    Engine::Sequence Show();
    void ShowTexture(const std::string& texture);

    Engine::Ref<Engine::Renderer> _renderer;
    int _materialIndex;
    std::string _baseTexture;
    std::vector<std::string> _frames;
    float _frameRate;
    std::shared_ptr<Engine::Material> _materialCopy;
    int _currentFrameIndex = 0;
    Engine::SequenceHandle _show;
};

}  // namespace Shadehold::Props
