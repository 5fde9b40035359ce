#include "match/core/match_rewind.h"

#include <vector>

#include "rules/actions.h"
#include "rules/play.h"

std::optional<std::size_t> takebackTarget(const GameRecord& record, int computerSide) {
    const std::size_t n = record.actions.size();
    if (n == 0) return std::nullopt;
    if (computerSide < 0) return n - 1;
    // The side to move before each action, found by playing the record once.
    std::optional<Position> pos = positionAfter(record, 0);
    if (!pos) return std::nullopt;
    std::vector<Side> mover;
    mover.reserve(n);
    for (const RecordedAction& action : record.actions) {
        mover.push_back(pos->toMove);
        play(*pos, action.code);
    }
    for (std::size_t k = n; k-- > 0;)
        if (mover[k] != computerSide) return k;
    return std::nullopt;
}

bool rewindMatch(MatchBoard& board, const GameRecord& record, std::size_t count) {
    const std::optional<Position> pos = positionAfter(record, count);
    if (!pos) return false;
    board.pos = *pos;

    ActionChannel& channel = *board.channel;
    channel.history.fill(-1);
    channel.historyNext = 0;
    for (ActionCode code : record.setup) channel.record(code);
    for (std::size_t i = 0; i < count; ++i) channel.record(record.actions[i].code);

    board.actionsPlayed = static_cast<long>(count);
    board.letGo();
    board.clearTargetMarks();
    board.clearHint();
    for (auto& effect : board.effects) effect.reset();
    board.lastX = board.lastY = -1;
    if (count > 0) {
        const CodeCell last = record.actions[count - 1].code.to();
        board.lastX = last.x;
        board.lastY = last.y;
    }
    for (HandPanel* panel : {&board.handFirst, &board.handSecond})
        panel->scroll = std::min(panel->scroll, panel->lastStart());
    return true;
}
