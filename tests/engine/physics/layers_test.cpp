/*
 * Checks the lookup between layer names and indices, and the bit masks built from those names that
 * raycasts filter by.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"

using namespace Engine;

TEST(Layers, NamesMapToIndicesAndBack) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Hunter"), Layers::Hunter);
    EXPECT_EQ(Layers::NameToLayer("Survivor"), Layers::Survivor);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), Layers::IgnoreRaycast);
    EXPECT_EQ(Layers::NameToLayer("hunter"), -1) << "names are exact";
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(Layers::Survivor), "Survivor");
    // Index 31 still fits a 32-bit mask and 40 does not, yet both must return normally.
    EXPECT_EQ(Layers::LayerToName(31), "");
    EXPECT_EQ(Layers::LayerToName(40), "");
}

TEST(Layers, MaskHasOneBitPerNamedLayer) {
    EXPECT_EQ(Layers::GetMask({"Hunter", "Default"}), (1 << Layers::Hunter) | 1);
    LogCapture log;
    // An unknown name adds no bit and logs one warning, so the mask keeps just the Survivor bit.
    EXPECT_EQ(Layers::GetMask({"Survivor", "Nowhere"}), 1 << Layers::Survivor);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Nowhere"), 1);
    EXPECT_EQ(Physics::DefaultRaycastLayers & (1 << Layers::IgnoreRaycast), 0);
    EXPECT_EQ(Physics::DefaultRaycastLayers | (1 << Layers::IgnoreRaycast), Layers::Everything);
}
