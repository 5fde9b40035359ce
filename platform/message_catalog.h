#pragma once
// MessageCatalog: the translations of one language, read from a compiled gettext catalog (.mo).
// The game reads its catalogs itself instead of asking the C library, so a language can be
// switched while running and on a system that has no locales installed. The file is outside
// input: every offset and length is checked against its size, and a malformed file is refused
// whole rather than read in part.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class MessageCatalog {
public:
    // The catalog in `bytes` (either byte order), or nothing when they are not a well-formed
    // catalog: a wrong magic number, an unknown major revision, or a table or string that
    // reaches past the end. The header entry (the empty original) is not kept.
    static std::optional<MessageCatalog> parse(std::span<const std::uint8_t> bytes);

    // The translation of `original`, or null when the catalog has none (or an empty one).
    // Plural entries are kept by their singular original and give their first form.
    const std::string* find(std::string_view original) const;
    std::size_t size() const { return entries_.size(); }

private:
    std::unordered_map<std::string, std::string> entries_;
};

}  // namespace platform
