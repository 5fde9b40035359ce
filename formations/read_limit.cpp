/*
 * Wraps readBoardFile for reading formations. keepWindowAlive builds the keepGoing callback,
 * readFormation maps the file status and the overflow flag onto FormationRead, and
 * formationReadNotice turns that result into a message for the player.
 */
#include "formations/read_limit.h"

#include "platform/platform.h"
#include "platform/language.h"

namespace {

// Records between two looks at the window: a few milliseconds of reading at most.
constexpr long recordsPerPump = 4096;

}  // namespace

std::function<bool()> keepWindowAlive() {
    // Each returned callable counts from zero on its own. Every 4096th call pumps the window's
    // events and returns that result; the other calls only check whether the window is closed.
    return [records = 0L]() mutable {
        if (++records % recordsPerPump == 0) return platform::pumpWindowEvents();
        return !platform::windowClosed();
    };
}

FormationRead readFormation(const std::filesystem::path& path,
                            const std::function<void(ActionCode)>& apply) {
    bool tooLong = false;
    const BoardFileStatus status = readBoardFile(path, apply, keepWindowAlive(), &tooLong);
    FormationRead result = FormationRead::Read;
    if (status == BoardFileStatus::CannotOpen) result = FormationRead::CannotOpen;
    if (status == BoardFileStatus::Closed) result = FormationRead::Closed;
    // This is checked last, so an overflow wins over any status.
    if (tooLong) result = FormationRead::TooLong;
    return result;
}

std::string formationReadNotice(FormationRead result) {
    switch (result) {
    case FormationRead::CannotOpen: return tr("ファイルを開けませんでした");
    case FormationRead::TooLong: return tr("ファイルが大きすぎて盤面として読み込めません");
    case FormationRead::NoFormation: return tr("このファイルには盤面がありません");
    case FormationRead::Read:
    case FormationRead::Closed: break;
    }
    return std::string();
}
