#pragma once
// What the command-line tools share: a formation's setup read from a .board file as a match
// reads it, with the reason when it cannot be read, and strict decimal numbers from arguments.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class ActionChannel;

// Reads the setup of `file` into `channel` as a match does (ActionChannel::loadSetup): the
// valid setup codes in file order, invalid records skipped, then the end of the setup. When the
// file cannot be read, the reason as "FILE: why", and the channel's position is no formation
// (untouched, or an empty setup ended). `truncated`, when given, tells whether the file ended
// without its end marker (what came before it was applied).
std::optional<std::string> loadFormationFile(ActionChannel& channel,
                                             const std::filesystem::path& file,
                                             bool* truncated = nullptr);

// The whole of `text` as a decimal integer (an optional '-', digits, nothing else) that fits a
// long long; false for anything else, an empty text included.
bool parseDecimal(std::string_view text, long long& out);
