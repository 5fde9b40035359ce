// Parsing of the scripted runner's input scripts.

#include "app/input_script.h"

#include <charconv>
#include <sstream>

namespace {

// True only when the whole word is a base-10 integer that fits a long long; an empty word, a
// trailing "x" as in "12x", or a leading plus sign makes it false.
bool toInt(const std::string& word, long long& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Expands \n \e \b \s \\; false on an unknown escape.
bool unescape(const std::string& in, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        // A backslash that ends the text has nothing to escape, so the whole text is rejected.
        if (++i == in.size()) return false;
        switch (in[i]) {
        case 'n': out += '\n'; break;
        case 'e': out += '\x1b'; break;
        case 'b': out += '\b'; break;
        case 's': out += ' '; break;
        case '\\': out += '\\'; break;
        default: return false;
        }
    }
    return true;
}

// The key bit of a name of the script, 0 for an unknown name.
platform::KeySet keyNamed(const std::string& name) {
    static const std::pair<const char*, platform::KeySet> named[] = {
        {"left", platform::KeyLeft},   {"right", platform::KeyRight},
        {"up", platform::KeyUp},       {"down", platform::KeyDown},
        {"home", platform::KeyHome},   {"end", platform::KeyEnd},
        {"enter", platform::KeyEnter}, {"escape", platform::KeyEscape},
        {"space", platform::KeySpace}, {"tab", platform::KeyTab},
    };
    for (const auto& [text, bit] : named)
        if (name == text) return bit;
    // Any single character is passed to letterKey, which decides what it maps to; longer names not
    // in the table give 0.
    return name.size() == 1 ? platform::letterKey(name[0]) : 0;
}

}  // namespace

std::optional<ScriptError> parseInputScript(const std::string& text,
                                            std::vector<platform::InputFrame>& frames,
                                            std::vector<ScriptWait>* waits) {
    // A runaway count would exhaust memory before the first frame.
    constexpr long long kMaxFrames = 10'000'000;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    long long total = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Drops the carriage return of lines that end in CRLF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t start = line.find_first_not_of(" \t");
        // Blank and comment lines are skipped but still counted in `number`, so an error names the
        // file's own line.
        if (start == std::string::npos || line[start] == '#') continue;
        std::istringstream words(line.substr(start));
        std::string first;
        words >> first;
        if (first == "await") {
            std::string awaited;
            std::getline(words, awaited);
            const std::size_t from = awaited.find_first_not_of(" \t");
            awaited = from == std::string::npos ? std::string() : awaited.substr(from);
            // Trims trailing blanks; on an empty string find_last_not_of gives npos, and npos + 1
            // wraps to 0, so erase leaves it empty.
            awaited.erase(awaited.find_last_not_of(" \t") + 1);
            if (!waits) return ScriptError{number, "await needs the online trace (--net-trace)"};
            if (awaited.empty()) return ScriptError{number, "await needs the text of a line"};
            // The wait is tied to the index of the next frame to be pushed, so it holds back every
            // frame after it.
            waits->push_back(ScriptWait{frames.size(), awaited});
            continue;
        }
        if (first == "close") {
            // Copies the previous frame so that the cursor stays where it was; the close frame
            // does not count toward kMaxFrames.
            platform::InputFrame f = frames.empty() ? platform::InputFrame{} : frames.back();
            f.buttons = f.taps = f.wheel = 0;
            f.keys = 0;
            f.text.clear();
            f.close = true;
            frames.push_back(f);
            continue;
        }
        if (first == "key") {
            // Like close, keeps the last cursor position and clears buttons, taps, wheel and text,
            // so keys are the frame's only input.
            platform::InputFrame f = frames.empty() ? platform::InputFrame{} : frames.back();
            f.buttons = f.taps = f.wheel = 0;
            f.text.clear();
            f.keys = 0;
            std::string name;
            while (words >> name) {
                const platform::KeySet bit = keyNamed(name);
                if (bit == 0) return ScriptError{number, "unknown key: " + name};
                f.keys |= bit;
            }
            if (f.keys == 0) return ScriptError{number, "expected the names of the keys"};
            // Each key line adds one frame to the total.
            if (++total > kMaxFrames) return ScriptError{number, "too many frames"};
            frames.push_back(f);
            continue;
        }
        // A tap line takes no count, so `count` stays 1; any other line must begin with its count.
        bool tap = first == "tap";
        std::string xs, ys, bs;
        words >> xs >> ys >> bs;
        long long count = 1, x, y, buttons, wheel = 0;
        if (!tap && (!toInt(first, count) || count < 1))
            return ScriptError{number, "the frame count must be a whole number of at least 1"};
        // A missing word reads as an empty string, which toInt rejects.
        if (!toInt(xs, x) || !toInt(ys, y) || !toInt(bs, buttons) || x < -100000 || x > 100000 ||
            y < -100000 || y > 100000 || buttons < 0 || buttons > 3)
            return ScriptError{number, "expected X Y BUTTONS with BUTTONS 0..3"};
        platform::InputFrame f;
        f.x = int(x);
        f.y = int(y);
        if (tap) {
            f.taps = int(buttons);
        } else {
            f.buttons = int(buttons);
            std::string ws;
            if (words >> ws) {
                if (!toInt(ws, wheel) || wheel < -1000 || wheel > 1000)
                    return ScriptError{number, "the wheel must be a whole number of notches"};
                std::string rest;
                std::getline(words, rest);
                // Only the one separating space is dropped; for "1 0 0 0 0  a\sb", `rest` is "
                // a\sb", which unescapes to " a b".
                if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
                if (!unescape(rest, f.text))
                    return ScriptError{number, "unknown escape in the text"};
            }
        }
        // The total is checked before any copy is pushed, so an overlong count is refused before
        // its frames are allocated.
        total += count;
        if (total > kMaxFrames) return ScriptError{number, "too many frames"};
        f.wheel = int(wheel);
        frames.push_back(f);
        // For "3 10 20 1 2", the first frame carries wheel 2 and the two copies carry wheel 0,
        // with the same cursor and buttons.
        f.wheel = 0;
        f.text.clear();
        for (long long i = 1; i < count; ++i) frames.push_back(f);
    }
    // On an error return, `frames` and `waits` keep whatever the earlier lines added.
    return std::nullopt;
}
