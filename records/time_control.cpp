/*
 * Converts a TimeControl to and from the text of the TimeControl tag, and writes and reads the
 * "[time S.mmm]" stamp at the start of an action's comment. Two local helpers eat text from the
 * front of a string_view: takeNumber takes a run of 1 to 9 digits, and take takes a fixed word.
 * The parsers chain these helpers and give up at the first piece that is missing.
 * parseTimeControlTag also refuses leftover text and anything validTimeControl rejects, so a
 * control it returns is always within the bounds. For valid controls, timeControlTag writes
 * exactly the text that parseTimeControlTag reads back.
 */
#include "records/time_control.h"

#include <charconv>

namespace {

// A whole number of 1 to 9 digits at the start of `text`, taken off it; nothing otherwise.
std::optional<int> takeNumber(std::string_view& text) {
    std::size_t digits = 0;
    // The count may reach 10 so that a run of ten or more digits is refused as too long rather
    // than cut short; nine digits (at most 999999999) always fit an int.
    while (digits < text.size() && digits < 10 && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits == 0 || digits > 9) return std::nullopt;
    int value = 0;
    // This cannot fail, because the span holds only 1 to 9 digits; signs and spaces never reach
    // it, so "+5" or " 5" are refused above.
    std::from_chars(text.data(), text.data() + digits, value);
    text.remove_prefix(digits);
    return value;
}

// Takes `word` off the start of `text`; false (text unchanged) when it is not there.
bool take(std::string_view& text, std::string_view word) {
    // substr clamps to the text's length, so a text shorter than the word simply compares unequal.
    if (text.substr(0, word.size()) != word) return false;
    text.remove_prefix(word.size());
    return true;
}

}  // namespace

bool validTimeControl(const TimeControl& c) {
    auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    switch (c.kind) {
    case TimeControlKind::None:
        // None needs every field at 0, so only the default-constructed control is a valid None.
        return c.mainSeconds == 0 && c.incrementSeconds == 0 && c.periods == 0 &&
               c.periodSeconds == 0;
    case TimeControlKind::SuddenDeath:
        return within(c.mainSeconds, 1, maxMainSeconds) && c.incrementSeconds == 0 &&
               c.periods == 0 && c.periodSeconds == 0;
    case TimeControlKind::Fischer:
        return within(c.mainSeconds, 1, maxMainSeconds) &&
               within(c.incrementSeconds, 1, maxStepSeconds) && c.periods == 0 &&
               c.periodSeconds == 0;
    case TimeControlKind::Byoyomi:
        // Only byoyomi allows 0 main time, which goes straight into the periods.
        return within(c.mainSeconds, 0, maxMainSeconds) && c.incrementSeconds == 0 &&
               within(c.periods, 1, maxPeriods) && within(c.periodSeconds, 1, maxStepSeconds);
    }
    // Reached only for a kind value outside the enumerators.
    return false;
}

std::string timeControlTag(const TimeControl& c) {
    const std::string main = std::to_string(c.mainSeconds);
    switch (c.kind) {
    case TimeControlKind::None: return "none";
    case TimeControlKind::SuddenDeath: return "sudden " + main;
    case TimeControlKind::Fischer:
        return "fischer " + main + "+" + std::to_string(c.incrementSeconds);
    case TimeControlKind::Byoyomi:
        return "byoyomi " + main + " " + std::to_string(c.periods) + "x" +
               std::to_string(c.periodSeconds);
    }
    return "none";
}

std::optional<TimeControl> parseTimeControlTag(std::string_view value) {
    TimeControl c;
    std::optional<int> a, b, d;
    // Unlike the other kinds, "none" must match the whole value; it returns the default control.
    if (value == "none") return c;
    if (take(value, "sudden ")) {
        c.kind = TimeControlKind::SuddenDeath;
        if (!(a = takeNumber(value))) return std::nullopt;
        c.mainSeconds = *a;
    } else if (take(value, "fischer ")) {
        c.kind = TimeControlKind::Fischer;
        if (!(a = takeNumber(value)) || !take(value, "+") || !(b = takeNumber(value)))
            return std::nullopt;
        c.mainSeconds = *a;
        c.incrementSeconds = *b;
    } else if (take(value, "byoyomi ")) {
        c.kind = TimeControlKind::Byoyomi;
        if (!(a = takeNumber(value)) || !take(value, " ") || !(b = takeNumber(value)) ||
            !take(value, "x") || !(d = takeNumber(value)))
            return std::nullopt;
        c.mainSeconds = *a;
        c.periods = *b;
        c.periodSeconds = *d;
    } else {
        return std::nullopt;
    }
    // Leftover text is refused ("sudden 600 " fails), and so are bounds that are not kept: "sudden
    // 0" and "fischer 300+0" parse but fail validTimeControl.
    if (!value.empty() || !validTimeControl(c)) return std::nullopt;
    return c;
}

std::string thinkingTimeComment(std::int64_t milliseconds, std::string_view rest) {
    if (milliseconds < 0) milliseconds = 0;
    std::string fraction = std::to_string(milliseconds % 1000);
    // Pads to three digits: 5 ms gives "5", then "005", so the stamp reads "[time 0.005]"; 12345
    // ms gives "[time 12.345]".
    fraction.insert(0, 3 - fraction.size(), '0');
    std::string comment = "[time " + std::to_string(milliseconds / 1000) + "." + fraction + "]";
    if (!rest.empty()) comment += " " + std::string(rest);
    return comment;
}

std::optional<std::int64_t> thinkingTimeOf(std::string_view comment) {
    if (!take(comment, "[time ")) return std::nullopt;
    const std::optional<int> seconds = takeNumber(comment);
    // After the dot there must be exactly three characters and then ']'. For "[time 12.345] ok",
    // seconds is 12 and what is left is "345] ok", with ']' at index 3.
    if (!seconds || !take(comment, ".") || comment.size() < 4 || comment[3] != ']')
        return std::nullopt;
    std::string_view fraction = comment.substr(0, 3);
    std::string_view digits = fraction;
    const std::optional<int> millis = takeNumber(digits);
    // takeNumber stops at the first non-digit, so "3a5" leaves "a5" behind and is refused; all
    // three characters must be digits.
    if (!millis || !digits.empty()) return std::nullopt;
    comment.remove_prefix(4);
    // The stamp must end the comment or be followed by a space, so "[time 1.000]x" is not a time.
    if (!comment.empty() && comment.front() != ' ') return std::nullopt;
    // Seconds are at most 999999999, so seconds times 1000 fits in int64 without overflow.
    return std::int64_t{*seconds} * 1000 + *millis;
}
