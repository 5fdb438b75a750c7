#pragma once
// Graphics-internal: the GL textures of the procedural paintings, made on first use by name
// and kept for the renderer's life. Needs a current GL context.

#include <string>
#include <unordered_map>

namespace Engine::Detail {

class SceneTextures {
public:
    SceneTextures() = default;
    ~SceneTextures();
    SceneTextures(const SceneTextures&) = delete;
    SceneTextures& operator=(const SceneTextures&) = delete;

    // The texture painted for `name` (the checker for an unknown one).
    unsigned Get(const std::string& name);

private:
    std::unordered_map<std::string, unsigned> _textures;
};

}  // namespace Engine::Detail
