/*
 * Checks that the static preference calls go to the store of the innermost live scope and fall
 * back to the outer one when that scope ends.
 */
#include "engine/storage/preferences.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(Preferences, TheFacadeUsesTheInnermostRegisteredStore) {
    PreferencesScope outer;
    Preferences::SetInt("a", 1);
    {
        PreferencesScope inner;
        EXPECT_EQ(Preferences::Registered(), &inner.Store());
        EXPECT_FALSE(Preferences::HasKey("a"));
        Preferences::SetString("name", "x");
        EXPECT_EQ(inner.Store().GetString("name"), "x");
    }
    // The end of the inner scope takes its "name" with it, while "a", hidden inside, is visible
    // again.
    EXPECT_EQ(Preferences::Registered(), &outer.Store());
    EXPECT_EQ(Preferences::GetInt("a"), 1);
    EXPECT_FALSE(Preferences::HasKey("name"));
    Preferences::SetFloat("f", 0.25f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("f"), 0.25f);
    Preferences::DeleteKey("f");
    EXPECT_FALSE(Preferences::HasKey("f"));
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(Preferences::Save());
}

}  // namespace
