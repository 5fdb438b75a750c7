/*
 * Clears the bound framebuffer's colour to the stored one and its depth to 1, the farthest.
 */
#include "engine/platform/frame_drawer.h"

#include <epoxy/gl.h>

namespace Engine {

void ClearDrawer::Draw(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(_colour.r, _colour.g, _colour.b, _colour.a);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace Engine
