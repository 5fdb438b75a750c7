#pragma once
// One offscreen OpenGL context for the whole test program, made on first use. Tests that
// draw call GlTestContext() at their start; the context is resized to what they ask for.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/offscreen_gl_context.h"

namespace GlTest {

inline Engine::OffscreenGlContext* Context(int width = 64, int height = 64) {
    static std::string error;
    // Never destroyed: tearing the display down at exit unloads the driver before the leak
    // checker runs, and the driver's own allocations then read as leaks of unknown origin.
    static Engine::OffscreenGlContext* context =
        Engine::OffscreenGlContext::Create(width, height, error).release();
    if (!context) {
        ADD_FAILURE() << "no offscreen OpenGL context: " << error;
        return nullptr;
    }
    if (context->Width() != width || context->Height() != height)
        context->Resize(width, height);
    context->MakeCurrent();
    return context;
}

}  // namespace GlTest
