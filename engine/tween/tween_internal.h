#pragma once
// Inside the tween library: the value animators and the pool that runs the tween state
// machine. Not for use outside engine/tween.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace Engine {
class Runtime;
}

namespace Engine::Tweening::Detail {

// Drives one value of a tweener between its start (read by Start) and its end.
class Animator {
public:
    virtual ~Animator() = default;
    // Reads the start values; returns the distance to cover (for speed-based durations).
    virtual float Start() = 0;
    // `eased`: the eased progress (may leave 0..1); `linear`: the plain time progress 0..1.
    virtual void Apply(float eased, float linear) = 0;
    // Incremental loops: the next loop starts at this loop's end.
    virtual void Increment() {}
};

enum class Kind : uint8_t { Tweener, Sequence, Empty };

inline constexpr uint32_t NoSlot = 0xFFFFFFFFu;

struct SequencePart {
    double at = 0;           // start on the timeline, seconds
    uint32_t slot = NoSlot;  // an inner tween, or NoSlot for a callback
    std::function<void()> callback;
};

// What most tweens never need, kept out of the per-frame data.
struct ColdData {
    std::function<void()> onComplete, onStepComplete, onKill, onUpdate, onStart;
    TweenId id;
    std::vector<SequencePart> parts;  // sequences only
    double cursor = -1;               // sequences: timeline time last rendered (-1: before start)
    double lastPartAt = 0;            // sequences: where Join puts the next part
};

struct Slot {
    uint32_t generation = 1;
    Kind kind = Kind::Empty;
    bool alive = false;     // made and not killed
    bool started = false;   // delay over, start values read
    bool complete = false;  // reached the end of its last loop
    bool paused = false;
    bool autoKill = true;
    bool unscaled = false;
    bool speedBased = false;
    bool updating = false;  // inside its own Goto (re-entrant completes are refused)
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    int loops = 1;             // -1: endless
    int loopIndex = 0;         // loop the tween is in
    uint32_t parent = NoSlot;  // the sequence that drives it
    float delay = 0;
    double duration = 0;         // one loop, seconds (the speed while a speed-based tween waits)
    double inverseDuration = 0;  // set when started
    double elapsed = 0;          // running tweens: time since made, delay included
    double played = 0;           // time past the start given to the last Goto
    TweenTarget target;
    std::unique_ptr<Animator> animator;
    std::unique_ptr<ColdData> cold;

    ColdData& Cold() {
        if (!cold) cold = std::make_unique<ColdData>();
        return *cold;
    }
    // All loops; endless loops count as one inside a sequence.
    double FullDuration() const { return duration * (loops < 0 ? 1 : loops); }
};

class TweenPool {
public:
    explicit TweenPool(Runtime& runtime);
    ~TweenPool();
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;

    uint32_t Serial() const { return _serial; }

    TweenKey Create(Kind kind, TweenTarget target, std::unique_ptr<Animator> animator,
                    float duration);
    // The live slot of a key, or null.
    Slot* Find(TweenKey key);
    Slot& At(uint32_t index) { return _chunks[index >> ChunkShift][index & ChunkMask]; }

    // One tween phase: advances every running tween, then recycles killed slots.
    void Update();

    void Kill(uint32_t index, bool complete);
    void Complete(uint32_t index);
    // Running tweens (not inside sequences) accepted by `match`; returns how many.
    int ForEachRunning(const std::function<bool(const Slot&)>& match,
                       const std::function<void(uint32_t)>& action);

    // Sequence building; false (with a logged reason) when the part cannot be added.
    bool AddPart(uint32_t sequence, double at, uint32_t child);
    bool AddCallback(uint32_t sequence, double at, std::function<void()> callback);
    bool ExtendSequence(uint32_t sequence, double seconds);

    int ActiveCount() const { return _activeCount; }

private:
    static constexpr uint32_t ChunkShift = 8;
    static constexpr uint32_t ChunkSize = 1u << ChunkShift;
    static constexpr uint32_t ChunkMask = ChunkSize - 1;

    void Advance(uint32_t index, float deltaTime);
    void Startup(uint32_t index);
    // Moves the tween to `time` seconds past its start, through every loop end on the way.
    void Goto(uint32_t index, double time, bool callbacks);
    void Render(uint32_t index, double position, bool backwards, bool callbacks);
    void RenderParts(uint32_t index, double time, bool callbacks);
    void Rewind(uint32_t index);
    void IncrementParts(uint32_t index);
    void MarkDead(uint32_t index);
    void Recycle();
    bool CanTakeParts(uint32_t sequence);
    void Fire(uint32_t index, std::function<void()> ColdData::*which);

    Runtime& _runtime;
    uint32_t _serial;
    std::vector<std::unique_ptr<Slot[]>> _chunks;
    uint32_t _slotCount = 0;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _running;  // top-level tweens in the order made
    std::vector<uint32_t> _dead;     // killed, recycled after the tween phase
    int _activeCount = 0;
    bool _runningHasParts = false;  // tweens moved into sequences still listed in _running
};

TweenPool& CurrentPool();
// The pool of the key's manager when it is still the current run's, else null.
TweenPool* PoolOf(TweenKey key);

}  // namespace Engine::Tweening::Detail
