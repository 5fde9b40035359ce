/*
 * Runs arena games between two players on several threads, each game refereed by the rules core,
 * then tallies and prints the results. runArena hands out game indices from a shared atomic
 * counter. Each thread makes its own pair of players and calls playGame, which picks the formation
 * and the seats from the index, charges each action's time to a clock, and stops on a taken king,
 * a standstill, the ply cap or a player's failure. summarize counts A's results with Wilson
 * intervals, and printReport adds the end causes, the noted games and the times per action.
 */
#include "tools/arena/arena.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <ostream>
#include <thread>

#include "rules/actions.h"
#include "rules/play.h"

namespace {

// The index picks the formation and the seats. Games 0 and 1 share formation 0, with A first and
// then second; 2 and 3 share formation 1, wrapping by the number of formations. With 3 formations,
// game 7 uses formation 0 ((7 / 2) % 3) and A plays second.
GameRecord playGame(int index, const ArenaOptions& options, const FormationSet& formations,
                    Player& a, Player& b) {
    GameRecord record;
    record.index = index;
    record.formation = (index / 2) % static_cast<int>(formations.all().size());
    record.aFirst = index % 2 == 0;
    const ArenaFormation& formation = formations.all()[static_cast<std::size_t>(record.formation)];
    const std::uint64_t gameSeed =
        options.seed * 0x100000001b3ULL + static_cast<std::uint64_t>(index);
    // The two players get gameSeed * 2 and gameSeed * 2 + 1, so their seeds differ in parity and
    // never coincide within a game, even when the multiplication wraps.
    a.newGame(gameSeed * 2);
    b.newGame(gameSeed * 2 + 1);

    Position pos = formation.start;
    std::vector<ActionCode> actions;
    ArenaClock clock(options.timeControl);
    // The ending checks run before each action in this order. A king taken on the last allowed ply
    // still counts as a win, because the ply cap is tested after it. A rules winner of 1 maps to
    // player 1 only when A went first, so with B first it maps to 2.
    for (;;) {
        if (pos.standsStill()) {
            record.end = GameEnd::Standstill;
            break;
        }
        if (!pos.running) {
            record.end = GameEnd::KingTaken;
            record.winner = (pos.winner == 1) == record.aFirst ? 1 : 2;
            break;
        }
        if (record.plies >= options.maxPlies) {
            record.end = GameEnd::PlyCap;
            break;
        }
        // A moves when the side to move is FirstSide and A went first, or when neither holds.
        const bool aToMove = (pos.toMove == FirstSide) == record.aFirst;
        Player& player = aToMove ? a : b;
        const std::string who =
            std::string(aToMove ? "A " : "B ") + (aToMove ? options.a.name : options.b.name);
        // Only the choose call is timed. Its time goes into the mover's list even when the action
        // is then refused.
        const auto started = std::chrono::steady_clock::now();
        const Choice choice = player.choose({formation.file, actions, pos, &clock});
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - started;
        (aToMove ? record.msA : record.msB).push_back(took.count());
        // Whoever gives no action, gives it after its flag fell, or gives one the rules refuse,
        // has lost. The clock is charged whole milliseconds, rounded up.
        const auto tookMs = static_cast<std::int64_t>(std::ceil(took.count()));
        // Refusals are checked in this order: no action, then the clock, then legality. An illegal
        // action that arrives after the flag fell is therefore recorded as OnTime. A 0.2 ms answer
        // is charged 1 ms.
        if (!choice.code) {
            record.end = GameEnd::Failed;
            record.note = who + " gave no action: " + choice.failure;
        } else if (!clock.charge(pos.toMove, tookMs)) {
            record.end = GameEnd::OnTime;
            record.note = who + " lost on time (" + std::to_string(tookMs) + " ms for the action)";
        } else if (auto error = checkPlayCode(pos, *choice.code)) {
            record.end = GameEnd::Illegal;
            record.note = who + " played the illegal action " +
                          std::to_string(choice.code->value()) + " (" + describeCodeError(*error) +
                          ")";
        }
        // Any note ends the game with the mover losing, so the winner is the other player.
        if (!record.note.empty()) {
            record.winner = aToMove ? 2 : 1;
            break;
        }
        (void)applyCode(pos, *choice.code);
        actions.push_back(*choice.code);
        ++record.plies;
    }
    // Both players are told the game ended, whichever way it did, before this thread reuses them
    // for its next index.
    a.endGame();
    b.endGame();
    return record;
}

// One decimal place, so a fraction of 0.5 prints as 50.0%.
std::string percent(double fraction) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", fraction * 100);
    return text;
}

std::string elo(double score) {
    const double value = eloOf(score);
    if (std::isinf(value)) return value > 0 ? "+inf" : "-inf";
    if (std::fabs(value) < 0.5) return "0";
    char text[32];
    std::snprintf(text, sizeof text, "%+.0f", value);
    return text;
}

// Takes ms by value because it sorts the list. Nearest rank with 10 actions: ceil(9.5) - 1 = 9,
// the slowest action; with 1 action, rank 0.
std::string timeLine(const std::string& name, std::vector<double> ms) {
    if (ms.empty()) return name + ": no actions";
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms) sum += m;
    // Nearest rank: the smallest time that at least 95% of the actions took no longer than.
    const std::size_t rank =
        static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(ms.size()))) - 1;
    char text[160];
    std::snprintf(text, sizeof text, ": mean %.1f ms, 95th percentile %.1f ms (%zu actions)",
                  sum / static_cast<double>(ms.size()), ms[rank], ms.size());
    return name + text;
}

}  // namespace

std::vector<GameRecord> runArena(const ArenaOptions& options, const FormationSet& formations,
                                 const std::function<void(int done)>& progress) {
    // Records are sized up front, so each thread writes only the slots of its own indices. A
    // negative game count becomes 0 and returns empty. An empty formation set also returns early,
    // before playGame could take an index modulo zero.
    std::vector<GameRecord> records(static_cast<std::size_t>(std::max(options.games, 0)));
    if (records.empty() || formations.all().empty()) return {};
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex reporting;
    auto work = [&] {
        // Each thread its own players: every searching player its own engine worker.
        const auto a = makePlayer(options.a, options.command);
        const auto b = makePlayer(options.b, options.command);
        // Each post-increment of the atomic counter gives one index to exactly one thread. A
        // thread stops once the counter passes the game count.
        for (int index = next++; index < options.games; index = next++) {
            records[static_cast<std::size_t>(index)] = playGame(index, options, formations, *a, *b);
            // Calls to progress are serialized by the mutex. Because finished is taken before the
            // lock, two threads can report their counts out of order.
            const int finished = ++done;
            if (progress) {
                std::lock_guard lock(reporting);
                progress(finished);
            }
        }
    };
    // The early return guarantees games is at least 1, so the clamp's bounds are ordered. The
    // calling thread works as one of the jobs, so 4 jobs start 3 extra threads.
    const int jobs = std::clamp(options.jobs, 1, options.games);
    std::vector<std::thread> threads;
    for (int j = 1; j < jobs; ++j) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    return records;
}

// With no trials the interval is the whole range 0..1. For p 0.5 and n 100, the centre stays at
// 0.5 and the half width is about 0.096, giving roughly 0.404..0.596.
void wilsonInterval(double p, int n, double& low, double& high) {
    if (n <= 0) {
        low = 0, high = 1;
        return;
    }
    const double z = 1.959964, z2 = z * z, size = n;
    const double centre = (p + z2 / (2 * size)) / (1 + z2 / size);
    const double half =
        z * std::sqrt(p * (1 - p) / size + z2 / (4 * size * size)) / (1 + z2 / size);
    low = std::max(0.0, centre - half);
    high = std::min(1.0, centre + half);
    if (p >= 1) high = 1;  // exactly, not 1 less a rounding error
    if (p <= 0) low = 0;
}

// A score of 0.5 gives 0. A score of 0.75 gives -400 * log10(1/3), about +191.
double eloOf(double score) {
    if (score <= 0) return -std::numeric_limits<double>::infinity();
    if (score >= 1) return std::numeric_limits<double>::infinity();
    return -400 * std::log10(1 / score - 1);
}

// Winner 1 counts as a win for A, 2 as a loss, and any other value as a draw. Draws score half: 6
// wins, 2 draws and 2 losses in 10 games give 0.7. With no records, every figure stays zero.
ArenaSummary summarize(const std::vector<GameRecord>& records) {
    ArenaSummary s;
    for (const GameRecord& r : records)
        (r.winner == 1 ? s.wins : r.winner == 2 ? s.losses : s.draws)++;
    const int n = static_cast<int>(records.size());
    if (n == 0) return s;
    s.score = (s.wins + 0.5 * s.draws) / n;
    s.winRate = static_cast<double>(s.wins) / n;
    wilsonInterval(s.score, n, s.scoreLow, s.scoreHigh);
    wilsonInterval(s.winRate, n, s.winLow, s.winHigh);
    return s;
}

void printReport(std::ostream& out, const ArenaOptions& options, const FormationSet& formations,
                 const std::vector<GameRecord>& records, double seconds) {
    const ArenaSummary s = summarize(records);
    out << "A = " << options.a.name << ", B = " << options.b.name << ": " << records.size()
        << " games from " << formations.all().size() << " formations, ply cap " << options.maxPlies
        << ", seed " << options.seed;
    if (options.timeControl.kind != TimeControlKind::None)
        out << ", time control " << timeControlTag(options.timeControl);
    out << "\n";
    out << "A wins " << s.wins << ", losses " << s.losses << ", draws " << s.draws << "\n";
    out << "A's score " << percent(s.score) << " (95% interval " << percent(s.scoreLow) << ".."
        << percent(s.scoreHigh) << "), Elo difference " << elo(s.score) << " (" << elo(s.scoreLow)
        << ".." << elo(s.scoreHigh) << ")\n";
    out << "A's wins " << percent(s.winRate) << " (95% interval " << percent(s.winLow) << ".."
        << percent(s.winHigh) << ")\n";
    // An OnTime end won by B (winner 2) means A's flag fell, and the reverse for B.
    int cap = 0, stuck = 0, illegal = 0, failed = 0, onTimeA = 0, onTimeB = 0;
    std::vector<double> msA, msB;
    for (const GameRecord& r : records) {
        cap += r.end == GameEnd::PlyCap;
        stuck += r.end == GameEnd::Standstill;
        illegal += r.end == GameEnd::Illegal;
        failed += r.end == GameEnd::Failed;
        onTimeA += r.end == GameEnd::OnTime && r.winner == 2;
        onTimeB += r.end == GameEnd::OnTime && r.winner == 1;
        msA.insert(msA.end(), r.msA.begin(), r.msA.end());
        msB.insert(msB.end(), r.msB.begin(), r.msB.end());
    }
    out << "draws at the ply cap " << cap << ", by standstill " << stuck;
    // Where a side was left without an action, by formation: a formation that does this often
    // says more about the formation than about the players.
    std::map<int, int> stuckAt;
    // The map is ordered by formation index, so standstills print in formation order as "(name
    // count, name count)".
    for (const GameRecord& r : records)
        if (r.end == GameEnd::Standstill) ++stuckAt[r.formation];
    for (auto it = stuckAt.begin(); it != stuckAt.end(); ++it)
        out << (it == stuckAt.begin() ? " (" : ", ")
            << formations.all()[static_cast<std::size_t>(it->first)].name << " " << it->second
            << (std::next(it) == stuckAt.end() ? ")" : "");
    out << "\n";
    out << "illegal actions " << illegal << ", players that gave no action " << failed << "\n";
    if (options.timeControl.kind != TimeControlKind::None)
        out << "losses on time: A " << onTimeA << ", B " << onTimeB << "\n";
    // Games are numbered from 1. plies counts only completed actions, so the failing action is ply
    // plies + 1.
    for (const GameRecord& r : records)
        if (!r.note.empty())
            out << "  game " << r.index + 1 << " ("
                << formations.all()[static_cast<std::size_t>(r.formation)].name
                << (r.aFirst ? ", A first" : ", B first") << ", ply " << r.plies + 1
                << "): " << r.note << "\n";
    out << "time per action, A " << timeLine(options.a.name, msA) << "\n";
    out << "time per action, B " << timeLine(options.b.name, msB) << "\n";
    char text[64];
    std::snprintf(text, sizeof text, "%.1f s\n", seconds);
    out << text;
}
