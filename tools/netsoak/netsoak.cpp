// kolvaro-netsoak: plays random online games between two processes over 127.0.0.1 with the
// real match rules, action channel and TCP link, and checks that both boards are equal after
// every code. The waiting process (the one started by hand) forks the connecting one.
//
//   kolvaro-netsoak [--games N] [--seconds T] [--seed S] [--max-plies M] [--verbose]
//
// With --seconds, no game is begun after T seconds (the games played so far are checked, and at
// least one is played); the waiting process tells the connecting one before each game whether
// another follows, over a pipe. A soak must not wear anything out: each process has as many
// files open after the last game as before the first, or it fails.
//
// Each game: a new connection; the waiting side draws who moves first and sends the byte,
// writes a random formation to a .board file (with a few records the setup reader must skip)
// and streams it with loadSetup; then each side plays random legal actions on its turn and
// polls the other's. Both sides log, for every code, the code and a hash of their board; the
// logs must be identical. Exit status 0 when every game agreed, 1 otherwise.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "match/core/action_channel.h"
#include "match/core/match.h"
#include "rules/actions.h"
#include "net/board_snapshot.h"
#include "net/handshake.h"
#include "net/loopback_pump.h"
#include "net/tcp_peer_link.h"
#include "platform/tcp.h"

namespace {

struct Options {
    int games = 200;
    double seconds = 0;  // 0: no time limit
    std::uint32_t seed = 1;
    int maxPlies = 300;
    bool verbose = false;
    int connectPort = -1;  // set in the connecting process
    int control = -1;      // the connecting process: the pipe on which each game is announced
    std::string log;       // this process's log file
};

std::uint64_t hashText(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Everything of one side of one game.
struct SoakSide {
    SoakSide(platform::Connection connection, bool receivesSetup,
             std::vector<std::string>& notices) {
        auto owned = std::make_unique<TcpPeerLink>(
            connection, receivesSetup,
            [&notices](const std::string& text) { notices.push_back(text); });
        link = owned.get();
        match.connect(std::move(owned));
    }
    Match match;
    const Position& pos = match.position();
    TcpPeerLink* link = nullptr;  // owned by the match
};

void logCode(std::ofstream& log, int game, int index, ActionCode code, const Position& pos) {
    log << game << ' ' << index << ' ' << code << ' ' << std::hex << hashText(boardSnapshot(pos))
        << std::dec << '\n';
}

// A random formation: some hand counts, pieces of every family on random cells for random
// sides, one king per side last (so most games can be decided), and a few records that are not
// setup codes, which the reader skips and never sends.
std::vector<ActionCode> randomFormation(std::mt19937& rng) {
    auto pick = [&](int n) { return int(rng() % std::uint32_t(n)); };
    std::vector<ActionCode> codes;
    for (int i = pick(8); i > 0; --i)
        codes.push_back(setHandCountCode(pick(16), pick(100), std::uint8_t(pick(2))));
    static const int kindsOnBoard[] = {100, 200, 302, 303, 304, 305, 306, 400, 401, 402,
                                       403, 404, 405, 406, 408, 409, 410, 411, 413, 414};
    for (int i = 10 + pick(30); i > 0; --i) {
        int kind = kindsOnBoard[pick(int(std::size(kindsOnBoard)))];
        codes.push_back(placeCode(kind, std::uint8_t(pick(2)), pick(9), pick(9)));
        if (pick(20) == 0)
            codes.push_back(moveCode(0, pick(9), pick(9), pick(9), pick(9)));  // skipped
    }
    int kx = pick(9);
    codes.push_back(placeCode(pick(2) ? kinds::ChessKing : kinds::ShogiKing, 1, kx, 8));
    codes.push_back(placeCode(pick(2) ? kinds::ChessKing : kinds::ShogiKing, 0, 8 - kx, 0));
    return codes;
}

bool writeFormation(const std::filesystem::path& path, const std::vector<ActionCode>& codes) {
    CodeWriter writer;
    for (ActionCode code : codes) writer.write(code);
    writer.write(EndOfSetupCode);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(writer.bytes().data()),
              std::streamsize(writer.bytes().size()));
    return bool(out);
}

using loopback::pumpUntil;

// How many files this process has open: sockets left open by a game would add to it.
int openFiles() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

struct GameResult {
    bool ok = true;
    int codes = 0;
    int plies = 0;
    int winner = 0;
};

// Plays one game on an open connection; both processes run this with their own role.
GameResult playGame(platform::Connection connection, bool waiting, int game, std::mt19937& rng,
                    const Options& options, std::ofstream& log) {
    GameResult result;
    std::vector<std::string> notices;

    std::uint8_t byte = 0;
    if (waiting) {
        byte = firstPlayerByte(int(rng() % 2));
        platform::sendBytes(connection, &byte, 1);
    } else if (!pumpUntil([&] { return platform::bytesWaiting(connection) >= 1; }, 15000) ||
               !platform::receiveBytes(connection, &byte, 1)) {
        std::cerr << "game " << game << ": no first-player byte\n";
        result.ok = false;
        return result;
    }
    PeerSlots slots = waiting ? waitingSlots(byte, connection) : connectingSlots(byte, connection);

    SoakSide side(connection, !waiting, notices);
    if (slots.firstPeer != -1) side.match.seat(FirstSide, Seat::Peer);
    if (slots.secondPeer != -1) side.match.seat(SecondSide, Seat::Peer);
    int index = 0;

    if (waiting) {
        auto path = std::filesystem::temp_directory_path() /
                    ("kolvaro-netsoak-" + std::to_string(getpid()) + ".board");
        writeFormation(path, randomFormation(rng));
        side.match.startFromFile(path);
        std::filesystem::remove(path);
        // Replay what was sent on a twin board to log the board after every setup code.
        Position twin = Position::start();
        ActionChannel channel(twin);
        for (int i = 0; i < side.match.history().historyNext(); ++i) {
            ActionCode code = side.match.history().recordedAt(std::size_t(i));
            (void)channel.recordAndApply(code);
            logCode(log, game, index++, code, twin);
        }
        if (boardSnapshot(twin) != boardSnapshot(side.pos)) result.ok = false;
    } else {
        // Logged as each code is taken: keepGoing is asked before every poll.
        int logged = 0;
        auto logTaken = [&] {
            for (; logged < side.match.history().historyNext(); ++logged)
                logCode(log, game, index++, side.match.history().recordedAt(std::size_t(logged)),
                        side.pos);
        };
        for (;;) {
            logTaken();
            if (!side.link->isOpen()) break;
            if (platform::bytesWaiting(connection) < 4) platform::waitNetwork(2);
            if (side.match.pollSetup() != Match::SetupPoll::Waiting) break;
        }
        logTaken();
        if (!side.link->setupDone()) result.ok = false;
    }

    // Play: random legal actions on our turn, one poll per frame on the peer's.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A position in which the side to move has nothing to play also ends the game; both
    // sides see it, since their boards are equal.
    ActionList actions;
    legalActions(side.pos, actions);
    while (result.ok && side.pos.running && result.plies < options.maxPlies && !actions.empty()) {
        if (!side.link->isOpen() || std::chrono::steady_clock::now() > deadline) {
            result.ok = false;
            break;
        }
        if (side.match.isLocal(side.pos.toMove)) {
            ActionCode code = actions[rng() % actions.size()];
            if (side.match.submit(code, 0)) {
                result.ok = false;
                break;
            }
            logCode(log, game, index++, code, side.pos);
            ++result.plies;
            legalActions(side.pos, actions);
        } else {
            int before = side.match.history().historyNext();
            side.match.pollPeer(0);
            if (side.match.history().historyNext() != before) {
                logCode(log, game, index++, side.match.history().lastRecorded(), side.pos);
                ++result.plies;
                legalActions(side.pos, actions);
            } else {
                platform::waitNetwork(2);
            }
        }
    }
    if (!notices.empty()) {
        std::cerr << "game " << game << ": notice " << notices.front() << "\n";
        result.ok = false;
    }
    result.codes = index;
    result.winner = side.pos.running ? 0 : side.pos.winner;
    log << game << " end " << int(side.pos.running) << ' ' << result.plies << '\n';
    return result;
}

int runConnecting(const Options& options) {
    std::ofstream log(options.log);
    std::mt19937 rng(options.seed * 2654435761u + 7);
    // Counted after the first game: the network's own files are opened with the first connection.
    int filesAfterFirst = -1;
    for (int game = 0; game < options.games; ++game) {
        // The waiting process announces each game; the pipe's end means there is none more.
        char next = 0;
        if (options.control >= 0 && read(options.control, &next, 1) != 1) break;
        platform::Connection c =
            platform::startConnect(loopback::localhost, options.connectPort, 10000);
        if (!loopback::waitConnected(c, 11000)) {
            std::cerr << "connecting side: cannot connect for game " << game << "\n";
            return 1;
        }
        GameResult r = playGame(c, false, game, rng, options, log);
        platform::closeConnection(c);
        if (!r.ok) return 1;
        if (game == 0) filesAfterFirst = openFiles();
    }
    if (filesAfterFirst >= 0 && openFiles() != filesAfterFirst) {
        std::cerr << "connecting side: " << openFiles() - filesAfterFirst << " files left open\n";
        return 1;
    }
    return 0;
}

int runWaiting(const Options& options, const char* self) {
    if (!platform::startListening(0)) {
        std::cerr << "cannot listen\n";
        return 1;
    }
    int port = platform::listeningPort();
    std::string dir =
        std::filesystem::temp_directory_path() / ("kolvaro-netsoak-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string ourLog = dir + "/waiting.log", theirLog = dir + "/connecting.log";

    int control[2];
    if (pipe(control) != 0) {
        std::cerr << "cannot make a pipe\n";
        return 1;
    }
    pid_t child = fork();
    if (child == 0) {
        close(control[1]);
        std::string games = std::to_string(options.games), seed = std::to_string(options.seed),
                    plies = std::to_string(options.maxPlies), p = std::to_string(port),
                    announced = std::to_string(control[0]);
        execl(self, self, "--connect", p.c_str(), "--games", games.c_str(), "--seed", seed.c_str(),
              "--max-plies", plies.c_str(), "--log", theirLog.c_str(), "--control",
              announced.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(control[0]);
    const int filesBefore = openFiles();

    auto start = std::chrono::steady_clock::now();
    std::ofstream log(ourLog);
    std::mt19937 rng(options.seed);
    int failed = 0, decided = 0, codes = 0, plies = 0, maxPlies = 0, played = 0;
    bool timeUp = false;
    for (int game = 0; game < options.games; ++game) {
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (game > 0 && options.seconds > 0 && elapsed >= options.seconds) {
            timeUp = true;
            break;
        }
        const char next = 'g';
        if (write(control[1], &next, 1) != 1) {
            std::cerr << "cannot announce game " << game << "\n";
            ++failed;
            break;
        }
        platform::Connection c = loopback::waitAccepted(15000);
        if (c < 0) {
            std::cerr << "waiting side: nobody connected for game " << game << "\n";
            failed = options.games - game;
            break;
        }
        GameResult r = playGame(c, true, game, rng, options, log);
        // Wait for the other side to finish with this connection before closing ours.
        pumpUntil([&] { return platform::connectionLost(c); }, 5000);
        platform::closeConnection(c);
        if (!r.ok) {
            ++failed;
            break;
        }
        ++played;
        codes += r.codes;
        plies += r.plies;
        maxPlies = std::max(maxPlies, r.plies);
        if (r.winner) ++decided;
        if (options.verbose)
            std::cout << "game " << game << ": " << r.codes << " codes, " << r.plies << " plies, "
                      << (r.winner ? "winner " + std::to_string(r.winner)
                                   : std::string("undecided"))
                      << "\n";
    }
    log.close();
    const int filesLeft = openFiles() - filesBefore;
    if (filesLeft != 0) std::cerr << "waiting side: " << filesLeft << " files left open\n";
    close(control[1]);
    platform::stopListening();
    int status = 0;
    waitpid(child, &status, 0);
    bool childOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;

    std::ifstream a(ourLog), b(theirLog);
    std::string la, lb;
    long lines = 0, mismatches = 0;
    while (true) {
        bool ga = bool(std::getline(a, la)), gb = bool(std::getline(b, lb));
        if (!ga && !gb) break;
        ++lines;
        if (ga != gb || la != lb) {
            if (mismatches++ == 0)
                std::cerr << "first difference at line " << lines << ":\n  waiting:    " << la
                          << "\n  connecting: " << lb << "\n";
        }
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "games " << played << "/" << options.games
              << (timeUp ? " (no more begun after the time limit)" : "") << ", decided " << decided
              << ", codes " << codes << ", plies " << plies << " (longest " << maxPlies << ")"
              << ", log lines compared " << lines << ", differences " << mismatches << ", "
              << seconds << " s\n";
    const bool passed = failed == 0 && childOk && mismatches == 0 && filesLeft == 0 && played > 0;
    if (passed)
        std::filesystem::remove_all(dir);
    else
        std::cerr << "logs kept in " << dir << "\n";
    return passed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : "0"; };
        if (arg == "--games")
            options.games = std::max(1, std::atoi(value()));
        else if (arg == "--seconds")
            options.seconds = std::max(0.0, std::atof(value()));
        else if (arg == "--control")
            options.control = std::atoi(value());
        else if (arg == "--seed")
            options.seed = std::uint32_t(std::strtoul(value(), nullptr, 10));
        else if (arg == "--max-plies")
            options.maxPlies = std::max(1, std::atoi(value()));
        else if (arg == "--verbose")
            options.verbose = true;
        else if (arg == "--connect")
            options.connectPort = std::atoi(value());
        else if (arg == "--log")
            options.log = value();
        else {
            std::cerr
                << "usage: kolvaro-netsoak [--games N] [--seconds T] [--seed S] [--max-plies M] "
                   "[--verbose]\n";
            return 2;
        }
    }
    int status =
        options.connectPort > 0 ? runConnecting(options) : runWaiting(options, "/proc/self/exe");
    platform::closeAllConnections();
    return status;
}
