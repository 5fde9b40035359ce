#pragma once
// A board with a channel and recording hooks, plus helpers to set up positions and read marks.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "match/core/action_channel.h"
#include "match/core/match_board.h"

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
    int effectsOfType(int type) const
    {
        int n = 0;
        for (auto& e : effects) n += std::get<2>(e) == type;
        return n;
    }
};

struct Match {
    RecordingHooks hooks;
    ActionChannel channel;
    MatchBoard board{&channel, nullptr, &hooks};

    Match() { channel.board = &board; }

    // Puts a piece straight on the board (as a setup placement would).
    Piece* put(int kind, int side, int x, int y)
    {
        board.applyPlace(kind, static_cast<std::uint8_t>(side), x, y);
        return board.at(x, y);
    }
    Cells marksOf(int x, int y)
    {
        board.clearTargetMarks();
        board.at(x, y)->markMoveTargets(x, y);
        return marked();
    }
    Cells dropMarks(int kind, int side)
    {
        auto piece = createPiece(kind, static_cast<std::uint8_t>(side), &board);
        piece->markDropTargets();
        return marked();
    }
    Cells marked() const
    {
        Cells out;
        for (int i = 0; i < 81; ++i)
            if (board.targetMarks[i]) out.insert({i / 9, i % 9});
        return out;
    }
    int kindAt(int x, int y) const { return board.at(x, y) ? board.at(x, y)->kind() : 0; }
    int sideAt(int x, int y) const { return board.at(x, y) ? board.at(x, y)->side : -1; }
    int pieceCount() const
    {
        int n = 0;
        for (auto& c : board.cells) n += c != nullptr;
        return n;
    }
};

// Everything a match at one PC could observe about a board, for equality checks.
std::string boardState(const MatchBoard& board);
