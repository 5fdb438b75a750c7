// Headings about the up axis: the turn from one facing to another is the short way round.

#include "content/autopilot/pilot_controls.h"

#include <gtest/gtest.h>

using Engine::Vector3;
using Shadehold::Autopilot::YawTo;

namespace {

TEST(PilotControlsTest, TheTurnToAFacingIsTheShortWayRound) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float degrees;
    };
    for (const Case& c : {Case{{0, 0, 1}, {0, 0, 1}, 0}, Case{{0, 0, 1}, {1, 0, 0}, 90},
                          Case{{0, 0, 1}, {-1, 0, 0}, -90}, Case{{0, 0, 1}, {0, 0, -1}, 180},
                          Case{{1, 0, 0}, {0, 0, -1}, 90}, Case{{0, 0, 1}, {1, 5, 1}, 45},
                          Case{{0.001f, 0, -1}, {-0.001f, 0, -1}, 0.11459f}}) {
        EXPECT_NEAR(YawTo(c.from, c.to), c.degrees, 1e-3f)
            << c.from.x << "," << c.from.z << " to " << c.to.x << "," << c.to.z;
    }
}

}  // namespace
