#include "match/turn_display.h"

#include "match/core/match_board.h"
#include "platform/platform.h"

std::string whoseTurnText(const MatchBoard& board, bool online) {
    const Position& pos = board.pos;
    if (!pos.setupDone) return std::string();
    const std::string count = std::to_string(board.actionsPlayed);
    if (pos.winner == 1) return "対局終了 — 先攻の勝ち（" + count + "手）";
    if (pos.winner == 2) return "対局終了 — 後攻の勝ち（" + count + "手）";
    if (!board.running()) return "対局終了（" + count + "手）";
    std::string text = std::string(board.turn() == FirstSide ? "先攻" : "後攻") + "の番です — " +
                       std::to_string(board.actionsPlayed + 1) + "手目";
    if (online)
        text += board.channel && board.channel->isLocal(board.turn()) ? "（あなたの番）"
                                                                      : "（相手の番）";
    return text;
}

void drawTurnFrame(const MatchBoard& board) {
    if (!board.pos.setupDone || !board.running()) return;
    const HandPanel& panel = board.handOf(board.turn());
    const platform::Color colour{turnFrameRed, turnFrameGreen, turnFrameBlue};
    // Four pixels wide, just outside the panel's 64 x 448.
    for (int i = 1; i <= 4; ++i)
        platform::drawBox(panel.x - i, panel.y - i, panel.x + 64 + i, panel.y + 448 + i, colour,
                          false);
}
