// Random legal games from random formations, with the invariants checked after every action.
// KOLVARO_SOAK_GAMES selects a larger run (the default keeps the sanitizer run short).

#include "perft_positions.h"
#include "rules_fixture.h"

#include <cstdlib>
#include <random>

namespace {

// Unset, zero, negative or non-numeric values all give 30 games.
int soakGames() {
    const char* env = std::getenv("KOLVARO_SOAK_GAMES");
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 30;
}

// Hand counts must stay within 0-99, every occupied cell must hold a known kind, and the
// position's own consistency check must pass.
void checkInvariants(const MatchBoard& board) {
    for (Side side : {FirstSide, SecondSide})
        for (int c : board.pos.hands[side]) ASSERT_TRUE(c >= 0 && c <= 99);
    for (PieceByte p : board.pos.cells) {
        if (!p) continue;
        ASSERT_TRUE(isKnownKind(piece_byte::kindCode(p))) << int(p);
    }
    ASSERT_TRUE(board.pos.isConsistent());
}

// Copies the generated list into a vector so it can be sampled, turned into a set and compared.
std::vector<ActionCode> listOf(const Position& pos) {
    ActionList list;
    legalActions(pos, list);
    return {list.begin(), list.end()};
}

}  // namespace

TEST(Soak, RandomLegalGamesKeepEveryInvariant) {
    const int games = soakGames();
    std::mt19937 rng(20261215);
    long long actionsPlayed = 0;
    int decided = 0;
    for (int g = 0; g < games; ++g) {
        // replica receives exactly the same codes. Equal boardState after every action shows that
        // the recorded codes alone reproduce the match.
        RulesMatch m, replica;
        std::vector<ActionCode> applied;
        for (ActionCode c : randomSetupCodes(rng)) {
            ASSERT_EQ(m.channel.recordAndApply(c), std::nullopt) << c;
            ASSERT_EQ(replica.channel.recordAndApply(c), std::nullopt) << c;
            applied.push_back(c);
        }
        for (int ply = 0; ply < 250; ++ply) {
            std::vector<ActionCode> actions = listOf(m.board.pos);
            std::set<ActionCode> unique(actions.begin(), actions.end());
            // The set has the same size as the list only if no code is listed twice.
            ASSERT_EQ(unique.size(), actions.size());
            if (actions.empty()) break;
            ActionCode code = actions[rng() % actions.size()];
            // A random structurally valid code is legal exactly when it was enumerated.
            ActionCode probe = static_cast<ActionCode>(
                rng() % 2 ? rng() % 20000000 : actions[rng() % actions.size()].value() + 1);
            // The probe is any value below 20000000 half the time, and otherwise a listed code
            // plus one. Only probes passing checkCodeStructure are judged, and isLegal must then
            // be true exactly for play codes that were listed.
            if (!checkCodeStructure(m.board.pos, probe)) {
                bool isPlay = probe.isPlay();
                ASSERT_EQ(isLegal(m.board.pos, probe), isPlay && unique.count(probe) == 1) << probe;
            }
            ASSERT_EQ(checkPlayCode(m.board.pos, code), std::nullopt) << code;
            ASSERT_EQ(m.channel.recordAndApply(code), std::nullopt) << code;
            ASSERT_EQ(replica.channel.recordAndApply(code), std::nullopt) << code;
            applied.push_back(code);
            ++actionsPlayed;

            checkInvariants(m.board);
            ASSERT_EQ(m.channel.lastRecorded(), code);
            // The history is a ring of 512 slots, and historyNext is the count of applied codes
            // modulo 512; for example, 515 codes give 3.
            ASSERT_EQ(m.channel.historyNext(), static_cast<int>(applied.size() % 512));
            ASSERT_EQ(boardState(m.board), boardState(replica.board))
                << "game " << g << " ply " << ply;
            if (!m.board.pos.running) {
                ++decided;
                EXPECT_TRUE(listOf(m.board.pos).empty());
                EXPECT_EQ(checkPlayCode(m.board.pos, code), CodeError::MatchDecided);
                break;
            }
        }
        // The ring holds the last 512 codes applied, in order.
        std::size_t held = std::min<std::size_t>(applied.size(), 512);
        for (std::size_t i = 0; i < held; ++i) {
            // held is the number of codes still in the ring, and code k sits in slot k % 512.
            std::size_t k = applied.size() - held + i;
            ASSERT_EQ(m.channel.recordedAt(k % 512), applied[k]);
        }
        // Replaying the recorded codes on a fresh board gives the same state.
        if (applied.size() <= 512) {
            RulesMatch fresh;
            // A replay runs only when the whole history fits. With exactly 512 codes, historyNext
            // has wrapped to 0, so replay starts at slot 0 in both cases.
            int start = applied.size() == 512 ? m.channel.historyNext() : 0;
            for (std::size_t i = 0; i < applied.size(); ++i) {
                ActionCode c = m.channel.recordedAt((start + i) % 512);
                ASSERT_EQ(fresh.channel.recordAndApply(c), std::nullopt);
            }
            ASSERT_EQ(boardState(fresh.board), boardState(m.board));
        }
    }
    // The run must average more than ten actions per game and decide at least one game, so a
    // generator that stalls early fails.
    EXPECT_GT(actionsPlayed, games * 10LL);
    EXPECT_GT(decided, 0);
    std::printf("soak: %d games, %lld actions, %d decided\n", games, actionsPlayed, decided);
}
