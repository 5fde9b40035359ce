#pragma once
// ReplayTimeline: one game record as a row of positions the replay viewer steps through. It keeps
// the position shown and, every `checkpointEvery` actions, a copy of the position there, so a step
// forward plays one action and any other jump replays at most checkpointEvery actions from the
// nearest copy instead of the whole match from its setup.

#include <cstddef>
#include <vector>

#include "records/record.h"
#include "rules/action_code.h"
#include "rules/position.h"

class ReplayTimeline {
public:
    static constexpr std::size_t checkpointEvery = 32;

    // The record is assumed checked (parseRecord / readRecordFile passed): every action legal.
    explicit ReplayTimeline(GameRecord record);

    // The number of actions in the record.
    std::size_t size() const { return rec.actions.size(); }
    // The number of actions played in the position shown, 0 (the setup) .. size().
    std::size_t shown() const { return shownCount; }
    const Position& position() const { return current; }
    // The position before the last action shown (the setup itself at 0).
    const Position& beforeLast() const { return previous; }
    // Shows the position after `count` actions, clamped to 0..size().
    void goTo(std::size_t count);
    void forward() { goTo(shownCount + 1); }
    void back() { goTo(shownCount == 0 ? 0 : shownCount - 1); }

    // The code of the last action shown, or -1 at the setup.
    ActionCode lastAction() const;
    // The readable notation of the last action shown, empty at the setup.
    std::string lastNotation() const;
    const GameRecord& record() const { return rec; }

    // Actions played since construction, setup excluded: what stepping has cost.
    std::size_t actionsReplayed() const { return played; }

private:
    // Plays action `index` (0-based) on `pos`.
    void playAction(Position& pos, std::size_t index);
    // The checkpoint of index k (the position after k * checkpointEvery actions), made on demand.
    const Position& checkpoint(std::size_t k);

    GameRecord rec;
    std::vector<Position> checkpoints;  // [k]: after k * checkpointEvery actions
    Position current, previous;
    std::size_t shownCount = 0;
    std::size_t played = 0;
};
