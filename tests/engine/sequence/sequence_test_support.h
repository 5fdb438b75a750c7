#pragma once
// Shared by the sequence tests: a journal of "<frame>:<what>" lines and a component that notes
// its per-frame callbacks in it and runs optional hooks from them.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace SequenceTest {

struct Journal {
    std::vector<std::string> lines;
    void Note(std::string_view what) {
        lines.push_back(fmt::format("{}:{}", Engine::Time::FrameCount(), what));
    }
    // The line just before the first line equal to `line` ("" when first or absent).
    std::string Before(std::string_view line) const {
        for (size_t i = 1; i < lines.size(); ++i) {
            if (lines[i] == line) return lines[i - 1];
        }
        return "";
    }
    int Count(std::string_view needle) const {
        int count = 0;
        for (const auto& l : lines) count += l.find(needle) != std::string::npos;
        return count;
    }
};

class Probe : public Engine::Component {
public:
    explicit Probe(Journal* journal = nullptr) : _journal(journal) {}
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;

    void OnUpdate() override {
        if (_journal) _journal->Note("update");
        if (onUpdate) onUpdate();
    }
    void OnLateUpdate() override {
        if (_journal) _journal->Note("late");
        if (onLateUpdate) onLateUpdate();
    }

private:
    Journal* _journal;
};

inline Probe& MakeProbe(std::string name, Journal* journal = nullptr) {
    return Engine::GameObject::Create(std::move(name)).AddComponent<Probe>(journal);
}

// Sets `flag` when the coroutine frame holding it is destroyed.
struct Sentinel {
    bool& destroyed;
    ~Sentinel() { destroyed = true; }
};

}  // namespace SequenceTest
