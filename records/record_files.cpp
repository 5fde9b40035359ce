/*
 * Keeps the choice of records folder and claims a new, uniquely named file for each record. The
 * folder is a process-wide setting: setRecordsFolder replaces it, and recordsFolder reads it,
 * falling back to "records" under the working directory while it is empty. claimRecordPath builds
 * names from recordFileStem and takes the first one that exclusive creation succeeds on.
 */
#include "records/record_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// A function-local static, built on the first call; an empty path means no folder was chosen.
std::filesystem::path& chosenRecordsFolder() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

std::filesystem::path recordsFolder() {
    if (!chosenRecordsFolder().empty()) return chosenRecordsFolder();
    return std::filesystem::current_path() / "records";
}

void setRecordsFolder(const std::filesystem::path& folder) {
    chosenRecordsFolder() = folder;
}

std::string recordFileStem(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    // The stamp has 15 characters, so the buffer always holds it with its terminator.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

std::optional<std::filesystem::path> claimRecordPath(const std::filesystem::path& folder,
                                                     std::time_t when, int* error) {
    const std::string stem = recordFileStem(when);
    // n = 1 is the bare stem; later tries add "-2" and up to "-9999", so at most 9999 names are
    // tried.
    for (int n = 1; n < 10000; ++n) {
        const std::filesystem::path path =
            folder /
            (n == 1 ? stem + recordExtension : stem + "-" + std::to_string(n) + recordExtension);
        // "x": created here or not at all, never opened where anything of that name exists (a
        // link that leads nowhere included).
        if (std::FILE* f = std::fopen(path.c_str(), "wbx")) {
            std::fclose(f);
            return path;
        }
        // Any failure other than a taken name, such as a missing folder or no permission, ends the
        // search at once with that errno.
        if (errno != EEXIST) {
            if (error) *error = errno;
            return std::nullopt;
        }
    }
    // Every name from the bare stem to "-9999" was taken.
    if (error) *error = EEXIST;
    return std::nullopt;
}
