#pragma once
// Screen checks for the pages built in code: a widget's rectangle on the screen, and a set of
// widgets each wholly on the screen, not empty, and none over another.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/screen.h"
#include "engine/ui/rect_transform.h"

namespace LayoutTest {

inline Engine::UI::Rect ScreenRect(const Engine::Component& widget) {
    const auto corners = Engine::UI::RectTransform::Of(widget)->WorldCorners();
    return {Engine::Vector2(corners[0]), Engine::Vector2(corners[2] - corners[0])};
}

inline bool Overlap(const Engine::UI::Rect& a, const Engine::UI::Rect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

inline void ExpectApartOnTheScreen(
    const std::vector<std::pair<std::string, Engine::UI::Rect>>& widgets) {
    const Engine::UI::Rect screen{{0, 0}, Engine::Screen::Size()};
    for (size_t i = 0; i < widgets.size(); ++i) {
        const auto& [name, rect] = widgets[i];
        EXPECT_TRUE(screen.Contains(rect.min) && screen.Contains(rect.Max())) << name;
        EXPECT_GT(rect.Width() * rect.Height(), 0) << name;
        for (size_t j = i + 1; j < widgets.size(); ++j) {
            EXPECT_FALSE(Overlap(rect, widgets[j].second)) << name << " over " << widgets[j].first;
        }
    }
}

}  // namespace LayoutTest
