// The single-line text field. One field at a time has the keyboard; typed text arrives as SDL
// text-input events (or from the headless script) and is filtered and bounded here.

#include <SDL.h>

#include <map>

#include "platform/platform_state.h"

namespace platform {
using namespace detail;

namespace {

// state is 0 while editing or after activation, 1 after Enter, and 2 after Escape when
// escapeCancels is set. The text stays after either result.
struct Field {
    int maxLength = 0;  // in columns: a half-width character is one, any other two
    bool halfWidthOnly = true;
    bool escapeCancels = false;
    std::string text;
    int state = 0;
};

// active is -1 when no field has the keyboard. Ids come from next and are never reused.
struct Fields {
    std::map<int, Field> fields;
    int next = 0;
    int active = -1;
};

Fields& fields() {
    static Fields f;
    return f;
}

Field* find(TextField id) {
    auto it = fields().fields.find(id);
    return it == fields().fields.end() ? nullptr : &it->second;
}

// Length of the UTF-8 sequence that starts with this byte (1 for a stray continuation byte).
int sequenceLength(unsigned char c) {
    // Lead bytes 0xF0 and up start four-byte sequences, 0xE0 and up three, and 0xC0 and up two.
    // Every other byte counts as 1, so scanning always moves forward.
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// Counts one column per ASCII character and two per other character, so "aあ" is 3 columns in 4
// bytes.
int columns(const std::string& s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); i += std::size_t(sequenceLength((unsigned char)s[i])))
        n += (unsigned char)s[i] < 0x80 ? 1 : 2;
    return n;
}

void deactivate() {
    fields().active = -1;
    if (state().initialised && !isHeadless()) SDL_StopTextInput();
}

// Checks every character on its own, so one that does not fit is skipped while a later, narrower
// one can still go in. With maxLength 3 and text "ab", typing "あc" skips あ and appends c.
void append(Field& f, const std::string& typed) {
    for (std::size_t i = 0; i < typed.size();) {
        int len = sequenceLength((unsigned char)typed[i]);
        std::string ch = typed.substr(i, std::size_t(len));
        i += std::size_t(len);
        unsigned char c0 = (unsigned char)ch[0];
        // Control characters and DEL are dropped.
        if (ch.size() == 1 && (c0 < 0x20 || c0 == 0x7F)) continue;
        // Half-width-only fields keep plain ASCII and drop everything else.
        if (f.halfWidthOnly && (ch.size() != 1 || c0 >= 0x80)) continue;
        if (columns(f.text) + columns(ch) > f.maxLength) continue;
        f.text += ch;
    }
}

void backspace(Field& f) {
    if (f.text.empty()) return;
    std::size_t i = f.text.size() - 1;
    while (i > 0 && ((unsigned char)f.text[i] & 0xC0) == 0x80) --i;
    f.text.erase(i);
}

// Sets the result and releases the keyboard. The field is no longer active, so later input does
// not reach it.
void finish(Field& f, int result) {
    f.state = result;
    deactivate();
}

}  // namespace

void detail::textFieldEvent(const SDL_Event& e) {
    // Events are ignored when no field has the keyboard.
    Field* f = find(fields().active);
    if (!f) return;
    if (e.type == SDL_TEXTINPUT) {
        append(*f, e.text.text);
        return;
    }
    if (e.type != SDL_KEYDOWN) return;
    switch (e.key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: finish(*f, 1); break;
    case SDLK_ESCAPE:
        // Without escapeCancels, Escape leaves the field editing.
        if (f->escapeCancels) finish(*f, 2);
        break;
    case SDLK_BACKSPACE: backspace(*f); break;
    // Ctrl+V pastes only up to the first line break, through the same filters as typing. Clipboard
    // text without a line break is pasted whole.
    case SDLK_v:
        if (e.key.keysym.mod & KMOD_CTRL) {
            char* clip = SDL_GetClipboardText();
            if (clip) {
                std::string line = clip;
                SDL_free(clip);
                line = line.substr(0, line.find_first_of("\r\n"));
                append(*f, line);
            }
        }
        break;
    default: break;
    }
}

// Looks up the active field again for each character, because Enter or Escape can deactivate it.
// With "ab\ncd", "ab" is appended, the field finishes with 1, and "cd" is dropped.
void detail::textFieldTyped(const std::string& typed) {
    for (std::size_t i = 0; i < typed.size();) {
        Field* f = find(fields().active);
        if (!f) return;
        std::size_t len = std::size_t(sequenceLength((unsigned char)typed[i]));
        std::string ch = typed.substr(i, len);
        i += len;
        // Only the first byte is tested. The control characters stand for the keys that
        // textFieldEvent handles.
        char c = ch[0];
        if (c == '\n' || c == '\r')
            finish(*f, 1);
        else if (c == '\x1b') {
            if (f->escapeCancels) finish(*f, 2);
        } else if (c == '\b')
            backspace(*f);
        else
            append(*f, ch);
    }
}

bool detail::textFieldActive() {
    return find(fields().active) != nullptr;
}

void detail::shutdownTextFields() {
    fields().fields.clear();
    fields().active = -1;
}

TextField makeTextField(int maxLength, bool halfWidthOnly, bool escapeCancels) {
    Fields& fs = fields();
    int id = fs.next++;
    Field f;
    // A negative maxLength becomes 0, so the field accepts no text.
    f.maxLength = std::max(0, maxLength);
    f.halfWidthOnly = halfWidthOnly;
    f.escapeCancels = escapeCancels;
    fs.fields.emplace(id, std::move(f));
    return id;
}

void activateTextField(TextField id) {
    Field* f = find(id);
    if (!f) return;
    // Activation resets the result but keeps the text. A field that was active before loses the
    // keyboard without any result being set.
    f->state = 0;
    fields().active = id;
    if (state().initialised && !isHeadless()) SDL_StartTextInput();
}

int textFieldState(TextField id) {
    Field* f = find(id);
    // An unknown id reads as 0, the same as a field still editing.
    return f ? f->state : 0;
}

std::string textFieldText(TextField id) {
    Field* f = find(id);
    return f ? f->text : std::string();
}

void setTextFieldText(TextField id, const std::string& s) {
    Field* f = find(id);
    if (!f) return;
    f->text.clear();
    // Goes through append, so the set text meets the same filters and length limit as typed text.
    append(*f, s);
}

void drawTextField(int x, int y, TextField id) {
    Field* f = find(id);
    if (!f) return;
    drawText(x, y, f->text, {255, 255, 255});
    // The caret blinks about twice a second while the field has the keyboard.
    if (fields().active != id) return;
    const long now = ticks();
    // Asks for a frame at the next 30-tick boundary, so the caret toggles on time. At tick 95 it
    // requests 25 more; phase 95/30=3 is odd, so the caret is hidden, and at 120 it shows.
    requestFrame(int(30 - now % 30));
    if ((now / 30) % 2 == 0) {
        // The caret sits one pixel past the text's measured width and is one pixel shorter than
        // the font height.
        int cx = x + textWidth(f->text) + 1;
        drawLine(cx, y, cx, y + fontHeight() - 1, {255, 255, 255}, 1);
    }
}

void deleteTextField(TextField id) {
    // Deactivating first stops text input when the deleted field has the keyboard.
    if (fields().active == id) deactivate();
    fields().fields.erase(id);
}

}  // namespace platform
