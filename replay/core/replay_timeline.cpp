#include "replay/core/replay_timeline.h"

#include <utility>

#include "records/notation.h"
#include "rules/play.h"

ReplayTimeline::ReplayTimeline(GameRecord record) : rec(std::move(record)) {
    // Only the setup: an empty position when even that is refused (never for a checked record).
    current = positionAfter(rec, 0).value_or(Position::start());
    previous = current;
    checkpoints.push_back(current);
}

void ReplayTimeline::playAction(Position& pos, std::size_t index) {
    // A refused code changes nothing, so a record that was not checked shows a standing position
    // rather than a broken one.
    (void)applyCode(pos, rec.actions[index].code);
    ++played;
}

const Position& ReplayTimeline::checkpoint(std::size_t k) {
    while (checkpoints.size() <= k) {
        Position pos = checkpoints.back();
        const std::size_t from = (checkpoints.size() - 1) * checkpointEvery;
        for (std::size_t i = from; i < from + checkpointEvery; ++i) playAction(pos, i);
        checkpoints.push_back(pos);
    }
    return checkpoints[k];
}

void ReplayTimeline::goTo(std::size_t count) {
    if (count > size()) count = size();
    if (count == shownCount) return;
    if (count == 0) {
        current = previous = checkpoints.front();
        shownCount = 0;
        return;
    }
    if (count == shownCount + 1) {
        previous = current;
        playAction(current, shownCount);
        shownCount = count;
        return;
    }
    // The position before the last action, from the checkpoint at or below it.
    const std::size_t k = (count - 1) / checkpointEvery;
    previous = checkpoint(k);
    for (std::size_t i = k * checkpointEvery; i < count - 1; ++i) playAction(previous, i);
    current = previous;
    playAction(current, count - 1);
    shownCount = count;
}

ActionCode ReplayTimeline::lastAction() const {
    return shownCount == 0 ? -1 : rec.actions[shownCount - 1].code;
}

std::string ReplayTimeline::lastNotation() const {
    return shownCount == 0 ? std::string() : actionNotation(previous, lastAction());
}
