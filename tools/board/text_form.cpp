// The text form of a formation.
//
//   # A comment runs from '#' to the end of the line; blank lines are ignored.
//   cr cn cb cq ck cb cn cr .      <- row 0, the top row; nine tokens, columns 0..8
//   cp cp cp cp cp cp cp cp cp
//   .  .  .  .  .  .  .  .  .
//   ...                            (nine rows in all, top to bottom)
//   SL SN SS SG SK SG SS SN SL     <- row 8, the bottom row
//   first: GO=64 RV=64 SP=2        <- the first player's hand
//   second: go=64 rv=64            <- the second player's hand
//
// Sides: upper-case tokens are the first player's pieces (they move first and advance towards
// row 0, the top); lower-case tokens are the second player's (advancing towards row 8).
// Tokens: "."  empty cell
//         GO   go stone          RV   reversi disc
//         CP CR CB CN CQ CK      chess pawn, rook, bishop, knight, queen, king
//         SP SL SN SS SG SB SR SK
//                                shogi pawn, lance, knight, silver, gold, bishop, rook, king
//         +SP +SL +SN +SS +SB +SR
//                                promoted shogi pawn, lance, knight, silver, bishop, rook
// Hands: a line "first:" or "second:" followed by TOKEN=COUNT pairs, COUNT 0..99, TOKEN one of
// the sixteen unpromoted tokens above (case does not matter here). Entries not named are 0; a
// missing hand line means an empty hand. Each hand line may appear once, after the nine rows.

#include "tools/board/text_form.h"

#include <cctype>
#include <charconv>
#include <sstream>
#include <vector>

namespace {

struct TokenKind {
    const char* token;
    int kind;
};

constexpr TokenKind tokenKinds[] = {
    {"GO", 100},  {"RV", 200},  {"CP", 302},  {"CR", 303},  {"CB", 304},  {"CN", 305},
    {"CQ", 306},  {"CK", 307},  {"SP", 400},  {"SL", 401},  {"SN", 402},  {"SS", 403},
    {"SG", 404},  {"SB", 405},  {"SR", 406},  {"SK", 407},  {"+SP", 408}, {"+SL", 409},
    {"+SN", 410}, {"+SS", 411}, {"+SB", 413}, {"+SR", 414},
};

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

int kindOfUpperToken(const std::string& token) {
    for (const TokenKind& t : tokenKinds)
        if (token == t.token) return t.kind;
    return 0;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string handLine(const char* name, const std::array<int, 16>& counts) {
    std::string s = name;
    for (int e = 0; e < handEntryCount; ++e) {
        if (counts[e] == 0) continue;
        s += " " + pieceToken(handEntryKinds[e], 1) + "=" + std::to_string(counts[e]);
    }
    return s + "\n";
}

}  // namespace

std::string pieceToken(int kind, std::uint8_t side) {
    for (const TokenKind& t : tokenKinds)
        if (t.kind == kind) return side ? std::string(t.token) : lower(t.token);
    return "";
}

bool parsePieceToken(const std::string& token, int& kind, std::uint8_t& side) {
    std::string up = upper(token);
    int k = kindOfUpperToken(up);
    if (!k) return false;
    if (token == up)
        side = 1;
    else if (token == lower(token))
        side = 0;
    else
        return false;  // mixed case names no side
    kind = k;
    return true;
}

std::string formationText(const Formation& formation) {
    std::string s =
        "# kolvaro formation: row 0 (top) to row 8 (bottom), columns 0..8 left to right.\n"
        "# Upper case: first player (moves first, advances up); lower case: second player.\n";
    for (int y = 0; y < 9; ++y) {
        std::string line;
        for (int x = 0; x < 9; ++x) {
            const PieceByte p = formation.cells[static_cast<std::size_t>(x * 9 + y)];
            std::string token = p ? pieceToken(piece_byte::kindCode(p), piece_byte::side(p)) : ".";
            if (x < 8) token.resize(4, ' ');
            line += token;
        }
        s += line + "\n";
    }
    s += handLine("first:", formation.countsFirst);
    s += handLine("second:", formation.countsSecond);
    return s;
}

bool parseFormationText(const std::string& text, Formation& formation, std::string& error) {
    formation = Formation{};
    std::istringstream in(text);
    int rows = 0;
    bool seenFirst = false, seenSecond = false;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        std::string head = lower(w[0]);
        if (head == "first:" || head == "second:") {
            bool first = head == "first:";
            if (rows != 9) return fail("the hands come after the nine rows");
            if (first ? seenFirst : seenSecond) return fail("this hand was already given");
            (first ? seenFirst : seenSecond) = true;
            auto& counts = first ? formation.countsFirst : formation.countsSecond;
            std::array<bool, 16> named{};
            for (std::size_t i = 1; i < w.size(); ++i) {
                auto eq = w[i].find('=');
                if (eq == std::string::npos)
                    return fail("expected TOKEN=COUNT, got \"" + w[i] + "\"");
                int kind = kindOfUpperToken(upper(w[i].substr(0, eq)));
                int entry = kind ? handEntryForKind(kind) : -1;
                if (entry < 0 || handEntryKinds[entry] != kind)
                    return fail("\"" + w[i].substr(0, eq) + "\" is not a hand entry");
                if (named[entry]) return fail("\"" + w[i].substr(0, eq) + "\" is named twice");
                named[entry] = true;
                std::string num = w[i].substr(eq + 1);
                int count = -1;
                auto [ptr, ec] = std::from_chars(num.data(), num.data() + num.size(), count);
                if (ec != std::errc() || ptr != num.data() + num.size() || count < 0 || count > 99)
                    return fail("the count of \"" + w[i].substr(0, eq) + "\" must be 0..99");
                counts[entry] = count;
            }
            continue;
        }
        if (rows == 9) return fail("more than nine rows, or a row after the hands");
        if (seenFirst || seenSecond) return fail("a row after the hands");
        if (w.size() != 9)
            return fail("a row needs nine tokens, this one has " + std::to_string(w.size()));
        for (int x = 0; x < 9; ++x) {
            if (w[x] == ".") continue;
            int kind = 0;
            std::uint8_t side = 1;
            if (!parsePieceToken(w[x], kind, side)) return fail("unknown token \"" + w[x] + "\"");
            formation.cells[static_cast<std::size_t>(x * 9 + rows)] = piece_byte::make(kind, side);
        }
        ++rows;
    }
    if (rows != 9) {
        lineNo = lineNo ? lineNo : 1;
        return fail("expected nine rows, found " + std::to_string(rows));
    }
    return true;
}
