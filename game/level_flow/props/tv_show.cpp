/*
 * Swaps the texture of the screen's material from a looping coroutine, whose handle is also the
 * on/off state. The frame index lives outside the coroutine, so it survives a stop.
 */
#include "game/level_flow/props/tv_show.h"

#include "engine/render/renderer.h"

namespace Shadehold::Props {

TVShow::TVShow(TVShowDef def)
    : _renderer(def.renderer),
      _materialIndex(def.materialIndex),
      _baseTexture(std::move(def.baseTexture)),
      _frames(std::move(def.frames)),
      _frameRate(def.frameRate) {}

void TVShow::OnCreate() {
    if (Engine::Renderer* renderer = _renderer.Get())
        _materialCopy = renderer->MaterialAt(_materialIndex);
    ShowTexture(_baseTexture);
}

void TVShow::ShowTexture(const std::string& texture) {
    if (_materialCopy) _materialCopy->mainTexture = texture;
}

void TVShow::TurnOn() {
    // A second switch-on does not run two shows at once.
    _show.Stop();
    // Without frames the loop would index an empty list and divide by zero.
    if (_frames.empty()) return;
    _show = Engine::StartSequence(*this, Show());
}

void TVShow::TurnOff() {
    _show.Stop();
    ShowTexture(_baseTexture);
}

Engine::Sequence TVShow::Show() {
    while (true) {
        ShowTexture(_frames[size_t(_currentFrameIndex)]);
        // Moves on before the wait: of 3 frames, a show stopped on frame 1 resumes with 2, then 0.
        _currentFrameIndex = (_currentFrameIndex + 1) % int(_frames.size());
        co_await Engine::WaitSeconds(_frameRate);
    }
}

}  // namespace Shadehold::Props
