#include "formations/formation_title.h"

#include "formations/folder_listing.h"
#include "platform/language.h"

namespace {

// The shipped formations by their file names without ".board" (formations/shipped/); the
// catalog gives each its English name.
constexpr const char* kShipped[] = {N_("本将棋"),         N_("九列チェス"), N_("チェス対将棋"),
                                    N_("碁石対リバーシ"), N_("混成軍"),     N_("持ち駒合戦")};

const char* shippedStem(const std::string& fileName) {
    for (const char* stem : kShipped)
        if (fileName == std::string(stem) + ".board") return stem;
    return nullptr;
}

}  // namespace

std::string formationTitle(const std::string& fileName) {
    if (const char* stem = shippedStem(fileName)) return tr(stem);
    return boardCaption(fileName);
}
