/*
 * Runs the picture cycle and, when not started on enable, a timer beside it, as two sequences
 * owned by this component. StartLoader hands the callback to the base class before it launches
 * them; Stop or the timer ends the cycle and calls back.
 */
#include "game/framework_template/sequence_loadbar.h"

#include "engine/sequence/wait.h"
#include "engine/ui/raw_image.h"

namespace Brightkit {

SequenceLoadbar::SequenceLoadbar(SequenceLoadbarDef def)
    : _image(def.image),
      _timeForShoEachSequenceInSeconds(def.timeForShoEachSequenceInSeconds),
      _timeGenerallShowInSeconds(def.timeGenerallShowInSeconds),
      _isStartOnEnable(def.isStartOnEnable),
      _sequense(std::move(def.sequense)) {}

void SequenceLoadbar::OnEnable() {
    if (_isStartOnEnable) StartLoader({});
}

void SequenceLoadbar::OnDisable() {
    if (_isStartOnEnable) Stop();
}

void SequenceLoadbar::StartLoader(OnStop onStop) {
    Loadbar::StartLoader(std::move(onStop));
    // A restart ends the running cycle first, or two cycles would write to the same image.
    _pictures.Stop();
    _pictures = Engine::StartSequence(*this, ShowPictures());
    if (!_isStartOnEnable) {
        _stopper.Stop();
        _stopper = Engine::StartSequence(*this, StopAfterGeneralTime());
    }
}

void SequenceLoadbar::Stop() {
    _pictures.Stop();
    _stopper.Stop();
    CallOnStop();
}

Engine::Sequence SequenceLoadbar::ShowPictures() {
    // With no pictures there is no index 0 to show, and the wrap below would divide by zero.
    if (_sequense.empty()) co_return;
    for (size_t index = 0;; index = (index + 1) % _sequense.size()) {
        if (Engine::UI::RawImage* image = _image.Get()) image->SetTexture(_sequense[index]);
        co_await Engine::WaitSeconds(_timeForShoEachSequenceInSeconds);
    }
}

Engine::Sequence SequenceLoadbar::StopAfterGeneralTime() {
    co_await Engine::WaitSeconds(_timeGenerallShowInSeconds);
    // The stopper is this very sequence, which ends by returning, so only the pictures need
    // stopping.
    _pictures.Stop();
    CallOnStop();
}

}  // namespace Brightkit
