#pragma once
// The text form of a formation, for people who write formations by hand and for the shipped
// formations built at build time. See the comment at the top of text_form.cpp for the format.

#include <array>
#include <string>

#include "rules/piece_byte.h"

struct Formation {
    BoardCells cells{};                 // index x*9 + y
    std::array<int, 16> countsFirst{};  // hand entries in handEntryKinds order
    std::array<int, 16> countsSecond{};
};

// The token of a kind for a side ("CK" first player, "ck" second), or "" for an unknown kind.
std::string pieceToken(int kind, std::uint8_t side);
// The kind and side of a board token; false when it names no piece.
bool parsePieceToken(const std::string& token, int& kind, std::uint8_t& side);

// The whole text form of a formation, ending with a newline.
std::string formationText(const Formation& formation);
// Parses the text form; false with "line N: reason" in `error` on the first mistake.
bool parseFormationText(const std::string& text, Formation& formation, std::string& error);
