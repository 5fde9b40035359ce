// Perft: the number of action sequences of length 1, 2 and 3 from each shipped formation and
// from hand-made positions that reach drops, promotion choices, go enclosure of mixed groups,
// reversi turning of kings and the end of a match. The counts were taken from the first
// implementation of the rules (pieces as a class tree) and agree with it; from 本将棋 they are
// shogi's published counts (30, 900, 25,470), since without a check rule shogi's moves are
// this game's moves for three plies.

#include <gtest/gtest.h>

#include <cstdint>

#include "perft_positions.h"
#include "rules/perft.h"
#include "rules/play.h"

namespace {

struct Expected {
    const char* name;
    std::uint64_t depth1, depth2, depth3;
};

constexpr Expected table[] = {
    {"本将棋", 30, 900, 25470},         {"九列チェス", 22, 484, 12140},
    {"チェス対将棋", 65, 1940, 129227}, {"碁石対リバーシ", 65, 277, 17451},
    {"混成軍", 118, 13728, 1378629},    {"持ち駒合戦", 836, 689821, 529510445},
    {"drops", 386, 117809, 40213529},   {"promotions", 120, 12120, 989803},
    {"go enclosure", 70, 5897, 403923}, {"reversi kings", 21, 461, 9352},
    {"match end", 181, 17731, 2615327},
};

}  // namespace

TEST(Perft, CountsToDepthThreeMatchTheTable) {
    const auto positions = perftPositions();
    ASSERT_EQ(positions.size(), std::size(table));
    for (std::size_t i = 0; i < positions.size(); ++i) {
        ASSERT_EQ(positions[i].name, table[i].name);
        ASSERT_FALSE(positions[i].setup.empty())
            << table[i].name << ": the formation could not be read";
        Position pos = Position::start();
        for (ActionCode code : positions[i].setup) ASSERT_FALSE(applyCode(pos, code)) << code;
        EXPECT_EQ(perft(pos, 1), table[i].depth1) << table[i].name;
        EXPECT_EQ(perft(pos, 2), table[i].depth2) << table[i].name;
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer build, many times slower, walks the third ply only where it is short;
        // the normal build counts every one.
        if (table[i].depth3 > 10000000) continue;
#endif
        EXPECT_EQ(perft(pos, 3), table[i].depth3) << table[i].name;
    }
}
