/*
 * Reads a formation's setup from a board file through readBoardFile. Each code that checkSetupCode
 * does not flag goes to a callback, followed by the end marker. readFormationSetup feeds those
 * codes straight into a Position.
 */
#include "formations/core/setup_reader.h"

#include <cstring>

#include "formations/core/board_file.h"
#include "rules/actions.h"
#include "rules/play.h"

SetupRead readSetup(const std::filesystem::path& file, const std::function<void(ActionCode)>& pass,
                    const std::function<bool()>& keepGoing) {
    SetupRead read;
    const BoardFileStatus status = readBoardFile(
        file,
        [&](ActionCode code) {
            // Only codes for which checkSetupCode returns false reach pass; the rest are dropped
            // here.
            if (!checkSetupCode(code)) pass(code);
        },
        keepGoing, nullptr, &read.openError);
    switch (status) {
    // Closed returns before the end marker, so a closed window passes nothing more; every other
    // status falls through to it.
    case BoardFileStatus::Closed: read.status = SetupStatus::Closed; return read;
    case BoardFileStatus::Complete: read.status = SetupStatus::Complete; break;
    case BoardFileStatus::Truncated: read.status = SetupStatus::Truncated; break;
    case BoardFileStatus::CannotOpen: read.status = SetupStatus::CannotOpen; break;
    }
    pass(EndOfSetupCode);
    return read;
}

std::string cannotReadReason(const std::filesystem::path& file, int openError) {
    return file.string() + ": " + (openError ? std::strerror(openError) : "cannot be read");
}

std::optional<std::string> readFormationSetup(Position& pos, const std::filesystem::path& file,
                                              bool* truncated) {
    // Cleared first, so a file that cannot be opened, which returns early, reports not truncated.
    if (truncated) *truncated = false;
    // Every code passed has passed checkSetupCode, so none is refused.
    const SetupRead read = readSetup(file, [&pos](ActionCode code) { (void)applyCode(pos, code); });
    if (read.status == SetupStatus::CannotOpen) return cannotReadReason(file, read.openError);
    if (truncated) *truncated = read.status == SetupStatus::Truncated;
    return std::nullopt;
}
