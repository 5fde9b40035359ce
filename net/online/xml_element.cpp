// The strict reader and writer of one payload element.
#include "net/online/xml_element.h"

#include <cstdint>

namespace online {
namespace {

// ASCII only, so names containing other letters are refused, a narrower set than XML allows.
bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The code point starting at text[i] when it is valid UTF-8 (shortest form, no surrogates);
// advances i past it. -1 when it is not.
long nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t b = byte(i);
    // The lead byte gives the length: 0xxxxxxx is one byte, 110xxxxx two, 1110xxxx three, 11110xxx
    // four. A continuation byte, or any byte from 0xF8 up, gives 0 and is refused.
    int length = b < 0x80             ? 1
                 : (b & 0xE0) == 0xC0 ? 2
                 : (b & 0xF0) == 0xE0 ? 3
                 : (b & 0xF8) == 0xF0 ? 4
                                      : 0;
    // The length is checked before any continuation byte is read, so a sequence cut off at the end
    // of the text never reads past it.
    if (length == 0 || i + length > text.size()) return -1;
    long cp = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Each length has a lowest code point it may encode. The overlong pair C0 80 decodes to 0,
    // which is below 0x80, and is refused.
    static constexpr long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += length;
    return cp;
}

// Tab, newline and carriage return are the only code points below 0x20 allowed, and U+FFFE and
// U+FFFF are excluded. Surrogates are rejected by the callers.
bool isXmlChar(long cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp != 0xFFFE && cp != 0xFFFF);
}

// Expects a scalar value up to 0x10FFFF, which reference() checks before calling. Example: 0xE9
// becomes C3 A9 (0xC0 | 3, then 0x80 | 0x29).
void appendUtf8(std::string& out, long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A recursive-descent reader; the first problem found is kept in `reason` and ends reading.
class Reader {
public:
    explicit Reader(std::string_view text) : text(text) {}

    std::optional<XmlElement> document() {
        skipSpace();
        XmlElement root;
        // The root starts at depth 1, so maxXmlDepth counts the root itself.
        if (!element(root, 1)) return std::nullopt;
        skipSpace();
        // Only whitespace may follow the root. A second element after the first is refused.
        if (pos != text.size()) {
            fail("text after the element");
            return std::nullopt;
        }
        return root;
    }
    std::string reason;

private:
    bool fail(std::string why) {
        // Only the first failure is kept, with the byte offset where it happened. Every caller
        // returns false on it, so reading stops there.
        if (reason.empty()) reason = std::move(why) + " (at byte " + std::to_string(pos) + ")";
        return false;
    }
    // substr clamps at the end of the text, so near the end at() simply reports false. pos must
    // not exceed text.size().
    bool at(std::string_view s) const { return text.substr(pos, s.size()) == s; }
    void skipSpace() {
        while (pos < text.size() && isSpace(text[pos])) ++pos;
    }

    bool name(std::string& out) {
        const std::size_t start = pos;
        if (pos >= text.size() || !isNameStart(text[pos])) return fail("a name was expected");
        while (pos < text.size() && isNameChar(text[pos])) ++pos;
        // A colon after a name marks a prefix and is refused, so names such as xmlns:x or x:play
        // never reach the element. Names therefore compare as plain strings.
        if (pos < text.size() && text[pos] == ':') return fail("prefixed names are not used");
        out = std::string(text.substr(start, pos - start));
        return true;
    }

    // Character data up to `stop` ('<' for text, the quote for a value), entities resolved.
    bool characters(char stop, std::string& out) {
        // Serves both attribute values and element content: the quote or '<' ends it, a raw '<'
        // inside a value is refused, and '&' starts a reference.
        while (pos < text.size() && text[pos] != stop) {
            const char c = text[pos];
            if (c == '<') return fail("'<' inside a value");
            if (c == '&') {
                if (!reference(out)) return false;
                continue;
            }
            const std::size_t start = pos;
            const long cp = nextCodePoint(text, pos);
            if (cp < 0) return fail("not UTF-8");
            if (!isXmlChar(cp)) return fail("a control character");
            // Copies the checked bytes unchanged, since they are already known to be valid UTF-8.
            out.append(text.substr(start, pos - start));
        }
        // Running off the end without finding the stop character means an unclosed value or
        // element.
        if (pos >= text.size()) return fail("the text ends inside an element");
        return true;
    }

    bool reference(std::string& out) {
        static constexpr std::pair<std::string_view, char> named[] = {
            {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& [entity, c] : named) {
            if (at(entity)) {
                out += c;
                pos += entity.size();
                return true;
            }
        }
        // Only the five predefined entities and numeric references are read. Others, such as
        // &nbsp;, are refused.
        if (!at("&#")) return fail("an unknown entity");
        pos += 2;
        const bool hex = pos < text.size() && text[pos] == 'x';
        if (hex) ++pos;
        long cp = 0;
        int digits = 0;
        // Digits run up to ';'. More than seven digits are refused, so cp cannot overflow: seven
        // hex digits reach at most 0xFFFFFFF.
        for (; pos < text.size() && text[pos] != ';'; ++pos, ++digits) {
            const char c = text[pos];
            int v = c >= '0' && c <= '9'          ? c - '0'
                    : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                  : -1;
            if (v < 0 || digits >= 7) return fail("a bad character reference");
            cp = cp * (hex ? 16 : 10) + v;
        }
        // "&#;" with no digits, or a reference cut off at the end, fails here. Example: "&#x41;"
        // gives 0x41.
        if (pos >= text.size() || digits == 0) return fail("a bad character reference");
        ++pos;
        // Character references follow the same rules as literal text, so &#0; or &#xD800; cannot
        // produce what raw bytes may not carry.
        if (!isXmlChar(cp) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return fail("a character reference to a character XML does not allow");
        appendUtf8(out, cp);
        return true;
    }

    bool element(XmlElement& e, int depth) {
        if (depth > maxXmlDepth) return fail("elements nested too deep");
        // "<!" covers comments, CDATA and DOCTYPE; "<?" covers processing instructions and the XML
        // declaration.
        if (at("<!") || at("<?")) return fail("comments, declarations and CDATA are not used");
        if (!at("<")) return fail("an element was expected");
        ++pos;
        if (!name(e.name)) return false;
        while (true) {
            // Attributes must be separated from the name and from each other by whitespace. <a
            // b='1'c='2'> fails because pos did not move before c.
            const std::size_t before = pos;
            skipSpace();
            if (at("/>")) {
                pos += 2;
                return true;
            }
            if (at(">")) {
                ++pos;
                break;
            }
            if (pos == before) return fail("space was expected before an attribute");
            std::string key, value;
            if (!name(key)) return false;
            skipSpace();
            if (!at("=")) return fail("'=' was expected");
            ++pos;
            skipSpace();
            if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\'')) {
                return fail("a quoted value was expected");
            }
            const char quote = text[pos++];
            if (!characters(quote, value)) return false;
            // Steps over the closing quote that characters() stopped at.
            ++pos;
            // Duplicate keys are refused here, so each key appears at most once and attribute()
            // finds the only match.
            if (e.attribute(key)) return fail("attribute " + key + " given twice");
            if (e.attributes.size() >= maxXmlAttributes) return fail("too many attributes");
            e.attributes.emplace_back(std::move(key), std::move(value));
        }
        // Content: text and child elements up to the matching end tag.
        while (true) {
            // Text before, between and after the children is appended to one e.text, so its
            // position relative to the children is not kept.
            if (!characters('<', e.text)) return false;
            if (at("</")) {
                pos += 2;
                std::string end;
                if (!name(end)) return false;
                if (end != e.name) return fail("</" + end + "> closes <" + e.name + ">");
                skipSpace();
                if (!at(">")) return fail("'>' was expected");
                ++pos;
                return true;
            }
            // These caps on children, together with those on attributes, depth and total bytes,
            // bound the work and memory one message can cost.
            if (e.children.size() >= maxXmlChildren) return fail("too many child elements");
            e.children.emplace_back();
            if (!element(e.children.back(), depth + 1)) return false;
        }
    }

    std::string_view text;
    std::size_t pos = 0;
};

// Always escapes <, > and &. Quotes are escaped only inside attribute values, where they would end
// the value.
void escapeInto(std::string& out, std::string_view text, bool inAttribute) {
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '\'': out += inAttribute ? "&apos;" : "'"; break;
        case '"': out += inAttribute ? "&quot;" : "\""; break;
        default: out += c;
        }
    }
}

}  // namespace

// Linear search in stored order, returning null when the key is absent.
const std::string* XmlElement::attribute(std::string_view key) const {
    for (const auto& [k, v] : attributes)
        if (k == key) return &v;
    return nullptr;
}

XmlRead readXmlElement(std::string_view text) {
    // The size is checked before parsing, so an oversized text is refused without being read.
    if (text.size() > maxXmlBytes) {
        return {std::nullopt, "longer than " + std::to_string(maxXmlBytes) + " bytes"};
    }
    Reader reader(text);
    std::optional<XmlElement> element = reader.document();
    if (!element) return {std::nullopt, reader.reason};
    return {std::move(element), {}};
}

std::string writeXmlElement(const XmlElement& e) {
    std::string out = "<" + e.name;
    for (const auto& [key, value] : e.attributes) {
        // Values are written in single quotes. escapeInto turns any ' inside a value into &apos;.
        out += " " + key + "='";
        escapeInto(out, value, true);
        out += "'";
    }
    // An element with neither text nor children is written self-closed, for example <resign/>.
    if (e.text.empty() && e.children.empty()) return out + "/>";
    out += ">";
    escapeInto(out, e.text, false);
    for (const XmlElement& child : e.children) out += writeXmlElement(child);
    return out + "</" + e.name + ">";
}

// Walks the whole text with the reader's own UTF-8 and character rules. An empty text passes.
bool isXmlText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const long cp = nextCodePoint(text, i);
        if (cp < 0 || !isXmlChar(cp)) return false;
    }
    return true;
}

}  // namespace online
