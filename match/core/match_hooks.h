#pragma once
// What the rules need from the outside world while a code is applied or a move is chosen.
// The match scene plugs in the real dialogs, notices, sound and effects; tests and the
// command-line tool plug in their own answers. The defaults are silent and decline.

#include <string>

#include "rules/position.h"

class MatchHooks {
public:
    virtual ~MatchHooks() = default;
    // The shogi promotion question: 1 promote, 2 do not promote, -1 window closed.
    virtual int askNari() { return 2; }
    // The chess pawn question: 1 knight, 2 bishop, 3 rook, 4 queen, 5 keep, -1 window closed.
    virtual int askPromotion() { return 5; }
    // A notice the player answers (the end of the match), shown from the scene's update.
    virtual void showNotice(const std::string& /*text*/) {}
    // The decide sound of a move or drop.
    virtual void playDecide() {}
    // Start an effect on a board cell: 1 placement burst, 2 capture/turning flash. The scene's
    // implementation tests the effects setting and finds a free slot.
    virtual void spawnEffect(int /*x*/, int /*y*/, int /*type*/) {}
};

// The silent defaults, shared by everything that needs "no outside world".
MatchHooks& silentHooks();

// The K of a move of the piece on `from` to `to`: asks the promotion question through `hooks`
// when the rules offer one (the shogi question: promote or not; the chess pawn's choice), else
// 0. A closed window keeps the piece as it is.
int askKindAfterMove(MatchHooks& hooks, const Position& pos, Square from, Square to);
