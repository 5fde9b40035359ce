/*
 * Checks the text of record lines and the values of tags, and turns file names into tag text and
 * back. checkRecordLineText walks a line code point by code point with utf8SequenceAt, refusing
 * ASCII controls other than tab and any malformed UTF-8. checkRecordTagValue sends each known key
 * to its own check (date, player, formation, result, termination, time control). fileNameTag
 * percent-escapes the bytes a tag value could not hold or would lose, and fileNameFromTag undoes
 * that.
 */
#include "records/record_tags.h"

#include "records/time_control.h"

#include <algorithm>
#include <cctype>

namespace {

// Counts C0 controls except tab, and DEL; a byte from 0x80 up is never a control here.
bool isControl(unsigned char c) {
    return (c < 0x20 && c != '\t') || c == 0x7f;
}

// The length of the UTF-8 sequence that starts at `text[at]`, or 0 when none does there (a
// stray byte, a cut sequence, an overlong form, a surrogate, a code point past U+10FFFF).
std::size_t utf8SequenceAt(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) return 1;
    // 0x80–0xbf are continuation bytes and cannot start a sequence; lead bytes above 0xf4 could
    // only encode past U+10FFFF.
    const std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 0;
    if (length == 0 || c > 0xf4 || at + length > text.size()) return 0;
    // Keeps the lead byte's payload bits: the mask is 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4.
    unsigned point = c & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xc0) != 0x80) return 0;
        point = (point << 6) | (next & 0x3f);
    }
    // The smallest code point each length may encode: anything less is an overlong form.
    const unsigned smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    // For example, C0 80 decodes to 0, below 0x80, and is refused; ED A0 80 decodes to 0xD800, a
    // surrogate.
    if (point < smallest || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return 0;
    return length;
}

// The -1 lets fileNameFromTag keep a '%' that is not followed by two hex digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Matches `text` against `shape`, where 'D' stands for one digit and any other character for
// itself; the digits are collected in order into `numbers` (2 or 4 digits per group).
bool matchShape(std::string_view text, std::string_view shape, int* numbers) {
    if (text.size() != shape.size()) return false;
    // group starts at -1, so the first run of digits lands in numbers[0]; each literal character
    // closes the current run. The caller needs one slot for each run of 'D' in the shape.
    int group = -1;
    bool inGroup = false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] != 'D') {
            if (text[i] != shape[i]) return false;
            inGroup = false;
            continue;
        }
        if (!isDigit(text[i])) return false;
        if (!inGroup) numbers[++group] = 0;
        inGroup = true;
        numbers[group] = numbers[group] * 10 + (text[i] - '0');
    }
    return true;
}

std::optional<RecordFault> checkDate(std::string_view value) {
    const RecordFault why = RecordFault::BadDate;
    int n[6] = {};
    // n receives year, month, day, hour, minute and second: "2026-12-16T00:40:12" gives {2026, 12,
    // 16, 0, 40, 12}.
    if (value.size() < 19 || !matchShape(value.substr(0, 19), "DDDD-DD-DDTDD:DD:DD", n)) return why;
    // The day is only checked against 31, not the month's length, and a second of 60 is accepted.
    if (n[1] < 1 || n[1] > 12 || n[2] < 1 || n[2] > 31 || n[3] > 23 || n[4] > 59 || n[5] > 60)
        return why;
    const std::string_view zone = value.substr(19);
    int z[2] = {};
    // A date with nothing after the seconds is accepted, as is "Z".
    if (zone.empty() || zone == "Z") return std::nullopt;
    // The offset has hours up to 14 and minutes up to 59: "+09:00" passes, "+15:00" does not.
    if ((zone[0] == '+' || zone[0] == '-') && matchShape(zone.substr(1), "DD:DD", z) &&
        z[0] <= 14 && z[1] <= 59)
        return std::nullopt;
    return why;
}

std::optional<RecordFault> checkPlayer(std::string_view value) {
    if (value == "human") return std::nullopt;
    if (value.starts_with("computer ")) {
        const std::string_view level = value.substr(9);
        // The level is 1 to 99 with no leading zero: "computer 12" passes, "computer 0" and
        // "computer 05" do not.
        if (!level.empty() && level.size() <= 2 && isDigit(level[0]) && level[0] != '0' &&
            (level.size() == 1 || isDigit(level[1])))
            return std::nullopt;
    }
    // Any non-empty address without a space or tab passes; the size test refuses "online " alone.
    if (value.starts_with("online ") && value.size() > 7 &&
        value.substr(7).find_first_of(" \t") == std::string_view::npos)
        return std::nullopt;
    return RecordFault::BadPlayer;
}

std::optional<RecordFault> checkFormation(std::string_view value) {
    if (value.empty() || value == "." || value == ".." ||
        value.find_first_of("/\\") != std::string_view::npos)
        return RecordFault::BadFormation;
    return std::nullopt;
}

}  // namespace

std::optional<RecordFault> checkRecordLineText(std::string_view line) {
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        // Controls are valid one-byte UTF-8 and would pass the sequence check, so they get this
        // test of their own.
        if (c < 0x80 && isControl(c)) return RecordFault::ControlCharacter;
        const std::size_t length = utf8SequenceAt(line, i);
        if (length == 0) return RecordFault::NotUtf8;
        i += length;
    }
    return std::nullopt;
}

bool isRecordTagKey(std::string_view key) {
    if (key.empty() || !std::isalpha(static_cast<unsigned char>(key[0]))) return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

std::optional<RecordFault> checkRecordTagValue(std::string_view key, std::string_view value) {
    if (key == "Date") return checkDate(value);
    if (key == "First" || key == "Second") return checkPlayer(value);
    if (key == "Formation") return checkFormation(value);
    if (key == "Result" && value != "first" && value != "second" && value != "draw" &&
        value != "undecidable" && value != "*")
        return RecordFault::BadResult;
    if (key == "Termination" && value != "standstill" && value != "resign" && value != "time")
        return RecordFault::BadTermination;
    if (key == "TimeControl" && !parseTimeControlTag(value)) return RecordFault::BadTimeControl;
    // Any other key, including an unknown one, passes with any value.
    return std::nullopt;
}

std::string fileNameTag(std::string_view name) {
    // The spaces at the ends are the ones a tag's value loses when it is read.
    const std::size_t first = std::min(name.find_first_not_of(' '), name.size());
    const std::size_t last = name.find_last_not_of(' ');
    const std::size_t end = last == std::string_view::npos ? 0 : last + 1;
    std::string tag;
    auto escape = [&tag](unsigned char byte) {
        static constexpr char digits[] = "0123456789ABCDEF";
        tag += '%';
        tag += digits[byte >> 4];
        tag += digits[byte & 15];
    };
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        const std::size_t length = utf8SequenceAt(name, i);
        // Escapes each stray byte, control, tab, '%' itself (so decoding never mistakes a literal
        // one), separator and outer space, one byte at a time: " a%b " becomes "%20a%25b%20".
        if (length == 0 || isControl(c) || c == '\t' || c == '%' || c == '/' || c == '\\' ||
            (c == ' ' && (i < first || i >= end))) {
            escape(c);
            ++i;
            continue;
        }
        // A valid sequence is copied whole, so non-ASCII characters stay readable in the tag.
        tag.append(name.substr(i, length));
        i += length;
    }
    return tag;
}

std::string fileNameFromTag(std::string_view value) {
    std::string name;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Hex digits of either case decode; a '%' without two hex digits after it is kept as it
        // is.
        const bool escaped = value[i] == '%' && i + 2 < value.size() &&
                             hexValue(value[i + 1]) >= 0 && hexValue(value[i + 2]) >= 0;
        if (escaped) {
            const int high = hexValue(value[i + 1]), low = hexValue(value[i + 2]);
            name += static_cast<char>(high * 16 + low);
            // Together with the loop's ++i, this steps past all three characters of the escape.
            i += 2;
        } else {
            name += value[i];
        }
    }
    return name;
}
