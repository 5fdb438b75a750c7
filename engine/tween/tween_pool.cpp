// The tween state machine. A slot is made alive by Create; it starts (reads its start values)
// once its delay is over; Goto moves it to a time past its start, crossing loop ends one by
// one (step callbacks, incremental shifts, sequence rewinds) and marking it complete at the
// end of its last loop; a kill marks it dead at once and the slot is recycled, with a new
// generation, after the tween phase. Callbacks may kill or make tweens at any point, so every
// step that follows a callback first checks that its tween is still alive; slots never move
// (chunked storage), so references to them survive new tweens.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween_internal.h"
#include "engine/tween/tween_manager.h"

namespace Engine::Tweening {

namespace Detail {
namespace {

// Loops count from 0, so with Yoyo loop 0 runs forward, loop 1 back, loop 2 forward.
bool IsBackwards(const Slot& s, int loop) {
    return s.loopType == LoopType::Yoyo && loop % 2 == 1;
}

// After a callback: the tween was killed, or its target destroyed at once.
bool Gone(const Slot& s) {
    return !s.alive || !s.target.IsAlive();
}

// Keys carry this serial: a key made by pool 1 fails in Find of pool 2 even when index and
// generation match.
uint32_t NextSerial() {
    static uint32_t next = 0;  // tells the pools of successive runs apart
    return ++next;
}

}  // namespace

TweenPool::TweenPool(Runtime& runtime) : _runtime(runtime), _serial(NextSerial()) {}

TweenPool::~TweenPool() = default;

TweenKey TweenPool::Create(Kind kind, TweenTarget target, std::unique_ptr<Animator> animator,
                           float duration) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        // A new chunk is needed at each multiple of 256: index 255 is the last slot of chunk 0,
        // index 256 opens chunk 1. Growing the vector moves the chunk pointers, not the slots.
        if (_slotCount % ChunkSize == 0) _chunks.push_back(std::make_unique<Slot[]>(ChunkSize));
        index = _slotCount++;
    }
    Slot& s = At(index);
    const uint32_t generation = s.generation;
    // The generation must outlive this reset; otherwise keys of the slot's former tweens would
    // match again.
    s = Slot{};
    s.generation = generation;
    s.kind = kind;
    s.alive = true;
    // A sequence's own ease bends its whole timeline, so it starts out linear and leaves the
    // easing to its parts.
    s.ease = kind == Kind::Sequence ? Ease::Linear : Ease::OutQuad;
    s.duration = std::max(0.0f, duration);
    s.target = std::move(target);
    s.animator = std::move(animator);
    // The sequence code reads s.cold without a null check, so it has to exist from the start.
    if (kind == Kind::Sequence) s.Cold();
    ++_activeCount;
    _running.push_back(index);
    return TweenKey{index, generation, _serial};
}

// The serial and index are checked before At, which has no bounds check. A killed slot stops
// matching at once, before it is recycled.
Slot* TweenPool::Find(TweenKey key) {
    if (key.pool != _serial || key.index >= _slotCount) return nullptr;
    Slot& s = At(key.index);
    return s.alive && s.generation == key.generation ? &s : nullptr;
}

void TweenPool::Update() {
    const Clocks& clocks = _runtime.GetClocks();
    const float scaled = clocks.deltaTime;
    const float unscaled = clocks.unscaledDeltaTime;
    // Tweens made by callbacks during this loop wait for the next frame.
    const size_t count = _running.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = _running[i];
        Slot& s = At(index);
        // Inner tweens are moved by their sequence's RenderParts; advancing them here too would
        // drive them twice. A completed tween without autoKill stays alive but idle.
        if (!s.alive || s.parent != NoSlot || s.paused || s.complete) continue;
        if (!s.target.IsAlive()) {
            Kill(index, false);
            continue;
        }
        Advance(index, s.unscaled ? unscaled : scaled);
    }
    Recycle();
}

// Time left over from the delay is kept: with a delay of 0.5, elapsed going from 0.4 to 0.6 starts
// the tween at 0.1.
void TweenPool::Advance(uint32_t index, float deltaTime) {
    Slot& s = At(index);
    s.elapsed += deltaTime;
    if (s.elapsed < s.delay) return;
    Goto(index, s.elapsed - s.delay, true);
    if (s.alive && s.complete && s.autoKill) Kill(index, false);
}

void TweenPool::Startup(uint32_t index) {
    Slot& s = At(index);
    s.started = true;
    if (s.kind == Kind::Tweener) {
        const float distance = s.animator->Start();
        // Until now the duration held the speed: a distance of 10 at speed 5 becomes 2 seconds. A
        // speed of 0 gives duration 0, which Goto finishes at once.
        if (s.speedBased && s.parent == NoSlot) {
            s.duration = s.duration > 0 ? double(distance) / s.duration : 0.0;
        }
    }
    // The duration is fixed from here on.
    s.inverseDuration = s.duration > 0 ? 1 / s.duration : 0;
}

// First finds the loop and the position in it for `time`, then crosses the loop ends in between,
// renders the final position and last announces it. Advance calls it with callbacks; Complete and
// Rewind call it silently.
void TweenPool::Goto(uint32_t index, double time, bool callbacks) {
    Slot& s = At(index);
    if (!s.started) {
        Startup(index);
        if (callbacks) Fire(index, &ColdData::onStart);
        if (Gone(s)) return;
    }
    s.updating = true;
    // RenderParts compares this with the next local time to skip inner tweens that would not move.
    s.played = time;
    const double d = s.duration;
    int loop = 0;
    double position = d;
    bool done = false;
    // Without a length the loops pass in one call: 3 loops go straight to loop 2 and are done,
    // while an endless tween stays in loop 0 and is never done.
    if (d <= 0) {
        loop = s.loops < 0 ? 0 : s.loops - 1;
        done = s.loops >= 0;
    } else if (s.loops >= 0 && time >= d * s.loops) {
        // The position stays at d, so an overshoot lands exactly on the end: d = 2, 3 loops and
        // time 7 give loop 2, position 2.
        loop = s.loops - 1;
        done = true;
    } else {
        // Most updates stay in the current loop: no division needed to find it.
        const double loopStart = double(s.loopIndex) * d;
        if (time >= loopStart && time < loopStart + d) {
            loop = s.loopIndex;
            position = time - loopStart;
        } else {
            // Multiplying by the inverse can round to the neighbouring loop, so the next two lines
            // check against real loop bounds. For d = 0.5 and time 1.7, n is 3 and the position
            // 0.2. The clamp keeps the conversion to int in range.
            double n = std::floor(std::max(0.0, time) * s.inverseDuration);
            if (n * d > time) n -= 1;
            if ((n + 1) * d <= time) n += 1;
            n = std::clamp(n, 0.0, double(std::numeric_limits<int>::max() / 2));
            loop = int(n);
            position = time - n * d;
        }
    }

    if (loop < s.loopIndex) s.loopIndex = loop;  // moved back (inside a sequence)
    // One loop at a time, so a long frame that passes three loop ends still fires three step
    // callbacks. The end of the last loop is not crossed here; its step callback fires at the
    // bottom.
    while (s.loopIndex < loop) {
        // A sequence must play out the rest of the loop so its remaining parts and callbacks are
        // reached. A tweener can skip this, as the final Render sets its value anyway.
        if (s.kind == Kind::Sequence) {
            Render(index, d, IsBackwards(s, s.loopIndex), callbacks);
            if (Gone(s)) return;
        }
        ++s.loopIndex;
        if (s.loopType == LoopType::Incremental) {
            if (s.kind == Kind::Tweener) s.animator->Increment();
            if (s.kind == Kind::Sequence) IncrementParts(index);
        } else if (s.loopType == LoopType::Restart && s.kind == Kind::Sequence) {
            // Parts must return to their starts before the timeline repeats. Yoyo needs no rewind,
            // since it plays back from where the cursor stands.
            Rewind(index);
        }
        if (callbacks) {
            Fire(index, &ColdData::onStepComplete);
            if (Gone(s)) return;
        }
    }

    Render(index, position, IsBackwards(s, loop), callbacks);
    if (Gone(s)) return;
    // Completion is announced on the change only. An inner tween moved back becomes incomplete
    // here and can complete again later.
    const bool wasComplete = s.complete;
    s.complete = done;
    // Cleared before onUpdate, so that callback may complete the tween.
    s.updating = false;
    if (!callbacks) return;
    if (s.cold && s.cold->onUpdate) {
        s.cold->onUpdate();
        if (!s.alive) return;
    }
    if (done && !wasComplete) {
        Fire(index, &ColdData::onStepComplete);
        if (s.alive) Fire(index, &ColdData::onComplete);
    }
}

void TweenPool::Render(uint32_t index, double position, bool backwards, bool callbacks) {
    Slot& s = At(index);
    const double d = s.duration;
    float x = d > 0 ? float(std::clamp(position * s.inverseDuration, 0.0, 1.0)) : 1.0f;
    // Flipped before easing, so the way back retraces the same curve: a quarter into a backward
    // loop evaluates at 0.75.
    if (backwards) x = 1 - x;
    const float eased = Evaluate(s.ease, x);
    switch (s.kind) {
        case Kind::Tweener:
            s.animator->Apply(eased, x);
            break;
        case Kind::Sequence:
            // Some eases leave 0..1; the timeline has nothing outside 0..d, so the time is
            // clamped.
            RenderParts(index, std::clamp(double(eased) * d, 0.0, d), callbacks);
            break;
        case Kind::Empty:
            break;
    }
}

void TweenPool::RenderParts(uint32_t index, double time, bool callbacks) {
    Slot& s = At(index);
    // Parts are fixed once the sequence has started, so the vector stays put.
    std::vector<SequencePart>& parts = s.cold->parts;
    const double from = s.cold->cursor;
    // Parts stand in the order added, not sorted by time; moving back visits them in reverse.
    const bool forward = time >= from;
    const size_t n = parts.size();
    for (size_t k = 0; k < n; ++k) {
        const SequencePart& part = parts[forward ? k : n - 1 - k];
        if (part.slot == NoSlot) {
            // The starting bound is excluded and the end included, so consecutive frames do not
            // fire a callback twice: at 1.5, moving 1 to 2 fires it, moving on from 2 does not. A
            // cursor of -1 lets a callback at 0 fire.
            const bool crossed =
                forward ? (from < part.at && part.at <= time) : (time <= part.at && part.at < from);
            if (callbacks && crossed && part.callback) {
                std::function<void()> callback = part.callback;
                callback();
                if (!s.alive) return;
            }
            continue;
        }
        Slot& child = At(part.slot);
        if (!child.alive || !child.target.IsAlive()) continue;
        // Start values are read when the part's turn comes, so it picks up what earlier parts left
        // behind.
        if (!child.started && time < part.at) continue;
        // A part at 1 lasting 2 seconds gets local time 2 when the timeline jumps to 5, so it
        // still reaches its exact end.
        const double local = std::clamp(time - part.at, 0.0, child.FullDuration());
        if (child.started && local == child.played) continue;
        Goto(part.slot, local, callbacks);
        if (!s.alive) return;
    }
    s.cold->cursor = time;
}

void TweenPool::Rewind(uint32_t index) {
    Slot& s = At(index);
    std::vector<SequencePart>& parts = s.cold->parts;
    // Last to first, so when several parts drive one value, the earliest part's start value is
    // what remains.
    for (size_t k = parts.size(); k-- > 0;) {
        const uint32_t child = parts[k].slot;
        if (child == NoSlot || !At(child).alive || !At(child).started) continue;
        if (!At(child).target.IsAlive()) continue;
        Goto(child, 0, false);
        // Goto leaves the inner cursor at 0; rewinding sets it to -1, without which an inner
        // callback at time 0 would not fire again.
        if (At(child).kind == Kind::Sequence) Rewind(child);
    }
    s.cold->cursor = -1;
}

void TweenPool::IncrementParts(uint32_t index) {
    Slot& s = At(index);
    for (const SequencePart& part : s.cold->parts) {
        if (part.slot == NoSlot) continue;
        Slot& child = At(part.slot);
        // A part that has not started has no start value to shift yet; it reads one when its turn
        // comes.
        if (child.kind == Kind::Tweener && child.started) child.animator->Increment();
        if (child.kind == Kind::Sequence) IncrementParts(part.slot);
    }
    s.cold->cursor = -1;
}

void TweenPool::Complete(uint32_t index) {
    Slot& s = At(index);
    // An endless tween has no end to go to, and an inner tween may be moved only by its sequence.
    if (!s.alive || s.complete || s.updating || s.loops < 0 || s.parent != NoSlot) return;
    if (!s.target.IsAlive()) return;
    // Must precede the FullDuration call below, because a speed-based tween knows its duration
    // only after Startup. Any remaining delay is skipped.
    if (!s.started) {
        Startup(index);
        if (!s.alive) return;
    }
    // Inner callbacks stay silent; only the tween's own completion is announced.
    Goto(index, s.FullDuration(), false);
    if (!s.alive) return;
    s.complete = true;
    Fire(index, &ColdData::onComplete);
}

void TweenPool::Kill(uint32_t index, bool complete) {
    Slot& s = At(index);
    // Inner tweens die only together with their sequence, through MarkDead.
    if (!s.alive || s.parent != NoSlot) return;
    if (complete) {
        Complete(index);
        // The onComplete callback may have killed the tween, in which case onKill has already
        // fired.
        if (!s.alive) return;
    }
    // Marked before onKill fires, so a Kill from inside that callback returns at once.
    MarkDead(index);
    Fire(index, &ColdData::onKill);
}

void TweenPool::MarkDead(uint32_t index) {
    Slot& s = At(index);
    if (!s.alive) return;
    s.alive = false;
    --_activeCount;
    _dead.push_back(index);
    if (s.kind != Kind::Sequence) return;
    // Inner tweens go down at every depth, without their own onKill.
    for (const SequencePart& part : s.cold->parts) {
        if (part.slot != NoSlot) MarkDead(part.slot);
    }
}

void TweenPool::Recycle() {
    if (_dead.empty() && !_runningHasParts) return;
    for (uint32_t index : _dead) {
        Slot& s = At(index);
        // After the largest value the generation wraps to 0, which PoolOf takes as no tween, so it
        // skips to 1.
        const uint32_t generation = s.generation + 1;
        s = Slot{};
        s.generation = generation == 0 ? 1 : generation;
        _free.push_back(index);
    }
    _dead.clear();
    _runningHasParts = false;
    // Dead entries must go before Create reuses their index, or the new tween would be listed
    // twice and advance twice per frame. The order of the rest is kept.
    std::erase_if(_running, [this](uint32_t index) {
        const Slot& s = At(index);
        return !s.alive || s.parent != NoSlot;
    });
}

void TweenPool::Fire(uint32_t index, std::function<void()> ColdData::*which) {
    Slot& s = At(index);
    if (!s.cold || !(s.cold.get()->*which)) return;
    // A copy: the callback may replace itself or kill its tween.
    std::function<void()> callback = s.cold.get()->*which;
    callback();
}

int TweenPool::ForEachRunning(const std::function<bool(const Slot&)>& match,
                              const std::function<void(uint32_t)>& action) {
    int affected = 0;
    // Tweens made by `action` are not visited. Killed ones stay listed until Recycle, so positions
    // do not shift.
    const size_t count = _running.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = _running[i];
        const Slot& s = At(index);
        if (!s.alive || s.parent != NoSlot || !match(s)) continue;
        action(index);
        ++affected;
    }
    return affected;
}

bool TweenPool::CanTakeParts(uint32_t sequence) {
    Slot& s = At(sequence);
    // RenderParts holds references into the parts vector while callbacks run; growing it then
    // would invalidate them.
    if (s.started) {
        Log::Error("Tween sequence: parts can only be added before the sequence starts");
        return false;
    }
    return true;
}

bool TweenPool::AddPart(uint32_t sequence, double at, uint32_t child) {
    if (!CanTakeParts(sequence)) return false;
    Slot& c = At(child);
    if (!c.alive) {
        Log::Error("Tween sequence: the tween to add is no longer active");
        return false;
    }
    if (child == sequence || c.parent != NoSlot) {
        Log::Error("Tween sequence: the tween to add already belongs to a sequence");
        return false;
    }
    if (c.started || c.elapsed > 0) {
        Log::Error("Tween sequence: the tween to add has already started");
        return false;
    }
    if (c.loops < 0) {
        Log::Warning("Tween sequence: an endless loop inside a sequence runs once");
        c.loops = 1;
    }
    if (c.speedBased) {
        Log::Warning("Tween sequence: speed-based timing is ignored inside a sequence");
        c.speedBased = false;
    }
    Slot& s = At(sequence);
    // The child's delay moves into its start: at 2 with delay 0.5 and two loops of 1 second, it
    // runs from 2.5 to 4.5, and the sequence lasts at least 4.5.
    const double start = std::max(0.0, at) + c.delay;
    c.delay = 0;
    c.parent = sequence;
    _runningHasParts = true;
    s.cold->parts.push_back(SequencePart{.at = start, .slot = child, .callback = {}});
    // Stored without the delay, so a joined part lines up with the requested time.
    s.cold->lastPartAt = std::max(0.0, at);
    s.duration = std::max(s.duration, start + c.FullDuration());
    return true;
}

bool TweenPool::AddCallback(uint32_t sequence, double at, std::function<void()> callback) {
    if (!CanTakeParts(sequence)) return false;
    Slot& s = At(sequence);
    at = std::max(0.0, at);
    s.cold->parts.push_back(
        SequencePart{.at = at, .slot = NoSlot, .callback = std::move(callback)});
    // A callback past the end lengthens the sequence; otherwise the timeline would not reach it.
    s.duration = std::max(s.duration, at);
    return true;
}

bool TweenPool::ExtendSequence(uint32_t sequence, double seconds) {
    if (!CanTakeParts(sequence)) return false;
    At(sequence).duration += std::max(0.0, seconds);
    return true;
}

TweenPool& CurrentPool() {
    return Runtime::Current().GetService<TweenManager>().Pool();
}

TweenPool* PoolOf(TweenKey key) {
    if (key.generation == 0 || !Runtime::HasCurrent()) return nullptr;
    // FindService can return null, so checking an old key does not bring a manager into being.
    TweenManager* manager = Runtime::Current().FindService<TweenManager>();
    if (!manager || manager->Pool().Serial() != key.pool) return nullptr;
    return &manager->Pool();
}

}  // namespace Detail

TweenManager::TweenManager(Runtime& runtime)
    : _pool(std::make_unique<Detail::TweenPool>(runtime)) {}

// Defined here because the header only forward-declares TweenPool, which unique_ptr needs complete
// to delete.
TweenManager::~TweenManager() = default;

void TweenManager::RunStage(FrameStage) {
    _pool->Update();
}

int TweenManager::ActiveCount() const {
    return _pool->ActiveCount();
}

}  // namespace Engine::Tweening
