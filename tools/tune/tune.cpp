// kolvaro-tune: fits the evaluation's weights to the results of self-play games.
//
// Plays GAMES games of the engine against itself (a fixed node budget per action, so a run is
// reproducible whatever the machine's speed and the number of jobs), from the formations in a
// folder and as many generated mirrored formations with kings, the first plies at random for
// variety. Every position from the sixth ply on is kept with the game's result (first player
// 1, draw 0.5, second 0). The weights are then fitted by gradient descent so that
// sigmoid(evaluation / SCALE) predicts the results (least squares, as engine tuners do), starting
// from the committed weights and held lightly towards them (features that self-play seldom sees,
// such as a promoted lance in hand, keep their value instead of drifting on a few positions),
// and written as engine/weights.inc.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/evaluation.h"
#include "engine/search.h"
#include "formations/core/board_file.h"
#include "rules/actions.h"
#include "rules/play.h"

namespace {

struct Options {
    int games = 1200;
    std::uint64_t nodes = 1500;
    std::uint32_t seed = 1;
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int maxPlies = 200;
    int epochs = 400;
    std::string formations = "save";
    std::string out = "engine/weights.inc";
};

void usage(std::FILE* to) {
    std::fputs(
        "usage: kolvaro-tune [--games N] [--nodes N] [--seed S] [--jobs J] [--max-plies P]\n"
        "                    [--epochs E] [--formations DIR] [--out FILE]\n"
        "Plays N self-play games (N nodes per action; default 1200 games, 1500 nodes) from the\n"
        "formations in DIR (default ./save) and as many generated ones, fits the evaluation's\n"
        "weights to their results and writes them to FILE (default engine/weights.inc).\n",
        to);
}

bool parseInt(const char* text, long long low, long long high, long long& out) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno || end == text || *end || v < low || v > high) return false;
    out = v;
    return true;
}

using Setup = std::vector<ActionCode>;

std::vector<Setup> readFormations(const std::string& folder) {
    std::vector<Setup> out;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".board") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        Setup codes;
        if (readBoardFile(path, [&](ActionCode c) { codes.push_back(c); }) ==
            BoardFileStatus::Complete)
            out.push_back(codes);
    }
    return out;
}

// A random formation mirrored between the sides (so neither is favoured), a king each: pieces
// of the chess and shogi families in the three rows nearest each player, a few stones and
// discs, small hands of the same for both.
Setup mirroredFormation(std::mt19937& rng) {
    static const int pieces[] = {302, 303, 304, 305, 306, 400, 401, 402, 403, 404, 405, 406};
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    Setup codes;
    std::array<int, 16> hand{};
    hand[0] = pick(6);
    hand[1] = pick(6);
    for (int e = 2; e < 16; ++e)
        if (e != 7 && e != 15 && pick(6) == 0) hand[static_cast<std::size_t>(e)] = 1;
    for (std::uint8_t side : {1, 0})
        for (int e = 0; e < 16; ++e) codes.push_back(setHandCountCode(e, hand[e], side));
    auto both = [&](int kind, int x, int y) {
        codes.push_back(placeCode(kind, 1, x, 8 - y));
        codes.push_back(placeCode(kind, 0, 8 - x, y));
    };
    const int kingX = 2 + pick(5);
    both(pick(2) ? kinds::ChessKing : kinds::ShogiKing, kingX, 0);
    const int density = 30 + pick(50);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x) {
            if ((x == kingX && y == 0) || pick(100) >= density) continue;
            const int roll = pick(20);
            const int kind = roll == 0 ? kinds::Stone : roll == 1 ? kinds::Disc : pieces[pick(12)];
            both(kind, x, y);
        }
    return codes;
}

struct Sample {
    engine::Features features;
    float result;  // for the first player
};

// One self-play game; its positions with the result.
std::vector<Sample> playGame(const Setup& setup, std::uint32_t seed, const Options& options) {
    std::mt19937 rng(seed);
    Position pos = Position::start();
    for (ActionCode code : setup) (void)applyCode(pos, code);
    (void)applyCode(pos, EndOfSetupCode);
    engine::Searcher searcher(2);
    engine::Limits limits;
    limits.maxNodes = options.nodes;
    const int randomPlies = 2 + static_cast<int>(rng() % 4);
    std::vector<engine::Features> seen;
    ActionList list;
    float result = 0.5f;
    for (int ply = 0; ply < options.maxPlies; ++ply) {
        legalActions(pos, list);
        if (list.empty()) break;  // stands still: a draw
        if (ply >= 6) {
            engine::Features f;
            engine::extractFeatures(pos, f);
            seen.push_back(f);
        }
        ActionCode code;
        if (ply < randomPlies)
            code = list[rng() % list.size()];
        else
            code = searcher.search(pos, limits).best;
        const PlayOutcome out = play(pos, code);
        if (out.ended) {
            result = out.winner == 1 ? 1.0f : 0.0f;
            break;
        }
    }
    std::vector<Sample> samples;
    for (const auto& f : seen) samples.push_back({f, result});
    return samples;
}

double sigmoid(double x) {
    return 1.0 / (1.0 + std::exp(-x));
}

constexpr double Scale = 400.0;
// The pull towards the starting weights, per squared unit of change.
constexpr double Prior = 1e-7;

double loss(const std::vector<Sample>& samples, const std::vector<double>& w) {
    double sum = 0;
    for (const Sample& s : samples) {
        double e = 0;
        for (int i = 0; i < engine::FeatureCount; ++i) e += w[i] * s.features[i];
        const double d = s.result - sigmoid(e / Scale);
        sum += d * d;
    }
    return sum / static_cast<double>(samples.size());
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long long v = 0;
        auto value = [&](long long low, long long high) {
            if (i + 1 >= argc || !parseInt(argv[i + 1], low, high, v)) {
                std::fprintf(stderr, "kolvaro-tune: %s needs a number from %lld to %lld\n",
                             arg.c_str(), low, high);
                std::exit(2);
            }
            ++i;
            return v;
        };
        if (arg == "--help") {
            usage(stdout);
            return 0;
        } else if (arg == "--games") {
            options.games = static_cast<int>(value(1, 1000000));
        } else if (arg == "--nodes") {
            options.nodes = static_cast<std::uint64_t>(value(100, 100000000));
        } else if (arg == "--seed") {
            options.seed = static_cast<std::uint32_t>(value(0, 4294967295LL));
        } else if (arg == "--jobs") {
            options.jobs = static_cast<int>(value(1, 256));
        } else if (arg == "--max-plies") {
            options.maxPlies = static_cast<int>(value(10, 10000));
        } else if (arg == "--epochs") {
            options.epochs = static_cast<int>(value(1, 100000));
        } else if ((arg == "--formations" || arg == "--out") && i + 1 < argc) {
            (arg == "--out" ? options.out : options.formations) = argv[++i];
        } else {
            std::fprintf(stderr, "kolvaro-tune: unknown argument %s\n", arg.c_str());
            usage(stderr);
            return 2;
        }
    }

    const std::vector<Setup> shipped = readFormations(options.formations);
    std::fprintf(stderr, "%zu formations from %s\n", shipped.size(), options.formations.c_str());

    // Game g: a shipped formation on even g (when there are any), a mirrored one otherwise; its
    // own seed, so the games do not depend on the jobs' timing.
    std::vector<std::vector<Sample>> perGame(static_cast<std::size_t>(options.games));
    std::atomic<int> next{0};
    std::mutex progress;
    std::vector<std::thread> jobs;
    for (int j = 0; j < options.jobs; ++j)
        jobs.emplace_back([&] {
            for (int g; (g = next++) < options.games;) {
                const std::uint32_t seed = options.seed * 1000003u + static_cast<std::uint32_t>(g);
                std::mt19937 rng(seed);
                Setup setup = (g % 2 == 0 && !shipped.empty())
                                  ? shipped[static_cast<std::size_t>(g / 2) % shipped.size()]
                                  : mirroredFormation(rng);
                perGame[static_cast<std::size_t>(g)] = playGame(setup, seed, options);
                if ((g + 1) % 100 == 0) {
                    std::lock_guard<std::mutex> lock(progress);
                    std::fprintf(stderr, "%d games\n", g + 1);
                }
            }
        });
    for (auto& t : jobs) t.join();

    std::vector<Sample> samples;
    int decided[3] = {0, 0, 0};
    for (const auto& game : perGame) {
        if (game.empty()) continue;
        decided[game.front().result == 1.0f ? 0 : game.front().result == 0.0f ? 1 : 2]++;
        samples.insert(samples.end(), game.begin(), game.end());
    }
    std::fprintf(stderr, "%zu positions; first won %d, second won %d, drawn %d\n", samples.size(),
                 decided[0], decided[1], decided[2]);
    if (samples.empty()) {
        std::fprintf(stderr, "kolvaro-tune: no positions to fit\n");
        return 1;
    }

    // Gradient descent (Adam) from the committed weights.
    const engine::Weights& start = engine::tunedWeights();
    std::vector<double> w(start.begin(), start.end());
    const double before = loss(samples, w);
    std::vector<double> m(w.size(), 0), v(w.size(), 0), grad(w.size());
    const double rate = 2.0, beta1 = 0.9, beta2 = 0.999;
    for (int epoch = 1; epoch <= options.epochs; ++epoch) {
        std::fill(grad.begin(), grad.end(), 0.0);
        for (const Sample& s : samples) {
            double e = 0;
            for (int i = 0; i < engine::FeatureCount; ++i) e += w[i] * s.features[i];
            const double p = sigmoid(e / Scale);
            const double g = -2.0 * (s.result - p) * p * (1 - p) / Scale;
            for (int i = 0; i < engine::FeatureCount; ++i)
                if (s.features[i]) grad[i] += g * s.features[i];
        }
        for (std::size_t i = 0; i < w.size(); ++i) {
            const double g =
                grad[i] / static_cast<double>(samples.size()) + 2 * Prior * (w[i] - start[i]);
            m[i] = beta1 * m[i] + (1 - beta1) * g;
            v[i] = beta2 * v[i] + (1 - beta2) * g * g;
            const double mh = m[i] / (1 - std::pow(beta1, epoch));
            const double vh = v[i] / (1 - std::pow(beta2, epoch));
            w[i] -= rate * mh / (std::sqrt(vh) + 1e-9);
        }
        if (epoch % 50 == 0) std::fprintf(stderr, "epoch %d: loss %.6f\n", epoch, loss(samples, w));
    }
    const double after = loss(samples, w);
    std::fprintf(stderr, "loss %.6f -> %.6f\n", before, after);

    std::ofstream out(options.out, std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "kolvaro-tune: cannot write %s\n", options.out.c_str());
        return 1;
    }
    auto weight = [&](int i) {
        return static_cast<long>(std::lround(w[static_cast<std::size_t>(i)]));
    };
    out << "// Written by kolvaro-tune --games " << options.games << " --nodes " << options.nodes
        << " --seed " << options.seed << " --max-plies " << options.maxPlies << " --epochs "
        << options.epochs << "\n// from " << shipped.size()
        << " formations and generated ones: " << samples.size() << " positions (first won "
        << decided[0] << ", second won " << decided[1] << ", drawn " << decided[2] << "); loss "
        << before << " -> " << after << ".\n";
    out << "// Board pieces by kind index 1..22: stone, disc, chess P R B N Q K, shogi P L N S G B "
           "R K,\n"
           "// promoted shogi P L N S B R.\n";
    for (int i = 0; i < 22; ++i)
        out << weight(engine::BoardKind0 + i) << (i == 15 || i == 21 ? ",\n" : ", ");
    out << "// Hand entries: stone, disc, chess P R B N Q K, shogi P L N S G B R K.\n";
    for (int i = 0; i < 16; ++i) out << weight(engine::HandEntry0 + i) << (i == 15 ? ",\n" : ", ");
    out << "// King attackers, king group with its last liberty, with two, king turn cells, king "
           "group "
           "liberties.\n";
    out << weight(engine::KingAttackers) << ", " << weight(engine::KingGroupLastLiberty) << ", "
        << weight(engine::KingGroupTwoLiberties) << ", " << weight(engine::KingTurnCells) << ", "
        << weight(engine::KingGroupLiberties) << ",\n";
    out << "// Mobility, centre control.\n"
        << weight(engine::Mobility) << ", " << weight(engine::CentreControl) << ",\n";
    if (!out.flush()) {
        std::fprintf(stderr, "kolvaro-tune: cannot write %s\n", options.out.c_str());
        return 1;
    }
    std::fprintf(stderr, "wrote %s\n", options.out.c_str());
    return 0;
}
