#pragma once
// SetupReader: a formation's setup read from a .board file as a match plays it. The match's
// channel and the command-line tools both read a setup here, so they take the same codes from
// the same file and give the same reason when they cannot.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "rules/action_code.h"
#include "rules/position.h"

// How a setup read from a file ended.
enum class SetupStatus {
    Complete,    // ended at the end marker
    CannotOpen,  // the file could not be opened ("error!" on the debug text); nothing applied
    Truncated,   // the file ended without the marker or mid-record; what came before applied
    Closed,      // the window was closed while reading
};

// What reading a setup found: how it ended, and for a file that could not be opened the
// system's error number (EISDIR for a folder).
struct SetupRead {
    SetupStatus status = SetupStatus::CannotOpen;
    int openError = 0;
};

// Passes the setup of `file` to `pass`: each valid setup code (checkSetupCode) in file order,
// invalid records skipped, then the end marker after a Complete or Truncated read and also
// when the file cannot be opened, so that whoever waits for the setup always sees it end.
// `keepGoing`, when given, is asked before each record; Closed passes nothing more.
SetupRead readSetup(const std::filesystem::path& file, const std::function<void(ActionCode)>& pass,
                    const std::function<bool()>& keepGoing = {});

// Why `file` could not be read, as "FILE: why" in the system's words for `openError` (the
// SetupRead's), or "FILE: cannot be read" without one.
std::string cannotReadReason(const std::filesystem::path& file, int openError);

// Reads the setup of `file` into `pos` (assumed to be before its setup, as Position::start()
// gives it) and ends the setup. When the file cannot be read, the reason as "FILE: why" with
// the system's words; `pos` then holds an empty setup, ended. `truncated`, when given, tells
// whether the file ended without its end marker (what came before it was applied).
std::optional<std::string> readFormationSetup(Position& pos, const std::filesystem::path& file,
                                              bool* truncated = nullptr);
