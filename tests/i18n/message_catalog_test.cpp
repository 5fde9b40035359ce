// The compiled-catalog reader: the real English catalog, both byte orders, and files that are
// cut short or lie about their tables, which must be refused whole without reading outside them.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/message_catalog.h"

using platform::MessageCatalog;

namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& b, std::size_t at, std::uint32_t v, bool big) {
    if (b.size() < at + 4) b.resize(at + 4);
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (big ? 24 - 8 * i : 8 * i));
}

// A catalog as msgfmt lays it out: header, both tables, then the strings, each NUL-ended.
Bytes build(const std::vector<std::pair<std::string, std::string>>& entries, bool big = false) {
    const std::uint32_t n = std::uint32_t(entries.size());
    const std::uint32_t originals = 28, translations = originals + 8 * n;
    std::uint32_t at = translations + 8 * n;
    Bytes b;
    put32(b, 0, 0x950412de, big);
    put32(b, 4, 0, big);
    put32(b, 8, n, big);
    put32(b, 12, originals, big);
    put32(b, 16, translations, big);
    put32(b, 20, 0, big);
    put32(b, 24, 0, big);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> originalsAt, translationsAt;
    auto store = [&](const std::string& s) {
        b.resize(at);
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
        std::pair<std::uint32_t, std::uint32_t> where{std::uint32_t(s.size()), at};
        at += std::uint32_t(s.size()) + 1;
        return where;
    };
    for (const auto& [o, t] : entries) originalsAt.push_back(store(o));
    for (const auto& [o, t] : entries) translationsAt.push_back(store(t));
    for (std::uint32_t i = 0; i < n; ++i) {
        put32(b, originals + 8 * i, originalsAt[i].first, big);
        put32(b, originals + 8 * i + 4, originalsAt[i].second, big);
        put32(b, translations + 8 * i, translationsAt[i].first, big);
        put32(b, translations + 8 * i + 4, translationsAt[i].second, big);
    }
    return b;
}

const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"はい", "Yes"},
    {"考え中… {}秒", "Thinking… {} s"},
    {std::string("駒\0駒たち", 10), std::string("piece\0pieces", 12)},
    {"未訳", ""},
};

TEST(MessageCatalog, ReadsEntriesInEitherByteOrder) {
    for (bool big : {false, true}) {
        const std::optional<MessageCatalog> c = MessageCatalog::parse(build(kEntries, big));
        ASSERT_TRUE(c) << (big ? "big-endian" : "little-endian");
        ASSERT_NE(c->find("はい"), nullptr);
        EXPECT_EQ(*c->find("はい"), "Yes");
        EXPECT_EQ(*c->find("考え中… {}秒"), "Thinking… {} s");
        // A plural entry by its singular, giving its first form.
        ASSERT_NE(c->find("駒"), nullptr);
        EXPECT_EQ(*c->find("駒"), "piece");
        // Neither the header nor an untranslated entry is a translation.
        EXPECT_EQ(c->find(""), nullptr);
        EXPECT_EQ(c->find("未訳"), nullptr);
        EXPECT_EQ(c->find("いいえ"), nullptr);
        EXPECT_EQ(c->size(), 3u);
    }
}

TEST(MessageCatalog, ReadsTheBuiltEnglishCatalog) {
    const std::filesystem::path path =
        std::filesystem::path(KOLVARO_RUN_DIR) / "data/locale/en/kolvaro.mo";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::optional<MessageCatalog> c = MessageCatalog::parse(bytes);
    ASSERT_TRUE(c);
    ASSERT_NE(c->find("はい"), nullptr);
    EXPECT_EQ(*c->find("はい"), "Yes");
}

TEST(MessageCatalog, RefusesMalformedFiles) {
    const Bytes good = build(kEntries);
    struct Case {
        const char* name;
        std::size_t at;  // the 32-bit field changed
        std::uint32_t value;
    };
    const std::uint32_t firstOriginal = 28;
    const Case cases[] = {
        {"wrong magic", 0, 0x12345678},
        {"major revision 2", 4, 0x00020000},
        {"count beyond the file", 8, 0x10000000},
        {"count that overflows 32 bits when doubled", 8, 0xffffffff},
        {"originals' table past the end", 12, 0xfffffff0},
        {"translations' table past the end", 16, std::uint32_t(good.size())},
        {"a string longer than the file", firstOriginal + 8, 0xffffffff},
        {"a string that starts past the end", firstOriginal + 12, 0xfffffffc},
        {"a string that runs one byte past the end", firstOriginal + 12,
         std::uint32_t(good.size()) - 1},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        put32(bad, c.at, c.value, false);
        if (std::string(c.name) == "a string that runs one byte past the end")
            put32(bad, c.at - 4, 2, false);
        EXPECT_FALSE(MessageCatalog::parse(bad)) << c.name;
    }
    EXPECT_FALSE(MessageCatalog::parse(Bytes{})) << "empty";
}

// Every cut of a catalog and every single-byte change in its header and tables is either
// refused or read without touching memory outside it (the sanitizer build checks the latter).
TEST(MessageCatalog, SurvivesEveryCutAndByteChange) {
    const Bytes good = build(kEntries);
    for (std::size_t size = 0; size < good.size(); ++size) {
        const Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(size));
        const std::optional<MessageCatalog> c = MessageCatalog::parse(cut);
        // Only the strings' own trailing bytes can go without breaking a table or a string.
        if (c) {
            EXPECT_GE(size, good.size() - 1) << size;
        }
    }
    const std::size_t tablesEnd = 28 + 16 * kEntries.size();
    for (std::size_t at = 0; at < tablesEnd; ++at)
        for (std::uint8_t v : {std::uint8_t(0x00), std::uint8_t(0x7f), std::uint8_t(0xff)}) {
            Bytes changed = good;
            changed[at] = v;
            const std::optional<MessageCatalog> c = MessageCatalog::parse(changed);
            if (c) {
                EXPECT_LE(c->size(), kEntries.size());
            }
        }
}

}  // namespace
