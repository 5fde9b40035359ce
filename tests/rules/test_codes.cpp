// Action codes: fields, worked values, the ring, the structural check, victory and hands.

#include "rules_fixture.h"

#include "rules/actions.h"

TEST(ActionCodeFields, WorkedValues) {
    struct Case {
        ActionCode code;
        int type, kind, d3, d2, d1, d0, side;
    };
    // Codes are read as decimal digits: the ten-millions digit is the type, the next three the
    // kind, then four digits d3 d2 d1 d0; 23070140 is type 2, kind 307, d3 d2 = 0 1 and target
    // (4,0).
    const Case cases[] = {
        {4645, Move, 0, 4, 6, 4, 5, 0},
        {4082322, Move, 408, 2, 3, 2, 2, 0},
        {14000034, Drop, 400, 0, 0, 3, 4, 1},
        {23070140, Place, 307, 0, 1, 4, 0, 0},
        {30080002, SetHandCount, 8, 0, 0, 0, 2, 1},
        {30080102, SetHandCount, 8, 0, 1, 0, 2, 0},
        {23070048, Place, 307, 0, 0, 4, 8, 1},
        {24070140, Place, 407, 0, 1, 4, 0, 0},
        {30150103, SetHandCount, 15, 0, 1, 0, 3, 0},
        {99999999, EndOfSetup, 999, 9, 9, 9, 9, 0},
        {21005000, Place, 100, 5, 0, 0, 0, 0},  // digit 3 alone also names the second player
    };
    for (const Case& c : cases) {
        const ActionCode code = c.code;
        // from is (d3, d2) and to is (d1, d0); the upper pair also gives sideDigits and the side,
        // the lower pair the hand count.
        const CodeCell from = code.from(), to = code.to();
        EXPECT_EQ(code.type(), c.type) << c.code;
        EXPECT_EQ(code.kind(), c.kind) << c.code;
        EXPECT_EQ((std::array{from.x, from.y, to.x, to.y}), (std::array{c.d3, c.d2, c.d1, c.d0}))
            << c.code;
        EXPECT_EQ(code.side(), c.side) << c.code;
        EXPECT_EQ(code.sideDigits(), 10 * c.d3 + c.d2) << c.code;
        EXPECT_EQ(code.handCount(), 10 * c.d1 + c.d0) << c.code;
        // A cell is on the board only when both of its digits are below 9.
        EXPECT_EQ(to.onBoard(), c.d1 < 9 && c.d0 < 9) << c.code;
        EXPECT_EQ(code.isPlay(), c.type == Move || c.type == Drop) << c.code;
        // The marker and a code with a nonzero digit 3 but the second side's meaning have no
        // canonical encoding, so they are not rebuilt.
        if (c.type != EndOfSetup && c.code != 21005000) {
            EXPECT_EQ(encodeCode(code.type(), code.kind(), from.x, from.y, to.x, to.y), c.code);
        }
    }
    // A negative code has no type and is never a play.
    EXPECT_EQ(ActionCode(-1).type(), NoType);
    EXPECT_FALSE(ActionCode(-1).isPlay());
    EXPECT_EQ(moveCode(408, 2, 3, 2, 2), 4082322);
    EXPECT_EQ(dropCode(400, 3, 4), 14000034);
    EXPECT_EQ(placeCode(307, 0, 4, 0), 23070140);
    EXPECT_EQ(placeCode(307, 1, 4, 8), 23070048);
    EXPECT_EQ(setHandCountCode(15, 3, 0), 30150103);
    // A count above 99 is clamped: 250 for side 1 is encoded as 99 with side digits 00.
    EXPECT_EQ(setHandCountCode(0, 250, 1), 30000099);
}

TEST(ActionCodeBytes, LittleEndianBothWays) {
    std::uint8_t b[4];
    // The marker's bytes are written lowest first.
    writeCodeBytes(EndOfSetupCode, b);
    EXPECT_EQ((std::array{b[0], b[1], b[2], b[3]}),
              (std::array<std::uint8_t, 4>{0xFF, 0xE0, 0xF5, 0x05}));
    // The round trip holds for zero, negative values and the smallest 32-bit value, so the four
    // bytes carry the full signed range.
    for (ActionCode c : {0, 1, -1, 23070048, std::numeric_limits<std::int32_t>::min()}) {
        writeCodeBytes(c, b);
        EXPECT_EQ(readCodeBytes(b), c);
    }
    CodeWriter w;
    w.write(4645);
    w.write(-7);
    std::vector<std::uint8_t> bytes = w.bytes();
    // A single trailing byte is not a whole code: next fails and partial reports the leftover.
    bytes.push_back(1);
    CodeReader r(bytes.data(), bytes.size());
    ActionCode c;
    ASSERT_TRUE(r.next(c));
    EXPECT_EQ(c, 4645);
    ASSERT_TRUE(r.next(c));
    EXPECT_EQ(c, -7);
    EXPECT_FALSE(r.next(c));
    EXPECT_TRUE(r.partial());
}

TEST(ActionHistory, RingWrapsAt512) {
    Position pos = Position::start();
    ActionChannel ch(pos);
    // Slots never written read as -1.
    EXPECT_EQ(ch.recordedAt(0), -1);
    EXPECT_EQ(ch.recordedAt(511), -1);
    // 512 records fill the ring exactly, so the next slot wraps back to 0.
    for (int i = 0; i < 512; ++i) ch.record(i);
    EXPECT_EQ(ch.historyNext(), 0);
    EXPECT_EQ(ch.lastRecorded(), 511);
    ch.record(512);  // the 513th code
    // The 513th code overwrites slot 0, and lastRecorded follows the newest code.
    EXPECT_EQ(ch.recordedAt(0), 512);
    EXPECT_EQ(ch.historyNext(), 1);
    EXPECT_EQ(ch.lastRecorded(), 512);
}

TEST(ApplyCode, SetupCodesAndTheMarker) {
    RulesMatch m;
    // Placing a side-0 king counts it under SecondSide and leaves FirstSide at 0.
    EXPECT_EQ(m.channel.recordAndApply(23070140), std::nullopt);
    EXPECT_EQ(m.kindAt(4, 0), 307);
    EXPECT_EQ(m.sideAt(4, 0), 0);
    EXPECT_EQ(m.board.pos.kings[SecondSide], 1);
    EXPECT_EQ(m.board.pos.kings[FirstSide], 0);
    // 30080002 sets entry 8 of the first side to 2; the two side-0 codes set the second side's
    // entry 8, and the later value 99 wins.
    EXPECT_EQ(m.channel.recordAndApply(30080002), std::nullopt);
    EXPECT_EQ(m.channel.recordAndApply(30080102), std::nullopt);
    EXPECT_EQ(m.channel.recordAndApply(30080199), std::nullopt);
    EXPECT_EQ(m.board.handFirst.count(8), 2);
    EXPECT_EQ(m.board.handSecond.count(8), 99);
    std::string before = boardState(m.board);
    // The marker is recorded but leaves the position as it was.
    EXPECT_EQ(m.channel.recordAndApply(99999999), std::nullopt);
    EXPECT_EQ(boardState(m.board), before);
    EXPECT_EQ(m.channel.lastRecorded(), 99999999);
    // A place replaces; a place of an unknown kind empties the cell.
    EXPECT_EQ(m.channel.recordAndApply(24000140), std::nullopt);
    EXPECT_EQ(m.kindAt(4, 0), 400);
    EXPECT_EQ(m.channel.recordAndApply(24120140), std::nullopt);
    EXPECT_EQ(m.kindAt(4, 0), 0);
    // None of these setup codes passes the turn, so it stays at 1.
    EXPECT_EQ(m.board.turn(), 1);
}

TEST(ApplyCode, MoveAndDropPassTheTurnEvenWhenTheMatchEnds) {
    RulesMatch m;
    m.put(307, 1, 4, 6);
    m.put(307, 0, 4, 5);
    m.endSetup();
    // Side 1's king at (4,6) takes side 0's king at (4,5); with side 0 kingless the match stops
    // with winner 1, yet the turn still passes to 0 and the last-move cell is the target.
    ASSERT_EQ(m.channel.recordAndApply(4645), std::nullopt);
    EXPECT_EQ(m.board.turn(), 0);
    EXPECT_EQ(m.board.pos.running, 0);
    EXPECT_EQ(m.board.pos.winner, 1);
    EXPECT_EQ(m.board.lastX, 4);
    EXPECT_EQ(m.board.lastY, 5);
    // The decide hook fires once, and one effect is reported at the target for the mover's side.
    EXPECT_EQ(m.hooks.decides, 1);
    EXPECT_EQ(m.hooks.effects.back(), std::make_tuple(4, 5, 1));
    // A drop is still applied after the end: a 400 appears for side 0, the side to move, and the
    // turn returns to 1.
    EXPECT_EQ(m.channel.recordAndApply(14000034), std::nullopt);
    EXPECT_EQ(m.kindAt(3, 4), 400);
    EXPECT_EQ(m.sideAt(3, 4), 0);
    EXPECT_EQ(m.board.turn(), 1);
}

TEST(ApplyCode, PromotingMoveCreatesTheNewKindForTheMover) {
    RulesMatch m;
    m.put(400, 1, 2, 3);
    // The kind digits of a move name what the piece becomes: 4082322 turns the 400 at (2,3) into a
    // 408 at (2,2), keeps its side and empties the source.
    ASSERT_EQ(m.channel.recordAndApply(4082322), std::nullopt);
    EXPECT_EQ(m.kindAt(2, 2), 408);
    EXPECT_EQ(m.sideAt(2, 2), 1);
    EXPECT_EQ(m.kindAt(2, 3), 0);
}

TEST(ApplyCode, InvalidCodesAreRefusedAndChangeNothing) {
    struct Case {
        ActionCode code;
        CodeError error;
    };
    // Each code breaks one rule: 4695 has target x 9, 9045 source x 9, 5545 an empty source, 4646
    // the same cell twice, 1234645 kind 123, 11000046 a drop onto the occupied (4,6), 30160001
    // hand entry 16.
    const Case cases[] = {
        {-5, CodeError::Negative},
        {40000000, CodeError::UnknownType},
        {80000000, CodeError::UnknownType},
        {4695, CodeError::CellOutOfRange},
        {9045, CodeError::CellOutOfRange},
        {4649, CodeError::CellOutOfRange},
        {5545, CodeError::EmptySource},
        {4646, CodeError::SameCell},
        {1234645, CodeError::UnknownKind},
        {4124645, CodeError::UnknownKind},
        {14120000, CodeError::UnknownKind},
        {11000046, CodeError::OccupiedTarget},
        {14000090, CodeError::CellOutOfRange},
        {23070190, CodeError::CellOutOfRange},
        {30160001, CodeError::UnknownEntry},
        {39990000, CodeError::UnknownEntry},
    };
    for (const Case& c : cases) {
        RulesMatch m;
        m.put(302, 1, 4, 6);
        std::string before = boardState(m.board);
        // All three entry points, recordAndApply, applyCode and submit from fields, must give the
        // same error.
        EXPECT_EQ(m.channel.recordAndApply(c.code), c.error) << c.code;
        EXPECT_EQ(m.channel.applyCode(c.code), c.error) << c.code;
        // submit takes digit fields, so only non-negative codes are split and resubmitted.
        if (c.code >= 0) {
            const ActionCode code = c.code;
            EXPECT_EQ(m.channel.submit(code.type(), code.kind(), code.from().x, code.from().y,
                                       code.to().x, code.to().y),
                      c.error)
                << c.code;
        }
        RulesMatch fresh;
        fresh.put(302, 1, 4, 6);
        EXPECT_EQ(boardState(fresh.board), before);
        // A refused code is never recorded and never reaches the decide hook.
        EXPECT_EQ(m.channel.historyNext(), 0) << c.code;
        EXPECT_EQ(m.hooks.decides, 0) << c.code;
    }
}

TEST(CheckedCodes, PlayAndSetupChecks) {
    RulesMatch m;
    m.put(302, 1, 4, 6);
    m.put(407, 0, 4, 0);
    // Side 1 is to move: its pawn at (4,6) may step one or two cells, not three.
    EXPECT_EQ(checkPlayCode(m.board.pos, 4645), std::nullopt);
    EXPECT_EQ(checkPlayCode(m.board.pos, 4644), std::nullopt);
    EXPECT_EQ(checkPlayCode(m.board.pos, 4643), CodeError::NotLegal);
    EXPECT_EQ(checkPlayCode(m.board.pos, 3034645),
              CodeError::NotLegal);                                    // K on a non-promoting move
    EXPECT_EQ(checkPlayCode(m.board.pos, 4041), CodeError::NotLegal);  // the other side's piece
    // Dropping kind 100 at (0,0) is legal; the same drop with d3 d2 set to 0 1 is not, since the
    // listed drop has those digits at 0.
    EXPECT_EQ(checkPlayCode(m.board.pos, 10000000 + 100 * 10000), std::nullopt);
    EXPECT_EQ(checkPlayCode(m.board.pos, 14000000), CodeError::NotLegal);  // no shogi pawns in hand
    EXPECT_EQ(checkPlayCode(m.board.pos, 10000000 + 100 * 10000 + 1100), CodeError::NotLegal);
    EXPECT_EQ(checkPlayCode(m.board.pos, 100000000 + 4645), CodeError::NotLegal);  // not canonical
    // Setup codes and the marker are not plays, and 50000000 has no known type.
    EXPECT_EQ(checkPlayCode(m.board.pos, 23070048), CodeError::NotPlay);
    EXPECT_EQ(checkPlayCode(m.board.pos, 99999999), CodeError::NotPlay);
    EXPECT_EQ(checkPlayCode(m.board.pos, 50000000), CodeError::UnknownType);
    EXPECT_EQ(checkPlayCode(m.board.pos, 5545), CodeError::EmptySource);
    // Once running is 0 every play is refused and legalActions yields nothing.
    m.pos.running = 0;
    EXPECT_EQ(checkPlayCode(m.board.pos, 4645), CodeError::MatchDecided);
    ActionList none;
    legalActions(m.board.pos, none);
    EXPECT_TRUE(none.empty());

    // checkSetupCode accepts places, hand counts up to 99 and the exact marker; 99999998 shares
    // the type digit but is not the marker.
    EXPECT_EQ(checkSetupCode(23070048), std::nullopt);
    EXPECT_EQ(checkSetupCode(24120000), std::nullopt);  // unknown kind: empties the cell
    EXPECT_EQ(checkSetupCode(30150199), std::nullopt);
    EXPECT_EQ(checkSetupCode(99999999), std::nullopt);
    EXPECT_EQ(checkSetupCode(99999998), CodeError::NotSetup);
    EXPECT_EQ(checkSetupCode(4645), CodeError::NotSetup);
    EXPECT_EQ(checkSetupCode(14000034), CodeError::NotSetup);
    EXPECT_EQ(checkSetupCode(30160000), CodeError::UnknownEntry);
    // A place must land on the board; y 9 is out of range.
    EXPECT_EQ(checkSetupCode(23070049), CodeError::CellOutOfRange);
    EXPECT_EQ(checkSetupCode(-1), CodeError::Negative);
    EXPECT_EQ(checkSetupCode(60000000), CodeError::UnknownType);
}

TEST(LegalActions, MovesWithEveryChoiceAndDropsFromCountedEntries) {
    RulesMatch m;
    // Clearing every entry leaves only moves in the first list.
    for (int e = 0; e < 16; ++e) m.pos.setHandCount(FirstSide, e, 0);
    m.put(302, 1, 0, 1);
    m.put(403, 1, 8, 3);
    m.board.targetMarks[40] = 7;  // the scene's marks survive
    ActionList actions;
    legalActions(m.board.pos, actions);
    std::set<ActionCode> got(actions.begin(), actions.end());
    // Kind 0 keeps the piece as it is: the pawn at (0,1) reaches (0,0) plainly or as 303 to 306,
    // and the 403 at (8,3) reaches (8,2) and (7,2) plainly or as 411, (7,4) only plainly.
    std::set<ActionCode> expected = {moveCode(0, 0, 1, 0, 0),       moveCode(303, 0, 1, 0, 0),
                                     moveCode(304, 0, 1, 0, 0),     moveCode(305, 0, 1, 0, 0),
                                     moveCode(306, 0, 1, 0, 0),     moveCode(0, 8, 3, 8, 2),
                                     moveCode(408 + 3, 8, 3, 8, 2), moveCode(0, 8, 3, 7, 2),
                                     moveCode(411, 8, 3, 7, 2),     moveCode(0, 8, 3, 7, 4)};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(actions.size(), expected.size());
    // legalActions leaves the board's target marks alone.
    EXPECT_EQ(m.board.targetMarks[40], 7);
    for (ActionCode c : actions) EXPECT_TRUE(isLegal(m.board.pos, c)) << c;
    m.pos.setHandCount(FirstSide, 12, 1);
    legalActions(m.board.pos, actions);
    // One counted entry adds a drop on each empty cell: 81 cells minus the 2 occupied give 79.
    EXPECT_EQ(actions.size(), expected.size() + 79);
}

TEST(Victory, FirstPlayersKingIsTestedFirst) {
    struct Case {
        std::vector<std::pair<int, int>> kings;
        int warning;
        int result;
        const char* notice;
    };
    const Case cases[] = {
        {{{307, 1}, {407, 0}}, 0, 0, nullptr},
        {{{407, 0}}, 0, 2, "後攻側の勝利！"},
        {{{307, 1}}, 0, 1, "先攻側の勝利！"},
        {{}, 0, 2, "後攻側の勝利！"},
        {{{407, 1}, {407, 1}}, 0, 1, "先攻側の勝利！"},
        {{}, 1, 0, nullptr},
        {{{307, 1}}, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        RulesMatch m;
        int x = 0;
        for (auto [kind, side] : c.kings) m.put(kind, side, x++, 0);
        // A match that cannot be decided (it was announced so) never declares a winner.
        m.pos.setupDone = 1;
        m.pos.decidable = c.warning ? 0 : 1;
        // The check runs after an applied play, so the drop at (8,8) triggers it.
        ASSERT_EQ(m.channel.applyCode(dropCode(100, 8, 8)), std::nullopt);
        // Two side-1 kings with no side-0 king give winner 1; no kings at all give 2, because the
        // first player's king is tested first.
        EXPECT_EQ(m.board.pos.winner, c.result);
        EXPECT_EQ(m.board.pos.running, c.result ? 0 : 1);
        if (c.notice)
            EXPECT_EQ(m.hooks.notices, std::vector<std::string>{c.notice});
        else
            EXPECT_TRUE(m.hooks.notices.empty());
    }
}

TEST(HandEntries, MatchingAndClamps) {
    RulesMatch m;
    // Positions start with 64 of each hand entry.
    EXPECT_EQ(m.board.handFirst.count(0), 64);
    EXPECT_EQ(m.board.handFirst.count(1), 64);
    EXPECT_EQ(m.board.handSecond.count(1), 64);
    HandPanel panel(16, 1, false);  // counts of its own: no position behind it
    HandPanel palette(16, 0, true);
    EXPECT_EQ(palette.counts[0], 0);
    for (int e = 0; e < 16; ++e) EXPECT_EQ(HandPanel::kindOf(e), handEntryKinds[e]);
    struct Case {
        int kind;
        int entry;
    };
    // handEntryForKind maps each kind to its entry, and addCount on that entry lands in counts;
    // kind 407 maps to 15 and 100 to 0.
    for (Case c : {Case{413, 13}, {414, 14}, {408, 8}, {411, 11}, {407, 15}, {100, 0}, {306, 6}}) {
        HandPanel p(16, 1, true);
        p.addCount(handEntryForKind(c.kind), 5);
        EXPECT_EQ(p.counts[c.entry], 5) << c.kind;
        EXPECT_EQ(handEntryForKind(c.kind), c.entry);
    }
    // Kinds without an entry give -1.
    EXPECT_EQ(handEntryForKind(412), -1);
    EXPECT_EQ(handEntryForKind(308), -1);
    // addCount and setCount both clamp to 0..99: adding 1000 gives 99, subtracting 1000 gives 0.
    panel.addCount(0, 1000);
    EXPECT_EQ(panel.counts[0], 99);
    panel.addCount(0, -1000);
    EXPECT_EQ(panel.counts[0], 0);
    panel.setCount(3, 150);
    EXPECT_EQ(panel.counts[3], 99);
    panel.setCount(3, -2);
    EXPECT_EQ(panel.counts[3], 0);
    // Entries outside 0..15 are ignored, so all counts stay 0 and lastStart stays 0.
    panel.setCount(16, 5);
    panel.setCount(-1, 5);
    EXPECT_EQ(panel.lastStart(), 0);
    // After entries 0, 2, ..., 12 are set to 1, lastStart gives 2; the palette, with no counts,
    // gives 10.
    for (int e = 0; e < 7; ++e) panel.setCount(e * 2, 1);
    EXPECT_EQ(panel.lastStart(), 2);
    EXPECT_EQ(palette.lastStart(), 10);
}

TEST(Cursor, MapsMouseToCellsInBothViews) {
    struct Case {
        int mx, my;
        bool flipped;
        int cx, cy;
    };
    // The board spans mouse x 112..687 and y 12..587, 576 pixels for 9 cells, consistent with 64
    // each: x 300 gives (300 - 112) / 64 = 2, mirrored to 8 - 2 = 6 when flipped; outside the
    // span, as at x 111, x 688 or y 5, the coordinate is -1.
    const Case cases[] = {{111, 300, false, -1, 4}, {112, 12, false, 0, 0}, {687, 587, false, 8, 8},
                          {688, 587, false, -1, 8}, {112, 12, true, 8, 8},  {300, 5, true, 6, -1},
                          {300, 5, false, 2, -1}};
    for (const Case& c : cases) {
        MouseState mouse;
        mouse.x = c.mx;
        mouse.y = c.my;
        const Position pos = Position::start();
        MatchBoard board(pos, nullptr, &mouse, nullptr);
        board.flipped = c.flipped;
        // locateCursor turns the mouse position into cursorX and cursorY.
        board.locateCursor();
        EXPECT_EQ(board.cursorX, c.cx) << c.mx << "," << c.my;
        EXPECT_EQ(board.cursorY, c.cy) << c.mx << "," << c.my;
    }
}
