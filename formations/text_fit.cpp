/*
 * Shortens text to a pixel width by removing one whole UTF-8 character at a time, then measuring
 * again with the ellipsis attached. The right-hand version cuts from the end and the left-hand
 * version from the front.
 */
#include "formations/text_fit.h"

#include "platform/platform.h"

namespace {

const std::string ellipsis = "…";

bool isContinuationByte(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

std::string fitTextRight(const std::string& text, int maxWidth) {
    if (platform::textWidth(text) <= maxWidth) return text;
    std::string head = text;
    while (!head.empty()) {
        // Drop one whole UTF-8 character from the end.
        std::size_t cut = head.size() - 1;
        while (cut > 0 && isContinuationByte(static_cast<unsigned char>(head[cut]))) --cut;
        head.erase(cut);
        if (platform::textWidth(head + ellipsis) <= maxWidth) return head + ellipsis;
    }
    // This is reached once every character has been dropped without a fit.
    return ellipsis;
}

std::string fitTextLeft(const std::string& text, int maxWidth) {
    if (platform::textWidth(text) <= maxWidth) return text;
    std::string tail = text;
    while (!tail.empty()) {
        // Drop one whole UTF-8 character from the front.
        std::size_t cut = 1;
        while (cut < tail.size() && isContinuationByte(static_cast<unsigned char>(tail[cut])))
            ++cut;
        tail.erase(0, cut);
        if (platform::textWidth(ellipsis + tail) <= maxWidth) return ellipsis + tail;
    }
    return ellipsis;
}
