#pragma once
// Small inputs for the tools' tests: a temporary folder, hand-made formations written as .board
// files, the shipped formations, and the position a formation file sets up.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "formations/core/board_file.h"
#include "formations/core/setup_reader.h"
#include "rules/actions.h"
#include "rules/play.h"

namespace tool_files {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kolvaro-tools-XXXXXX");
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct Piece {
    int kind;
    int side;  // 1 first player, 0 second
    int x, y;
};

// Writes a formation with these pieces and empty hands; its path.
inline std::string writeFormation(const std::filesystem::path& file,
                                  const std::vector<Piece>& pieces) {
    BoardCells cells{};
    for (const Piece& p : pieces)
        cells[static_cast<std::size_t>(makeSquare(p.x, p.y))] = piece_byte::make(p.kind, p.side);
    const std::array<int, 16> none{};
    EXPECT_TRUE(writeBoardFile(file, none, none, cells));
    return file.string();
}

// A rook of the first player takes the second player's only king with the action 40.
inline std::string writeKingInOne(const std::filesystem::path& file) {
    return writeFormation(
        file,
        {{kinds::ChessRook, 1, 0, 0}, {kinds::ChessKing, 0, 4, 0}, {kinds::ChessKing, 1, 4, 8}});
}
constexpr ActionCode kingInOneAction = 40;

inline std::string shipped(const std::string& name) {
    return std::string(KOLVARO_RUN_DIR) + "/save/" + name + ".board";
}

// The position after `file`'s setup and `actions`.
inline Position positionOf(const std::string& file, const std::vector<ActionCode>& actions = {}) {
    Position pos = Position::start();
    EXPECT_FALSE(readFormationSetup(pos, file));
    for (ActionCode code : actions) EXPECT_FALSE(applyCode(pos, code));
    return pos;
}

// A shell script that speaks just enough of the engine protocol, answering `go` with `onGo`
// (shell commands); its path.
inline std::string writeFakeEngine(const std::filesystem::path& file, const std::string& onGo) {
    std::ofstream(file) << "#!/bin/sh\n"
                           "while read -r command rest; do\n"
                           "  case \"$command\" in\n"
                           "    isready) echo readyok ;;\n"
                           "    position) echo ok ;;\n"
                           "    go) "
                        << onGo
                        << " ;;\n"
                           "    quit) exit 0 ;;\n"
                           "  esac\n"
                           "done\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    return file.string();
}

}  // namespace tool_files
