#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

TEST(Smoke, Builds) {
    Engine::Runtime runtime;
    Engine::GameObject& object = Engine::GameObject::Create("a");
    EXPECT_TRUE(object.ActiveInHierarchy());
}
