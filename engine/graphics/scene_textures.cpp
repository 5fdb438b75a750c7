/*
 * Turns painted pictures into mipmapped, repeating GL textures and caches them by name. Get paints
 * and uploads on a miss, which leaves the new texture bound, and the destructor deletes them all,
 * so it needs the context too.
 */
#include "engine/graphics/scene_textures.h"

#include <epoxy/gl.h>

#include "engine/graphics/procedural_textures.h"

namespace Engine::Detail {

SceneTextures::~SceneTextures() {
    for (auto& [name, texture] : _textures) glDeleteTextures(1, &texture);
}

unsigned SceneTextures::Get(const std::string& name) {
    if (auto found = _textures.find(name); found != _textures.end()) return found->second;
    const TextureImage image = MakeProceduralTexture(name);
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.size, image.size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    // The minifying filter below reads mip levels, so they must be built, and only after the
    // picture is uploaded.
    glGenerateMipmap(GL_TEXTURE_2D);
    // Nearest mip level: the software rasteriser samples one level instead of blending two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    _textures.emplace(name, texture);
    return texture;
}

}  // namespace Engine::Detail
