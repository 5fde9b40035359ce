#pragma once
// A game record: one match as UTF-8 text with LF line ends, enough to replay it without any
// other file. Read and written here as text; the caller stores it (platform::writeFileWhole).
//
//   kolvaro-record 1                     line 1: the format and its version
//   Date: 2026-12-16T00:40:12+09:00      tag lines "Key: value", before the setup
//   First: human                         human | computer L (level) | online ADDRESS
//   Second: computer 3
//   Formation: 本将棋.board               the formation's file name (a name, not a path)
//   Result: *                            first | second | draw | undecidable | * (unfinished)
//   Termination: standstill              only on a match that did not end by a king: standstill
//                                        (with draw), resign or time (with first or second)
//   TimeControl: byoyomi 600 3x30        optional: how the match was timed (time_control.h)
//   setup:                               the setup codes in decimal, any number a line,
//   30000000 30010000 ...                ending with 99999999
//   ... 99999999
//   4645 SPe3-e4                         one action a line: decimal code, notation,
//   4243 SPe7-e6 ; a comment             an optional "; comment"; a timed match's actions
//   2625 SPc3-c4 ; [time 12.345]         begin it with their thinking time
//
// The Result is checked against the actions: it must be the result their final position has
// (resultTagFor), with two exceptions. A record whose Termination is resign or time was decided
// off the board: its actions leave the match running and its Result is first or second. And
// "*" without a Termination is taken for a record whose actions end in a standstill, as records
// were written before a standstill ended the match (recordResult reads it as the draw it is).
//
// Lines starting with '#' and blank lines are ignored everywhere after line 1; a CR before the
// LF and a UTF-8 byte order mark are tolerated. Tag keys are letters, digits, '-' and '_',
// starting with a letter; unknown tags are kept; each key appears once. The reader takes each
// action's code and checks it with the rules; the notation (see records/notation.h) is there
// for people and is written afresh by the writer. A record is at most maxRecordBytes bytes, a
// line at most maxLineBytes, with at most maxSetupCodes setup codes and maxActions actions.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/action_code.h"
#include "rules/position.h"

constexpr std::size_t maxRecordBytes = 8u << 20;
constexpr std::size_t maxLineBytes = 4096;
constexpr std::size_t maxSetupCodes = 131072;
constexpr std::size_t maxActions = 100000;
constexpr int recordVersion = 1;

struct RecordTag {
    std::string key;
    std::string value;
};

struct RecordedAction {
    ActionCode code = 0;
    std::string comment;  // without the ';' and the space after it; may be empty
};

struct GameRecord {
    std::vector<RecordTag> tags;          // in file order
    std::vector<ActionCode> setup;        // ends with EndOfSetupCode
    std::vector<RecordedAction> actions;  // the match's Moves and Drops, in order

    // The value of a tag, or null when the record has none.
    const std::string* tag(std::string_view key) const;
    // Sets a tag's value, appending the tag when it is new.
    void setTag(std::string_view key, std::string value);
    // Removes a tag; nothing happens when the record has none.
    void removeTag(std::string_view key);
};

// Why a record was refused, as a kind that each caller puts in its own words: the game in the
// player's language, the command-line tools in English (RecordError::text).
enum class RecordFault : std::uint8_t {
    NoSuchFile,
    NotRegularFile,  // a folder, a pipe or a device
    CannotRead,
    TooLarge,          // number: the file's size in MiB, 0 when the size is not known
    LineTooLong,       // longer than maxLineBytes
    ControlCharacter,  // a control character other than a tab
    NotUtf8,
    Empty,
    NoSetupLine,             // the record ends among its tags
    SetupUnended,            // the setup ends without 99999999
    OtherVersion,            // detail: the version the record names
    NotARecord,              // line 1 is not "kolvaro-record 1"
    MissingTag,              // detail: the key
    RepeatedTag,             // detail: the key
    NotATagLine,             // neither "Key: value" nor "setup:"
    BadDate,                 // the Date tag's value
    BadPlayer,               // detail: the key (First or Second)
    BadFormation,            // a path instead of a file name
    BadResult,               // the Result tag's value
    BadTermination,          // the Termination tag's value
    BadTimeControl,          // the TimeControl tag's value (records/time_control.h)
    ResultNotReached,        // detail: the result the actions reach (the Result tag's line)
    StandstillNotReached,    // detail: the result the actions reach instead of a standstill
    TerminationEndsMatch,    // detail: the termination; the actions decide the match themselves
    TerminationNeedsWinner,  // detail: the termination (resign, time) of a Result with no winner
    AfterEndOfSetup,         // something after 99999999 on its line
    SetupNotNumber,          // detail: the word
    SetupCodeRefused,        // detail: the code; codeError
    TooManySetupCodes,       // more than maxSetupCodes
    ActionNotNumber,         // detail: the word
    ActionLineShape,         // more than a code, a notation and a comment
    TooManyActions,          // more than maxActions
    ActionRefused,           // number: the action's 1-based place; detail: the code; codeError
    WouldNotReadBack,        // the writer's check: a tag or comment would read back otherwise
};

// Why a record was refused: the 1-based line, 0 when the refusal concerns the whole file.
struct RecordError {
    int line = 0;
    RecordFault fault = RecordFault::NotARecord;
    std::string detail;      // a word, key or version taken from the record (see above)
    std::size_t number = 0;  // a count (see above)
    CodeError codeError = CodeError::NotLegal;  // for SetupCodeRefused and ActionRefused
    // In English, "line N: reason", or the reason alone for line 0.
    std::string text() const;
};
// The reason of `fault` in English, without the line.
std::string recordFaultText(const RecordError& error);

// Parses and checks a record: the version line, every tag line and the required tags (Date,
// First, Second, Formation, Result, with the values above), every setup code (checkSetupCode),
// every action (checkPlayCode on the position the actions before it made) and then the Result
// and Termination against the final position (on the line of the tag at fault). The first
// mistake is returned with its line; `out` is then unspecified.
[[nodiscard]] std::optional<RecordError> parseRecord(std::string_view text, GameRecord& out);
// Reads a record file and parses it. A file that is no regular file or longer than
// maxRecordBytes is refused before its content is read.
[[nodiscard]] std::optional<RecordError> readRecordFile(const std::filesystem::path& path,
                                                        GameRecord& out);
// The position after the setup and the first `count` actions, or nothing when `count` exceeds
// the actions or a code on the way is refused by the rules.
std::optional<Position> positionAfter(const GameRecord& record, std::size_t count);
// The text of a record, each action with its notation. Nothing, with the reason in `error`,
// when the record would not read back (parseRecord is its check): a missing or malformed tag, a
// line break in a value or comment, a refused code, a text over the limits.
std::optional<std::string> recordText(const GameRecord& record, RecordError* error = nullptr);

// The Result tag's value for a final position: "first" or "second" once a side has won, "draw"
// when the match stands still, "undecidable" while a match that can never be decided (a side
// had no king after the setup) runs, else "*".
std::string resultTagFor(const Position& pos);
// Sets the Result of a record whose actions end in `pos`, with Termination: standstill for a
// standstill (and no Termination otherwise).
void setResultTags(GameRecord& record, const Position& pos);
// What a checked record's result is, given the position its actions end in: its Result, except
// "draw" for an older record that says "*" where its actions end in a standstill.
std::string recordResult(const GameRecord& record, const Position& finalPosition);
// A Date tag's value: the local time of `when` in ISO 8601 with its UTC offset,
// "2026-12-16T00:40:12+09:00".
std::string dateTagFor(std::time_t when);
