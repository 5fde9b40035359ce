// Reading and writing the <play> payload. Each message is an element with a fixed set of
// attributes (all required) and, for code lists and chat, text: decimal codes separated by
// single spaces, or the chat line itself.
#include "net/online/payload.h"

#include <array>

#include "net/online/payload_fields.h"
#include "net/online/xml_element.h"
#include "rules/actions.h"

namespace online {
namespace {

// Pairs each enumerator with its wire name. nameIn and valueIn both search these tables linearly.
template <typename E, std::size_t N>
using NameTable = std::array<std::pair<E, std::string_view>, N>;
constexpr NameTable<SeatWish, 3> seatNames{
    {{SeatWish::First, "first"}, {SeatWish::Second, "second"}, {SeatWish::Either, "either"}}};
constexpr NameTable<Answer, 3> answerNames{
    {{Answer::Offer, "offer"}, {Answer::Accept, "accept"}, {Answer::Decline, "decline"}}};
constexpr NameTable<Winner, 3> winnerNames{
    {{Winner::First, "first"}, {Winner::Second, "second"}, {Winner::Nobody, "none"}}};
constexpr NameTable<EndReason, 7> reasonNames{{{EndReason::King, "king"},
                                               {EndReason::Standstill, "standstill"},
                                               {EndReason::Time, "time"},
                                               {EndReason::Resign, "resign"},
                                               {EndReason::Agreement, "agreement"},
                                               {EndReason::Abandon, "abandon"},
                                               {EndReason::Abort, "abort"}}};

// Returns the wire name of value, or an empty view when the table lacks it.
template <typename E, std::size_t N>
std::string_view nameIn(const NameTable<E, N>& table, E value) {
    for (const auto& [v, n] : table)
        if (v == value) return n;
    return {};
}
// The reverse lookup is exact and case-sensitive: "First" finds nothing, so the reader refuses it.
template <typename E, std::size_t N>
std::optional<E> valueIn(const NameTable<E, N>& table, std::string_view name) {
    for (const auto& [v, n] : table)
        if (n == name) return v;
    return std::nullopt;
}

// The element name of each alternative, in the variant's order.
constexpr std::string_view messageNames[] = {"seek",   "accept", "setup", "action",  "clock",
                                             "draw",   "resign", "abort", "rematch", "result",
                                             "resume", "chat",   "invite"};
// Keeps the name list and the variant the same length, so adding an alternative without a name
// fails to compile. The order is not checked and must match Payload's own order, since
// payloadFromElement maps names to alternatives by index.
static_assert(std::size(messageNames) == std::variant_size_v<Payload>);

// Also true for an empty text, so each caller checks the length separately.
bool allOf(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}
constexpr std::string_view idChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";

// Example: "ab-1" passes. An empty id, an id of 33 characters, or "a.b" each gives this message.
std::optional<std::string> checkId(std::string_view what, const std::string& id) {
    if (id.empty() || id.size() > maxIdLength || !allOf(id, idChars)) {
        return std::string(what) + " must be 1.." + std::to_string(maxIdLength) +
               " letters, digits, '_' or '-'";
    }
    return std::nullopt;
}

// maxClockMs is 24 × 60 × 60 × 1000 = 86,400,000 ms. Anything above it is refused.
std::optional<std::string> checkMs(std::string_view what, std::uint32_t ms) {
    if (ms > maxClockMs) return std::string(what) + " is more than a day";
    return std::nullopt;
}

// A setup: Place and SetHandCount codes the rules accept, ending with the end marker once.
std::optional<std::string> checkSetup(const std::vector<ActionCode>& codes) {
    // The count is checked first, so an empty list never reaches the loop and the end-marker rule
    // below always has a last code to look at.
    if (codes.empty() || codes.size() > maxSetupCodes)
        return "a setup has 1.." + std::to_string(maxSetupCodes) + " codes";
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (auto error = checkSetupCode(codes[i])) {
            return "setup code " + std::to_string(codes[i].value()) + ": " +
                   describeCodeError(*error);
        }
        // The end marker must appear exactly at the last position. A marker earlier breaks the
        // equality, and so does a last code that is not the marker. For example, {p, marker} keeps
        // this rule while {marker, p} breaks it at i = 0.
        const bool last = i + 1 == codes.size();
        if ((codes[i] == EndOfSetupCode) != last) return "a setup ends with 99999999, once";
    }
    return std::nullopt;
}

// A move or a drop whose digits name cells of the board; whether it is legal is the rules'
// business at the receiver.
std::optional<std::string> checkPlay(ActionCode code) {
    const std::string name = "action code " + std::to_string(code.value());
    if (!code.isPlay()) return name + " is not a move or a drop";
    if (!code.to().onBoard()) return name + " names a cell off the board";
    // A drop has no source cell, so only moves check from(). A move onto its own cell is refused
    // here as well.
    if (code.type() == Move && (!code.from().onBoard() || code.from() == code.to()))
        return name + " does not move between two cells of the board";
    return std::nullopt;
}

std::optional<std::string> checkChat(const std::string& text) {
    if (!isXmlText(text)) return "a chat line is UTF-8 text without control characters";
    std::size_t characters = 0;
    for (char c : text) {
        // Counts code points by skipping UTF-8 continuation bytes (10xxxxxx). For example, "é" is
        // two bytes but one character, so the limit applies to code points, not bytes.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
        // isXmlText lets tab, newline and carriage return through because XML allows them, so they
        // are refused here instead.
        if (c == '\n' || c == '\r' || c == '\t') return "a chat line is one line";
    }
    // An empty line has zero characters and is refused by the lower bound.
    if (characters == 0 || characters > maxChatCharacters)
        return "a chat line has 1.." + std::to_string(maxChatCharacters) + " characters";
    return std::nullopt;
}

// One overload per alternative, for std::visit. Each returns the first rule its message breaks.
// Messages with no fields to check return nothing.
struct Checker {
    std::optional<std::string> operator()(const Seek& m) const {
        if (auto e = checkId("the seek id", m.id)) return e;
        // The length is tested before the alphabet because allOf accepts an empty text. Example:
        // "10+5" passes, while "10 + 5" fails on the spaces.
        if (m.timeControl.empty() || m.timeControl.size() > maxTimeControlLength ||
            !allOf(m.timeControl, "abcdefghijklmnopqrstuvwxyz0123456789+:.-")) {
            return "the time control must be 1.." + std::to_string(maxTimeControlLength) +
                   " of a-z 0-9 + : . -";
        }
        return checkSetup(m.setup);
    }
    std::optional<std::string> operator()(const Accept& m) const {
        return checkId("the seek id", m.seek);
    }
    // A match's setup gets the same check as the formation inside a seek.
    std::optional<std::string> operator()(const Setup& m) const { return checkSetup(m.codes); }
    std::optional<std::string> operator()(const Action& m) const {
        if (auto e = checkPlay(m.code)) return e;
        return checkMs("the clock reading", m.clockMs);
    }
    std::optional<std::string> operator()(const Clock& m) const {
        if (auto e = checkMs("the first side's clock", m.firstMs)) return e;
        return checkMs("the second side's clock", m.secondMs);
    }
    std::optional<std::string> operator()(const Draw&) const { return std::nullopt; }
    std::optional<std::string> operator()(const Resign&) const { return std::nullopt; }
    std::optional<std::string> operator()(const Abort&) const { return std::nullopt; }
    std::optional<std::string> operator()(const Rematch&) const { return std::nullopt; }
    std::optional<std::string> operator()(const Result& m) const {
        // A result has a winner exactly when the reason names a loser. Standstill, agreement and
        // abort need Winner::Nobody; king, time, resign and abandon need a winner. For example,
        // {Nobody, Time} and {First, Agreement} are both refused.
        const bool decided = m.winner != Winner::Nobody;
        const bool drawnReason = m.reason == EndReason::Standstill ||
                                 m.reason == EndReason::Agreement || m.reason == EndReason::Abort;
        if (decided == drawnReason) return "the winner does not fit how the match ended";
        return std::nullopt;
    }
    std::optional<std::string> operator()(const Resume& m) const {
        if (auto e = checkId("the match id", m.match)) return e;
        if (m.seen > maxActionCount) return "more actions seen than a match can have";
        return std::nullopt;
    }
    std::optional<std::string> operator()(const Chat& m) const { return checkChat(m.text); }
    std::optional<std::string> operator()(const Invite& m) const {
        // The length is checked before the alphabet because allOf accepts an empty code.
        if (m.code.size() != inviteCodeLength || !allOf(m.code, inviteAlphabet)) {
            return "an invite code is " + std::to_string(inviteCodeLength) + " of " +
                   std::string(inviteAlphabet);
        }
        return std::nullopt;
    }
};

}  // namespace

// Shared by writePayload and readPayload, so any payload one refuses, the other refuses too.
std::optional<std::string> checkPayload(const Payload& payload) {
    return std::visit(Checker{}, payload);
}

PayloadWritten writePayload(const Payload& payload) {
    // Checks before building, so nothing is written for a refused payload. The result then holds
    // an empty xml and the reason.
    if (auto why = checkPayload(payload)) return {{}, *why};
    // The wrapper carries only the xmlns attribute, which readPayload requires to equal
    // payloadNamespace.
    XmlElement play{"play", {{"xmlns", std::string(payloadNamespace)}}, {}, {}};
    play.children.push_back(payloadElement(payload));
    return {writeXmlElement(play), {}};
}

PayloadRead readPayload(std::string_view xml) {
    XmlRead read = readXmlElement(xml);
    // The XML reader's own reason, which includes a byte offset, is passed on after a prefix.
    if (!read.element) return {std::nullopt, "not XML we read: " + read.reason};
    const XmlElement& play = *read.element;
    const std::string* ns = play.attribute("xmlns");
    // A missing xmlns and another version's namespace are refused alike, so a message in a
    // different format version is never read as this one.
    if (play.name != "play" || !ns || *ns != payloadNamespace)
        return {std::nullopt, "not a <play> element in " + std::string(payloadNamespace)};
    // xmlns is already known to be present, so any second attribute makes the count differ from
    // one.
    if (play.attributes.size() != 1) return {std::nullopt, "<play> has attributes of its own"};
    // Whitespace around the child is allowed, but any other text is not. The reader gathers all
    // text of <play>, before and after the child, into play.text.
    if (play.children.size() != 1 || play.text.find_first_not_of(" \t\r\n") != std::string::npos)
        return {std::nullopt, "<play> holds exactly one message"};
    // payloadFromElement only reads fields. The rule checks follow, so a well-formed but
    // out-of-range message is still refused, with the checker's reason.
    PayloadRead out = payloadFromElement(play.children.front());
    if (!out.payload) return out;
    if (auto why = checkPayload(*out.payload)) return {std::nullopt, *why};
    return out;
}

// An index past the variant's alternatives gives an empty name. That matches no element name the
// reader can produce, because a name needs at least one starting character.
std::string_view messageName(std::size_t index) {
    return index < std::size(messageNames) ? messageNames[index] : std::string_view{};
}
std::string_view nameOf(SeatWish v) {
    return nameIn(seatNames, v);
}
std::string_view nameOf(Answer v) {
    return nameIn(answerNames, v);
}
std::string_view nameOf(Winner v) {
    return nameIn(winnerNames, v);
}
std::string_view nameOf(EndReason v) {
    return nameIn(reasonNames, v);
}
std::optional<SeatWish> seatNamed(std::string_view n) {
    return valueIn(seatNames, n);
}
std::optional<Answer> answerNamed(std::string_view n) {
    return valueIn(answerNames, n);
}
std::optional<Winner> winnerNamed(std::string_view n) {
    return valueIn(winnerNames, n);
}
std::optional<EndReason> reasonNamed(std::string_view n) {
    return valueIn(reasonNames, n);
}

}  // namespace online
