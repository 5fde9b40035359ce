#pragma once
// A match board with its channel and recording hooks, as the scene wires them, plus helpers to
// set up positions and read target sets.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "match/core/action_channel.h"
#include "match/core/match_board.h"
#include "rules/actions.h"
#include "rules/families.h"
#include "tests/support/piece_view.h"

using Cell = std::pair<int, int>;
using Cells = std::set<Cell>;

// Hooks that answer the promotion questions from fixed values and count what they were asked.
struct RecordingHooks : MatchHooks {
    int nariAnswer = 2;
    int promotionAnswer = 5;
    int nariAsked = 0;
    int promotionAsked = 0;
    int decides = 0;
    std::vector<std::string> notices;
    std::vector<std::tuple<int, int, int>> effects;  // x, y, type

    int askNari() override { return ++nariAsked, nariAnswer; }
    int askPromotion() override { return ++promotionAsked, promotionAnswer; }
    void showNotice(const std::string& text) override { notices.push_back(text); }
    void playDecide() override { ++decides; }
    void spawnEffect(int x, int y, int type) override { effects.emplace_back(x, y, type); }
    int effectsOfType(int type) const {
        int n = 0;
        for (auto& e : effects) n += std::get<2>(e) == type;
        return n;
    }
};

inline Cells cellsOf(CellSet set) {
    Cells out;
    cell_set::forEach(set, [&](Square s) { out.insert({squareX(s), squareY(s)}); });
    return out;
}

// The board's reaction to every Move or Drop the channel plays, as the match scene gives it
// when it drains the match's events: with the notice of the end the action brought.
struct SceneReaction : PlayObserver {
    explicit SceneReaction(MatchBoard& board) : board(board) {}
    void onPlayed(ActionCode code, const PlayOutcome& outcome) override {
        std::string notice;
        if (outcome.standstill)
            notice = standstillNotice(board.pos);
        else if (outcome.ended && outcome.winner != 0)
            notice = decidedNotice(outcome.winner == 1 ? FirstSide : SecondSide,
                                   DecidedBy::KingCaptured);
        board.onPlayed(code, outcome, notice);
    }
    MatchBoard& board;
};

struct RulesMatch {
    Position pos = Position::start();
    RecordingHooks hooks;
    MatchBoard board{pos, nullptr, nullptr, &hooks};
    SceneReaction reaction{board};
    ActionChannel channel{pos, &reaction};

    // Puts a piece straight on the board (as a setup placement would).
    PieceView put(int kind, int side, int x, int y) {
        play(pos, placeCode(kind, static_cast<std::uint8_t>(side), x, y));
        return board.at(x, y);
    }
    void setTurn(int side) {
        if (pos.toMove != side) pos.passTurn();
    }
    // Puts a piece with its rules flag (a pawn that has not moved, a declined shogi piece).
    void putFlagged(int kind, int side, int x, int y, bool flag) {
        pos.put(makeSquare(x, y), piece_byte::make(kind, side, flag));
    }
    // Ends the setup: from here on a side without a king loses, if both had one now.
    void endSetup() { (void)channel.applyCode(EndOfSetupCode); }
    Cells marksOf(int x, int y) const { return cellsOf(moveTargets(board.pos, makeSquare(x, y))); }
    Cells dropMarks(int kind, int side) const {
        return cellsOf(
            dropTargets(board.pos, side ? FirstSide : SecondSide, handEntryForKind(kind)));
    }
    PieceView at(int x, int y) const { return board.at(x, y); }
    int kindAt(int x, int y) const { return piece_byte::kindCode(board.at(x, y)); }
    int sideAt(int x, int y) const {
        return board.at(x, y) ? piece_byte::side(board.at(x, y)) : -1;
    }
    int pieceCount() const {
        int n = 0;
        for (PieceByte c : board.pos.cells) n += c != 0;
        return n;
    }
};

// Everything a match at one PC could observe about a board, for equality checks.
std::string boardState(const MatchBoard& board);
