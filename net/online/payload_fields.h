#pragma once
// The payload's parts shared by its reader and writer: the element of each message and the
// names of its enumerations on the wire. Used by payload.cpp only.

#include <cstddef>
#include <optional>
#include <string_view>

#include "net/online/payload.h"
#include "net/online/xml_element.h"

namespace online {

// The element of one message, fields written as they are (the caller has checked them).
XmlElement payloadElement(const Payload& payload);
// The message an element holds, its fields read but not yet checked against the rules.
PayloadRead payloadFromElement(const XmlElement& message);

// The element name of the variant's alternative `index`.
std::string_view messageName(std::size_t index);
std::string_view nameOf(SeatWish value);
std::string_view nameOf(Answer value);
std::string_view nameOf(Winner value);
std::string_view nameOf(EndReason value);
std::optional<SeatWish> seatNamed(std::string_view name);
std::optional<Answer> answerNamed(std::string_view name);
std::optional<Winner> winnerNamed(std::string_view name);
std::optional<EndReason> reasonNamed(std::string_view name);

}  // namespace online
