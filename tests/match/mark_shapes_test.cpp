// The colour-blind setting: the cells a held piece can move to, the cells where it would take,
// and the last action's cell are told apart by shape, not by colour alone.

#include <gtest/gtest.h>

#include "match_scene_support.h"

using namespace matchtest;

namespace {

constexpr int Chess = 300;

// A point of a cell, relative to its top-left corner: the middle, the top-left and top-right
// corners and the middle of the left edge (the last three clear of the test sprite square).
enum Point { Middle, TopLeft, TopRight, LeftEdge };
struct Offset {
    int x, y;
};
constexpr Offset offsets[] = {{32, 32}, {3, 3}, {60, 3}, {3, 32}};

bool reddish(platform::Color c) {
    return c.r > 110 && c.r - c.g > 60 && c.r - c.b > 60;
}
bool bluish(platform::Color c) {
    return c.b > 110 && c.b - c.r > 60 && c.b - c.g > 60;
}

}  // namespace

class MarkShapes : public MatchSceneTest {};

// The same position drawn with plain and with shaped marks: the first player's rook held on
// (4, 6) after the second player's pawn came to (0, 2). Plain marks tint whole cells; shaped
// ones put a diamond in the middle of a free target, brackets in the corners of a capture and a
// triangle in one corner of the last action.
TEST_F(MarkShapes, TargetsCapturesAndTheLastActionDifferInShape) {
    struct Case {
        const char* name;
        int x, y;
        bool (*colour)(platform::Color);
        Point point;
        bool plain, shaped;  // whether the point shows the mark's colour
    };
    const Case cases[] = {
        {"free target, middle", 4, 4, reddish, Middle, true, true},
        {"free target, corner", 4, 4, reddish, TopLeft, true, false},
        {"free target, edge", 4, 4, reddish, LeftEdge, true, false},
        {"capture, top-left corner", 4, 0, reddish, TopLeft, true, true},
        {"capture, top-right corner", 4, 0, reddish, TopRight, true, true},
        {"capture, edge", 4, 0, reddish, LeftEdge, true, false},
        {"last action, top-left corner", 0, 2, bluish, TopLeft, true, true},
        {"last action, top-right corner", 0, 2, bluish, TopRight, true, false},
        {"last action, edge", 0, 2, bluish, LeftEdge, true, false},
    };
    for (const bool shaped : {false, true}) {
        SCOPED_TRACE(shaped ? "shaped" : "plain");
        settings.shapedMarks = shaped;
        settings.effects = 0;  // no burst over the last action's cell
        Formation f;
        f.put(4, 6, Chess + 3, 1).put(8, 8, Chess + 7, 1).put(4, 0, Chess + 7, 0);
        f.put(0, 1, Chess + 2, 0);
        SceneDriver d(startMatch(f, "marks"));
        d.warmUp();
        d.click(centreX(8), centreY(8));
        d.click(centreX(8), centreY(7));
        d.click(centreX(0), centreY(1));
        d.click(centreX(0), centreY(2));
        d.click(centreX(4), centreY(6));
        d.idle(1, 400, 594);
        ASSERT_TRUE(d.board().selectedX == 4 && d.board().selectedY == 6);
        ASSERT_EQ(d.board().lastX, 0);
        for (const Case& c : cases) {
            const Offset o = offsets[c.point];
            const platform::Color seen =
                SceneDriver::pixel(centreX(c.x) - 32 + o.x, centreY(c.y) - 32 + o.y);
            EXPECT_EQ(c.colour(seen), shaped ? c.shaped : c.plain)
                << c.name << ": " << describe(seen);
        }
    }
}
