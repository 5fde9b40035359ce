#include "records/record.h"

#include <charconv>
#include <fstream>

#include "records/notation.h"
#include "records/record_tags.h"
#include "rules/actions.h"
#include "rules/play.h"

namespace {

constexpr std::string_view versionLine = "kolvaro-record 1";
constexpr std::string_view spaces = " \t";

std::string_view trim(std::string_view s) {
    const std::size_t begin = s.find_first_not_of(spaces);
    if (begin == std::string_view::npos) return {};
    return s.substr(begin, s.find_last_not_of(spaces) - begin + 1);
}

// The next whitespace-separated word of `rest`, taken off its front.
std::string_view nextWord(std::string_view& rest) {
    rest = trim(rest);
    const std::size_t end = std::min(rest.find_first_of(spaces), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest = rest.substr(end);
    return word;
}

// A decimal code: optional '-', digits, within 32 bits.
std::optional<ActionCode> parseCode(std::string_view word) {
    long long value = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || ec != std::errc() || ptr != word.data() + word.size() ||
        value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<ActionCode>(value);
}

std::string tooLong() {
    return "longer than " + std::to_string(maxRecordBytes >> 20) + " MiB: not a game record";
}

std::string quoted(std::string_view s) {
    return "\"" + std::string(s.substr(0, 40)) + (s.size() > 40 ? "...\"" : "\"");
}

// Reads a record line by line, checking each line against the position built so far.
class RecordParser {
public:
    explicit RecordParser(GameRecord& out) : rec(out) { rec = GameRecord(); }

    std::optional<RecordError> parse(std::string_view text) {
        if (text.size() > maxRecordBytes) return fail(0, tooLong());
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        while (!text.empty()) {
            const std::size_t end = std::min(text.find('\n'), text.size());
            std::string_view line = text.substr(0, end);
            text.remove_prefix(std::min(end + 1, text.size()));
            ++lineNo;
            if (line.size() > maxLineBytes)
                return fail(lineNo, "longer than " + std::to_string(maxLineBytes) + " bytes");
            if (line.ends_with('\r')) line.remove_suffix(1);
            if (auto why = checkRecordLineText(line)) return fail(lineNo, *why);
            if (auto error = parseLine(line)) return error;
        }
        if (lineNo == 0 || state == State::Version) return fail(1, "the record is empty");
        if (state == State::Tags) return fail(lineNo, "the record ends before its \"setup:\" line");
        if (state == State::Setup) return fail(lineNo, "the setup ends without 99999999");
        return checkResult();
    }

private:
    enum class State { Version, Tags, Setup, Actions };

    static RecordError fail(int line, std::string message) { return {line, std::move(message)}; }

    // The Result and Termination tags against the position the actions end in.
    std::optional<RecordError> checkResult() const {
        const std::string& claimed = *rec.tag("Result");
        const std::string reached = resultTagFor(pos);
        const std::string* termination = rec.tag("Termination");
        if (termination) {
            if (*termination == "standstill" && !pos.standsStill())
                return fail(terminationLine,
                            "Termination: standstill, but the actions end with Result: " + reached);
            if (*termination != "standstill") {
                // Decided off the board: a resignation or a time loss.
                if (!pos.running)
                    return fail(terminationLine,
                                "Termination: " + *termination +
                                    ", but the actions end the match (Result: " + reached + ")");
                if (claimed != "first" && claimed != "second")
                    return fail(resultLine,
                                "Termination: " + *termination + " needs Result: first or second");
                return std::nullopt;
            }
        }
        // Older records say "*" where the match stood still, and name no termination.
        if (claimed == reached || (claimed == "*" && !termination && pos.standsStill()))
            return std::nullopt;
        return fail(resultLine,
                    "Result: " + claimed + ", but the actions end with Result: " + reached);
    }

    std::optional<RecordError> parseLine(std::string_view line) {
        if (state == State::Version) {
            state = State::Tags;
            if (line == versionLine) return std::nullopt;
            if (line.starts_with("kolvaro-record "))
                return fail(lineNo, "a record of version " + std::string(line.substr(15)) +
                                        ", this game reads version " +
                                        std::to_string(recordVersion));
            return fail(lineNo, "not a game record (line 1 must be \"kolvaro-record " +
                                    std::to_string(recordVersion) + "\")");
        }
        const std::string_view body = trim(line);
        if (body.empty() || body.starts_with('#')) return std::nullopt;
        if (state == State::Tags) {
            if (body.starts_with("setup:")) {
                for (std::string_view key : requiredRecordTags)
                    if (!rec.tag(key))
                        return fail(lineNo,
                                    "the tag " + std::string(key) + " is missing before the setup");
                state = State::Setup;
                return parseSetup(body.substr(6));
            }
            return parseTag(line);
        }
        if (state == State::Setup) return parseSetup(body);
        return parseAction(body);
    }

    std::optional<RecordError> parseTag(std::string_view line) {
        const std::size_t colon = line.find(':');
        const std::string_view key = colon == std::string_view::npos ? line : line.substr(0, colon);
        if (colon == std::string_view::npos || !isRecordTagKey(key))
            return fail(lineNo, "not a tag line (Key: value) nor \"setup:\"");
        const std::string_view value = trim(line.substr(colon + 1));
        if (rec.tag(key)) return fail(lineNo, "the tag " + std::string(key) + " appears twice");
        if (auto why = checkRecordTagValue(key, value)) return fail(lineNo, *why);
        if (key == "Result") resultLine = lineNo;
        if (key == "Termination") terminationLine = lineNo;
        rec.tags.push_back({std::string(key), std::string(value)});
        return std::nullopt;
    }

    std::optional<RecordError> parseSetup(std::string_view rest) {
        for (std::string_view word = nextWord(rest); !word.empty(); word = nextWord(rest)) {
            if (state != State::Setup)
                return fail(lineNo, "nothing may follow 99999999 on its line");
            const std::optional<ActionCode> code = parseCode(word);
            if (!code)
                return fail(lineNo, "setup code " + quoted(word) + " is not a decimal number");
            if (auto error = checkSetupCode(*code))
                return fail(lineNo,
                            "setup code " + std::string(word) + ": " + describeCodeError(*error));
            if (rec.setup.size() >= maxSetupCodes)
                return fail(lineNo, "more than " + std::to_string(maxSetupCodes) + " setup codes");
            rec.setup.push_back(*code);
            play(pos, *code);
            if (*code == EndOfSetupCode) state = State::Actions;
        }
        return std::nullopt;
    }

    std::optional<RecordError> parseAction(std::string_view rest) {
        const std::size_t semicolon = std::min(rest.find(';'), rest.size());
        std::string comment(trim(rest.substr(std::min(semicolon + 1, rest.size()))));
        rest = rest.substr(0, semicolon);
        const std::string_view word = nextWord(rest);
        const std::optional<ActionCode> code = parseCode(word);
        if (!code)
            return fail(lineNo, "an action line starts with its decimal code, not " +
                                    quoted(word.empty() ? "; " : word));
        const std::string_view notation = nextWord(rest);
        if ((!notation.empty() &&
             (notation[0] == '-' || (notation[0] >= '0' && notation[0] <= '9'))) ||
            !trim(rest).empty())
            return fail(lineNo,
                        "one action a line: its code, its notation and an optional "
                        "\"; comment\"");
        const std::string number = "action " + std::to_string(rec.actions.size() + 1);
        if (rec.actions.size() >= maxActions)
            return fail(lineNo, "more than " + std::to_string(maxActions) + " actions");
        if (auto error = checkPlayCode(pos, *code))
            return fail(lineNo,
                        number + " (code " + std::string(word) + "): " + describeCodeError(*error));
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
    for (const RecordTag& t : tags)
        if (t.key == key) return &t.value;
    return nullptr;
}

void GameRecord::setTag(std::string_view key, std::string value) {
    for (RecordTag& t : tags)
        if (t.key == key) {
            t.value = std::move(value);
            return;
        }
    tags.push_back({std::string(key), std::move(value)});
}

void GameRecord::removeTag(std::string_view key) {
    std::erase_if(tags, [&](const RecordTag& t) { return t.key == key; });
}

std::string RecordError::text() const {
    return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

std::optional<RecordError> parseRecord(std::string_view text, GameRecord& out) {
    return RecordParser(out).parse(text);
}

std::optional<RecordError> readRecordFile(const std::filesystem::path& path, GameRecord& out) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return RecordError{0, "no such file"};
    // A pipe or a device would block or never end: only regular files are read.
    if (!std::filesystem::is_regular_file(status)) return RecordError{0, "not a regular file"};
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > maxRecordBytes)
        return RecordError{0, "a file of " + std::to_string(size >> 20) + " MiB, " + tooLong()};
    std::ifstream in(path, std::ios::binary);
    if (!in) return RecordError{0, "cannot be read"};
    // The file may grow after its size was taken: read no more than the limit and one byte.
    std::string text;
    char chunk[1 << 16];
    while (in && text.size() <= maxRecordBytes) {
        in.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return RecordError{0, "cannot be read"};
    if (text.size() > maxRecordBytes) return RecordError{0, tooLong()};
    return parseRecord(text, out);
}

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

std::optional<std::string> recordText(const GameRecord& record, std::string* error) {
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string text = std::string(versionLine) + "\n";
    for (const RecordTag& t : record.tags) text += t.key + ": " + t.value + "\n";
    text += "setup:";
    Position pos = Position::start();
    for (std::size_t i = 0; i < record.setup.size(); ++i) {
        text += (i % 10 ? " " : "\n") + std::to_string(record.setup[i]);
        if (!checkSetupCode(record.setup[i])) play(pos, record.setup[i]);
    }
    text += "\n";
    for (std::size_t i = 0; i < record.actions.size(); ++i) {
        const RecordedAction& a = record.actions[i];
        if (auto why = checkPlayCode(pos, a.code))
            return refuse("action " + std::to_string(i + 1) + " (code " + std::to_string(a.code) +
                          "): " + describeCodeError(*why));
        text += std::to_string(a.code) + " " + actionNotation(pos, a.code);
        if (!a.comment.empty()) text += " ; " + a.comment;
        text += "\n";
        play(pos, a.code);
    }
    // Whatever the reader would refuse or read differently (a line break in a value, a tag
    // named "setup", a comment with spaces around it) is refused here instead.
    GameRecord check;
    if (auto why = parseRecord(text, check)) return refuse(why->text());
    if (!sameRecord(record, check)) return refuse("a tag or comment would not read back as given");
    return text;
}

std::string resultTagFor(const Position& pos) {
    if (pos.winner == 1) return "first";
    if (pos.winner == 2) return "second";
    if (pos.standsStill()) return "draw";
    if (pos.setupDone && !pos.canBeDecided()) return "undecidable";
    return "*";
}

void setResultTags(GameRecord& record, const Position& pos) {
    record.setTag("Result", resultTagFor(pos));
    if (pos.standsStill())
        record.setTag("Termination", "standstill");
    else
        record.removeTag("Termination");
}

std::string recordResult(const GameRecord& record, const Position& finalPosition) {
    const std::string* result = record.tag("Result");
    if (!result) return std::string();
    return *result == "*" && finalPosition.standsStill() ? std::string("draw") : *result;
}

std::string dateTagFor(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    char zone[8];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
    std::strftime(zone, sizeof zone, "%z", &local);  // "+0900"
    const std::string z = zone;
    return std::string(stamp) + (z.size() == 5 ? z.substr(0, 3) + ":" + z.substr(3) : "");
}
