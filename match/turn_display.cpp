/*
 * Builds the description bar's turn line and draws the frame around the mover's hand panel. Both
 * show nothing before setup ends. Once the match has ended, the text names the result and the
 * action count instead of the turn.
 */
#include "match/turn_display.h"

#include "match/core/match_board.h"
#include "platform/platform.h"
#include "platform/language.h"

std::string whoseTurnText(const MatchBoard& board, const std::string& how) {
    const Position& pos = board.pos;
    if (!pos.setupDone) return std::string();
    const std::string count = std::to_string(board.actionsPlayed());
    const int offBoardWinner = board.match ? board.match->offBoardWinner() : 0;
    // A winner on the board takes precedence over one decided off the board; 1 is the first side
    // and 2 the second.
    const int winner = pos.winner ? pos.winner : offBoardWinner;
    std::string ended;
    // Checks run in this order: winner, standstill draw, time draw, then any other end. The first
    // that applies sets the text.
    if (winner == 1)
        ended = fillIn(tr("対局終了 — 先攻の勝ち（{}手）"), count);
    else if (winner == 2)
        ended = fillIn(tr("対局終了 — 後攻の勝ち（{}手）"), count);
    else if (pos.standsStill())
        ended = fillIn(tr("対局終了 — 膠着で引き分け（{}手）"), count);
    else if (board.match && board.match->offBoardHow() == DecidedBy::Time)
        ended = fillIn(tr("対局終了 — 時間切れで引き分け（{}手）"), count);
    else if (!board.running())
        ended = fillIn(tr("対局終了（{}手）"), count);
    // `how` follows after two spaces, and only when it is not empty.
    if (!ended.empty()) return how.empty() ? ended : ended + "  " + how;

    // The coming action's number: after 11 actions played it reads 12.
    std::string text = fillIn(
        tr(board.turn() == FirstSide ? N_("先攻の番です — {}手目") : N_("後攻の番です — {}手目")),
        std::to_string(board.actionsPlayed() + 1));
    if (!board.match) return text;
    // Two players at this PC take turns by side; against another seat the player here is told
    // that it is their move, and the other seats are named.
    switch (board.match->seatOf(board.turn())) {
    case Seat::Here:
        // When both sides sit at this PC, no suffix is added.
        if (board.match->seatOf(opposite(board.turn())) != Seat::Here) text += tr("（あなたの番）");
        break;
    case Seat::Peer: text += tr("（相手の番）"); break;
    case Seat::Computer: text += tr("（コンピュータの番）"); break;
    }
    return text;
}

// Nothing is drawn before setup ends or once the match has stopped.
void drawTurnFrame(const MatchBoard& board) {
    if (!board.pos.setupDone || !board.running()) return;
    const HandPanel& panel = board.handOf(board.turn());
    const platform::Color colour{turnFrameRed, turnFrameGreen, turnFrameBlue};
    // Four pixels wide, just outside the panel's 64 x 448.
    for (int i = 1; i <= 4; ++i)
        platform::drawBox(panel.x - i, panel.y - i, panel.x + 64 + i, panel.y + 448 + i, colour,
                          false);
}
