/*
 * Keeps handlers in a small list keyed by the hash of the operation's name and searches it in
 * order. Registration replaces a handler in place, so a hash has at most one entry and the first
 * match is the only one.
 */
#include "engine/animation/animation_event_receiver.h"

namespace Engine {

void AnimationEventReceiver::HandleAnimationEvent(std::string_view operation,
                                                  std::function<void()> handler) {
    const int hash = AnimatorHash(operation);
    for (auto& [known, existing] : _handlers) {
        if (known == hash) {
            existing = std::move(handler);
            return;
        }
    }
    _handlers.emplace_back(hash, std::move(handler));
}

bool AnimationEventReceiver::HandlesAnimationEvent(int operation) const {
    for (const auto& entry : _handlers) {
        if (entry.first == operation) return true;
    }
    return false;
}

bool AnimationEventReceiver::ReceiveAnimationEvent(int operation) {
    for (size_t i = 0; i < _handlers.size(); ++i) {
        if (_handlers[i].first != operation) continue;
        // A copy: the handler may replace itself while it runs.
        std::function<void()> handler = _handlers[i].second;
        // An empty handler still counts as registered: nothing runs, but the result is true.
        if (handler) handler();
        return true;
    }
    return false;
}

}  // namespace Engine
