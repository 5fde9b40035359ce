#include "records/record_files.h"

namespace {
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
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

std::filesystem::path freshRecordPath(const std::filesystem::path& folder, std::time_t when) {
    const std::string stem = recordFileStem(when);
    std::filesystem::path path = folder / (stem + recordExtension);
    std::error_code ec;
    // A name that cannot be looked at (no permission) counts as free: the write then fails and
    // says why, instead of this loop running on.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(path, ec)) && n < 10000;
         ++n)
        path = folder / (stem + "-" + std::to_string(n) + recordExtension);
    return path;
}
