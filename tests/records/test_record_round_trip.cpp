// Records written from played games read back to the same positions: every shipped formation,
// the hand-made corners of the perft table and random formations, each played with random
// legal actions, then written, parsed and replayed action by action.

#include <gtest/gtest.h>

#include <random>

#include "records/record.h"
#include "rules/actions.h"
#include "rules/play.h"
#include "tests/rules/perft_positions.h"

namespace {

// One game as it was played: its record and the position after each action (0 = the setup).
struct PlayedGame {
    // positions[0] is the setup and positions[n] is the position after n actions, so there is
    // always one more position than there are actions.
    std::string name;
    GameRecord record;
    std::vector<Position> positions;
};

// What the games of the table reached, so the table shows it covers them.
struct Reached {
    // The counts are summed over the whole table; the test only asks each one to be above zero.
    int promotions = 0, enclosures = 0, turnedKings = 0, finished = 0, undecidable = 0,
        standstills = 0;
};

// Random play seldom encloses anything: now and then a stone drop that does, when there is one.
ActionCode enclosingDrop(const Position& pos, const ActionList& legal, std::mt19937& rng) {
    // Each legal stone drop is played on a copy, and it is kept if its play removes at least one
    // piece.
    std::vector<ActionCode> enclosing;
    for (ActionCode code : legal) {
        if (code.type() != Drop || code.kind() != kinds::Stone) continue;
        Position after = pos;
        if (play(after, code).removed.count > 0) enclosing.push_back(code);
    }
    // If no drop encloses anything, any legal action is chosen. legal must not be empty, or the
    // modulo is by zero; the caller stops before that happens.
    return enclosing.empty() ? legal[rng() % legal.size()] : enclosing[rng() % enclosing.size()];
}

PlayedGame playRandomGame(const std::string& name, const std::vector<ActionCode>& setup,
                          std::mt19937& rng, int maxActions, Reached& reached) {
    PlayedGame game{name, {}, {}};
    game.record.setTag("Date", dateTagFor(1797000000));
    game.record.setTag("First", "human");
    game.record.setTag("Second", "computer " + std::to_string(1 + rng() % 5));
    game.record.setTag("Formation", name + ".board");
    Position pos = Position::start();
    for (ActionCode code : setup) {
        // Each setup code is checked, recorded and played in order, so pos ends as the formation
        // the record describes.
        EXPECT_FALSE(checkSetupCode(code)) << name << " setup code " << code;
        game.record.setup.push_back(code);
        play(pos, code);
    }
    game.positions.push_back(pos);
    ActionList legal;
    for (int i = 0; i < maxActions; ++i) {
        legalActions(pos, legal);
        if (legal.empty()) break;
        const ActionCode code =
            rng() % 4 ? legal[rng() % legal.size()] : enclosingDrop(pos, legal, rng);
        // A Move whose kind is nonzero is counted as a promotion.
        reached.promotions += code.type() == Move && code.kind() != 0;
        const PlayOutcome outcome = play(pos, code);
        reached.enclosures += outcome.removed.count > 0;
        // The cells are read after play, so a king byte on a turned cell means that a king was
        // turned.
        for (int t = 0; t < outcome.turned.count; ++t)
            reached.turnedKings +=
                piece_byte::isKingByte(pos.at(outcome.turned.cells[static_cast<std::size_t>(t)]));
        reached.finished += outcome.ended;
        // Now and then a comment, with the characters a comment may hold.
        std::string comment = i % 7 == 3 ? "好手; see " + std::to_string(i) : "";
        game.record.actions.push_back({code, comment});
        game.positions.push_back(pos);
    }
    reached.undecidable += !pos.canBeDecided();
    reached.standstills += pos.standsStill();
    // The Result is set from the final position, so it is what the actions reach; the reader
    // demands that.
    setResultTags(game.record, pos);
    return game;
}

std::vector<PlayedGame> gameTable(Reached& reached) {
    // A fixed seed makes the table the same on every run, so a failing game can be played again.
    std::mt19937 rng(20261216);
    std::vector<PlayedGame> games;
    for (const PerftPosition& p : perftPositions()) {
        EXPECT_FALSE(p.setup.empty()) << p.name << " could not be read";
        // Six games of up to 300 actions are played from each perft position, then 40 random
        // formations of up to 200 actions each.
        for (int round = 0; round < 6; ++round)
            games.push_back(playRandomGame(p.name, p.setup, rng, 300, reached));
    }
    for (int round = 0; round < 40; ++round)
        games.push_back(playRandomGame("random " + std::to_string(round), randomSetupCodes(rng),
                                       rng, 200, reached));
    return games;
}

}  // namespace

TEST(RecordRoundTrip, EveryPositionOfEveryGameComesBack) {
    Reached reached;
    const std::vector<PlayedGame> games = gameTable(reached);
    // The table reaches the corners a record must carry exactly.
    EXPECT_GT(reached.promotions, 0);
    EXPECT_GT(reached.enclosures, 0);
    EXPECT_GT(reached.turnedKings, 0);
    EXPECT_GT(reached.finished, 0);
    EXPECT_GT(reached.undecidable, 0);
    EXPECT_GT(reached.standstills, 0);
    for (const PlayedGame& game : games) {
        SCOPED_TRACE(game.name);
        RecordError error;
        const std::optional<std::string> text = recordText(game.record, &error);
        ASSERT_TRUE(text) << error.text();
        GameRecord read;
        const std::optional<RecordError> refused = parseRecord(*text, read);
        ASSERT_FALSE(refused) << refused->text() << "\n" << *text;
        // The comparison includes the end code, so the setup has to come back code for code.
        EXPECT_EQ(read.setup, game.record.setup);
        ASSERT_EQ(read.actions.size(), game.record.actions.size());
        for (std::size_t i = 0; i < read.actions.size(); ++i) {
            EXPECT_EQ(read.actions[i].code, game.record.actions[i].code);
            EXPECT_EQ(read.actions[i].comment, game.record.actions[i].comment);
        }
        // Every tag that was written must read back with the same value.
        for (const RecordTag& tag : game.record.tags) {
            ASSERT_TRUE(read.tag(tag.key)) << tag.key;
            EXPECT_EQ(*read.tag(tag.key), tag.value);
        }
        for (std::size_t n = 0; n < game.positions.size(); ++n) {
            const std::optional<Position> replayed = positionAfter(read, n);
            ASSERT_TRUE(replayed) << "after " << n;
            EXPECT_TRUE(*replayed == game.positions[n]) << "after " << n << " actions";
            EXPECT_EQ(replayed->hash, game.positions[n].hash) << "after " << n << " actions";
        }
        // One past the last action gives nothing.
        EXPECT_FALSE(positionAfter(read, game.positions.size()));
        // Written again, the record reads the same text.
        EXPECT_EQ(recordText(read), text);
    }
}

TEST(RecordWriter, RefusesWhatWouldNotReadBack) {
    GameRecord good;
    for (auto [key, value] : {std::pair{"Date", "2026-12-16T00:40:12+09:00"},
                              {"First", "human"},
                              {"Second", "online 192.0.2.7"},
                              {"Formation", "x.board"},
                              {"Result", "*"}})
        good.setTag(key, value);
    good.setup = {placeCode(407, 1, 4, 8), placeCode(407, 0, 4, 0), EndOfSetupCode};
    good.actions = {{moveCode(0, 4, 8, 4, 7), ""}};
    ASSERT_TRUE(recordText(good));

    struct Case {
        const char* name;
        void (*spoil)(GameRecord&);
    };
    const Case cases[] = {
        {"line break in a value",
         [](GameRecord& r) { r.setTag("Second", "human\nResult: first"); }},
        {"line break in a comment", [](GameRecord& r) { r.actions[0].comment = "a\n4645 x"; }},
        {"comment with spaces around it", [](GameRecord& r) { r.actions[0].comment = " a "; }},
        {"tag named setup", [](GameRecord& r) { r.setTag("setup", "1"); }},
        {"missing Result", [](GameRecord& r) { r.tags.pop_back(); }},
        {"bad Result", [](GameRecord& r) { r.setTag("Result", "won"); }},
        {"a Result the actions do not reach", [](GameRecord& r) { r.setTag("Result", "first"); }},
        {"path as Formation", [](GameRecord& r) { r.setTag("Formation", "../x.board"); }},
        {"illegal action",
         [](GameRecord& r) {
             // This action is added after the single action of the good record and is not a legal
             // action at that point.
             r.actions.push_back({moveCode(0, 4, 7, 4, 5), ""});
         }},
        {"setup without its end", [](GameRecord& r) { r.setup.pop_back(); }},
        {"move in the setup", [](GameRecord& r) { r.setup.insert(r.setup.begin(), 4645); }},
    };
    for (const Case& c : cases) {
        GameRecord spoiled = good;
        c.spoil(spoiled);
        RecordError error;
        // recordText returns nothing and leaves its reason in error.
        EXPECT_FALSE(recordText(spoiled, &error)) << c.name;
        EXPECT_FALSE(error.text().empty()) << c.name;
    }
}
