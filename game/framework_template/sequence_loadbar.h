#pragma once
// A loading picture cycle: each picture shows for a fixed time in game seconds, wrapping to
// the first, until stopped; unless it starts on enable, it stops by itself after a fixed time
// and calls back.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/sequence/sequence.h"
#include "game/framework_template/loadbar.h"

namespace Engine::UI {
class RawImage;
}

namespace Brightkit {

struct SequenceLoadbarDef {
    Engine::UI::RawImage* image = nullptr;
    float timeForShoEachSequenceInSeconds = 0.5f;  // > 0
    float timeGenerallShowInSeconds = 3;
    bool isStartOnEnable = false;
    std::vector<std::string> sequense{};  // texture names
};

class SequenceLoadbar final : public Loadbar {
public:
    explicit SequenceLoadbar(SequenceLoadbarDef def = {});

    void StartLoader(OnStop onStop) override;
    // Stops both the pictures and the stopper and calls back.
    void Stop() override;

    bool IsShowingPictures() const { return _pictures.IsRunning(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Sequence ShowPictures();
    Engine::Sequence StopAfterGeneralTime();

    Engine::Ref<Engine::UI::RawImage> _image;
    float _timeForShoEachSequenceInSeconds;
    float _timeGenerallShowInSeconds;
    bool _isStartOnEnable;
    std::vector<std::string> _sequense;
    Engine::SequenceHandle _pictures;
    Engine::SequenceHandle _stopper;
};

}  // namespace Brightkit
