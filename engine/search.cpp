#include "engine/search.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "rules/actions.h"
#include "rules/families.h"
#include "rules/play.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Infinite = MateScore + 1;
constexpr int MaxPly = 96;
constexpr int QuiescencePlies = 8;

enum Bound : std::uint8_t { BoundNone = 0, BoundUpper = 1, BoundLower = 2, BoundExact = 3 };

struct TableEntry {
    std::uint64_t key = 0;
    ActionCode action = NoAction;
    std::int32_t score = 0;
    std::int16_t depth = -1;
    std::uint8_t bound = BoundNone;
    std::uint8_t age = 0;
};

// Ordering classes; within a class the material swing or the history decides.
constexpr int TableActionScore = 1 << 30;
constexpr int KingTakenScore = 1 << 29;
constexpr int TacticalBase = 1 << 26;
constexpr int KillerScore = 1 << 25;
constexpr int QuietMoveBase = 0;
constexpr int QuietDropBase = -(1 << 25);
constexpr int HistoryLimit = 1 << 20;

// The history's slot of an action: a move by its cells, a drop by its hand entry and cell.
constexpr int historySlots = 81 * 81 + 16 * 81;

// The hand entry of every kind number a drop code can hold (0 for none), looked up once: with
// hundreds of drops at a node, the history's lookups are a good part of the ordering.
const std::array<std::uint8_t, 1000>& handEntryOfKind() {
    static const std::array<std::uint8_t, 1000> table = [] {
        std::array<std::uint8_t, 1000> t{};
        for (int kind = 0; kind < 1000; ++kind)
            t[static_cast<std::size_t>(kind)] =
                static_cast<std::uint8_t>(std::max(0, handEntryForKind(kind)));
        return t;
    }();
    return table;
}

int historySlot(ActionCode code) {
    const int to = code.to().square();
    if (code.type() == Move) return code.from().square() * 81 + to;
    static const auto& entries = handEntryOfKind();
    const int entry = entries[static_cast<std::size_t>(code.kind())];
    return 81 * 81 + entry * 81 + to;
}

int scoreToTable(int score, int ply) {
    if (score >= MateBound) return score + ply;
    if (score <= -MateBound) return score - ply;
    return score;
}

int scoreFromTable(int score, int ply) {
    if (score >= MateBound) return score - ply;
    if (score <= -MateBound) return score + ply;
    return score;
}

// What a stone of `side` dropped on each cell would enclose, summed by value: for every enemy
// group whose only liberty is one empty cell.
void enclosureGains(const Position& pos, Side side, std::array<int, 81>& gain) {
    gain.fill(0);
    const CellSet enemy = pos.occupied[opposite(side)];
    const CellSet liberties = pos.empty() | (pos.occupied[side] & ~pos.stones[side]);
    CellSet left = enemy;
    while (left) {
        CellSet group = cell_set::of(static_cast<Square>(cell_set::lowest(left)));
        for (CellSet grown = 0; grown != group;) {
            grown = group;
            group |= cell_set::neighbours(group) & enemy;
        }
        left &= ~group;
        const CellSet open = cell_set::neighbours(group) & liberties;
        if (cell_set::count(open) != 1 || !(open & pos.empty())) continue;
        int value = 0;
        cell_set::forEach(group, [&](Square s) {
            value += piece_byte::isKingByte(pos.at(s)) ? 100000 : pieceValue(pos.at(s));
        });
        gain[static_cast<std::size_t>(cell_set::lowest(open))] += value;
    }
}

// The forcing actions of the side to move, for the quiescence search, without generating the
// quiet ones (in a position with full hands those are hundreds of drops): captures with every
// promotion choice, stone drops that enclose something (`gain` from enclosureGains) and disc
// drops that turn something. Each is one of legalActions(pos).
void tacticalActions(const Position& pos, const std::array<int, 81>& gain, ActionList& out) {
    out.clear();
    const Side side = pos.toMove;
    const CellSet enemy = pos.occupied[opposite(side)];
    cell_set::forEach(pos.occupied[side], [&](Square from) {
        const CellSet targets = moveTargets(pos, from) & enemy;
        const int base = 1000 * squareX(from) + 100 * squareY(from);
        cell_set::forEach(targets, [&](Square to) {
            const PromotionChoices choices = promotionChoices(pos, from, to);
            for (int i = 0; i < choices.count; ++i)
                out.push(base + 10 * squareX(to) + squareY(to) +
                         10000 * choices.kinds[static_cast<std::size_t>(i)]);
        });
    });
    if (pos.handCount(side, 0) > 0)
        for (int s = 0; s < 81; ++s)
            if (gain[static_cast<std::size_t>(s)] > 0)
                out.push(10000000 + 10000 * kinds::Stone + 10 * squareX(static_cast<Square>(s)) +
                         squareY(static_cast<Square>(s)));
    if (pos.handCount(side, 1) > 0 && pos.discs[side])
        cell_set::forEach(discDropTargets(pos, side), [&](Square to) {
            out.push(10000000 + 10000 * kinds::Disc + 10 * squareX(to) + squareY(to));
        });
}

}  // namespace

struct Searcher::State {
    explicit State(std::size_t megabytes) {
        std::size_t entries = 1;
        while (entries * 2 * sizeof(TableEntry) <= megabytes * 1024 * 1024) entries *= 2;
        table.assign(entries, TableEntry{});
        mask = entries - 1;
        weights = tunedWeights();
    }

    std::vector<TableEntry> table;
    std::size_t mask = 0;
    std::uint8_t age = 0;
    Weights weights{};
    std::array<std::array<int, historySlots>, 2> history{};
    std::array<std::array<ActionCode, 2>, MaxPly> killers{};
    std::array<ActionList, MaxPly + QuiescencePlies + 2> lists;
    std::array<std::array<int, ActionList::capacity>, MaxPly + QuiescencePlies + 2> order{};
    std::array<std::array<ActionCode, MaxPly + 1>, MaxPly + 1> pv{};
    std::array<int, MaxPly + 1> pvLength{};
    std::array<int, 81> gains{};
    std::array<std::pair<int, ActionCode>, ActionList::capacity> scratch{};
    // pickNext's bookkeeping for each ply's list: where its quiet drops begin and how far they
    // are sorted.
    std::array<std::size_t, MaxPly + QuiescencePlies + 2> dropsFrom{};
    std::array<std::size_t, MaxPly + QuiescencePlies + 2> dropsSortedTo{};
    std::array<Side, MaxPly + QuiescencePlies + 2> dropSide{};

    // The running search.
    std::uint64_t nodes = 0;
    // Every node this searcher has visited, read by other threads (nodesSearched).
    std::atomic<std::uint64_t> nodesEver{0};
    Clock::time_point start;
    int movetimeMs = 0;
    std::uint64_t maxNodes = 0;
    const std::atomic<bool>* stop = nullptr;
    bool aborted = false;

    TableEntry* probe(std::uint64_t key) { return &table[key & mask]; }

    void store(std::uint64_t key, ActionCode action, int score, int depth, Bound bound, int ply) {
        TableEntry& e = table[key & mask];
        if (e.key == key && action == NoAction) action = e.action;
        if (e.key != key || e.age != age || depth >= e.depth || bound == BoundExact) {
            e.key = key;
            e.action = action;
            e.score = scoreToTable(score, ply);
            e.depth = static_cast<std::int16_t>(depth);
            e.bound = bound;
            e.age = age;
        }
    }

    int elapsedMs() const {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }

    void countNode() {
        ++nodes;
        // One thread writes: a plain add, no locked instruction on the search's path.
        nodesEver.store(nodesEver.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }

    bool shouldStop() {
        if (aborted) return true;
        if ((nodes & 63) != 0) return false;
        if ((stop && stop->load(std::memory_order_relaxed)) ||
            (movetimeMs > 0 && elapsedMs() >= movetimeMs) || (maxNodes && nodes >= maxNodes))
            aborted = true;
        return aborted;
    }

    int evaluateFor(const Position& pos) const { return evaluate(pos, weights); }

    // The score of an action that ended the match, for the side that made it, `ply` plies from
    // the root: a king removed sooner is worth more.
    static int decidedScore(const Position& after, int ply) {
        if (after.winner == 0) return 0;
        const Side winner = after.winner == 1 ? FirstSide : SecondSide;
        return winner == opposite(after.toMove) ? MateScore - ply : -(MateScore - ply);
    }

    // Ordering scores for every action of `list` at `ply`.
    // `gainsReady`: `gains` already holds enclosureGains for this position.
    void orderActions(const Position& pos, const ActionList& list, ActionCode tableAction, int ply,
                      bool tacticalOnly, bool gainsReady = false) {
        const Side side = pos.toMove;
        auto& scores = order[static_cast<std::size_t>(ply)];
        dropSide[static_cast<std::size_t>(ply)] = side;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const ActionCode code = list[i];
            int score = 0;
            const ActionType type = code.type();
            const Square to = code.to().square();
            if (code == tableAction) {
                score = TableActionScore;
            } else if (type == Move) {
                const PieceByte victim = pos.at(to);
                const int promoted = code.kind();
                if (piece_byte::isKingByte(victim)) {
                    score = KingTakenScore;
                } else if (victim || promoted) {
                    const Square from = code.from().square();
                    const int gain = pieceValue(victim) +
                                     (promoted ? pieceValue(piece_byte::make(promoted, side)) -
                                                     pieceValue(pos.at(from))
                                               : 0);
                    score = TacticalBase + gain * 16 - pieceValue(pos.at(from)) / 8;
                } else if (!tacticalOnly) {
                    score = quietScore(side, code, ply, QuietMoveBase);
                }
            } else {
                const int kind = code.kind();
                int gain = 0;
                if (kind == kinds::Stone) {
                    if (!gainsReady) {
                        enclosureGains(pos, side, gains);
                        gainsReady = true;
                    }
                    gain = gains[to];
                } else if (kind == kinds::Disc && pos.discs[side]) {
                    CellList turned;
                    discTurns(pos, side, to, turned);
                    for (int t = 0; t < turned.count; ++t) {
                        const PieceByte p = pos.at(turned.cells[static_cast<std::size_t>(t)]);
                        gain += piece_byte::isKingByte(p) ? 100000 : 2 * pieceValue(p);
                    }
                }
                if (gain >= 100000)
                    score = KingTakenScore;
                else if (gain > 0)
                    score = TacticalBase + gain * 16;
                else if (!tacticalOnly)
                    score = dropKillerScore(code, ply);
                else
                    score = -1;
            }
            if (tacticalOnly && score < TacticalBase) score = -1;  // left out of the quiescence
            scores[i] = score;
        }
    }

    // A quiet drop's score before its history is looked up, which waits until pickNext
    // reaches the drops (most nodes are cut off before that).
    int dropKillerScore(ActionCode code, int ply) const {
        const auto& k = killers[static_cast<std::size_t>(ply)];
        if (code == k[0]) return KillerScore + 1;
        if (code == k[1]) return KillerScore;
        return QuietDropBase;
    }

    int quietScore(Side side, ActionCode code, int ply, int base) const {
        const auto& k = killers[static_cast<std::size_t>(ply)];
        if (code == k[0]) return KillerScore + 1;
        if (code == k[1]) return KillerScore;
        return base + history[side][static_cast<std::size_t>(historySlot(code))];
    }

    // Brings the best-ordered action from `from` on to position `from`; returns its score.
    // Called for from = 0, 1, 2, ... in turn. The first call moves the quiet drops (often
    // hundreds of them) behind everything else, which stays in its order. Of the rest, the
    // first few are picked one by one (a cut-off usually comes early) and the remainder sorted
    // once. The quiet drops are sorted only when reached: first the best few, since near the
    // leaves only a few of them are searched, then all that are left.
    int pickNext(ActionList& list, int ply, std::size_t from) {
        const auto p = static_cast<std::size_t>(ply);
        auto& scores = order[p];
        const std::size_t n = list.size();
        if (from == 0) {
            std::size_t front = 0;
            for (std::size_t i = 0; i < n; ++i) {
                if (scores[i] <= QuietDropBase + HistoryLimit) continue;
                if (i != front) {
                    std::swap(scores[i], scores[front]);
                    list.swapAt(i, front);
                }
                ++front;
            }
            dropsFrom[p] = front;
            dropsSortedTo[p] = front;
        }
        const std::size_t head = dropsFrom[p];
        if (from >= head) {
            if (from == head) {
                const auto& row = history[dropSide[p]];
                for (std::size_t i = head; i < n; ++i)
                    scores[i] = QuietDropBase + row[static_cast<std::size_t>(historySlot(list[i]))];
            }
            if (from >= dropsSortedTo[p]) {
                constexpr std::size_t firstDrops = 16;
                const std::size_t count = from == head ? std::min(firstDrops, n - from) : n - from;
                sortBest(list, scores, from, count, n);
                dropsSortedTo[p] = from + count;
            }
            return scores[from];
        }
        constexpr std::size_t pickedOneByOne = 8;
        if (from >= pickedOneByOne) {
            if (from == pickedOneByOne && head > from + 1)
                sortBest(list, scores, from, head - from, head);
            return scores[from];
        }
        std::size_t best = from;
        for (std::size_t i = from + 1; i < head; ++i)
            if (scores[i] > scores[best]) best = i;
        if (best != from) {
            std::swap(scores[best], scores[from]);
            list.swapAt(best, from);
        }
        return scores[from];
    }

    // Puts the `count` best of the actions in [from, end) at `from`, best first.
    void sortBest(ActionList& list, std::array<int, ActionList::capacity>& scores, std::size_t from,
                  std::size_t count, std::size_t end) {
        const std::size_t n = end - from;
        for (std::size_t i = 0; i < n; ++i) scratch[i] = {scores[from + i], list[from + i]};
        const auto first = scratch.begin();
        const auto byScore = [](const auto& a, const auto& b) { return a.first > b.first; };
        if (count < n)
            std::partial_sort(first, first + static_cast<std::ptrdiff_t>(count),
                              first + static_cast<std::ptrdiff_t>(n), byScore);
        else
            std::stable_sort(first, first + static_cast<std::ptrdiff_t>(n), byScore);
        for (std::size_t i = 0; i < n; ++i) {
            scores[from + i] = scratch[i].first;
            list.set(from + i, scratch[i].second);
        }
    }

    void rewardQuiet(Side side, ActionCode code, int depth, int ply) {
        auto& k = killers[static_cast<std::size_t>(ply)];
        if (k[0] != code) {
            k[1] = k[0];
            k[0] = code;
        }
        int& h = history[side][static_cast<std::size_t>(historySlot(code))];
        h += depth * depth;
        if (h > HistoryLimit)
            for (auto& row : history)
                for (int& v : row) v /= 2;
    }

    void punishQuiet(Side side, ActionCode code, int depth) {
        int& h = history[side][static_cast<std::size_t>(historySlot(code))];
        h -= depth;
        if (h < -HistoryLimit) h = -HistoryLimit;
    }

    int quiescence(const Position& pos, int alpha, int beta, int ply, int qply) {
        countNode();
        if (shouldStop()) return 0;
        pvLength[std::min(ply, MaxPly)] = 0;
        int standPat = evaluateFor(pos);
        if (qply >= QuiescencePlies || ply >= MaxPly) return standPat;
        if (standPat >= beta) return standPat;
        if (standPat > alpha) alpha = standPat;
        const std::size_t slot =
            static_cast<std::size_t>(MaxPly + 1 + std::min(qply, QuiescencePlies));
        ActionList& list = lists[slot];
        enclosureGains(pos, pos.toMove, gains);
        tacticalActions(pos, gains, list);
        if (list.empty()) return standPat;
        orderActions(pos, list, NoAction, static_cast<int>(slot), true, true);
        int best = standPat;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const int orderScore = pickNext(list, static_cast<int>(slot), i);
            if (orderScore < TacticalBase) break;
            const ActionCode code = list[i];
            // Hopeless captures: even the whole swing cannot lift the score to alpha.
            if (orderScore < KingTakenScore &&
                standPat + (orderScore - TacticalBase) / 16 + 200 < alpha)
                continue;
            Position next = pos;
            play(next, code);
            const int score = next.running ? -quiescence(next, -beta, -alpha, ply + 1, qply + 1)
                                           : decidedScore(next, ply + 1);
            if (aborted) return 0;
            if (score > best) {
                best = score;
                if (score > alpha) {
                    alpha = score;
                    if (score >= beta) break;
                }
            }
        }
        return best;
    }

    int search(const Position& pos, int depth, int alpha, int beta, int ply, bool allowNull) {
        const bool pvNode = beta - alpha > 1;
        pvLength[static_cast<std::size_t>(ply)] = 0;
        if (depth <= 0) return quiescence(pos, alpha, beta, ply, 0);
        countNode();
        if (shouldStop()) return 0;
        if (ply >= MaxPly) return evaluateFor(pos);

        // Mate distance: no line from here beats a king removed sooner.
        alpha = std::max(alpha, -(MateScore - ply));
        beta = std::min(beta, MateScore - ply - 1);
        if (alpha >= beta) return alpha;

        TableEntry* entry = probe(pos.hash);
        ActionCode tableAction = NoAction;
        if (entry->key == pos.hash) {
            tableAction = entry->action;
            if (!pvNode && entry->depth >= depth) {
                const int s = scoreFromTable(entry->score, ply);
                if (entry->bound == BoundExact || (entry->bound == BoundLower && s >= beta) ||
                    (entry->bound == BoundUpper && s <= alpha))
                    return s;
            }
        }

        const int staticScore = evaluateFor(pos);
        // Null move: if passing still holds beta, so will an action (the game has no zugzwang
        // worth the risk below the root's neighbourhood).
        if (allowNull && !pvNode && depth >= 3 && staticScore >= beta && pos.canBeDecided()) {
            Position passed = pos;
            passed.passTurn();
            const int reduction = 2 + depth / 4;
            const int score =
                -search(passed, depth - 1 - reduction, -beta, -beta + 1, ply + 1, false);
            if (aborted) return 0;
            if (score >= beta && score < MateBound) return score;
        }

        ActionList& list = lists[static_cast<std::size_t>(ply)];
        legalActions(pos, list);
        if (list.empty()) return 0;  // no action at all: the match stands still
        orderActions(pos, list, tableAction, ply, false);

        const Side side = pos.toMove;
        const int alphaAtStart = alpha;
        int best = -Infinite;
        ActionCode bestAction = NoAction;
        std::array<ActionCode, 64> quietsTried{};
        int quietCount = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const int orderScore = pickNext(list, ply, i);
            const ActionCode code = list[i];
            const bool quiet = orderScore < KillerScore;
            // Near the leaves, quiet actions that cannot lift a hopeless score, and the late
            // quiet ones of a long list, are not searched (the score stays a bound below alpha).
            if (!pvNode && quiet && i > 0 && best > -MateBound) {
                // The rest of the list is quiet too (it comes in order): stop here.
                if (depth <= 2 && staticScore + 180 * depth <= alpha) break;
                if (depth <= 3 && static_cast<int>(i) > 6 + 6 * depth * depth) break;
            }
            Position next = pos;
            play(next, code);
            int score;
            if (!next.running) {
                score = decidedScore(next, ply + 1);
            } else if (i == 0) {
                score = -search(next, depth - 1, -beta, -alpha, ply + 1, true);
            } else {
                int reduction = 0;
                if (depth >= 3 && quiet && i >= 3) {
                    reduction = 1 + (i >= 8) + (depth >= 6 && i >= 20);
                    if (pvNode) reduction = std::max(0, reduction - 1);
                }
                score = -search(next, depth - 1 - reduction, -alpha - 1, -alpha, ply + 1, true);
                if (!aborted && score > alpha && reduction > 0)
                    score = -search(next, depth - 1, -alpha - 1, -alpha, ply + 1, true);
                if (!aborted && score > alpha && score < beta)
                    score = -search(next, depth - 1, -beta, -alpha, ply + 1, true);
            }
            if (aborted) return 0;
            if (score > best) {
                best = score;
                bestAction = code;
                if (score > alpha) {
                    alpha = score;
                    auto& line = pv[static_cast<std::size_t>(ply)];
                    line[0] = code;
                    const int childLength =
                        ply + 1 <= MaxPly ? pvLength[static_cast<std::size_t>(ply + 1)] : 0;
                    for (int j = 0; j < childLength && j + 1 < MaxPly; ++j)
                        line[static_cast<std::size_t>(j + 1)] =
                            pv[static_cast<std::size_t>(ply + 1)][static_cast<std::size_t>(j)];
                    pvLength[static_cast<std::size_t>(ply)] = std::min(childLength + 1, MaxPly);
                    if (score >= beta) {
                        if (quiet) {
                            rewardQuiet(side, code, depth, ply);
                            for (int q = 0; q < quietCount; ++q)
                                punishQuiet(side, quietsTried[static_cast<std::size_t>(q)], depth);
                        }
                        break;
                    }
                }
            }
            if (quiet && quietCount < 64)
                quietsTried[static_cast<std::size_t>(quietCount++)] = code;
        }
        const Bound bound = best >= beta          ? BoundLower
                            : best > alphaAtStart ? BoundExact
                                                  : BoundUpper;
        store(pos.hash, bestAction, best, depth, bound, ply);
        return best;
    }
};

Searcher::Searcher(std::size_t tableMegabytes) : state(std::make_unique<State>(tableMegabytes)) {}
Searcher::~Searcher() = default;

std::uint64_t Searcher::nodesSearched() const {
    return state->nodesEver.load(std::memory_order_relaxed);
}

void Searcher::clear() {
    std::fill(state->table.begin(), state->table.end(), TableEntry{});
    for (auto& row : state->history) row.fill(0);
    for (auto& k : state->killers) k.fill(NoAction);
}

void Searcher::setWeights(const Weights& weights) {
    state->weights = weights;
}

Result Searcher::search(const Position& pos, const Limits& limits, const std::atomic<bool>* stop,
                        const std::function<void(const Info&)>& onInfo) {
    State& s = *state;
    s.nodes = 0;
    s.start = Clock::now();
    s.movetimeMs = limits.movetimeMs;
    s.maxNodes = limits.maxNodes;
    s.stop = stop;
    s.aborted = false;
    ++s.age;
    for (auto& k : s.killers) k.fill(NoAction);

    Result result;
    ActionList root;
    legalActions(pos, root);
    if (root.empty()) return result;
    result.best = root[0];

    // Root actions with their last scores; reordered best first after every iteration.
    std::vector<RootScore> actions;
    std::vector<ActionCode> tacticalRoot;  // captures, enclosures, turns, promotions
    for (ActionCode code : root) actions.push_back({code, -Infinite});
    s.orderActions(pos, root, NoAction, 0, false);
    {
        std::vector<std::pair<int, ActionCode>> ordered;
        for (std::size_t i = 0; i < root.size(); ++i) ordered.push_back({s.order[0][i], root[i]});
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            actions[i] = {ordered[i].second, -Infinite};
            if (ordered[i].first >= KillerScore) tacticalRoot.push_back(ordered[i].second);
        }
    }
    auto isTactical = [&](ActionCode code) {
        return std::find(tacticalRoot.begin(), tacticalRoot.end(), code) != tacticalRoot.end();
    };

    const int maxDepth = std::clamp(limits.maxDepth, 1, MaxPly - 1);
    for (int depth = 1; depth <= maxDepth; ++depth) {
        const bool every = limits.scoreEveryRootAction;
        int alpha = -Infinite;
        int bestScore = -Infinite;
        std::vector<RootScore> scored = actions;
        std::vector<ActionCode> line;
        bool finished = true;
        for (std::size_t i = 0; i < scored.size(); ++i) {
            Position next = pos;
            play(next, scored[i].code);
            s.pvLength[1] = 0;
            int score;
            if (!next.running) {
                score = State::decidedScore(next, 1);
            } else if (i == 0 || every) {
                // Every root action scored exactly (the lower levels choose among them), or
                // the first with the full window.
                score = -s.search(next, depth - 1, -Infinite, every ? Infinite : -alpha, 1, true);
            } else {
                // Late quiet root actions are tried one ply shallower first.
                const int reduction = depth >= 4 && i >= 4 && !isTactical(scored[i].code) ? 1 : 0;
                score = -s.search(next, depth - 1 - reduction, -alpha - 1, -alpha, 1, true);
                if (!s.aborted && score > alpha && reduction)
                    score = -s.search(next, depth - 1, -alpha - 1, -alpha, 1, true);
                if (!s.aborted && score > alpha)
                    score = -s.search(next, depth - 1, -Infinite, -alpha, 1, true);
            }
            if (s.aborted) {
                finished = false;
                break;
            }
            scored[i].score = score;
            if (score > bestScore) {
                bestScore = score;
                line.assign(1, scored[i].code);
                for (int j = 0; j < s.pvLength[1]; ++j)
                    line.push_back(s.pv[1][static_cast<std::size_t>(j)]);
            }
            if (!every) alpha = std::max(alpha, score);
            if (score >= MateBound && !every) {
                // The last enemy king removed by force: nothing can score higher.
                for (std::size_t j = i + 1; j < scored.size(); ++j) scored[j].score = -Infinite;
                break;
            }
        }
        if (!finished) break;
        std::stable_sort(scored.begin(), scored.end(),
                         [](const RootScore& a, const RootScore& b) { return a.score > b.score; });
        actions = scored;
        result.best = actions[0].code;
        result.score = actions[0].score;
        result.depth = depth;
        result.pv = line.empty() || line.front() != result.best
                        ? std::vector<ActionCode>{result.best}
                        : line;
        s.store(pos.hash, result.best, result.score, depth, BoundExact, 0);
        result.rootScores = limits.scoreEveryRootAction ? actions : std::vector<RootScore>{};
        const int ms = s.elapsedMs();
        if (onInfo) {
            Info info;
            info.depth = depth;
            info.score = result.score;
            info.nodes = s.nodes;
            info.timeMs = ms;
            info.nps = ms > 0 ? s.nodes * 1000 / static_cast<std::uint64_t>(ms) : s.nodes * 1000;
            info.pv = result.pv;
            onInfo(info);
        }
        if (result.score >= MateBound || result.score <= -MateBound) {
            if (depth >= MateScore - std::abs(result.score) + 1) break;  // the end is in sight
        }
        // An iteration takes several times the last: do not start one that cannot finish.
        if (limits.movetimeMs > 0 && ms * 2 > limits.movetimeMs) break;
        if (actions.size() == 1 && limits.movetimeMs > 0 && !limits.scoreEveryRootAction) break;
    }
    result.nodes = s.nodes;
    result.timeMs = s.elapsedMs();
    return result;
}

}  // namespace engine
