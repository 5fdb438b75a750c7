/*
 * Keeps sprite entries in a deque whose index is the id, with a map from name to id beside it.
 * Register appends an entry or rewrites the old one in place, so pointers from Find and FindById
 * stay valid as the registry grows and show later changes. The constructor has to fill slot 0
 * first, since Find falls back on the front entry.
 */
#include "engine/ui/sprite_registry.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine::UI {

SpriteRegistry::SpriteRegistry(Runtime&) {
    // Not entered in _byName, so Contains is false for this name until content registers it, and
    // that entry then gets an id of its own.
    _sprites.push_back(SpriteInfo{.id = 0,
                                  .name = std::string(MissingName),
                                  .size = {32, 32},
                                  .texture = std::string(MissingName),
                                  .missing = true});
}

SpriteRegistry& SpriteRegistry::Get() {
    return Runtime::Current().GetService<SpriteRegistry>();
}

int SpriteRegistry::Register(std::string name, SpriteDef def) {
    std::string texture = def.texture.empty() ? name : std::move(def.texture);
    auto found = _byName.find(name);
    if (found != _byName.end()) {
        SpriteInfo& info = _sprites[size_t(found->second)];
        info.size = def.size;
        info.border = def.border;
        info.texture = std::move(texture);
        return info.id;
    }
    // The size before the push is the new entry's index; the first registration finds one entry
    // and gets 1.
    int id = int(_sprites.size());
    _sprites.push_back(SpriteInfo{.id = id,
                                  .name = name,
                                  .size = def.size,
                                  .border = def.border,
                                  .texture = std::move(texture)});
    _byName.emplace(std::move(name), id);
    return id;
}

bool SpriteRegistry::Contains(std::string_view name) const {
    return _byName.count(std::string(name)) != 0;
}

const SpriteInfo* SpriteRegistry::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    std::string key(name);
    auto found = _byName.find(key);
    if (found != _byName.end()) return &_sprites[size_t(found->second)];
    if (_warned.insert(key).second) Log::Warning("unknown sprite '{}': drawn as missing", key);
    return &_sprites.front();
}

const SpriteInfo* SpriteRegistry::FindById(int id) const {
    if (id < 0 || size_t(id) >= _sprites.size()) return nullptr;
    return &_sprites[size_t(id)];
}

}  // namespace Engine::UI
