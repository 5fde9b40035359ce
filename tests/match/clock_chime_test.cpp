// The chime of a clock's last seconds, stepped frame by frame on a fake steady clock: which
// seconds ring, which ring the last chime, and what rings nothing.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "match/clock_chime.h"

namespace {

using Millis = MatchClock::Millis;
using K = TimeControlKind;

struct Rang {
    Millis at;
    Chime chime;
    bool operator==(const Rang&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rang& r) {
    return out << r.at << ":" << (r.chime == Chime::Last ? "last" : "count");
}

// Steps a chime at each of `frames` (first side's clock started at 0) and presses the clock at
// each of `presses`; what rang, and when.
std::vector<Rang> ring(TimeControl control, const std::vector<Millis>& frames,
                       const std::vector<Millis>& presses = {}) {
    MatchClock clock(control);
    clock.start(FirstSide, 0);
    ClockChime chime;
    std::vector<Rang> rang;
    std::size_t next = 0;
    for (Millis at : frames) {
        while (next < presses.size() && presses[next] <= at) clock.press(presses[next++]);
        const Chime c = chime.step(clock, at);
        if (c != Chime::None) rang.push_back({at, c});
    }
    return rang;
}

// Frames every `step` ms from `from` to `to`.
std::vector<Millis> every(Millis step, Millis from, Millis to) {
    std::vector<Millis> frames;
    for (Millis t = from; t <= to; t += step) frames.push_back(t);
    return frames;
}

TEST(ClockChime, RingsTheLastSecondsOnce) {
    constexpr Chime C = Chime::Count, L = Chime::Last;
    struct Case {
        const char* name;
        TimeControl control;
        std::vector<Millis> frames;
        std::vector<Millis> presses;
        std::vector<Rang> rang;
    };
    const Case cases[] = {
        {"untimed", {}, every(250, 0, 20000), {}, {}},
        {"sudden death: 5 to 2, then the last",
         {K::SuddenDeath, 10},
         every(250, 0, 12000),
         {},
         {{5000, C}, {6000, C}, {7000, C}, {8000, C}, {9000, L}}},
        {"frames between the seconds ring on the next",
         {K::SuddenDeath, 10},
         every(300, 0, 10000),
         {},
         {{5100, C}, {6000, C}, {7200, C}, {8100, C}, {9000, L}}},
        {"a stalled frame rings once",
         {K::SuddenDeath, 10},
         {0, 7500, 9500},
         {},
         {{7500, C}, {9500, L}}},
        {"byoyomi's main time rings nothing",
         {K::Byoyomi, 10, 0, 1, 30},
         every(250, 0, 10000),
         {},
         {}},
        {"each byoyomi period counts",
         {K::Byoyomi, 0, 0, 2, 10},
         every(500, 0, 21000),
         {},
         {{5000, C},
          {6000, C},
          {7000, C},
          {8000, C},
          {9000, L},
          {15000, C},
          {16000, C},
          {17000, C},
          {18000, C},
          {19000, L}}},
        {"a press ends the count; the other side's time is long",
         {K::SuddenDeath, 10},
         every(500, 0, 12000),
         {7200},
         {{5000, C}, {6000, C}, {7000, C}}},
        // The first side presses at 7 s with 3 s left and gets 1 s more; the second answers at
        // once, and the first side's turn opens on its fourth-last second.
        {"a turn that opens in its last seconds rings from the next one",
         {K::Fischer, 10, 1},
         every(500, 0, 18000),
         {7000, 7000},
         {{5000, C}, {6000, C}, {8000, C}, {9000, C}, {10000, L}}},
        // The second side is left 1.5 s after its first turn; the first side's count has reached
        // 3 when it presses, and the second side's turn opens on 2, which rings not.
        {"the other side's turn opening in its last seconds rings from its next second",
         {K::SuddenDeath, 10},
         every(500, 0, 17500),
         {1000, 9500, 16000},
         {{6000, C},
          {7000, C},
          {8000, C},
          {9000, C},
          {13500, C},
          {14500, C},
          {15500, C},
          {16500, L}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ring(c.control, c.frames, c.presses), c.rang) << c.name;
}

}  // namespace
