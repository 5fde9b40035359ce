#pragma once
// Writing a file whole or not at all. The player's formations and settings must never be left
// half written by a full disk, a crash or a second copy of the game saving at the same moment:
// every save goes to a new temporary file beside the target and is renamed over it only once
// all of it is on the disk. No SDL here, so the command-line tools save the same way.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace platform {

// Why a file could not be written: the step that failed, the system's error number and the
// file. Worded when it is shown (text() in the player's language, english() for logs and the
// command-line tools), so a write on another thread need not touch the catalogs.
struct WriteFailure {
    enum class Step : std::uint8_t {
        Create,   // the temporary file beside the target
        Write,    // writing, syncing or closing it (a full disk)
        Replace,  // renaming it over the target
    };
    Step step = Step::Write;
    int error = 0;  // errno
    std::filesystem::path path;

    // "cannot write <path>: <reason>" in the player's language (the system's reason too, for
    // the usual ones; the rest keep the system's words).
    std::string text() const;
    // The same in English, with the system's own words for the reason.
    std::string english() const;
};

// Makes `bytes` the whole content of `path`: writes them into a new temporary file in the same
// folder (every write checked, then synced to the disk) and renames it over `path`. A file
// being replaced keeps its permissions. Safe to call from several threads at once. True when
// `path` now holds exactly `bytes`. On failure false, with the reason in `failure` when given;
// an existing file of that name is then left as it was and no temporary file stays behind.
[[nodiscard]] bool writeFileWhole(const std::filesystem::path& path,
                                  std::span<const std::uint8_t> bytes, WriteFailure* failure);
// The same, with the reason worded in the player's language (WriteFailure::text) in `error`.
// For the game's own thread; the tools and other threads take the WriteFailure.
[[nodiscard]] bool writeFileWhole(const std::filesystem::path& path,
                                  std::span<const std::uint8_t> bytes,
                                  std::string* error = nullptr);

// A fresh name for a temporary file, hidden from the file lists. No two calls get the same one,
// whether from two threads of this process or from two processes (its process id is part of
// it); a file left behind under such a name by a process long gone is still refused, as the
// temporary file is created exclusively.
std::string temporaryFileName();

}  // namespace platform
