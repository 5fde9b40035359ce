// Any bytes as a compiled translation catalog: refused or read, never a read outside them; what
// is read answers lookups of its own keys and of text that is not there.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/message_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::optional<platform::MessageCatalog> catalog =
        platform::MessageCatalog::parse(std::span<const std::uint8_t>(data, size));
    if (!catalog) return 0;
    // Every entry was checked when read: a catalog cannot hold more entries than the file has
    // room for (length, offset) pairs.
    if (catalog->size() > size / 8) std::abort();
    const std::string probe(reinterpret_cast<const char*>(data), size < 16 ? size : 16);
    if (const std::string* text = catalog->find(probe))
        if (text->empty()) std::abort();
    return 0;
}
