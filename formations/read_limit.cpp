#include "formations/read_limit.h"

#include "platform/platform.h"

std::function<bool()> boardReadLimit() {
    return [records = 0L]() mutable {
        return !platform::windowClosed() && records++ < maxBoardRecords;
    };
}
