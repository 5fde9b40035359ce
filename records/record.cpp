/*
 * Reads and writes game records: a version line, tags, a "setup:" block of decimal codes ending in
 * the end-of-setup code, then one action per line. RecordParser walks the lines through the states
 * Version, Tags, Setup and Actions. It plays each setup code and action on a position as it goes,
 * so every code is checked where it is played, and at the end it checks Result and Termination
 * against the final position. recordText writes the same form and parses its own output back,
 * refusing any record that would not read back unchanged.
 */
#include "records/record.h"

#include <charconv>
#include <fstream>

#include "records/notation.h"
#include "records/record_tags.h"
#include "rules/actions.h"
#include "rules/play.h"

namespace {

// It must match the whole first line; no trimming is done.
constexpr std::string_view versionLine = "kolvaro-record 1";
constexpr std::string_view spaces = " \t";

std::string_view trim(std::string_view s) {
    // An all-blank view gives an empty one; for example "  a b\t" gives "a b".
    const std::size_t begin = s.find_first_not_of(spaces);
    if (begin == std::string_view::npos) return {};
    return s.substr(begin, s.find_last_not_of(spaces) - begin + 1);
}

// The next whitespace-separated word of `rest`, taken off its front.
std::string_view nextWord(std::string_view& rest) {
    // For example, rest "  12 SPc3-c4" gives "12" and leaves " SPc3-c4"; an empty word means
    // nothing is left.
    rest = trim(rest);
    const std::size_t end = std::min(rest.find_first_of(spaces), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest = rest.substr(end);
    return word;
}

// A decimal code: optional '-', digits, within 32 bits.
std::optional<ActionCode> parseCode(std::string_view word) {
    // The value is parsed as 64-bit, so values just past 32 bits fail the range check instead of
    // wrapping. An empty word, a leading '+' or "12x" also fail.
    long long value = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || ec != std::errc() || ptr != word.data() + word.size() ||
        value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<ActionCode>(value);
}

std::string shortQuoted(std::string_view s) {
    // For example, a 50-character text shows its first 40 characters followed by "...".
    return "\"" + std::string(s.substr(0, 40)) + (s.size() > 40 ? "...\"" : "\"");
}

// A refusal; the part of the record it quotes is cut to a length a line can show.
RecordError refusal(int line, RecordFault fault, std::string_view detail = {},
                    std::size_t number = 0, CodeError codeError = CodeError::NotLegal) {
    // 41 characters are kept, so shortQuoted can still see that the text ran past 40 and add
    // "...".
    return {line, fault, std::string(detail.substr(0, 41)), number, codeError};
}

// Reads a record line by line, checking each line against the position built so far.
class RecordParser {
public:
    // Clears the output first; after a refusal it holds what was read up to that point.
    explicit RecordParser(GameRecord& out) : rec(out) { rec = GameRecord(); }

    std::optional<RecordError> parse(std::string_view text) {
        // The size is checked before any line is split.
        if (text.size() > maxRecordBytes) return fail(0, RecordFault::TooLarge);
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        while (!text.empty()) {
            // The last line may lack '\n'. The remove is bounded, so "a\nb" gives the lines "a"
            // and "b", and "a\n" gives only "a".
            const std::size_t end = std::min(text.find('\n'), text.size());
            std::string_view line = text.substr(0, end);
            text.remove_prefix(std::min(end + 1, text.size()));
            ++lineNo;
            if (line.size() > maxLineBytes) return fail(lineNo, RecordFault::LineTooLong);
            // The '\r' is stripped after the length check, so CRLF files read like LF ones.
            if (line.ends_with('\r')) line.remove_suffix(1);
            if (auto why = checkRecordLineText(line)) return fail(lineNo, *why);
            if (auto error = parseLine(line)) return error;
        }
        if (lineNo == 0 || state == State::Version) return fail(1, RecordFault::Empty);
        if (state == State::Tags) return fail(lineNo, RecordFault::NoSetupLine);
        if (state == State::Setup) return fail(lineNo, RecordFault::SetupUnended);
        return checkResult();
    }

private:
    enum class State { Version, Tags, Setup, Actions };

    static RecordError fail(int line, RecordFault fault, std::string_view detail = {},
                            std::size_t number = 0, CodeError codeError = CodeError::NotLegal) {
        return refusal(line, fault, detail, number, codeError);
    }

    // The Result and Termination tags against the position the actions end in.
    std::optional<RecordError> checkResult() const {
        const std::string& claimed = *rec.tag("Result");
        const std::string reached = resultTagFor(pos);
        const std::string* termination = rec.tag("Termination");
        // standstill requires a final position that stands still. resign or time requires a match
        // that is still running and a named winner. For example, Termination resign with Result
        // first is accepted even though the actions reach "*".
        if (termination) {
            if (*termination == "standstill" && !pos.standsStill())
                return fail(terminationLine, RecordFault::StandstillNotReached, reached);
            if (*termination != "standstill") {
                // Decided off the board: a resignation or a time loss.
                if (!pos.running)
                    return fail(terminationLine, RecordFault::TerminationEndsMatch, *termination);
                if (claimed != "first" && claimed != "second")
                    return fail(resultLine, RecordFault::TerminationNeedsWinner, *termination);
                return std::nullopt;
            }
        }
        // Older records say "*" where the match stood still, and name no termination.
        if (claimed == reached || (claimed == "*" && !termination && pos.standsStill()))
            return std::nullopt;
        return fail(resultLine, RecordFault::ResultNotReached, reached);
    }

    std::optional<RecordError> parseLine(std::string_view line) {
        if (state == State::Version) {
            // The state moves on whether or not the line matches; a mismatch ends the parse
            // anyway.
            state = State::Tags;
            if (line == versionLine) return std::nullopt;
            if (line.starts_with("kolvaro-record "))
                return fail(lineNo, RecordFault::OtherVersion, line.substr(15));
            return fail(lineNo, RecordFault::NotARecord);
        }
        const std::string_view body = trim(line);
        if (body.empty() || body.starts_with('#')) return std::nullopt;
        if (state == State::Tags) {
            if (body.starts_with("setup:")) {
                // The required tags are checked once, when "setup:" arrives. Codes that follow it
                // on the same line are read too.
                for (std::string_view key : requiredRecordTags)
                    if (!rec.tag(key)) return fail(lineNo, RecordFault::MissingTag, key);
                state = State::Setup;
                return parseSetup(body.substr(6));
            }
            // Passed untrimmed, so the key is exactly what precedes the colon.
            return parseTag(line);
        }
        if (state == State::Setup) return parseSetup(body);
        return parseAction(body);
    }

    std::optional<RecordError> parseTag(std::string_view line) {
        const std::size_t colon = line.find(':');
        const std::string_view key = colon == std::string_view::npos ? line : line.substr(0, colon);
        if (colon == std::string_view::npos || !isRecordTagKey(key))
            return fail(lineNo, RecordFault::NotATagLine);
        const std::string_view value = trim(line.substr(colon + 1));
        // A repeated key is refused before its value is checked.
        if (rec.tag(key)) return fail(lineNo, RecordFault::RepeatedTag, key);
        if (auto why = checkRecordTagValue(key, value)) return fail(lineNo, *why, key);
        // The lines are kept so that result faults point at the tag lines.
        if (key == "Result") resultLine = lineNo;
        if (key == "Termination") terminationLine = lineNo;
        rec.tags.push_back({std::string(key), std::string(value)});
        return std::nullopt;
    }

    std::optional<RecordError> parseSetup(std::string_view rest) {
        for (std::string_view word = nextWord(rest); !word.empty(); word = nextWord(rest)) {
            // A line may hold several codes; any code after the end-of-setup code on the same line
            // is refused. The next nonblank line goes to parseAction.
            if (state != State::Setup) return fail(lineNo, RecordFault::AfterEndOfSetup);
            const std::optional<ActionCode> code = parseCode(word);
            if (!code) return fail(lineNo, RecordFault::SetupNotNumber, word);
            if (auto error = checkSetupCode(*code))
                return fail(lineNo, RecordFault::SetupCodeRefused, word, 0, *error);
            // The limit is checked before the push, so at most maxSetupCodes are kept.
            if (rec.setup.size() >= maxSetupCodes)
                return fail(lineNo, RecordFault::TooManySetupCodes);
            rec.setup.push_back(*code);
            // Each setup code is played at once, so later codes and actions are checked against
            // the position built so far.
            play(pos, *code);
            if (*code == EndOfSetupCode) state = State::Actions;
        }
        return std::nullopt;
    }

    std::optional<RecordError> parseAction(std::string_view rest) {
        // The comment is everything after the first ';', trimmed. For example, "12 SPc3-c4 ; good"
        // gives code 12, notation "SPc3-c4" and comment "good".
        const std::size_t semicolon = std::min(rest.find(';'), rest.size());
        std::string comment(trim(rest.substr(std::min(semicolon + 1, rest.size()))));
        rest = rest.substr(0, semicolon);
        const std::string_view word = nextWord(rest);
        const std::optional<ActionCode> code = parseCode(word);
        // An empty code word, as on "; text", is quoted as "; ".
        if (!code) return fail(lineNo, RecordFault::ActionNotNumber, word.empty() ? "; " : word);
        const std::string_view notation = nextWord(rest);
        // The notation is only shape-checked, never compared with the code: one optional word, not
        // starting with '-' or a digit, and nothing after it.
        if ((!notation.empty() &&
             (notation[0] == '-' || (notation[0] >= '0' && notation[0] <= '9'))) ||
            !trim(rest).empty())
            return fail(lineNo, RecordFault::ActionLineShape);
        if (rec.actions.size() >= maxActions) return fail(lineNo, RecordFault::TooManyActions);
        if (auto error = checkPlayCode(pos, *code))
            return fail(lineNo, RecordFault::ActionRefused, word, rec.actions.size() + 1, *error);
        rec.actions.push_back({*code, std::move(comment)});
        play(pos, *code);
        return std::nullopt;
    }

    GameRecord& rec;
    Position pos = Position::start();
    State state = State::Version;
    int lineNo = 0;
    int resultLine = 0, terminationLine = 0;
};

bool sameRecord(const GameRecord& a, const GameRecord& b) {
    // Fields are compared one by one, with tags in order; recordText uses this for its read-back
    // check.
    if (a.setup != b.setup || a.tags.size() != b.tags.size() ||
        a.actions.size() != b.actions.size())
        return false;
    for (std::size_t i = 0; i < a.tags.size(); ++i)
        if (a.tags[i].key != b.tags[i].key || a.tags[i].value != b.tags[i].value) return false;
    for (std::size_t i = 0; i < a.actions.size(); ++i)
        if (a.actions[i].code != b.actions[i].code || a.actions[i].comment != b.actions[i].comment)
            return false;
    return true;
}

}  // namespace

const std::string* GameRecord::tag(std::string_view key) const {
    // The first tag with the key wins; absent keys give nullptr.
    for (const RecordTag& t : tags)
        if (t.key == key) return &t.value;
    return nullptr;
}

void GameRecord::setTag(std::string_view key, std::string value) {
    // A replaced tag keeps its place; a new one goes at the end.
    for (RecordTag& t : tags)
        if (t.key == key) {
            t.value = std::move(value);
            return;
        }
    tags.push_back({std::string(key), std::move(value)});
}

void GameRecord::removeTag(std::string_view key) {
    // Removes every tag with that key.
    std::erase_if(tags, [&](const RecordTag& t) { return t.key == key; });
}

std::string recordFaultText(const RecordError& e) {
    // Only the setup and action faults for non-numeric words quote the detail; the others use it
    // as it is.
    const std::string detail = shortQuoted(e.detail);
    const std::string number = std::to_string(e.number);
    switch (e.fault) {
    case RecordFault::NoSuchFile: return "no such file";
    case RecordFault::NotRegularFile: return "not a regular file";
    case RecordFault::CannotRead: return "cannot be read";
    case RecordFault::TooLarge:
        // number is the file size in whole MiB when readRecordFile knew it, so 20,000,000 bytes
        // shows as 19. A zero number leaves the size out.
        return (e.number ? "a file of " + number + " MiB, " : std::string()) + "longer than " +
               std::to_string(maxRecordBytes >> 20) + " MiB: not a game record";
    case RecordFault::LineTooLong: return "longer than " + std::to_string(maxLineBytes) + " bytes";
    case RecordFault::ControlCharacter: return "a control character in the text";
    case RecordFault::NotUtf8: return "not UTF-8 text";
    case RecordFault::Empty: return "the record is empty";
    case RecordFault::NoSetupLine: return "the record ends before its \"setup:\" line";
    case RecordFault::SetupUnended: return "the setup ends without 99999999";
    case RecordFault::OtherVersion:
        return "a record of version " + e.detail + ", this game reads version " +
               std::to_string(recordVersion);
    case RecordFault::NotARecord:
        return "not a game record (line 1 must be \"kolvaro-record " +
               std::to_string(recordVersion) + "\")";
    case RecordFault::MissingTag: return "the tag " + e.detail + " is missing before the setup";
    case RecordFault::RepeatedTag: return "the tag " + e.detail + " appears twice";
    case RecordFault::NotATagLine: return "not a tag line (Key: value) nor \"setup:\"";
    case RecordFault::BadDate: return "Date must be local time as YYYY-MM-DDTHH:MM:SS[+HH:MM]";
    case RecordFault::BadPlayer:
        return e.detail + " must be \"human\", \"computer LEVEL\" or \"online ADDRESS\"";
    case RecordFault::BadFormation: return "Formation must be a file name, not a path";
    case RecordFault::BadResult: return "Result must be first, second, draw, undecidable or *";
    case RecordFault::BadTermination: return "Termination must be standstill, resign or time";
    case RecordFault::BadTimeControl:
        return "TimeControl must be none, sudden S, fischer S+I or byoyomi S NxP (seconds)";
    case RecordFault::ResultNotReached: return "the actions end with Result: " + e.detail;
    case RecordFault::StandstillNotReached:
        return "Termination: standstill, but the actions end with Result: " + e.detail;
    case RecordFault::TerminationEndsMatch:
        return "Termination: " + e.detail + ", but the actions end the match";
    case RecordFault::TerminationNeedsWinner:
        return "Termination: " + e.detail + " needs Result: first or second";
    case RecordFault::AfterEndOfSetup: return "nothing may follow 99999999 on its line";
    case RecordFault::SetupNotNumber: return "setup code " + detail + " is not a decimal number";
    case RecordFault::SetupCodeRefused:
        return "setup code " + e.detail + ": " + describeCodeError(e.codeError);
    case RecordFault::TooManySetupCodes:
        return "more than " + std::to_string(maxSetupCodes) + " setup codes";
    case RecordFault::ActionNotNumber:
        return "an action line starts with its decimal code, not " + detail;
    case RecordFault::ActionLineShape:
        return "one action a line: its code, its notation and an optional \"; comment\"";
    case RecordFault::TooManyActions: return "more than " + std::to_string(maxActions) + " actions";
    case RecordFault::ActionRefused:
        return "action " + number + " (code " + e.detail + "): " + describeCodeError(e.codeError);
    case RecordFault::WouldNotReadBack: return "a tag or comment would not read back as given";
    }
    return "not a game record";
}

std::string RecordError::text() const {
    const std::string reason = recordFaultText(*this);
    return line > 0 ? "line " + std::to_string(line) + ": " + reason : reason;
}

std::optional<RecordError> parseRecord(std::string_view text, GameRecord& out) {
    return RecordParser(out).parse(text);
}

std::optional<RecordError> readRecordFile(const std::filesystem::path& path, GameRecord& out) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A failed status and a missing file are both NoSuchFile.
    if (ec || !std::filesystem::exists(status)) return refusal(0, RecordFault::NoSuchFile);
    // A pipe or a device would block or never end: only regular files are read.
    if (!std::filesystem::is_regular_file(status)) return refusal(0, RecordFault::NotRegularFile);
    const auto size = std::filesystem::file_size(path, ec);
    // If file_size fails, the read loop below enforces the limit.
    if (!ec && size > maxRecordBytes)
        return refusal(0, RecordFault::TooLarge, {}, static_cast<std::size_t>(size >> 20));
    std::ifstream in(path, std::ios::binary);
    if (!in) return refusal(0, RecordFault::CannotRead);
    // The file may grow after its size was taken: read no more than the limit and one byte.
    std::string text;
    char chunk[1 << 16];
    // Reads in 64 KiB chunks, so text can pass the limit by up to one chunk before the loop stops.
    // End of file also ends it, because read sets failbit.
    while (in && text.size() <= maxRecordBytes) {
        in.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    // bad() separates a read error from the failbit that end of file sets.
    if (in.bad()) return refusal(0, RecordFault::CannotRead);
    if (text.size() > maxRecordBytes) return refusal(0, RecordFault::TooLarge);
    return parseRecord(text, out);
}

// Replays the record from the start. It refuses if the setup does not finish or any action up to
// `count` is illegal. Count 0 gives the position just after setup, and actions.size() gives the
// final one.
std::optional<Position> positionAfter(const GameRecord& record, std::size_t count) {
    if (count > record.actions.size()) return std::nullopt;
    Position pos = Position::start();
    for (ActionCode code : record.setup) {
        if (checkSetupCode(code)) return std::nullopt;
        play(pos, code);
    }
    if (!pos.setupDone) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        if (checkPlayCode(pos, record.actions[i].code)) return std::nullopt;
        play(pos, record.actions[i].code);
    }
    return pos;
}

std::optional<std::string> recordText(const GameRecord& record, RecordError* error) {
    auto refuse = [&](RecordError why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string text = std::string(versionLine) + "\n";
    for (const RecordTag& t : record.tags) text += t.key + ": " + t.value + "\n";
    text += "setup:";
    Position pos = Position::start();
    for (std::size_t i = 0; i < record.setup.size(); ++i) {
        // Ten codes per line: an index that is a multiple of ten starts a new line. So the codes
        // begin below "setup:", and 12 codes make lines of 10 and 2.
        text += (i % 10 ? " " : "\n") + std::to_string(record.setup[i].value());
        // A refused setup code is still written but not played; the read-back parse then refuses
        // the text.
        if (!checkSetupCode(record.setup[i])) play(pos, record.setup[i]);
    }
    text += "\n";
    for (std::size_t i = 0; i < record.actions.size(); ++i) {
        const RecordedAction& a = record.actions[i];
        // Actions are checked while writing, because actionNotation needs a legal action in the
        // current position.
        if (auto why = checkPlayCode(pos, a.code))
            return refuse(refusal(0, RecordFault::ActionRefused, std::to_string(a.code.value()),
                                  i + 1, *why));
        // The notation is taken from the position before the code is played.
        text += std::to_string(a.code.value()) + " " + actionNotation(pos, a.code);
        if (!a.comment.empty()) text += " ; " + a.comment;
        text += "\n";
        play(pos, a.code);
    }
    // Whatever the reader would refuse or read differently (a line break in a value, a tag
    // named "setup", a comment with spaces around it) is refused here instead.
    GameRecord check;
    if (auto why = parseRecord(text, check)) return refuse(*why);
    if (!sameRecord(record, check)) return refuse(refusal(0, RecordFault::WouldNotReadBack));
    return text;
}

std::string resultTagFor(const Position& pos) {
    // A winner comes before a standstill. Otherwise a still position is "draw", a finished setup
    // that cannot be decided is "undecidable", and anything else is "*".
    if (pos.winner == 1) return "first";
    if (pos.winner == 2) return "second";
    if (pos.standsStill()) return "draw";
    if (pos.setupDone && !pos.canBeDecided()) return "undecidable";
    return "*";
}

void setResultTags(GameRecord& record, const Position& pos) {
    record.setTag("Result", resultTagFor(pos));
    // Any Termination other than standstill, resign and time included, is removed when the
    // position does not stand still.
    if (pos.standsStill())
        record.setTag("Termination", "standstill");
    else
        record.removeTag("Termination");
}

std::string recordResult(const GameRecord& record, const Position& finalPosition) {
    const std::string* result = record.tag("Result");
    if (!result) return std::string();
    // An older "*" on a position that stands still reads as "draw", as checkResult accepts; a
    // missing Result gives an empty string.
    return *result == "*" && finalPosition.standsStill() ? std::string("draw") : *result;
}

std::string dateTagFor(std::time_t when) {
    std::tm local{};
    // localtime_r is the POSIX reentrant form.
    localtime_r(&when, &local);
    char stamp[32];
    char zone[8];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
    std::strftime(zone, sizeof zone, "%z", &local);  // "+0900"
    const std::string z = zone;
    // For example, a %z of "+0900" becomes "+09:00". Any other length leaves the offset off, which
    // Date allows.
    return std::string(stamp) + (z.size() == 5 ? z.substr(0, 3) + ":" + z.substr(3) : "");
}
