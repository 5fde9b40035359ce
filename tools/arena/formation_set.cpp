/*
 * Reads formation files into starting positions, turning each one away with a reason when it is
 * unreadable, truncated, over at once or without a first action. Made-up formations are written as
 * .board files into a temporary folder and loaded through the same checks, so both kinds are held
 * alike. Each accepted formation keeps its file name, path and position in the order added. The
 * destructor deletes the temporary folder with everything written into it.
 */
#include "tools/arena/formation_set.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <unistd.h>

#include "formations/core/board_file.h"
#include "formations/core/setup_reader.h"
#include "rules/actions.h"

namespace {

// The kinds a made-up formation draws its pieces from (kings apart).
constexpr std::array<int, 14> pieceKinds = {
    kinds::ChessPawn,   kinds::ChessRook, kinds::ChessBishop, kinds::ChessKnight,
    kinds::ChessQueen,  kinds::ShogiPawn, kinds::ShogiLance,  kinds::ShogiKnight,
    kinds::ShogiSilver, kinds::ShogiGold, kinds::ShogiBishop, kinds::ShogiRook,
    kinds::Stone,       kinds::Disc};

// Bytes below 0x20 and DEL count; the path is later sent to programs inside one protocol line.
bool hasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// One balanced formation: the first player's half (rows 6..8) drawn at random, the second
// player's half its mirror across the middle row, the same hands on both sides.
void makeBalanced(std::mt19937_64& rng, BoardCells& cells, std::array<int, 16>& hands) {
    // Both bounds are inclusive.
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    cells = {};
    hands = {};
    auto putBoth = [&](int kind, int x, int y) {
        // Rows mirror as y to 8 - y in the same column: row 8 pairs with row 0 and row 6 with row
        // 2.
        cells[static_cast<std::size_t>(makeSquare(x, y))] = piece_byte::make(kind, FirstSide);
        cells[static_cast<std::size_t>(makeSquare(x, 8 - y))] = piece_byte::make(kind, SecondSide);
    };
    // The king, of either game's kind, goes on the back row in a column from 2 to 6.
    putBoth(pick(0, 1) ? kinds::ChessKing : kinds::ShogiKing, pick(2, 6), 8);
    // Between 5 and 11 further pieces per side; an occupied square draws again without counting,
    // and the 26 squares of rows 6..8 left after the king always leave room.
    for (int pieces = pick(5, 11); pieces > 0;) {
        const int x = pick(0, 8), y = pick(6, 8);
        if (cells[static_cast<std::size_t>(makeSquare(x, y))]) continue;
        putBoth(pieceKinds[static_cast<std::size_t>(pick(0, pieceKinds.size() - 1))], x, y);
        --pieces;
    }
    // Each of stones and discs is absent half the time, otherwise 0 to 8.
    hands[0] = pick(0, 1) ? pick(0, 8) : 0;  // stones
    hands[1] = pick(0, 1) ? pick(0, 8) : 0;  // discs
    // Every other non-king hand entry has a one-in-ten chance of holding 1 or 2; the same hands go
    // to both sides when the file is written.
    for (int e = 2; e < handEntryCount; ++e)
        if (!isKing(handEntryKinds[static_cast<std::size_t>(e)]) && pick(0, 9) == 0)
            hands[static_cast<std::size_t>(e)] = pick(1, 2);
}

}  // namespace

FormationSet::~FormationSet() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    if (!temporary.empty()) std::filesystem::remove_all(temporary, ec);
}

std::string FormationSet::add(const std::filesystem::path& file) {
    if (hasControlCharacter(file.string())) return "its name has control characters";
    Position pos = Position::start();
    bool truncated = false;
    if (auto error = readFormationSetup(pos, file, &truncated)) return *error;
    if (truncated) return "it ends without the end marker";
    if (pos.standsStill()) return "the first player has no legal action: a standstill at once";
    if (!pos.running) return "its match is over before it starts";
    formations.push_back({file.filename().string(), file.string(), pos});
    return {};
}

bool FormationSet::addFolder(const std::filesystem::path& folder,
                             std::vector<std::string>& warnings, std::string& error) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // Only the folder's own entries are listed; a listing error stops the loop and is reported
    // below.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().extension() == ".board") files.push_back(it->path());
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    // Directory order differs between systems; sorting gives the same order on every run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        if (std::string why = add(file); !why.empty())
            warnings.push_back(file.string() + " left out: " + why);
    return true;
}

bool FormationSet::addGenerated(int count, std::uint64_t seed, std::string& error) {
    if (count <= 0) return true;
    if (temporary.empty()) {
        const char* base = std::getenv("TMPDIR");
        // mkdtemp replaces the XXXXXX in place, which is why the pattern is a writable
        // std::string; TMPDIR is used only when set and non-empty.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/kolvaro-arena-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a temporary folder for the made-up formations";
            return false;
        }
        temporary = pattern;
    }
    // The generator depends only on the seed, so the same seed and count give the same formations.
    std::mt19937_64 rng(seed);
    // At most 100 tries per formation wanted, so a run of rejected layouts cannot loop forever;
    // when the tries run out, fewer than count are kept and the call still succeeds.
    for (int made = 0, tries = 0; made < count && tries < count * 100; ++tries) {
        BoardCells cells;
        std::array<int, 16> hands;
        makeBalanced(rng, cells, hands);
        // The name follows the count made so far, so a rejected try's file is overwritten by the
        // next try.
        const auto file = temporary / ("balanced-" + std::to_string(made + 1) + ".board");
        platform::WriteFailure failure;
        if (!writeBoardFile(file, hands, hands, cells, &failure)) {
            error = failure.english();
            return false;
        }
        if (add(file).empty()) ++made;
    }
    return true;
}
