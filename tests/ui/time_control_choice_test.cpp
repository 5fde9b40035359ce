// The presets of the time control a player steps through, and how each reads on screen.

#include "ui/time_control_choice.h"

#include <gtest/gtest.h>

#include "platform/language.h"

namespace {

using K = TimeControlKind;

// Every step lands on a valid preset, the steps visit each preset once before coming back to
// none, and a time control that is no preset (an older or edited option.dat) steps to none.
TEST(TimeControlChoice, StepsThroughValidPresetsAndBackToNone) {
    const auto presets = timeControlPresets();
    ASSERT_GE(presets.size(), 2u);
    EXPECT_EQ(presets[0], TimeControl{});
    TimeControl at = presets[0];
    for (std::size_t i = 1; i <= presets.size(); ++i) {
        at = nextTimeControl(at);
        EXPECT_TRUE(validTimeControl(at)) << i;
        EXPECT_EQ(at, presets[i % presets.size()]) << i;
    }
    EXPECT_EQ(nextTimeControl({K::SuddenDeath, 77}), TimeControl{});
}

TEST(TimeControlChoice, TextsAsAPlayerReadsThem) {
    platform::setLanguage(platform::Language::Japanese);
    struct Case {
        TimeControl control;
        const char* kind;
        const char* times;
    };
    const Case cases[] = {
        {{}, "なし", ""},
        {{K::SuddenDeath, 300}, "切れ負け", "5分"},
        {{K::SuddenDeath, 90}, "切れ負け", "1分30秒"},
        {{K::Fischer, 180, 2}, "フィッシャー", "3分 + 1手2秒"},
        {{K::Byoyomi, 600, 0, 3, 30}, "秒読み", "10分 + 30秒×3"},
        {{K::Byoyomi, 0, 0, 1, 10}, "秒読み", "10秒"},
        {{K::Byoyomi, 45, 0, 2, 60}, "秒読み", "45秒 + 1分×2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timeControlKindText(c.control), c.kind) << c.kind << c.times;
        EXPECT_EQ(timeControlTimesText(c.control), c.times) << c.kind << c.times;
        const std::string whole = std::string(c.kind) + (*c.times ? " " : "") + c.times;
        EXPECT_EQ(timeControlText(c.control), whole);
    }
}

}  // namespace
