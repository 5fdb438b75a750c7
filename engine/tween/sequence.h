#pragma once
// Sequences: a timeline of tweens, intervals and callbacks that plays as one tween. Build it
// in the frame it is made (a sequence that has started takes no more parts). A tween put in
// a sequence leaves the running list: the sequence drives it, its own delay becomes part of
// its place on the timeline, and lookups by target or id no longer find it.
//
// While playing forwards, parts at the same time run in the order they were added (a later
// part wins on a shared value); inserted callbacks fire when the timeline passes their time,
// also on every loop and, in Yoyo loops, on the way back. An Incremental sequence adds each
// inner tween's change once per loop. Give a tween its loops and delay before adding it;
// killing the sequence kills its parts too (their own OnKill does not fire).

#include <functional>

#include "engine/tween/tween.h"

namespace Engine::Tweening {

class Sequence : public Detail::Handle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(Detail::TweenKey key) : Handle(key) {}
    operator Tween() const { return Tween(Key()); }

    // At the end of the timeline so far.
    Sequence& Append(Tween tween);
    // At the start time of the part added last by Append or Insert.
    Sequence& Join(Tween tween);
    // At `seconds` from the start of the timeline (the timeline grows to hold it).
    Sequence& Insert(float seconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float seconds, std::function<void()> callback);
};

// A new, empty sequence; it runs once it has parts (like any tween, from this frame's tween
// phase). Its default ease is Linear.
Sequence CreateSequence();

}  // namespace Engine::Tweening
