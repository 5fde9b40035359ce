// The clocks of a record at a given action: its TimeControl tag and each action's thinking time
// replayed through the match's clock, on a small fixture record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/clock_panel.h"
#include "platform/language.h"
#include "replay/core/record_clock.h"
#include "tests/replay/replay_fixtures.h"

namespace {

// Four actions of a shogi game with the given tags and thinking times (nothing for an action
// whose time is negative).
GameRecord timedRecord(const char* control, std::vector<std::int64_t> times,
                       const char* termination = nullptr) {
    // The game is asked for as many actions as there are times, and the check below matters
    // because each action's comment is then taken from times by the same index.
    GameRecord record = replaytest::randomGame("本将棋.board", 4, static_cast<int>(times.size()));
    EXPECT_EQ(record.actions.size(), times.size());
    // A null control or termination leaves that tag out, which is how the "no tag" case differs
    // from the "none" case that spells the tag.
    if (control) record.setTag("TimeControl", control);
    if (termination) record.setTag("Termination", termination);
    // A negative time gives an empty comment, so that action carries no thinking time; every other
    // action gets its time followed by the text "note".
    for (std::size_t i = 0; i < record.actions.size(); ++i)
        record.actions[i].comment = times[i] < 0 ? "" : thinkingTimeComment(times[i], "note");
    return record;
}

TEST(RecordClock, ShowsBothClocksAtTheViewedAction) {
    // The expected faces hold Japanese words such as 秒 and 時間切れ, so the language is set before any
    // face is built.
    platform::setLanguage(platform::Language::Japanese);
    struct Case {
        const char* name;
        const char* control;
        std::vector<std::int64_t> times;
        std::size_t count;
        const char* termination;
        bool timed;
        const char* first;  // main, then detail, of each plate
        const char* second;
        Side running;
    };
    // Traced for "after all" under sudden 300: the first side took 12.345 s and 3 s, so 300 −
    // 15.345 = 284.655 s shows as 4:45; the second took 60 s and 1 s, leaving 239 s, 3:59; after
    // one action the first's 287.655 s shows as 4:48, and a count of nine is read as all four
    // actions.
    const std::vector<std::int64_t> four = {12345, 60000, 3000, 1000};
    // Fischer 60+5 after two: 60 − 12.345 + 5 = 52.655 s shows 0:53, and 60 − 50 + 5 = 15 s;
    // byoyomi 30 2x20 after two: the first keeps 17.655 s and both periods, while the second's 60
    // s spends its 30 s main time and then more than one 20 s period, leaving one.
    const Case cases[] = {
        {"no tag", nullptr, four, 4, nullptr, false, "", "", FirstSide},
        {"none", "none", four, 4, nullptr, false, "", "", FirstSide},
        {"at the setup", "sudden 300", four, 0, nullptr, true, "5:00", "5:00", FirstSide},
        {"after one action", "sudden 300", four, 1, nullptr, true, "4:48", "5:00", SecondSide},
        {"after all", "sudden 300", four, 4, nullptr, true, "4:45", "3:59", FirstSide},
        {"past the end", "sudden 300", four, 9, nullptr, true, "4:45", "3:59", FirstSide},
        {"Fischer adds after each",
         "fischer 60+5",
         {12345, 50000, 3000, 1000},
         2,
         nullptr,
         true,
         "0:53 +5秒",
         "0:15 +5秒",
         FirstSide},
        {"byoyomi uses periods", "byoyomi 30 2x20", four, 2, nullptr, true, "0:18 20秒 ×2",
         "0:00 20秒 ×1", FirstSide},
        {"an action without a time took none",
         "sudden 300",
         {-1, 5000, -1, -1},
         2,
         nullptr,
         true,
         "5:00",
         "4:55",
         FirstSide},
        {"lost on time", "sudden 300", four, 4, "time", true, "0:00 時間切れ", "3:59", FirstSide},
    };
    for (const Case& c : cases) {
        const GameRecord record = timedRecord(c.control, c.times, c.termination);
        // count is how many actions have been played; no value means the record has no clock to
        // show.
        const std::optional<RecordClock> at = recordClockAt(record, c.count, FirstSide);
        ASSERT_EQ(at.has_value(), c.timed) << c.name;
        if (!at) continue;
        auto shown = [&](Side side) {
            const ClockFace face = clockFace(at->clock, side, at->now);
            // Detail is joined with a space only when present, so a sudden-death face is just its
            // main time.
            return face.detail.empty() ? face.main : face.main + " " + face.detail;
        };
        EXPECT_EQ(shown(FirstSide), c.first) << c.name;
        EXPECT_EQ(shown(SecondSide), c.second) << c.name;
        // After an even number of actions the first side's clock runs, after an odd number the
        // second's.
        EXPECT_EQ(at->clock.runningSide(), c.running) << c.name;
    }
}

}  // namespace
