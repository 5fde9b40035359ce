#include "match/core/action_channel.h"

#include "rules/actions.h"

ActionChannel::ActionChannel(Position& position, PlayObserver* observer)
    : pos(position), observer(observer) {
    history.fill(-1);
}

bool ActionChannel::isLocal(std::uint8_t side) const {
    if (side == computerSide) return false;
    return side ? firstPeer == -1 : secondPeer == -1;
}

void ActionChannel::record(ActionCode code) {
    history[historyNext] = code;
    historyNext = (historyNext + 1) % static_cast<int>(history.size());
}

ActionCode ActionChannel::lastRecorded() const {
    int i = historyNext == 0 ? static_cast<int>(history.size()) - 1 : historyNext - 1;
    return history[i];
}

std::optional<CodeError> ActionChannel::applyCode(ActionCode code) {
    PlayOutcome outcome;
    if (auto error = ::applyCode(pos, code, &outcome)) return error;
    if (recorder) recorder->onPlayed(code, outcome);
    if (observer) observer->onPlayed(code, outcome);
    return std::nullopt;
}

std::optional<CodeError> ActionChannel::submit(ActionCode code) {
    if (auto error = checkCodeStructure(pos, code)) return error;
    // The peer hears of the action before this PC shows its consequences.
    if (link) link->send(code);
    record(code);
    return applyCode(lastRecorded());
}

std::optional<CodeError> ActionChannel::recordAndApply(ActionCode code) {
    if (auto error = checkCodeStructure(pos, code)) return error;
    record(code);
    return applyCode(lastRecorded());
}

int ActionChannel::pollPeer() {
    return link ? link->poll(*this) : 0;
}

SetupStatus ActionChannel::loadSetup(const std::filesystem::path& boardFile,
                                     const std::function<bool()>& keepGoing) {
    auto pass = [this](ActionCode code) {
        record(code);
        if (link) link->send(code);
        (void)applyCode(lastRecorded());
    };

    if (boardFile.empty()) {
        if (!link) {
            pass(EndOfSetupCode);
            return SetupStatus::CannotOpen;
        }
        while (!keepGoing || keepGoing()) {
            if (pollPeer() == 1) return SetupStatus::Complete;
        }
        return SetupStatus::Closed;
    }

    return readSetup(boardFile, pass, keepGoing).status;
}
