#include "match/turn_display.h"

#include "match/core/match_board.h"
#include "platform/platform.h"
#include "platform/language.h"

std::string whoseTurnText(const MatchBoard& board, bool online) {
    const Position& pos = board.pos;
    if (!pos.setupDone) return std::string();
    const std::string count = std::to_string(board.actionsPlayed);
    if (pos.winner == 1) return fillIn(tr("対局終了 — 先攻の勝ち（{}手）"), count);
    if (pos.winner == 2) return fillIn(tr("対局終了 — 後攻の勝ち（{}手）"), count);
    if (pos.standsStill()) return fillIn(tr("対局終了 — 膠着で引き分け（{}手）"), count);
    if (!board.running()) return fillIn(tr("対局終了（{}手）"), count);
    std::string text = fillIn(
        tr(board.turn() == FirstSide ? N_("先攻の番です — {}手目") : N_("後攻の番です — {}手目")),
        std::to_string(board.actionsPlayed + 1));
    if (online)
        text += tr(board.channel && board.channel->isLocal(board.turn()) ? N_("（あなたの番）")
                                                                         : N_("（相手の番）"));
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
