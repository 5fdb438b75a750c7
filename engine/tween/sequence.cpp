/*
 * Builds a sequence by handing its parts to the pool that holds the sequence's slot. The calls
 * find that pool from the handle's key, work out a time on the timeline and let the pool store the
 * part. A stale sequence handle is logged and changes nothing, and since the same handle is
 * returned, a chain of calls runs on.
 */
#include "engine/tween/sequence.h"

#include "engine/core/log.h"
#include "engine/tween/tween_internal.h"

namespace Engine::Tweening {
namespace {

using Detail::Slot;
using Detail::TweenPool;

// The pool and slot of a sequence handle, or null when it is no longer active.
TweenPool* SequencePool(Detail::TweenKey key) {
    TweenPool* pool = Detail::PoolOf(key);
    if (!pool || !pool->Find(key)) {
        Log::Error("Tween sequence: the sequence is no longer active");
        return nullptr;
    }
    return pool;
}

void AddPart(Detail::TweenKey sequence, Tween tween, double at) {
    TweenPool* pool = SequencePool(sequence);
    if (!pool) return;
    // The tween must be found in the sequence's own pool, because the part is passed on as a bare
    // slot index.
    if (!pool->Find(tween.Key())) {
        Log::Error("Tween sequence: the tween to add is no longer active");
        return;
    }
    pool->AddPart(sequence.index, at, tween.Key().index);
}

}  // namespace

Sequence& Sequence::Append(Tween tween) {
    if (TweenPool* pool = SequencePool(Key())) {
        // The length so far is the new part's start: on a 2 s timeline it begins at 2.
        AddPart(Key(), tween, pool->At(Key().index).duration);
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (TweenPool* pool = SequencePool(Key())) {
        AddPart(Key(), tween, pool->At(Key().index).Cold().lastPartAt);
    }
    return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
    AddPart(Key(), tween, seconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenPool* pool = SequencePool(Key())) pool->ExtendSequence(Key().index, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenPool* pool = SequencePool(Key())) {
        pool->AddCallback(Key().index, pool->At(Key().index).duration, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    if (TweenPool* pool = SequencePool(Key())) {
        pool->AddCallback(Key().index, seconds, std::move(callback));
    }
    return *this;
}

Sequence CreateSequence() {
    // Length 0 and no animator: the parts supply both.
    return Sequence(
        Detail::CurrentPool().Create(Detail::Kind::Sequence, TweenTarget(), nullptr, 0));
}

}  // namespace Engine::Tweening
