/*
 * Looks up the current runtime's Screen service on every call, so the size follows whichever
 * runtime is current.
 */
#include "engine/input/screen.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace Engine {

int Screen::Width() {
    return Runtime::Current().GetService<Screen>().width;
}
int Screen::Height() {
    return Runtime::Current().GetService<Screen>().height;
}

void Screen::SetSize(int width, int height) {
    Screen& screen = Runtime::Current().GetService<Screen>();
    // Zero or negative sides become 1.
    screen.width = std::max(width, 1);
    screen.height = std::max(height, 1);
}

}  // namespace Engine
