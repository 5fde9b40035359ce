/*
 * Picks the catalog key for each way a match ends, chosen by the side concerned, and words it
 * through tr() at call time, so a switch of language rewords it. The N_ literals only mark keys
 * for the catalog. The end notices name the winner, and say how only for ends off the board.
 * decidedHowText instead names the side that lost.
 */
#include "match/core/match_notices.h"

#include "platform/language.h"

std::string standstillNotice(const Position& pos) {
    return tr(pos.toMove == FirstSide ? N_("先攻は指せる手がありません。膠着のため引き分けです")
                                      : N_("後攻は指せる手がありません。膠着のため引き分けです"));
}

std::string decidedNotice(Side winner, DecidedBy how) {
    const bool first = winner == FirstSide;
    switch (how) {
    case DecidedBy::Time:
        return tr(first ? N_("後攻の時間切れです。先攻側の勝利！")
                        : N_("先攻の時間切れです。後攻側の勝利！"));
    case DecidedBy::Resigned:
        return tr(first ? N_("後攻が投了しました。先攻側の勝利！")
                        : N_("先攻が投了しました。後攻側の勝利！"));
    // Board decisions fall through to the plain winner notice after the switch.
    case DecidedBy::KingCaptured:
    case DecidedBy::KingEnclosed:
    case DecidedBy::KingTurned: break;
    }
    // How the king was lost stays on the board and in the description bar.
    return tr(first ? N_("先攻側の勝利！") : N_("後攻側の勝利！"));
}

std::string timeDrawNotice(Side side) {
    return tr(side == FirstSide ? N_("先攻の時間切れです。勝敗の着かない盤のため引き分けです")
                                : N_("後攻の時間切れです。勝敗の着かない盤のため引き分けです"));
}

std::string decidedHowText(Side winner, DecidedBy how) {
    // True when the second side won, so the text names the first side as the one that lost its
    // king, time or game.
    const bool firstLost = winner != FirstSide;
    switch (how) {
    case DecidedBy::KingCaptured:
        return tr(firstLost ? N_("先攻の王が取られました") : N_("後攻の王が取られました"));
    case DecidedBy::KingEnclosed:
        return tr(firstLost ? N_("先攻の王が碁石に囲まれました")
                            : N_("後攻の王が碁石に囲まれました"));
    case DecidedBy::KingTurned:
        return tr(firstLost ? N_("先攻の王がリバーシの石で返されました")
                            : N_("後攻の王がリバーシの石で返されました"));
    case DecidedBy::Time: return tr(firstLost ? N_("先攻の時間切れ") : N_("後攻の時間切れ"));
    case DecidedBy::Resigned: return tr(firstLost ? N_("先攻の投了") : N_("後攻の投了"));
    }
    // Reached only for a DecidedBy value outside the cases above.
    return std::string();
}
