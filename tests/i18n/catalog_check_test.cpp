// Every text the program can show has its English: the texts are taken from the sources as the
// translators' tools take them (xgettext), both those marked with tr()/N_() and every Japanese
// string literal, marked or not, and each must have an entry in the built English catalog and
// in po/kolvaro.pot; and every Japanese literal must be marked where it stands (a literal left
// unmarked is shown in Japanese even when the catalog has its English). A text added without
// its translation, or shown without the mark, fails here with its place in the source.

#include <gtest/gtest.h>
#include "tests/support/scratch_folder.h"
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/message_catalog.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = KOLVARO_SOURCE_DIR;
// The folders whose sources hold texts a player sees (as in po/po.cmake).
const char* const kTextFolders[] = {"app",   "ui",       "formations",  "match",
                                    "net",   "platform", "engine",      "records",
                                    "rules", "replay",   "tools/artgen"};

std::vector<std::string> sourceFiles(bool withArtGenerator) {
    std::vector<std::string> files;
    for (const char* folder : kTextFolders) {
        if (!withArtGenerator && std::string(folder) == "tools/artgen") continue;
        if (!fs::is_directory(kSource / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                files.push_back(fs::relative(entry.path(), kSource).string());
        }
    }
    return files;
}

// One message of a .pot file: its text and where the sources use it. A text told apart by a
// context (trc) carries it; the catalog keys it as context, EOT, text.
struct Message {
    std::string text;
    std::string where;
    std::string context;
    std::string key() const { return context.empty() ? text : context + '\x04' + text; }
};

std::string unquote(const std::string& line) {
    const std::size_t open = line.find('"'), close = line.rfind('"');
    std::string out;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (line[i] == '\\' && i + 1 < close) {
            const char c = line[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += line[i];
        }
    }
    return out;
}

// The msgids of a .pot or .po file (continued lines joined), with their "#:" places.
std::vector<Message> readMessages(const fs::path& path) {
    std::ifstream in(path);
    std::vector<Message> messages;
    std::string line, where, context;
    bool inId = false;
    while (std::getline(in, line)) {
        if (line.rfind("#:", 0) == 0) {
            where += line.substr(2);
        } else if (line.rfind("msgctxt ", 0) == 0) {
            context = unquote(line);
        } else if (line.rfind("msgid ", 0) == 0) {
            messages.push_back({unquote(line), where, context});
            where.clear();
            context.clear();
            inId = true;
        } else if (inId && !line.empty() && line[0] == '"') {
            messages.back().text += unquote(line);
        } else {
            inId = false;
        }
    }
    return messages;
}

// Extracts the sources' strings with xgettext into a .pot: the marked ones, or with `all` every
// string literal.
std::vector<Message> extract(const fs::path& folder, bool all) {
    const fs::path list = folder / (all ? "all.list" : "marked.list");
    const fs::path pot = folder / (all ? "all.pot" : "marked.pot");
    {
        std::ofstream out(list);
        for (const std::string& f : sourceFiles(!all)) out << f << '\n';
    }
    const std::string command =
        "cd '" + kSource.string() + "' && xgettext --from-code=UTF-8 --language=C++ " +
        (all ? "--extract-all" : "--keyword=tr --keyword=trc:1c,2 --keyword=N_") +
        " --files-from='" + list.string() + "' -o '" + pot.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return readMessages(pot);
}

// Whether the text holds a kana, a kanji or a full-width form.
bool hasJapanese(const std::string& text) {
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const unsigned char a = text[i], b = text[i + 1], c = text[i + 2];
        if ((a & 0xf0) != 0xe0 || (b & 0xc0) != 0x80 || (c & 0xc0) != 0x80) continue;
        const unsigned cp = (a & 0x0fu) << 12 | (b & 0x3fu) << 6 | (c & 0x3fu);
        if ((cp >= 0x3000 && cp <= 0x9fff) || (cp >= 0xff00 && cp <= 0xffef)) return true;
    }
    return false;
}

// The places ("file:line") where a text stands, from a message's "#:" comments.
std::set<std::string> placesOf(const Message& m) {
    std::istringstream in(m.where);
    std::set<std::string> places;
    for (std::string place; in >> place;) places.insert(place);
    return places;
}

class CatalogCheck : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(fs::path(KOLVARO_RUN_DIR) / "data/locale/en/kolvaro.mo", std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        english = platform::MessageCatalog::parse(bytes);
        ASSERT_TRUE(english) << "the built English catalog is missing or unreadable";
        for (const Message& m : readMessages(kSource / "po/kolvaro.pot"))
            inTemplate.insert(m.key());
    }

    // The messages among `messages` (empty ones aside) that fail `has`, one line each.
    template <typename Has>
    static std::string lacking(const std::vector<Message>& messages, Has has) {
        std::ostringstream out;
        for (const Message& m : messages)
            if (!m.text.empty() && !has(m.key()))
                out << "  \"" << m.text << "\" at" << m.where << '\n';
        return out.str();
    }

    ScratchFolder scratch{"catalog"};
    fs::path folder = scratch.path();
    std::optional<platform::MessageCatalog> english;
    std::set<std::string> inTemplate;
};

TEST_F(CatalogCheck, EveryMarkedTextHasItsEnglishAndIsInTheTemplate) {
    const std::vector<Message> marked = extract(folder, false);
    ASSERT_GT(marked.size(), 50u) << "xgettext found too few texts: is gettext installed?";
    EXPECT_EQ(lacking(marked, [&](const std::string& t) { return english->find(t) != nullptr; }),
              "")
        << "texts without an English entry in po/en.po";
    EXPECT_EQ(lacking(marked, [&](const std::string& t) { return inTemplate.count(t) > 0; }), "")
        << "texts missing from po/kolvaro.pot (build the kolvaro-pot target)";
}

TEST_F(CatalogCheck, EveryJapaneseStringInTheProgramHasItsEnglish) {
    std::vector<Message> japanese;
    for (const Message& m : extract(folder, true))
        if (hasJapanese(m.text)) japanese.push_back(m);
    ASSERT_GT(japanese.size(), 50u);
    EXPECT_EQ(lacking(japanese, [&](const std::string& t) { return english->find(t) != nullptr; }),
              "")
        << "Japanese strings with no English entry: shown untranslated in English";
}

// The engine knows nothing of the catalogs: its level names are marked where they are shown.
TEST_F(CatalogCheck, EveryJapaneseStringIsMarkedWhereItStands) {
    std::set<std::string> marked;
    for (const Message& m : extract(folder, false))
        for (const std::string& place : placesOf(m)) marked.insert(m.text + "@" + place);
    std::ostringstream unmarked;
    for (const Message& m : extract(folder, true)) {
        if (!hasJapanese(m.text)) continue;
        for (const std::string& place : placesOf(m))
            if (place.rfind("engine/", 0) != 0 && !marked.count(m.text + "@" + place))
                unmarked << "  \"" << m.text << "\" at " << place << '\n';
    }
    EXPECT_EQ(unmarked.str(), "") << "Japanese strings shown without tr() or N_()";
}

}  // namespace
