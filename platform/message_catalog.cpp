// Reading a compiled gettext catalog. Layout (all numbers 32-bit, in the byte order the magic
// number shows): magic, revision, count N, offset of the originals' table, offset of the
// translations' table, then hash-table fields this reader does not need. Each table holds N
// pairs (length, offset) of strings stored elsewhere in the file.

#include "platform/message_catalog.h"

namespace platform {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, bool bigEndian) : bytes_(bytes), big_(bigEndian) {}

    // The 32-bit number at `offset`, or nothing when it does not lie wholly inside the file.
    std::optional<std::uint32_t> word(std::uint64_t offset) const {
        if (offset > bytes_.size() || bytes_.size() - offset < 4) return std::nullopt;
        const std::uint8_t* p = bytes_.data() + offset;
        if (big_)
            return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                   std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
               std::uint32_t(p[3]) << 24;
    }

    // String `index` of the table at `table`, or nothing when the entry or its bytes lie
    // outside the file.
    std::optional<std::string_view> string(std::uint64_t table, std::uint32_t index) const {
        const std::uint64_t entry = table + std::uint64_t(index) * 8;
        const std::optional<std::uint32_t> length = word(entry), offset = word(entry + 4);
        if (!length || !offset) return std::nullopt;
        if (*offset > bytes_.size() || bytes_.size() - *offset < *length) return std::nullopt;
        return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + *offset, *length);
    }

private:
    std::span<const std::uint8_t> bytes_;
    bool big_;
};

// The first form of a plural entry: the text up to its first NUL.
std::string_view firstForm(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

}  // namespace

std::optional<MessageCatalog> MessageCatalog::parse(std::span<const std::uint8_t> bytes) {
    const std::optional<std::uint32_t> magic = Reader(bytes, false).word(0);
    if (!magic || (*magic != kMagic && *magic != kMagicSwapped)) return std::nullopt;
    const Reader in(bytes, *magic == kMagicSwapped);
    const std::optional<std::uint32_t> revision = in.word(4), count = in.word(8),
                                       originals = in.word(12), translations = in.word(16);
    if (!revision || !count || !originals || !translations) return std::nullopt;
    if ((*revision >> 16) > 1) return std::nullopt;
    // Both tables whole inside the file before any entry is read: a huge count is refused here
    // instead of being walked.
    const std::uint64_t tableBytes = std::uint64_t(*count) * 8;
    if (std::uint64_t(*originals) + tableBytes > bytes.size() ||
        std::uint64_t(*translations) + tableBytes > bytes.size())
        return std::nullopt;

    MessageCatalog catalog;
    catalog.entries_.reserve(*count);
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::optional<std::string_view> original = in.string(*originals, i),
                                              translation = in.string(*translations, i);
        if (!original || !translation) return std::nullopt;
        const std::string_view key = firstForm(*original), text = firstForm(*translation);
        if (key.empty() || text.empty()) continue;
        catalog.entries_.insert_or_assign(std::string(key), std::string(text));
    }
    return catalog;
}

const std::string* MessageCatalog::find(std::string_view original) const {
    auto it = entries_.find(std::string(original));
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace platform
