#include "match/core/action_channel.h"

#include <cassert>

#include "formations/core/board_file.h"
#include "match/core/legal_actions.h"
#include "match/core/match_board.h"

ActionChannel::ActionChannel() { history.fill(-1); }

bool ActionChannel::isLocal(std::uint8_t side) const
{
    return side ? firstPeer == -1 : secondPeer == -1;
}

void ActionChannel::record(ActionCode code)
{
    history[historyNext] = code;
    historyNext = (historyNext + 1) % static_cast<int>(history.size());
}

ActionCode ActionChannel::lastRecorded() const
{
    int i = historyNext == 0 ? static_cast<int>(history.size()) - 1 : historyNext - 1;
    return history[i];
}

std::optional<CodeError> ActionChannel::applyCode(ActionCode code)
{
    assert(board);
    if (auto error = checkCodeStructure(*board, code)) return error;
    CodeFields f = decodeCode(code);
    switch (f.type) {
    case Move: board->applyMove(f.kind, f.d3, f.d2, f.d1, f.d0); break;
    case Drop: board->applyDrop(f.kind, f.d1, f.d0); break;
    case Place: board->applyPlace(f.kind, f.side, f.d1, f.d0); break;
    case SetHandCount: board->applySetHandCount(f.kind, 10 * f.d1 + f.d0, f.side); break;
    default: break;  // the end marker changes nothing
    }
    return std::nullopt;
}

std::optional<CodeError> ActionChannel::submit(int type, int kind, int d3, int d2, int d1, int d0)
{
    assert(board);
    ActionCode code = encodeCode(type, kind, d3, d2, d1, d0);
    if (auto error = checkCodeStructure(*board, code)) return error;
    // The peer hears of the action before this PC shows its consequences.
    if (link) link->send(code);
    record(code);
    return applyCode(lastRecorded());
}

std::optional<CodeError> ActionChannel::recordAndApply(ActionCode code)
{
    assert(board);
    if (auto error = checkCodeStructure(*board, code)) return error;
    record(code);
    return applyCode(lastRecorded());
}

int ActionChannel::pollPeer() { return link ? link->poll(*this) : 0; }

SetupStatus ActionChannel::loadSetup(const std::filesystem::path& boardFile,
                                     const std::function<bool()>& keepGoing)
{
    assert(board);
    auto pass = [this](ActionCode code) {
        record(code);
        if (link) link->send(code);
        applyCode(lastRecorded());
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

    BoardFileStatus status = readBoardFile(
        boardFile,
        [&](ActionCode code) {
            if (!checkSetupCode(code)) pass(code);
        },
        keepGoing);
    switch (status) {
    case BoardFileStatus::Closed: return SetupStatus::Closed;
    case BoardFileStatus::Complete: pass(EndOfSetupCode); return SetupStatus::Complete;
    case BoardFileStatus::Truncated: pass(EndOfSetupCode); return SetupStatus::Truncated;
    case BoardFileStatus::CannotOpen: pass(EndOfSetupCode); return SetupStatus::CannotOpen;
    }
    return SetupStatus::CannotOpen;
}
