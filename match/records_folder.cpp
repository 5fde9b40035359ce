#include "match/records_folder.h"

#include <system_error>

#include "platform/paths.h"

std::filesystem::path recordsFolder() {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    // An absolute folder (installed) is taken as it is; a relative one is the working directory's.
    return error ? platform::places().recordsFolder : here / platform::places().recordsFolder;
}
