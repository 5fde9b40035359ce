#include "formations/read_limit.h"

#include "platform/platform.h"

std::function<bool()> boardReadLimit() {
    return [records = 0L]() mutable {
        return !platform::windowClosed() && records++ < maxBoardRecords;
    };
}

BoardFileStatus readFormation(const std::filesystem::path& path,
                              const std::function<void(ActionCode)>& apply) {
    const BoardFileStatus status = readBoardFile(path, apply, boardReadLimit());
    if (status == BoardFileStatus::CannotOpen ||
        (status == BoardFileStatus::Closed && !platform::windowClosed()))
        platform::debugText("error!");
    return status;
}
