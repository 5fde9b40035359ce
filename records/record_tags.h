#pragma once
// The checks of a game record's lines that need no position: UTF-8 text, tag keys and the
// values of the tags every record carries; and how a file's name is spelled in a tag. Used by
// the record reader and writer (records/record.h) and by those who fill in the tags.

#include <optional>
#include <string>
#include <string_view>

#include "records/record.h"

// The tags every record has, in the order the writer expects them.
inline constexpr std::string_view requiredRecordTags[] = {"Date", "First", "Second", "Formation",
                                                          "Result"};

// Why a line is not acceptable text: not UTF-8, or a control character other than a tab.
std::optional<RecordFault> checkRecordLineText(std::string_view line);
// True for a key of letters, digits, '-' and '_' that starts with a letter.
bool isRecordTagKey(std::string_view key);
// Why a required tag's value is wrong (nothing for a good value or another tag):
//   Date       YYYY-MM-DDTHH:MM:SS, optionally followed by Z or an offset +HH:MM / -HH:MM
//   First, Second
//              "human", "computer L" with a level 1..99, or "online ADDRESS" (no spaces)
//   Formation  a file name: not empty, no '/' or '\', not "." or ".."
//   Result     "first", "second", "draw", "undecidable" or "*"
//   Termination
//              "standstill", "resign" or "time" (how a decided match ended, when it was not
//              by a king)
//   TimeControl  a time control as records/time_control.h spells it
// (BadDate, BadPlayer, BadFormation, BadResult, BadTermination, BadTimeControl).
std::optional<RecordFault> checkRecordTagValue(std::string_view key, std::string_view value);

// The spelling of a file's name in a tag (Formation, Source). A name may hold any byte but '/'
// and NUL (a file from another PC, a name saved with a leading space), while a record is UTF-8
// text whose tag values lose the spaces at their ends. So every byte that would not read back as
// itself is written as '%' and two upper-case hex digits: bytes outside valid UTF-8, control
// characters, '%', '/', '\', and spaces at either end ("%20castle.board", "caf%E9.board"). Any
// other name is written as it is.
std::string fileNameTag(std::string_view name);
// The name a tag spells: each '%' with two hex digits after it becomes that byte; everything else
// stays. fileNameFromTag(fileNameTag(name)) == name for every name.
std::string fileNameFromTag(std::string_view value);
