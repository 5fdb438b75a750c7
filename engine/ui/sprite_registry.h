#pragma once
// Named sprites and icons. Content registers them (a name, a pixel size, an optional
// nine-slice border); widgets keep sprite names and look them up here. An unknown name
// resolves to the built-in "missing" sprite (id 0, a visible checker for the renderer) and
// logs one warning per name.

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/service.h"
#include "engine/math/math.h"

namespace Engine {
class Runtime;
}

namespace Engine::UI {

struct SpriteDef {
    Vector2 size{0};        // pixels
    Vector4 border{0};      // nine-slice insets in pixels: left, bottom, right, top
    std::string texture{};  // texture name for the renderer (empty: the sprite's own name)
};

struct SpriteInfo {
    int id = 0;
    std::string name;
    Vector2 size{0};
    Vector4 border{0};
    std::string texture;
    bool missing = false;
};

class SpriteRegistry final : public Service {
public:
    static constexpr std::string_view MissingName = "missing";

    explicit SpriteRegistry(Runtime&);
    static SpriteRegistry& Get();  // of the current runtime

    // Ids start at 1; registering a name again replaces its definition and keeps its id.
    int Register(std::string name, SpriteDef def);
    bool Contains(std::string_view name) const;
    // Null for an empty name (no sprite: a plain colour rectangle); the missing sprite for
    // an unknown one.
    const SpriteInfo* Find(std::string_view name);
    // Null for an unknown id.
    const SpriteInfo* FindById(int id) const;
    const SpriteInfo& Missing() const { return _sprites.front(); }

private:
    std::deque<SpriteInfo> _sprites;  // index = id; entries never move
    std::unordered_map<std::string, int> _byName;
    std::unordered_set<std::string> _warned;
};

}  // namespace Engine::UI
