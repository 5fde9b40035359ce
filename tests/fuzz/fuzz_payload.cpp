// Any bytes as the XML text of a received <play> element. Reading never crashes or reads out of
// bounds; a payload that is taken keeps every rule (the writer, which checks them again,
// accepts it) and survives writing and reading back unchanged; a refused one has a reason.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/online/payload.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const online::PayloadRead read = online::readPayload(text);
    check(read.payload.has_value() == read.reason.empty());
    if (!read.payload) return 0;
    const online::PayloadWritten written = online::writePayload(*read.payload);
    check(written.reason.empty() && !written.xml.empty());
    const online::PayloadRead again = online::readPayload(written.xml);
    check(again.payload && *again.payload == *read.payload);
    return 0;
}
