/*
 * Builds the setups that perft counts start from, each a list of action codes ending in the end
 * marker. Shipped formations are read from the run folder's save/ files. Hand-made ones go through
 * Setup, which first zeroes every hand entry for both sides and then appends hand counts and
 * placements in call order. perftPositions puts the shipped formations first, so firstPerftOpening
 * plays the first of them.
 */
#include "perft_positions.h"

#include "formations/core/board_file.h"
#include "rules/piece_kind.h"
#include "rules/play.h"

namespace {

// Collects the codes in file order from save/<name>.board; only a Complete read gets the end
// marker, and any other status yields an empty setup.
std::vector<ActionCode> shipped(const std::string& name) {
    std::vector<ActionCode> codes;
    const BoardFileStatus status =
        readBoardFile(std::string(KOLVARO_RUN_DIR) + "/save/" + name + ".board",
                      [&](ActionCode code) { codes.push_back(code); });
    // A formation that cannot be read counts from nothing: the table test then names it.
    if (status != BoardFileStatus::Complete) return {};
    codes.push_back(EndOfSetupCode);
    return codes;
}

// A hand-made setup: hand counts (every entry not named is 0), then pieces.
struct Setup {
    std::vector<ActionCode> codes;
    // Side 1 first, then side 0, with every hand entry set to 0, so a setup starts from empty
    // hands and later hand() codes follow these zeroes.
    Setup() {
        for (int side : {1, 0})
            for (int e = 0; e < handEntryCount; ++e)
                codes.push_back(setHandCountCode(e, 0, static_cast<std::uint8_t>(side)));
    }
    // Takes a piece kind, not a hand entry: handEntryForKind maps it, and the count goes in as
    // given.
    Setup& hand(int side, int kind, int count) {
        codes.push_back(
            setHandCountCode(handEntryForKind(kind), count, static_cast<std::uint8_t>(side)));
        return *this;
    }
    // Argument order is kind, side, x, y, unlike hand(), which takes the side first.
    Setup& put(int kind, int side, int x, int y) {
        codes.push_back(placeCode(kind, static_cast<std::uint8_t>(side), x, y));
        return *this;
    }
    // Returns a copy of the codes with the end marker appended; a second call would append another
    // marker.
    std::vector<ActionCode> done() {
        codes.push_back(EndOfSetupCode);
        return codes;
    }
};

using namespace kinds;

std::vector<ActionCode> drops() {
    return Setup()
        .hand(1, ShogiPawn, 2)
        .hand(1, ShogiKnight, 1)
        .hand(1, ShogiRook, 1)
        .hand(1, ChessQueen, 1)
        .hand(1, Stone, 3)
        .hand(0, ShogiGold, 1)
        .hand(0, ShogiLance, 1)
        .hand(0, ChessPawn, 2)
        .hand(0, Disc, 2)
        .hand(0, ShogiBishop, 1)
        .put(ShogiKing, 1, 4, 8)
        .put(ChessKing, 0, 4, 0)
        .put(ShogiPawn, 1, 2, 6)
        .put(Disc, 0, 6, 2)
        .put(ChessKnight, 0, 1, 1)
        .put(ShogiSilver, 1, 6, 7)
        .done();
}

// The hand counts come after the placements here, since Setup keeps codes in call order.
std::vector<ActionCode> promotions() {
    return Setup()
        .put(ShogiKing, 1, 8, 8)
        .put(ShogiKing, 0, 0, 0)
        .put(ShogiPawn, 1, 2, 3)
        .put(ShogiSilver, 1, 4, 3)
        .put(ShogiBishop, 1, 6, 4)
        .put(ShogiRook, 1, 0, 5)
        .put(ShogiKnight, 1, 5, 4)
        .put(ChessPawn, 1, 7, 1)
        .put(ChessPawn, 0, 1, 7)
        .put(ShogiLance, 0, 3, 5)
        .put(ShogiGold, 0, 5, 5)
        .put(ShogiRook, 0, 8, 2)
        .put(410, 1, 3, 2)
        .hand(1, ChessPawn, 1)
        .hand(0, ShogiPawn, 1)
        .done();
}

// A second-side group of several games next to first-side stones with one liberty left; the
// second side's king is in the group.
std::vector<ActionCode> goEnclosure() {
    return Setup()
        .hand(1, Stone, 5)
        .hand(0, Stone, 5)
        .put(ChessKing, 1, 8, 8)
        .put(ShogiKing, 0, 1, 1)
        .put(ShogiGold, 0, 2, 1)
        .put(ChessPawn, 0, 1, 2)
        .put(Disc, 0, 2, 2)
        .put(Stone, 1, 0, 1)
        .put(Stone, 1, 0, 2)
        .put(Stone, 1, 1, 0)
        .put(Stone, 1, 2, 0)
        .put(Stone, 1, 3, 1)
        .put(Stone, 1, 3, 2)
        .put(Stone, 1, 1, 3)
        .put(ShogiPawn, 1, 2, 4)
        .put(Stone, 0, 7, 7)
        .put(ChessRook, 0, 6, 8)
        .put(Stone, 0, 8, 6)
        .put(ShogiSilver, 1, 7, 8)
        .done();
}

// Both kings stand in runs a disc drop can close.
std::vector<ActionCode> reversiKings() {
    return Setup()
        .hand(1, Disc, 3)
        .hand(0, Disc, 3)
        .put(Disc, 1, 0, 4)
        .put(ChessKing, 0, 1, 4)
        .put(ShogiPawn, 0, 2, 4)
        .put(Disc, 0, 8, 4)
        .put(ShogiKing, 1, 7, 4)
        .put(ChessRook, 1, 6, 4)
        .put(Disc, 1, 4, 0)
        .put(ShogiGold, 0, 4, 1)
        .put(Disc, 0, 4, 8)
        .put(ChessPawn, 1, 4, 7)
        .put(Disc, 1, 6, 6)
        .put(ShogiSilver, 0, 5, 5)
        .done();
}

// Kings within reach of each other's pieces: many lines end the match at depth 1 and 2.
std::vector<ActionCode> matchEnd() {
    return Setup()
        .hand(1, Stone, 2)
        .hand(0, Stone, 2)
        .hand(1, ShogiGold, 1)
        .put(ChessKing, 1, 4, 5)
        .put(ShogiKing, 0, 4, 3)
        .put(ChessQueen, 1, 2, 3)
        .put(ShogiRook, 0, 4, 7)
        .put(ChessKnight, 0, 5, 7)
        .put(ShogiBishop, 1, 7, 6)
        .put(Stone, 0, 3, 5)
        .put(Stone, 1, 5, 3)
        .done();
}

}  // namespace

// Order matters: firstPerftOpening takes the front entry, which is the first shipped name.
std::vector<PerftPosition> perftPositions() {
    std::vector<PerftPosition> list;
    for (const char* name :
         {"本将棋", "九列チェス", "チェス対将棋", "碁石対リバーシ", "混成軍", "持ち駒合戦"})
        list.push_back({name, shipped(name)});
    list.push_back({"drops", drops()});
    list.push_back({"promotions", promotions()});
    list.push_back({"go enclosure", goEnclosure()});
    list.push_back({"reversi kings", reversiKings()});
    list.push_back({"match end", matchEnd()});
    return list;
}

// Every choice is drawn from rng in a fixed order, so one seed always gives the same codes.
std::vector<ActionCode> randomSetupCodes(std::mt19937& rng) {
    static const std::vector<int> kindList = {100, 200, 302, 303, 304, 305, 306, 307,
                                              400, 401, 402, 403, 404, 405, 406, 407,
                                              408, 409, 410, 411, 413, 414};
    std::vector<ActionCode> codes;
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Sixteen hand entries per side, side 1 first; one time in four the count is drawn from 0 to
    // 99, otherwise from 0 to 2.
    for (int side : {1, 0})
        for (int e = 0; e < 16; ++e)
            codes.push_back(setHandCountCode(e, pick(4) == 0 ? pick(100) : pick(3),
                                             static_cast<std::uint8_t>(side)));
    // Each cell is filled with a chance of density percent, from 5 to 64; pick(60) = 20 gives
    // density 25, so about 20 of the 81 cells get a random kind and side.
    const int density = 5 + pick(60);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if (pick(100) < density)
                codes.push_back(placeCode(
                    kindList[static_cast<std::size_t>(pick(static_cast<int>(kindList.size())))],
                    static_cast<std::uint8_t>(pick(2)), x, y));
    // Nine times in ten, side 1 gets one piece of kind 307 or 407 in rows 5 to 8, and the next
    // line gives side 0 one in rows 0 to 3; both come after the random pieces.
    if (pick(10)) codes.push_back(placeCode(pick(2) ? 307 : 407, 1, pick(9), 5 + pick(4)));
    if (pick(10)) codes.push_back(placeCode(pick(2) ? 307 : 407, 0, pick(9), pick(4)));
    // One time in twenty, side 1 gets a kind code drawn from 120 to 169 on any cell.
    if (pick(20) == 0) codes.push_back(placeCode(120 + pick(50), 1, pick(9), pick(9)));
    if (pick(50) == 0) {
        // A king and then something else on its cell: only the kings standing at the end count.
        int x = pick(9), y = pick(9);
        codes.push_back(placeCode(407, static_cast<std::uint8_t>(pick(2)), x, y));
        codes.push_back(placeCode(302, static_cast<std::uint8_t>(pick(2)), x, y));
    }
    // Appended in every case, so each random setup is terminated.
    codes.push_back(EndOfSetupCode);
    return codes;
}

Position firstPerftOpening() {
    Position pos = Position::start();
    // The list is kept while its first formation's codes are read.
    const std::vector<PerftPosition> positions = perftPositions();
    // The codes, end marker included, are applied in order on Position::start, and their results
    // are ignored.
    for (ActionCode code : positions.front().setup) (void)applyCode(pos, code);
    return pos;
}
