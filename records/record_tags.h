#pragma once
// The checks of a game record's lines that need no position: UTF-8 text, tag keys and the
// values of the tags every record carries. Used by the record reader (records/record.h).

#include <optional>
#include <string>
#include <string_view>

// The tags every record has, in the order the writer expects them.
inline constexpr std::string_view requiredRecordTags[] = {"Date", "First", "Second", "Formation",
                                                          "Result"};

// Why a line is not acceptable text: not UTF-8, or a control character other than a tab.
std::optional<std::string> checkRecordLineText(std::string_view line);
// True for a key of letters, digits, '-' and '_' that starts with a letter.
bool isRecordTagKey(std::string_view key);
// Why a required tag's value is wrong (nothing for a good value or another tag):
//   Date       YYYY-MM-DDTHH:MM:SS, optionally followed by Z or an offset +HH:MM / -HH:MM
//   First, Second
//              "human", "computer L" with a level 1..99, or "online ADDRESS" (no spaces)
//   Formation  a file name: not empty, no '/' or '\', not "." or ".."
//   Result     "first", "second", "undecidable" or "*"
std::optional<std::string> checkRecordTagValue(std::string_view key, std::string_view value);
