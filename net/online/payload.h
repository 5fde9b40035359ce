#pragma once
// Our payload inside XMPP messages for internet play: one <play> element in our own versioned
// namespace holding exactly one message. Players send them in the lobby room (seek, accept,
// invite, chat) and in a match room (setup, action, draw, resign, abort, rematch, resume,
// chat); the referee sends clock and result. The README's "payload format" lists every field.
//
// Every field is checked on reading and on writing: types, ranges, lengths, counts. A payload
// that breaks any rule is refused as a whole with a reason; nothing of it is used.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rules/action_code.h"

namespace online {

// The namespace names the format's version; a change that old clients cannot read gets a new
// number.
inline constexpr std::string_view payloadNamespace = "urn:kolvaro:play:1";

inline constexpr std::size_t maxIdLength = 32;           // seek and match ids: [A-Za-z0-9_-]
inline constexpr std::size_t maxTimeControlLength = 16;  // e.g. "10+5": [a-z0-9+:.-]
inline constexpr std::size_t maxSetupCodes = 256;        // a full formation is about 114
inline constexpr std::size_t maxChatCharacters = 200;    // code points
inline constexpr std::size_t inviteCodeLength = 8;       // from inviteAlphabet
inline constexpr std::string_view inviteAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
inline constexpr std::uint32_t maxClockMs = 24u * 60u * 60u * 1000u;  // a day
inline constexpr std::uint32_t maxActionCount = 100000;

enum class SeatWish { First, Second, Either };
enum class Answer { Offer, Accept, Decline };
enum class Winner { First, Second, Nobody };
// How a match ended: a side lost its king, no side could act, a clock ran out, a player
// resigned, both agreed to a draw, a player left and did not come back, or it was called off
// before it began.
enum class EndReason { King, Standstill, Time, Resign, Agreement, Abandon, Abort };

// Looking for an opponent: our formation's setup, the time control and the seat we want.
struct Seek {
    std::string id;
    SeatWish seat = SeatWish::Either;
    std::string timeControl;
    std::vector<ActionCode> setup;
    bool operator==(const Seek&) const = default;
};
// Taking a seek.
struct Accept {
    std::string seek;
    bool operator==(const Accept&) const = default;
};
// The setup a player brings to a match: Place and SetHandCount codes, then the end marker.
struct Setup {
    std::vector<ActionCode> codes;
    bool operator==(const Setup&) const = default;
};
// One move or drop, with the mover's clock reading after it.
struct Action {
    ActionCode code = 0;
    std::uint32_t clockMs = 0;
    bool operator==(const Action&) const = default;
};
// Both clocks as the referee keeps them.
struct Clock {
    std::uint32_t firstMs = 0;
    std::uint32_t secondMs = 0;
    bool operator==(const Clock&) const = default;
};
struct Draw {
    Answer answer = Answer::Offer;
    bool operator==(const Draw&) const = default;
};
struct Resign {
    bool operator==(const Resign&) const = default;
};
struct Abort {
    bool operator==(const Abort&) const = default;
};
struct Rematch {
    Answer answer = Answer::Offer;
    bool operator==(const Rematch&) const = default;
};
struct Result {
    Winner winner = Winner::Nobody;
    EndReason reason = EndReason::King;
    bool operator==(const Result&) const = default;
};
// Back after a lost connection: the match and how many actions we have seen.
struct Resume {
    std::string match;
    std::uint32_t seen = 0;
    bool operator==(const Resume&) const = default;
};
struct Chat {
    std::string text;  // UTF-8, 1..maxChatCharacters code points, no control characters
    bool operator==(const Chat&) const = default;
};
// A code a player gives a friend to meet in a private match.
struct Invite {
    std::string code;
    bool operator==(const Invite&) const = default;
};

using Payload = std::variant<Seek, Accept, Setup, Action, Clock, Draw, Resign, Abort, Rematch,
                             Result, Resume, Chat, Invite>;

struct PayloadRead {
    std::optional<Payload> payload;
    std::string reason;  // why it was refused; empty when `payload` is set
};
struct PayloadWritten {
    std::string xml;     // the <play> element; empty when refused
    std::string reason;  // why it was refused; empty when `xml` is set
};

// Reads the XML text of one <play> element.
PayloadRead readPayload(std::string_view xml);
// Writes a payload as a <play> element, after the same checks the reader makes.
PayloadWritten writePayload(const Payload& payload);
// Why a payload breaks the rules, or nothing when it keeps them all.
std::optional<std::string> checkPayload(const Payload& payload);

}  // namespace online
