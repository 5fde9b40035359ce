/*
 * Keeps a ring of the last 512 recorded codes and plays codes on the position, telling the
 * observer each played code with its outcome. recordAndApply runs the structural check before
 * recording, so a refused code leaves the ring untouched.
 */
#include "match/core/action_channel.h"

#include "rules/actions.h"

ActionChannel::ActionChannel(Position& position, PlayObserver* observer)
    : pos(position), observer(observer) {
    ring.fill(-1);
}

void ActionChannel::record(ActionCode code) {
    ring[static_cast<std::size_t>(next)] = code;
    next = (next + 1) % static_cast<int>(ring.size());
}

ActionCode ActionChannel::lastRecorded() const {
    // Steps back one from the write index, wrapping from 0 to 511; before anything was written,
    // that slot still holds the -1 from fill.
    const int i = next == 0 ? static_cast<int>(ring.size()) - 1 : next - 1;
    return ring[static_cast<std::size_t>(i)];
}

std::optional<CodeError> ActionChannel::applyCode(ActionCode code) {
    PlayOutcome outcome;
    if (auto error = ::applyCode(pos, code, &outcome)) return error;
    if (observer) observer->onPlayed(code, outcome);
    return std::nullopt;
}

std::optional<CodeError> ActionChannel::recordAndApply(ActionCode code) {
    if (auto error = checkCodeStructure(pos, code)) return error;
    record(code);
    return applyCode(code);
}
