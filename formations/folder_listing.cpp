/*
 * Lists folders for the file dialogs and checks names typed into them. listFolder reads one folder
 * through the error-code overloads of std::filesystem, so a failure sets a flag instead of
 * throwing, and listBoardFiles narrows its result to formation files. characterLength is shared by
 * the name check and the display conversion, which both walk a name one UTF-8 character at a time.
 * Nothing here keeps state between calls.
 */
#include "formations/folder_listing.h"
#include "platform/language.h"

#include <algorithm>
#include <system_error>

#include "platform/paths.h"

namespace fs = std::filesystem;

const char* filterLabel(FileFilter filter) {
    return filter == FileFilter::Board ? N_("盤面ファイル(*.board)") : N_("すべてのファイル(*.*)");
}

bool hasBoardExtension(const std::string& name) {
    static const std::string extension = ".board";
    // Shorter names cannot hold the extension, and this test also keeps `start` from wrapping
    // below zero.
    if (name.size() < extension.size()) return false;
    const std::size_t start = name.size() - extension.size();
    for (std::size_t i = 0; i < extension.size(); ++i) {
        char c = name[start + i];
        // Only ASCII letters are folded to lower case, so "A.BOARD" (start 1) matches byte by
        // byte.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != extension[i]) return false;
    }
    return true;
}

std::vector<FolderEntry> listFolder(const fs::path& folder, FileFilter filter, bool* failed) {
    std::vector<FolderEntry> folders, files;
    std::error_code error;
    bool broken = false;
    // Subfolders that cannot be opened are skipped rather than reported. An error opening the
    // folder itself stops the loop at once through its !error test.
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    if (error) broken = true;
    // increment(error) ends the walk at the first failure, and the entries gathered up to then are
    // kept.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code statError;
        // When an entry's status cannot be read, both tests give false and the entry is left out.
        if (it->is_directory(statError)) {
            folders.push_back({name, true});
        } else if (it->is_regular_file(statError)) {
            if (filter == FileFilter::All || hasBoardExtension(name))
                files.push_back({name, false});
        }
    }
    if (error) broken = true;
    auto byName = [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    // Files follow all folders, so every index below the folder count is a folder.
    folders.insert(folders.end(), files.begin(), files.end());
    if (failed) *failed = broken;
    return folders;
}

std::vector<std::string> listBoardFiles(const fs::path& folder, bool* failed) {
    std::vector<std::string> names;
    bool broken = false;
    std::error_code error;
    // A missing folder, or one whose status cannot be read, gives an empty list with `failed` set
    // to false.
    if (!fs::is_directory(folder, error)) {
        if (failed) *failed = false;
        return names;
    }
    for (const FolderEntry& entry : listFolder(folder, FileFilter::Board, &broken)) {
        if (!entry.folder) names.push_back(entry.name);
    }
    if (failed) *failed = broken;
    return names;
}

std::string boardCaption(const std::string& fileName) {
    const std::size_t cut = fileName.find(".board");
    // A cut at 0 means the name starts with ".board", which would leave an empty caption.
    if (cut == std::string::npos || cut == 0) return fileName;
    return fileName.substr(0, cut);
}

namespace {

// The length of the well-formed UTF-8 character at `i`, or 0 when the bytes there are none:
// a stray continuation byte, an overlong form, a surrogate or anything above U+10FFFF.
std::size_t characterLength(const std::string& text, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned int codePoint = 0;
    if (c < 0x80) {
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        length = 2;
        codePoint = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        codePoint = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        codePoint = c & 0x07;
    } else {
        return 0;
    }
    // A lead byte whose sequence runs past the end of the text counts as malformed.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char d = static_cast<unsigned char>(text[i + k]);
        if ((d & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (d & 0x3F);
    }
    // For example, C0 80 decodes to code point 0 with length 2, which is below 0x80, so it is an
    // overlong form and rejected.
    if ((length == 2 && codePoint < 0x80) || (length == 3 && codePoint < 0x800) ||
        (length == 4 && codePoint < 0x10000) || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

bool isValidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = characterLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

}  // namespace

bool isSafeFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char ch : name) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up pass this check and are judged by isValidUtf8.
        if (c < 0x20 || c == 0x7F || ch == '/' || ch == '\\') return false;
    }
    return isValidUtf8(name);
}

std::string shownName(const std::string& name) {
    std::string shown;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = characterLength(name, i);
        // A bad byte is replaced and skipped on its own, so the next byte is tried as a fresh
        // start: "a", FF, "b" shows as "a?b".
        if (length == 0) {
            shown += '?';
            ++i;
        } else {
            shown.append(name, i, length);
            i += length;
        }
    }
    return shown;
}

std::string withDefaultExtension(const std::string& name) {
    if (fs::path(name).has_extension()) return name;
    return name + ".board";
}

fs::path saveFolderOf(const fs::path& workingDirectory) {
    return workingDirectory / "save";
}

fs::path defaultDialogFolder() {
    std::error_code error;
    const fs::path here = fs::current_path(error);
    if (error) return fs::path(".");
    // When saveFolder is an absolute path, operator/ yields it unchanged.
    const fs::path save = here / platform::places().saveFolder;
    if (fs::is_directory(save, error)) return save;
    return here;
}
