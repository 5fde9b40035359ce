// A match's time control and its actions' thinking times as a record spells them: every valid
// control reads back, anything else is refused (in a record, with the tag's line), and a
// thinking time at the start of a comment reads back to the millisecond.

#include <gtest/gtest.h>

#include <string>

#include "records/record.h"
#include "records/time_control.h"

namespace {

TEST(TimeControlTag, EveryValidControlReadsBack) {
    const TimeControl controls[] = {
        {},
        {TimeControlKind::SuddenDeath, 600, 0, 0, 0},
        {TimeControlKind::SuddenDeath, maxMainSeconds, 0, 0, 0},
        {TimeControlKind::Fischer, 300, 5, 0, 0},
        {TimeControlKind::Byoyomi, 600, 0, 3, 30},
        {TimeControlKind::Byoyomi, 0, 0, 1, 1},
        {TimeControlKind::Byoyomi, 1, 0, maxPeriods, maxStepSeconds},
    };
    for (const TimeControl& c : controls) {
        SCOPED_TRACE(timeControlTag(c));
        ASSERT_TRUE(validTimeControl(c));
        const std::optional<TimeControl> back = parseTimeControlTag(timeControlTag(c));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, c);
    }
    EXPECT_EQ(timeControlTag({TimeControlKind::Byoyomi, 600, 0, 3, 30}), "byoyomi 600 3x30");
    EXPECT_EQ(timeControlTag({TimeControlKind::Fischer, 300, 5, 0, 0}), "fischer 300+5");
}

TEST(TimeControlTag, AnythingElseIsRefused) {
    const char* refused[] = {
        "",
        "None",
        "sudden",
        "sudden 0",      // no time at all
        "sudden 86401",  // more than a day
        "sudden 600 ",   // trailing text
        " sudden 600",
        "sudden +600",
        "sudden 1e3",
        "sudden 99999999999999",  // does not fit
        "fischer 300",            // no increment
        "fischer 300+0",
        "fischer 300+3601",
        "fischer 0+5",
        "byoyomi 600 0x30",  // no period
        "byoyomi 600 3x0",
        "byoyomi 600 61x30",
        "byoyomi 600 3x30x2",
        "byoyomi 600 3*30",
        "byoyomi 600",
        "blitz 300",
    };
    for (const char* value : refused) EXPECT_FALSE(parseTimeControlTag(value)) << value;
}

// A record with a TimeControl tag that is not one is refused on the tag's line; a good one is
// kept as it is.
TEST(TimeControlTag, ARecordRefusesABadOneWithItsLine) {
    const std::string head =
        "kolvaro-record 1\nDate: 2026-12-16T00:40:12+09:00\nFirst: human\nSecond: human\n"
        "Formation: a.board\nResult: undecidable\n";
    GameRecord record;
    const std::optional<RecordError> bad =
        parseRecord(head + "TimeControl: fischer 300\nsetup: 99999999\n", record);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->line, 7);
    EXPECT_EQ(bad->fault, RecordFault::BadTimeControl);
    ASSERT_FALSE(parseRecord(head + "TimeControl: byoyomi 600 3x30\nsetup: 99999999\n", record));
    ASSERT_NE(record.tag("TimeControl"), nullptr);
    EXPECT_EQ(*record.tag("TimeControl"), "byoyomi 600 3x30");
}

TEST(ThinkingTime, ReadsBackToTheMillisecond) {
    struct Case {
        std::int64_t ms;
        const char* rest;
        const char* comment;
    };
    const Case cases[] = {
        {0, "", "[time 0.000]"},
        {7, "", "[time 0.007]"},
        {12345, "", "[time 12.345]"},
        {86400000, "", "[time 86400.000]"},
        {1500, "the bishop's diagonal", "[time 1.500] the bishop's diagonal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        EXPECT_EQ(thinkingTimeComment(c.ms, c.rest), c.comment);
        EXPECT_EQ(thinkingTimeOf(c.comment), c.ms);
    }
    EXPECT_EQ(thinkingTimeComment(-5), "[time 0.000]");
    const char* others[] = {"",
                            "a comment",
                            "[time 1.23]",
                            "[time 1.2345]",
                            "[time .500]",
                            "[time x.000]",
                            "[time 1.000]x",
                            "[time 1.000",
                            "[time -1.000]",
                            " [time 1.000]",
                            "[time 9999999999.000]"};
    for (const char* comment : others) EXPECT_FALSE(thinkingTimeOf(comment)) << comment;
}

}  // namespace
