#pragma once
// A half-line from `origin` along `direction`.

#include "engine/math/math.h"

namespace Engine {

struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};  // unit length
};

}  // namespace Engine
