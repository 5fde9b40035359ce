#pragma once
// A small, strict reader and writer for the one XML element that carries our payload inside an
// XMPP message. It reads only what the payload needs: elements, attributes in single or double
// quotes, text with the five named entities and character references, all UTF-8. Comments,
// processing instructions, CDATA, doctypes, prefixed names and anything past the limits below
// are refused with a reason, never half read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace online {

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;  // in document order
    std::string text;  // the element's own character data, unescaped (whitespace kept)
    std::vector<XmlElement> children;

    // The value of an attribute, or nothing when it is absent.
    const std::string* attribute(std::string_view key) const;
    bool operator==(const XmlElement&) const = default;
};

// Limits of what the reader accepts; the payload needs far less.
constexpr std::size_t maxXmlBytes = 8192;
constexpr int maxXmlDepth = 4;
constexpr std::size_t maxXmlAttributes = 8;
constexpr std::size_t maxXmlChildren = 16;

struct XmlRead {
    std::optional<XmlElement> element;
    std::string reason;  // why nothing was read; empty when `element` is set
};

// Reads exactly one element (whitespace around it allowed). Mixed content is kept as the
// concatenated text of the element.
XmlRead readXmlElement(std::string_view text);
// Writes an element with attributes in single quotes and text escaped, without whitespace.
std::string writeXmlElement(const XmlElement& element);
// True when `text` is well-formed UTF-8 of XML characters (no controls but tab, newline, CR).
bool isXmlText(std::string_view text);

}  // namespace online
