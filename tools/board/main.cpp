// kolvaro-board: formations (.board files) from the command line, for formation authors and
// for black-box tests of the rules. Output is stable so scripts can rely on it.
//
//   kolvaro-board show FILE                 the board as a 9x9 grid plus both hands
//   kolvaro-board json FILE                 the state after the setup, as JSON:
//       {"turn":1,"running":true,"winner":0,"undecidable":false,"standstill":false,
//        "cells":[{"x":4,"y":8,"kind":307,"side":1},...],      (ordered by y, then x)
//        "hands":{"first":[16 counts],"second":[16 counts]}}   (hand entry order)
//   kolvaro-board targets FILE X Y          {"targets":[[x,y],...]} (sorted by x, then y):
//                                           the cells the piece on (X, Y) marks
//   kolvaro-board targets FILE drop KIND SIDE
//                                           where a piece of KIND from SIDE's hand (1 first,
//                                           0 second) may be dropped
//   kolvaro-board play FILE [--legal] CODE...
//                                           the setup, then each decimal action code applied
//                                           as a match at one PC applies it (a Move's K field
//                                           is the promotion choice), then the JSON state.
//                                           --legal refuses a Move or Drop the side to move
//                                           could not make, and any action once the match is
//                                           decided. A refused code: nothing of it applied,
//                                           a message on stderr, exit 1.
//   kolvaro-board text FILE                 the formation in the text form (below)
//   kolvaro-board build TEXT OUT.board      writes the .board file of a text form
//   kolvaro-board replay RECORD [--upto N]  checks every line of a game record with the rules
//                                           and prints the JSON state after its first N
//                                           actions (all of them by default); a refused line
//                                           is named on stderr, exit 1
//   kolvaro-board record FILE [--out OUT] CODE...
//                                           the game record of the setup of FILE and the
//                                           decimal action codes (each must be legal), on
//                                           stdout or written whole to OUT; players "human",
//                                           the date now, the result of the final position
//
// Exit status: 0 success; 1 a file that cannot be read or written, a text form or record with
// a mistake, a refused code; 2 a usage error.
//
// The setup is applied as a match applies it: setup codes (Place, SetHandCount) in file
// order up to the end marker, invalid records skipped. A setup that leaves a side without a
// king is "undecidable": such a match never declares a winner. A match whose side to move has no
// legal action has ended as a draw: "running" false, "winner" 0, "standstill" true.
//
// The text form (text_form.cpp has the full description):
//   nine lines, one per row from row 0 (top) to row 8 (bottom), nine tokens each;
//   "." empty; GO stone, RV disc; CP CR CB CN CQ CK chess; SP SL SN SS SG SB SR SK shogi;
//   +SP +SL +SN +SS +SB +SR promoted shogi; upper case = first player, lower case = second;
//   then "first: GO=64 RV=64 ..." and "second: ..." with counts 0..99 (unnamed entries 0);
//   '#' starts a comment.

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <algorithm>

#include "formations/core/board_file.h"
#include "formations/core/setup_reader.h"
#include "platform/whole_file.h"
#include "records/record.h"
#include "records/time_control.h"
#include "records/record_tags.h"
#include "rules/actions.h"
#include "rules/families.h"
#include "rules/play.h"
#include "tools/board/text_form.h"
#include "tools/common/decimal_argument.h"

namespace {

const char* usageText =
    "usage: kolvaro-board show FILE\n"
    "       kolvaro-board json FILE\n"
    "       kolvaro-board targets FILE X Y\n"
    "       kolvaro-board targets FILE drop KIND SIDE\n"
    "       kolvaro-board play FILE [--legal] CODE...\n"
    "       kolvaro-board text FILE\n"
    "       kolvaro-board build TEXT OUT.board\n"
    "       kolvaro-board replay RECORD [--upto N]\n"
    "       kolvaro-board record FILE [--out OUT] CODE...\n";

const char* helpText =
    "\n"
    "Formations (.board files) from the command line.\n"
    "\n"
    "  show     the board as a 9x9 grid (row 0 at the top) and both hands\n"
    "  json     the state after the setup: turn, running, winner, undecidable,\n"
    "           standstill (the match ended in a draw: the side to move, turn, has\n"
    "           no legal action), cells (by y, then x) and the 16 hand counts of each side\n"
    "  targets  the cells the piece on (X, Y) may move to, or where a piece of KIND\n"
    "           from SIDE's hand (1 first player, 0 second) may be dropped\n"
    "  play     applies decimal action codes after the setup and prints the JSON state;\n"
    "           --legal refuses what the side to move could not do\n"
    "  text     the formation in the text form\n"
    "  build    writes OUT.board from a text form\n"
    "  replay   checks every line of a game record and prints the JSON state after\n"
    "           its first N actions (all by default); a timed record adds timeControl\n"
    "           (its TimeControl tag) and thinkingMs (each action's thinking time in\n"
    "           milliseconds, null where the record has none)\n"
    "  record   the game record of FILE's setup and the legal action CODEs, on stdout\n"
    "           or written to OUT\n"
    "\n"
    "Text form: nine lines, one per row from row 0 (top) to row 8 (bottom), nine\n"
    "whitespace-separated tokens each, columns 0..8 from the left:\n"
    "  .                        empty cell\n"
    "  GO  RV                   go stone, reversi disc\n"
    "  CP CR CB CN CQ CK        chess pawn, rook, bishop, knight, queen, king\n"
    "  SP SL SN SS SG SB SR SK  shogi pawn, lance, knight, silver, gold, bishop, rook, king\n"
    "  +SP +SL +SN +SS +SB +SR  promoted shogi pawn, lance, knight, silver, bishop, rook\n"
    "Upper case is the first player (moves first, advances towards row 0), lower case\n"
    "the second player. After the rows, the hands:\n"
    "  first: GO=64 RV=64 SP=2\n"
    "  second: GO=64 RV=64\n"
    "TOKEN=COUNT with one of the 16 unpromoted tokens and a count 0..99; unnamed\n"
    "entries are 0. '#' starts a comment; blank lines are ignored.\n"
    "\n"
    "Exit status: 0 success, 1 unreadable file, bad text form or record, refused code,\n"
    "2 usage error.\n";

int usage(const std::string& why = {}) {
    if (!why.empty()) std::cerr << "kolvaro-board: " << why << "\n";
    std::cerr << usageText;
    return 2;
}

// A board set up from a file as a match sets it up.
struct Session {
    Position pos = Position::start();
};

// Applies the setup of FILE; false (message printed) when the file cannot be read.
bool setUp(Session& s, const std::string& file) {
    bool truncated = false;
    if (auto error = readFormationSetup(s.pos, file, &truncated)) {
        std::cerr << "kolvaro-board: " << *error << "\n";
        return false;
    }
    if (truncated)
        std::cerr << "kolvaro-board: warning: " << file << " ends without the end marker\n";
    return true;
}

std::string countsJson(const std::array<std::uint8_t, 16>& counts) {
    std::string s = "[";
    for (int e = 0; e < 16; ++e) s += (e ? "," : "") + std::to_string(counts[e]);
    return s + "]";
}

std::string stateJson(const Position& b) {
    std::string s = "{\"turn\":" + std::to_string(int(b.toMove)) +
                    ",\"running\":" + (b.running ? "true" : "false") +
                    ",\"winner\":" + std::to_string(int(b.winner)) +
                    ",\"undecidable\":" + (b.canBeDecided() ? "false" : "true") +
                    ",\"standstill\":" + (b.standsStill() ? "true" : "false") + ",\"cells\":[";
    bool firstCell = true;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const PieceByte p = b.at(x, y);
            if (!p) continue;
            s += firstCell ? "" : ",";
            firstCell = false;
            s += "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
                 ",\"kind\":" + std::to_string(piece_byte::kindCode(p)) +
                 ",\"side\":" + std::to_string(int(piece_byte::side(p))) + "}";
        }
    }
    s += "],\"hands\":{\"first\":" + countsJson(b.hands[FirstSide]) +
         ",\"second\":" + countsJson(b.hands[SecondSide]) + "}}";
    return s;
}

std::string targetsJson(CellSet targets) {
    std::string s = "{\"targets\":[";
    bool first = true;
    cell_set::forEach(targets, [&](Square i) {  // index x*9 + y: sorted by x, then y
        s += first ? "" : ",";
        first = false;
        s += "[" + std::to_string(squareX(i)) + "," + std::to_string(squareY(i)) + "]";
    });
    return s + "]}";
}

std::string handShow(const std::array<std::uint8_t, 16>& counts) {
    std::string s;
    for (int e = 0; e < 16; ++e) {
        if (!counts[e]) continue;
        s += (s.empty() ? "" : ", ") + pieceToken(handEntryKinds[e], 1) + " " +
             std::to_string(counts[e]);
    }
    return s.empty() ? "(none)" : s;
}

int cmdShow(const std::string& file) {
    Session s;
    if (!setUp(s, file)) return 1;
    std::cout << "     0   1   2   3   4   5   6   7   8\n";
    for (int y = 0; y < 9; ++y) {
        std::string line = " " + std::to_string(y) + "   ";
        for (int x = 0; x < 9; ++x) {
            const PieceByte p = s.pos.at(x, y);
            std::string token = p ? pieceToken(piece_byte::kindCode(p), piece_byte::side(p)) : ".";
            if (x < 8) token.resize(4, ' ');
            line += token;
        }
        std::cout << line << "\n";
    }
    std::cout << "first player (upper case, moves first): " << handShow(s.pos.hands[FirstSide])
              << "\n";
    std::cout << "second player (lower case): " << handShow(s.pos.hands[SecondSide]) << "\n";
    if (!s.pos.canBeDecided()) std::cout << "undecidable: a side has no king\n";
    return 0;
}

int cmdJson(const std::string& file) {
    Session s;
    if (!setUp(s, file)) return 1;
    std::cout << stateJson(s.pos) << "\n";
    return 0;
}

int cmdTargets(const std::vector<std::string>& args) {
    // args: FILE X Y | FILE drop KIND SIDE
    if (args.size() == 3) {
        long long x, y;
        if (!parseDecimal(args[1], x) || !parseDecimal(args[2], y) || x < 0 || x > 8 || y < 0 ||
            y > 8)
            return usage("X and Y must be 0..8");
        Session s;
        if (!setUp(s, args[0])) return 1;
        std::cout << targetsJson(
                         moveTargets(s.pos, makeSquare(static_cast<int>(x), static_cast<int>(y))))
                  << "\n";
        return 0;
    }
    if (args.size() == 4 && args[1] == "drop") {
        long long kind, side;
        if (!parseDecimal(args[2], kind) || kind < 0 || kind > 999 ||
            !isKnownKind(static_cast<int>(kind)))
            return usage("KIND must be a piece kind code");
        if (!parseDecimal(args[3], side) || (side != 0 && side != 1))
            return usage("SIDE must be 1 or 0");
        Session s;
        if (!setUp(s, args[0])) return 1;
        // A promoted shogi kind drops like its base kind: anywhere empty.
        const int entry = handEntryForKind(static_cast<int>(kind));
        std::cout << targetsJson(dropTargets(s.pos, side ? FirstSide : SecondSide, entry)) << "\n";
        return 0;
    }
    return usage();
}

int cmdPlay(const std::vector<std::string>& args) {
    std::string file;
    bool legal = false;
    std::vector<std::string> codes;
    for (const std::string& a : args) {
        if (a == "--legal")
            legal = true;
        else if (file.empty())
            file = a;
        else
            codes.push_back(a);
    }
    if (file.empty()) return usage();
    Session s;
    if (!setUp(s, file)) return 1;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        long long value;
        auto refuse = [&](const std::string& why) {
            std::cerr << "kolvaro-board: code " << codes[i] << " (#" << i + 1 << "): " << why
                      << "\n";
            return 1;
        };
        if (!parseDecimal(codes[i], value) || value < INT32_MIN || value > INT32_MAX)
            return refuse("not a 32-bit decimal code");
        auto code = static_cast<ActionCode>(value);
        if (legal) {
            if (auto error = checkPlayCode(s.pos, code)) return refuse(describeCodeError(*error));
        }
        if (auto error = applyCode(s.pos, code)) return refuse(describeCodeError(*error));
    }
    std::cout << stateJson(s.pos) << "\n";
    return 0;
}

int cmdText(const std::string& file) {
    Session s;
    if (!setUp(s, file)) return 1;
    Formation f;
    for (int i = 0; i < 81; ++i)
        if (const PieceByte p = s.pos.cells[static_cast<std::size_t>(i)])
            f.cells[static_cast<std::size_t>(i)] =
                piece_byte::make(piece_byte::kindCode(p), piece_byte::side(p));
    std::copy(s.pos.hands[FirstSide].begin(), s.pos.hands[FirstSide].end(), f.countsFirst.begin());
    std::copy(s.pos.hands[SecondSide].begin(), s.pos.hands[SecondSide].end(),
              f.countsSecond.begin());
    std::cout << formationText(f);
    return 0;
}

int cmdBuild(const std::string& textFile, const std::string& out) {
    std::ifstream in(textFile, std::ios::binary);
    if (!in) {
        std::cerr << "kolvaro-board: " << textFile << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    Formation f;
    std::string error;
    if (!parseFormationText(buffer.str(), f, error)) {
        std::cerr << "kolvaro-board: " << textFile << ": " << error << "\n";
        return 1;
    }
    platform::WriteFailure failure;
    if (!writeBoardFile(out, f.countsFirst, f.countsSecond, f.cells, &failure)) {
        std::cerr << "kolvaro-board: " << failure.english() << "\n";
        return 1;
    }
    return 0;
}

// The clocks of a timed record, as fields to add to the JSON state: the time control and the
// thinking time of each of the first `count` actions in milliseconds (null where the action's
// comment has none). Empty for a record without either.
std::string timingJson(const GameRecord& record, std::size_t count) {
    const std::string* control = record.tag("TimeControl");
    std::string times;
    bool anyTime = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<std::int64_t> ms = thinkingTimeOf(record.actions[i].comment);
        anyTime = anyTime || ms;
        times += (i ? "," : "") + (ms ? std::to_string(*ms) : std::string("null"));
    }
    if (!control && !anyTime) return "";
    return ",\"timeControl\":\"" + (control ? *control : std::string("none")) +
           "\",\"thinkingMs\":[" + times + "]";
}

int cmdReplay(const std::vector<std::string>& args) {
    std::string file;
    long long upto = -1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--upto") {
            if (i + 1 == args.size() || !parseDecimal(args[i + 1], upto) || upto < 0)
                return usage("--upto needs a count of actions, 0 or more");
            ++i;
        } else if (file.empty()) {
            file = args[i];
        } else {
            return usage("replay takes one record");
        }
    }
    if (file.empty()) return usage("replay needs a record");
    GameRecord record;
    if (auto error = readRecordFile(file, record)) {
        std::cerr << "kolvaro-board: " << file << ": " << error->text() << "\n";
        return 1;
    }
    const std::size_t count = upto < 0 ? record.actions.size() : static_cast<std::size_t>(upto);
    const std::optional<Position> pos = positionAfter(record, count);
    if (!pos) {
        std::cerr << "kolvaro-board: " << file << ": the record has " << record.actions.size()
                  << " actions, not " << upto << "\n";
        return 1;
    }
    std::string json = stateJson(*pos);
    json.pop_back();
    std::cout << json << timingJson(record, count) << "}\n";
    return 0;
}

// The setup codes a match takes from a board file: the valid ones in file order, then the end
// marker. False (message printed) when the file cannot be read.
bool boardSetupCodes(const std::string& file, std::vector<ActionCode>& codes) {
    const SetupRead read = readSetup(file, [&](ActionCode code) { codes.push_back(code); });
    if (read.status == SetupStatus::CannotOpen) {
        std::cerr << "kolvaro-board: " << cannotReadReason(file, read.openError) << "\n";
        return false;
    }
    if (read.status == SetupStatus::Truncated)
        std::cerr << "kolvaro-board: warning: " << file << " ends without the end marker\n";
    return true;
}

int cmdRecord(const std::vector<std::string>& args) {
    std::string file, out;
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out") {
            if (i + 1 == args.size()) return usage("--out needs a file");
            out = args[++i];
        } else if (file.empty()) {
            file = args[i];
        } else {
            codes.push_back(args[i]);
        }
    }
    if (file.empty()) return usage("record needs a board file");
    GameRecord record;
    if (!boardSetupCodes(file, record.setup)) return 1;
    Position pos = Position::start();
    for (ActionCode code : record.setup) play(pos, code);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        long long value;
        if (!parseDecimal(codes[i], value) || value < INT32_MIN || value > INT32_MAX) {
            std::cerr << "kolvaro-board: code " << codes[i] << " (#" << i + 1
                      << "): not a 32-bit decimal code\n";
            return 1;
        }
        const auto code = static_cast<ActionCode>(value);
        if (auto error = checkPlayCode(pos, code)) {
            std::cerr << "kolvaro-board: code " << codes[i] << " (#" << i + 1
                      << "): " << describeCodeError(*error) << "\n";
            return 1;
        }
        record.actions.push_back({code, {}});
        play(pos, code);
    }
    record.setTag("Date", dateTagFor(std::time(nullptr)));
    record.setTag("First", "human");
    record.setTag("Second", "human");
    record.setTag("Formation", fileNameTag(std::filesystem::path(file).filename().string()));
    setResultTags(record, pos);
    RecordError error;
    const std::optional<std::string> text = recordText(record, &error);
    if (!text) {
        std::cerr << "kolvaro-board: " << error.text() << "\n";
        return 1;
    }
    if (out.empty()) {
        std::cout << *text;
        return 0;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text->data());
    platform::WriteFailure failure;
    if (!platform::writeFileWhole(out, {bytes, text->size()}, &failure)) {
        std::cerr << "kolvaro-board: " << failure.english() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    const std::string cmd = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        std::cout << usageText << helpText;
        return 0;
    }
    if (cmd == "show" && rest.size() == 1) return cmdShow(rest[0]);
    if (cmd == "json" && rest.size() == 1) return cmdJson(rest[0]);
    if (cmd == "targets") return cmdTargets(rest);
    if (cmd == "play" && !rest.empty()) return cmdPlay(rest);
    if (cmd == "text" && rest.size() == 1) return cmdText(rest[0]);
    if (cmd == "build" && rest.size() == 2) return cmdBuild(rest[0], rest[1]);
    if (cmd == "replay") return cmdReplay(rest);
    if (cmd == "record") return cmdRecord(rest);
    return usage(cmd == "show" || cmd == "json" || cmd == "play" || cmd == "text" || cmd == "build"
                     ? "wrong number of arguments for " + cmd
                     : "unknown command \"" + cmd + "\"");
}
