// Each message as an element and back. Reading takes exactly the attributes a message has
// (an xmlns equal to ours is allowed, as XMPP libraries write it on children), decimal numbers
// without signs or leading zeros, and code lists as numbers separated by single spaces.
#include "net/online/payload_fields.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace online {
namespace {

std::string number(std::uint64_t value) {
    return std::to_string(value);
}

// A decimal number 0..limit as written by number(): digits only, no sign, no leading zero.
std::optional<std::uint32_t> readNumber(std::string_view text, std::uint64_t limit) {
    // At most ten digits, so the value stays below 10^10 and the 64-bit sum cannot overflow before
    // the limit test. A leading zero is refused so each number has only one spelling: "0" reads,
    // "07" does not.
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Example: "4294967295" with limit INT32_MAX is accumulated as 4294967295 and refused here.
    if (value > limit) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Codes are joined by single spaces with no trailing space, which is the only form codes() reads
// back.
std::string writeCodes(const std::vector<ActionCode>& codes) {
    std::string out;
    for (ActionCode code : codes) {
        if (!out.empty()) out += ' ';
        out += std::to_string(code.value());
    }
    return out;
}

// Reads one message element; the first problem is kept and every later read gives nothing.
class FieldReader {
public:
    // Checks the element's shape at once: no children, text only where the message has it, and
    // only the listed attributes or our own xmlns. Problems are recorded through fail rather than
    // thrown.
    FieldReader(const XmlElement& e, std::initializer_list<std::string_view> keys, bool hasText)
        : e(e) {
        if (!e.children.empty()) fail("<" + e.name + "> has child elements");
        if (!hasText && !e.text.empty()) fail("<" + e.name + "> has text");
        for (const auto& [key, value] : e.attributes) {
            // An xmlns equal to payloadNamespace is accepted on a child. Any other xmlns counts as
            // an unknown attribute.
            bool known = key == "xmlns" && value == payloadNamespace;
            for (std::string_view k : keys) known = known || key == k;
            if (!known) fail("<" + e.name + "> has an unknown attribute " + key);
        }
    }
    const std::string& text(std::string_view key) {
        // A static empty string lets a missing attribute return a reference that outlives the
        // call. The message built from it is dropped, because reason is then set.
        static const std::string none;
        const std::string* value = e.attribute(key);
        if (!value) fail("<" + e.name + "> lacks " + std::string(key));
        return value ? *value : none;
    }
    std::uint32_t count(std::string_view key, std::uint64_t limit) {
        const std::string& t = text(key);
        auto value = readNumber(t, limit);
        // fail keeps only the first problem either way. Testing reason first just skips building a
        // message that would be dropped.
        if (!value && reason.empty())
            fail(std::string(key) + " is not a number 0.." + number(limit));
        return value.value_or(0);
    }
    template <typename E>
    E named(std::string_view key, std::optional<E> (*lookup)(std::string_view)) {
        const std::string& t = text(key);
        auto value = lookup(t);
        if (!value && reason.empty()) fail(std::string(key) + " '" + t + "' is not known");
        // E{} is the zero value, the first enumerator of these enumerations. It never reaches a
        // payload, because reason is set and finish drops the message.
        return value.value_or(E{});
    }
    std::vector<ActionCode> codes() {
        std::vector<ActionCode> out;
        std::string_view rest = e.text;
        // Stops at the first problem. The size test caps the list at maxSetupCodes before another
        // value is pushed.
        while (reason.empty() && !rest.empty()) {
            if (out.size() >= maxSetupCodes) {
                fail("more than " + number(maxSetupCodes) + " codes");
                break;
            }
            const std::size_t space = rest.find(' ');
            // For the last code, substr(0, npos) is the whole remainder. Two spaces in a row give
            // an empty piece, which readNumber refuses: in "12  3", the piece after 12 is "".
            // INT32_MAX keeps the value within the int32 cast below.
            auto value = readNumber(rest.substr(0, space), INT32_MAX);
            if (!value) fail("the codes are not numbers separated by single spaces");
            // A zero is pushed even on failure. The loop then stops because reason is set, and the
            // whole list is discarded by finish.
            out.push_back(static_cast<std::int32_t>(value.value_or(0)));
            if (space == std::string_view::npos) break;
            rest.remove_prefix(space + 1);
            // Example: "12 " reads 12, leaves the remainder empty and fails here, where the loop
            // condition alone would have accepted it.
            if (rest.empty()) fail("the codes end with a space");
        }
        return out;
    }
    void fail(std::string why) {
        if (reason.empty()) reason = std::move(why);
    }

    const XmlElement& e;
    std::string reason;
};

struct ElementWriter {
    // The attribute names written here must match the keys readMessage passes to FieldReader, or a
    // written message would be refused as unknown or lacking a field when read back.
    XmlElement operator()(const Seek& m) const {
        return {"seek",
                {{"id", m.id}, {"seat", std::string(nameOf(m.seat))}, {"time", m.timeControl}},
                writeCodes(m.setup),
                {}};
    }
    XmlElement operator()(const Accept& m) const { return {"accept", {{"seek", m.seek}}, {}, {}}; }
    XmlElement operator()(const Setup& m) const { return {"setup", {}, writeCodes(m.codes), {}}; }
    XmlElement operator()(const Action& m) const {
        return {"action", {{"code", number(m.code.value())}, {"clock", number(m.clockMs)}}, {}, {}};
    }
    XmlElement operator()(const Clock& m) const {
        return {"clock", {{"first", number(m.firstMs)}, {"second", number(m.secondMs)}}, {}, {}};
    }
    XmlElement operator()(const Draw& m) const {
        return {"draw", {{"answer", std::string(nameOf(m.answer))}}, {}, {}};
    }
    XmlElement operator()(const Resign&) const { return {"resign", {}, {}, {}}; }
    XmlElement operator()(const Abort&) const { return {"abort", {}, {}, {}}; }
    XmlElement operator()(const Rematch& m) const {
        return {"rematch", {{"answer", std::string(nameOf(m.answer))}}, {}, {}};
    }
    XmlElement operator()(const Result& m) const {
        return {"result",
                {{"winner", std::string(nameOf(m.winner))}, {"how", std::string(nameOf(m.reason))}},
                {},
                {}};
    }
    XmlElement operator()(const Resume& m) const {
        return {"resume", {{"match", m.match}, {"seen", number(m.seen)}}, {}, {}};
    }
    XmlElement operator()(const Chat& m) const { return {"chat", {}, m.text, {}}; }
    XmlElement operator()(const Invite& m) const { return {"invite", {{"code", m.code}}, {}, {}}; }
};

// Reads message `index` of the variant from its element.
std::optional<Payload> readMessage(std::size_t index, const XmlElement& e, std::string& reason) {
    std::optional<Payload> out;
    // finish copies the reader's reason to the caller even when it is empty, and sets the payload
    // only when no field failed. All fields are read before finish runs.
    auto finish = [&](FieldReader& r, Payload p) {
        if (r.reason.empty()) out = std::move(p);
        reason = r.reason;
    };
    switch (index) {
    case 0: {
        FieldReader r(e, {"id", "seat", "time"}, true);
        // Braced initialization evaluates its elements left to right, so fields are read in this
        // order and the first problem reported belongs to the earliest field.
        Seek m{r.text("id"), r.named("seat", seatNamed), r.text("time"), r.codes()};
        finish(r, m);
        break;
    }
    case 1: {
        FieldReader r(e, {"seek"}, false);
        finish(r, Accept{r.text("seek")});
        break;
    }
    case 2: {
        FieldReader r(e, {}, true);
        finish(r, Setup{r.codes()});
        break;
    }
    case 3: {
        FieldReader r(e, {"code", "clock"}, false);
        // INT32_MAX keeps the code within the int32 that ActionCode is built from here. Whether it
        // names a real move or drop is left to checkPlay.
        Action m{static_cast<std::int32_t>(r.count("code", INT32_MAX)),
                 r.count("clock", maxClockMs)};
        finish(r, m);
        break;
    }
    case 4: {
        FieldReader r(e, {"first", "second"}, false);
        Clock m{r.count("first", maxClockMs), r.count("second", maxClockMs)};
        finish(r, m);
        break;
    }
    case 5: {
        FieldReader r(e, {"answer"}, false);
        finish(r, Draw{r.named("answer", answerNamed)});
        break;
    }
    case 6: {
        FieldReader r(e, {}, false);
        finish(r, Resign{});
        break;
    }
    case 7: {
        FieldReader r(e, {}, false);
        finish(r, Abort{});
        break;
    }
    case 8: {
        FieldReader r(e, {"answer"}, false);
        finish(r, Rematch{r.named("answer", answerNamed)});
        break;
    }
    case 9: {
        FieldReader r(e, {"winner", "how"}, false);
        Result m{r.named("winner", winnerNamed), r.named("how", reasonNamed)};
        finish(r, m);
        break;
    }
    case 10: {
        FieldReader r(e, {"match", "seen"}, false);
        Resume m{r.text("match"), r.count("seen", maxActionCount)};
        finish(r, m);
        break;
    }
    case 11: {
        FieldReader r(e, {}, true);
        // The text is taken whole rather than through codes(). checkChat later enforces the length
        // and the single-line rule.
        finish(r, Chat{e.text});
        break;
    }
    case 12: {
        FieldReader r(e, {"code"}, false);
        finish(r, Invite{r.text("code")});
        break;
    }
    }
    return out;
}

}  // namespace

XmlElement payloadElement(const Payload& payload) {
    return std::visit(ElementWriter{}, payload);
}

PayloadRead payloadFromElement(const XmlElement& message) {
    // Finds the alternative by element name, so messageNames' order decides which case of
    // readMessage runs. For example, "action" sits at index 3 and is read as an Action.
    for (std::size_t index = 0; index < std::variant_size_v<Payload>; ++index) {
        if (messageName(index) != message.name) continue;
        std::string reason;
        std::optional<Payload> payload = readMessage(index, message, reason);
        // The reason names the element, for example "<action> lacks code" or "<action>: code is
        // not a number 0..2147483647".
        if (!payload) return {std::nullopt, "<" + message.name + ">: " + reason};
        return {std::move(payload), {}};
    }
    return {std::nullopt, "<" + message.name + "> is not a message we know"};
}

}  // namespace online
