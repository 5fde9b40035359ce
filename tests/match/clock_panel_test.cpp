// The clock plates' text for given clock states (a fake steady clock), and when the next frame
// is due for them; the drawing's colours are checked on a headless picture.

#include <gtest/gtest.h>

#include <vector>

#include "match/clock_panel.h"
#include "match/turn_display.h"
#include "platform/language.h"
#include "platform/platform.h"
#include "tests/support/headless_fixture.h"

namespace {

using Millis = MatchClock::Millis;
using K = TimeControlKind;

// A clock started for the first side at 0 and pressed at each of `presses` (alternating sides).
MatchClock clockAfter(TimeControl control, const std::vector<Millis>& presses) {
    // Every press time and every `now` below counts from this start at 0. With no presses, the
    // first side is running and the second is waiting.
    MatchClock clock(control);
    clock.start(FirstSide, 0);
    // The single press at 10000 in the Fischer case ends the first side's turn, so that case
    // expects the first side not running: 180 s − 10 s + 2 s increment = 172 s, shown as 2:52.
    for (Millis at : presses) clock.press(at);
    return clock;
}

class ClockPanel : public ::testing::Test {
protected:
    // SetUp and TearDown both select Japanese, so every test expects Japanese strings, and
    // FaceInEnglish's switch to English cannot reach the tests that follow it.
    void SetUp() override { platform::setLanguage(platform::Language::Japanese); }
    void TearDown() override { platform::setLanguage(platform::Language::Japanese); }
};

// Sudden death with 300 s: at 1 ms, 299999 ms are left and rounded up to 5:00; at 1000 ms the face
// shows 4:59. At 290000 ms exactly 10 s remain and the face turns urgent, while 11 s at 289000 ms
// is not urgent.
TEST_F(ClockPanel, FaceShowsWhatEachSideHasLeft) {
    struct Case {
        const char* name;
        TimeControl control;
        std::vector<Millis> presses;
        Millis now;
        Side side;
        const char* main;
        const char* detail;
        bool running, urgent, fallen;
    };
    // Byoyomi with 600 s and three 30 s periods: at 603000 the main time is gone and 3 s of a
    // period are spent, giving 27秒 ×3. At 620500, 9.5 s are left, shown as 10秒 and urgent. At
    // 635000 the first period is overrun by 5 s, giving 25秒 ×2. At 595000 five seconds of main
    // time are not urgent, because a whole period follows.
    const Case cases[] = {
        {"sudden death at the start",
         {K::SuddenDeath, 300},
         {},
         0,
         FirstSide,
         "5:00",
         "",
         true,
         false,
         false},
        {"seconds rounded up",
         {K::SuddenDeath, 300},
         {},
         1,
         FirstSide,
         "5:00",
         "",
         true,
         false,
         false},
        {"a second gone",
         {K::SuddenDeath, 300},
         {},
         1000,
         FirstSide,
         "4:59",
         "",
         true,
         false,
         false},
        {"the waiting side stands still",
         {K::SuddenDeath, 300},
         {},
         60000,
         SecondSide,
         "5:00",
         "",
         false,
         false,
         false},
        {"eleven seconds are not urgent",
         {K::SuddenDeath, 300},
         {},
         289000,
         FirstSide,
         "0:11",
         "",
         true,
         false,
         false},
        {"ten seconds are",
         {K::SuddenDeath, 300},
         {},
         290000,
         FirstSide,
         "0:10",
         "",
         true,
         true,
         false},
        {"last millisecond",
         {K::SuddenDeath, 300},
         {},
         299999,
         FirstSide,
         "0:01",
         "",
         true,
         true,
         false},
        {"flag fallen",
         {K::SuddenDeath, 300},
         {},
         300000,
         FirstSide,
         "0:00",
         "時間切れ",
         true,
         true,
         true},
        {"an hour and more",
         {K::SuddenDeath, 2 * 3600},
         {},
         1000,
         FirstSide,
         "1:59:59",
         "",
         true,
         false,
         false},
        {"Fischer shows its increment",
         {K::Fischer, 180, 2},
         {10000},
         10000,
         FirstSide,
         "2:52",
         "+2秒",
         false,
         false,
         false},
        {"byoyomi main time: a whole period follows",
         {K::Byoyomi, 600, 0, 3, 30},
         {},
         595000,
         FirstSide,
         "0:05",
         "30秒 ×3",
         true,
         false,
         false},
        {"byoyomi counts the period",
         {K::Byoyomi, 600, 0, 3, 30},
         {},
         603000,
         FirstSide,
         "0:00",
         "27秒 ×3",
         true,
         false,
         false},
        {"byoyomi's last ten seconds",
         {K::Byoyomi, 600, 0, 3, 30},
         {},
         620500,
         FirstSide,
         "0:00",
         "10秒 ×3",
         true,
         true,
         false},
        {"an overrun period is used up",
         {K::Byoyomi, 600, 0, 3, 30},
         {},
         635000,
         FirstSide,
         "0:00",
         "25秒 ×2",
         true,
         false,
         false},
        {"byoyomi only",
         {K::Byoyomi, 0, 0, 1, 10},
         {},
         4000,
         FirstSide,
         "0:00",
         "6秒 ×1",
         true,
         true,
         false},
        {"a new turn gives a whole period",
         {K::Byoyomi, 0, 0, 1, 10},
         {4000, 9000},
         9000,
         FirstSide,
         "0:00",
         "10秒 ×1",
         true,
         true,
         false},
        {"the last period overrun",
         {K::Byoyomi, 0, 0, 1, 10},
         {},
         10000,
         FirstSide,
         "0:00",
         "時間切れ",
         true,
         true,
         true},
    };
    // Each case builds a fresh clock, so no case sees another case's presses; the case name labels
    // any failure.
    for (const Case& c : cases) {
        const MatchClock clock = clockAfter(c.control, c.presses);
        const ClockFace face = clockFace(clock, c.side, c.now);
        EXPECT_EQ(face.main, c.main) << c.name;
        EXPECT_EQ(face.detail, c.detail) << c.name;
        EXPECT_EQ(face.running, c.running) << c.name;
        EXPECT_EQ(face.urgent, c.urgent) << c.name;
        EXPECT_EQ(face.fallen, c.fallen) << c.name;
    }
}

// 600 s of main time plus three 30 s periods make 690 s, so at 700000 ms the first side has fallen
// and the detail shows the catalog's time-out text.
TEST_F(ClockPanel, FaceInEnglish) {
    // ASSERT ends the test if the English catalog does not load, since every later expectation
    // depends on its strings.
    ASSERT_TRUE(platform::loadCatalog(platform::Language::English,
                                      KOLVARO_RUN_DIR "/data/locale/en/kolvaro.mo"));
    platform::setLanguage(platform::Language::English);
    const MatchClock clock = clockAfter({K::Byoyomi, 600, 0, 3, 30}, {});
    EXPECT_EQ(clockFace(clock, FirstSide, 0).detail, "30 s ×3");
    EXPECT_EQ(clockFace(clock, FirstSide, 700000).detail, "Time out");
}

// A frame is asked for when the running side's shown second turns, and none at rest.
TEST_F(ClockPanel, NextFrameWhenTheShownSecondTurns) {
    struct Case {
        const char* name;
        TimeControl control;
        Millis now;
        bool stopped;
        Millis due;  // -1: no frame needed
        int ticks;
    };
    // A 60 s clock at 300 ms shows 1:00 until 1000 ms, when 0:59 appears, so the change is due in
    // 700 ms. With no main time and two 10 s periods, 12500 ms is 2.5 s into the second period:
    // 7.5 s are shown as 8, and 7 appears at 13000, 500 ms later.
    const Case cases[] = {
        {"untimed", {}, 500, false, -1, -1},
        {"on the second", {K::SuddenDeath, 60}, 0, false, 1000, 60},
        {"within a second", {K::SuddenDeath, 60}, 300, false, 700, 42},
        {"a millisecond left", {K::SuddenDeath, 60}, 59999, false, 1, 1},
        {"flag fallen", {K::SuddenDeath, 60}, 60000, false, -1, -1},
        {"stopped", {K::SuddenDeath, 60}, 300, true, -1, -1},
        {"byoyomi period", {K::Byoyomi, 0, 0, 2, 10}, 12500, false, 500, 30},
    };
    for (const Case& c : cases) {
        MatchClock clock = clockAfter(c.control, {});
        // Stopping at `now` leaves no side running, so no frame is due.
        if (c.stopped) clock.stop(c.now);
        EXPECT_EQ(clockChangeDue(clock, c.now), c.due) << c.name;
        EXPECT_EQ(clockFrameDue(clock, c.now), c.ticks) << c.name;
        // Only cases that ask for a frame are checked against the face, because a due value of -1
        // gives no time to test.
        if (c.due > 0) {
            // The shown text has changed by then, and not a millisecond before.
            const std::string before =
                clockFace(clock, FirstSide, c.now).main + clockFace(clock, FirstSide, c.now).detail;
            const auto textAt = [&](Millis t) {
                const ClockFace f = clockFace(clock, FirstSide, t);
                return f.main + f.detail;
            };
            // The text still matches one millisecond before the due time, so the due time is not
            // early; it differs at the due time, so it is not late.
            EXPECT_EQ(textAt(c.now + c.due - 1), before) << c.name;
            EXPECT_NE(textAt(c.now + c.due), before) << c.name;
        }
    }
}

// The plate marks its last seconds in red and the running side with the turn's gold frame.
class ClockPanelDrawing : public HeadlessTest {};

// Red follows `urgent` and the frame follows `running`, each on its own: the fallen, stopped plate
// is red but has no frame.
TEST_F(ClockPanelDrawing, UrgentSecondsAreRedAndTheRunningPlateFramed) {
    struct Case {
        const char* name;
        ClockFace face;
        bool red, framed;
    };
    const Case cases[] = {
        {"at rest", {"4:59", "30秒 ×3", false, false, false}, false, false},
        {"running", {"4:59", "30秒 ×3", true, false, false}, false, true},
        {"last seconds", {"0:00", "9秒 ×1", true, true, false}, true, true},
        {"fallen, stopped", {"0:00", "時間切れ", false, true, true}, true, false},
    };
    const ClockPlace place{200, 200};
    for (const Case& c : cases) {
        // Clearing before each case stops the previous plate's red from counting.
        platform::clearScreen();
        drawClockPanel(c.face, place);
        platform::present();
        bool red = false;
        // The whole plate rectangle is scanned, and any pixel with strong red and weak green and
        // blue counts as the urgent red.
        for (int y = place.y; y < place.y + clockPanelHeight; ++y)
            for (int x = place.x; x < place.x + clockPanelWidth; ++x) {
                const platform::Color p = platform::readPixel(x, y);
                red = red || (p.r > 200 && p.g < 130 && p.b < 130);
            }
        // Only the middle of the plate's top row is compared with the turn frame colour, so a
        // framed plate has to colour that pixel.
        const platform::Color edge = platform::readPixel(place.x + clockPanelWidth / 2, place.y);
        EXPECT_EQ(red, c.red) << c.name;
        EXPECT_EQ(edge.r == turnFrameRed && edge.g == turnFrameGreen && edge.b == turnFrameBlue,
                  c.framed)
            << c.name;
    }
}

}  // namespace
