#include "tools/common/formation_file.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "match/core/action_channel.h"

std::optional<std::string> loadFormationFile(ActionChannel& channel,
                                             const std::filesystem::path& file, bool* truncated) {
    if (truncated) *truncated = false;
    // The channel only says the file could not be opened; opening it here first gives the
    // system's reason (no such file, permission denied).
    std::FILE* probe = std::fopen(file.c_str(), "rb");
    if (!probe) {
        return file.string() + ": " + std::strerror(errno);
    }
    std::fclose(probe);
    const SetupStatus status = channel.loadSetup(file);
    if (status == SetupStatus::CannotOpen) return file.string() + ": cannot be read";
    if (truncated) *truncated = status == SetupStatus::Truncated;
    return std::nullopt;
}

bool parseDecimal(std::string_view text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}
