// Hand panel input: scrolling by arrows and wheel, skipping empty entries of a match panel,
// hovering an entry, and the palette's +/- column with its repeat.

#include <gtest/gtest.h>

#include "formations/core/hand_panel.h"

namespace {

// The mouse relative to a panel at (16, 16).
MouseState at(int rx, int ry, int leftFrames = 0, int wheel = 0) {
    // Only the position, the frames the left button has been held (1 being the press itself), the
    // wheel step and warmUp are set here; rx 30 lands in the entry column, while rx 64 is already
    // outside it.
    MouseState m;
    m.x = 16 + rx;
    m.y = 16 + ry;
    m.leftFrames = leftFrames;
    m.wheel = wheel;
    m.warmUp = 10;
    return m;
}

// Every entry starts at count 0 and only the listed ones get 1, so a match panel lists just those
// and skips the rest when listing and scrolling.
HandPanel matchPanel(std::initializer_list<int> visibleEntries) {
    HandPanel p(16, 1, false);
    p.counts.fill(0);
    for (int e : visibleEntries) p.counts[e] = 1;
    return p;
}

// Relative rows of the up arrow, above slot 0, and the down arrow, below slot 5.
constexpr int upArrow = 10, downArrow = 430;
// Slot k starts at relative row 32 + 64k, and the extra 20 aims inside it; for example, slotY(2) =
// 32 + 128 + 20 = 180.
int slotY(int k) {
    return 32 + 64 * k + 20;
}

}  // namespace

TEST(HandPanelInput, EmptyMatchPanelListsNothing) {
    HandPanel p = matchPanel({});
    // Six slots are checked because the panel shows six at a time, which is why seven entries
    // scroll by exactly one.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(p.panelInput(at(30, slotY(k))), -1);
    EXPECT_EQ(p.hoveredEntry, -1);
}

TEST(HandPanelInput, HoverReturnsTheVisibleEntryInItsSlot) {
    HandPanel p = matchPanel({1, 5, 12});
    EXPECT_EQ(p.panelInput(at(30, slotY(0))), 1);
    EXPECT_EQ(p.panelInput(at(30, slotY(1))), 5);
    EXPECT_EQ(p.hoveredEntry, 5);
    EXPECT_EQ(p.panelInput(at(30, slotY(2))), 12);
    EXPECT_EQ(p.panelInput(at(30, slotY(3))), -1);
    EXPECT_EQ(p.hoveredEntry, -1);
    EXPECT_EQ(p.panelInput(at(64, slotY(0))), -1) << "x 64 is outside the entry column";
    EXPECT_EQ(p.panelInput(at(30, 32)), 1) << "the slot's first row";
    EXPECT_EQ(p.panelInput(at(30, 31)), -1);
    // The last call, one row above slot 0, returns no entry but leaves hoverZone at 1.
    EXPECT_EQ(p.hoverZone, 1);
}

TEST(HandPanelInput, ScrollingStepsAndLimits) {
    struct Case {
        const char* name;
        std::initializer_list<int> visible;
        int startScroll;
        MouseState mouse;
        int scrollAfter;
    };
    // With six slots, seven entries have their last start at entry 1. Scroll holds an entry
    // number, so with entries 0-2 and 10-15 a step down from 2 goes straight to 10. A scroll past
    // the last start is first pulled back to it, and the up press then takes no step.
    const Case cases[] = {
        {"seven visible: one step down", {0, 1, 2, 3, 4, 5, 6}, 0, at(30, downArrow, 1), 1},
        {"seven visible: no further", {0, 1, 2, 3, 4, 5, 6}, 1, at(30, downArrow, 1), 1},
        {"down arrow needs a click", {0, 1, 2, 3, 4, 5, 6}, 0, at(30, downArrow, 2), 0},
        {"up arrow", {0, 1, 2, 3, 4, 5, 6}, 1, at(30, upArrow, 1), 0},
        {"skips empty entries down",
         {0, 1, 2, 10, 11, 12, 13, 14, 15},
         2,
         at(30, downArrow, 1),
         10},
        {"skips empty entries up", {0, 1, 2, 10, 11, 12, 13, 14, 15}, 10, at(30, upArrow, 1), 2},
        {"wheel down over a slot", {0, 1, 2, 3, 4, 5, 6}, 0, at(30, slotY(3), 0, -1), 1},
        {"wheel up over the arrow", {0, 1, 2, 3, 4, 5, 6}, 1, at(30, upArrow, 0, 1), 0},
        {"wheel outside the column", {0, 1, 2, 3, 4, 5, 6}, 0, at(70, slotY(3), 0, -1), 0},
        {"wheel below the panel", {0, 1, 2, 3, 4, 5, 6}, 0, at(30, 448, 0, -1), 0},
        {"beyond the last start: pulled back, no step",
         {0, 1, 2, 3, 4, 5, 6},
         5,
         at(30, upArrow, 1),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandPanel p = matchPanel(c.visible);
        // The start is set directly, bypassing the arrows' limits.
        p.scroll = c.startScroll;
        p.panelInput(c.mouse);
        EXPECT_EQ(p.scroll, c.scrollAfter);
    }
}

TEST(HandPanelInput, ScrolledListingAndVanishingEntry) {
    HandPanel p = matchPanel({0, 1, 2, 3, 4, 5, 6});
    // One step down: slot 0 now shows entry 1 and slot 5 shows entry 6.
    p.panelInput(at(30, downArrow, 1));
    EXPECT_EQ(p.panelInput(at(30, slotY(0))), 1);
    EXPECT_EQ(p.panelInput(at(30, slotY(5))), 6);
    // A drop takes the last piece of entry 3: the entries below move up one slot, and the
    // listing is pulled back to the new last start.
    p.counts[3] = 0;
    // An input call with the mouse away from the column makes the panel see the changed counts;
    // with six entries left, the last start is 0.
    p.panelInput(at(200, 200));
    EXPECT_EQ(p.scroll, 0);
    // Entry 3 is gone, so slot 3 now holds entry 4.
    EXPECT_EQ(p.panelInput(at(30, slotY(3))), 4);
}

TEST(HandPanelInput, PaletteListsAllAndCountsWithRepeat) {
    HandPanel p(16, 0, true);
    EXPECT_EQ(p.panelInput(at(30, slotY(0))), 0) << "listed at count 0";
    // Each press has leftFrames 1, a fresh click; sixteen entries in six slots stop the scroll at
    // 10.
    for (int i = 0; i < 20; ++i) p.panelInput(at(30, downArrow, 1));
    EXPECT_EQ(p.scroll, 10) << "a palette's last start is entry 10";
    p.scroll = 0;

    // + half of slot 1 (entry 1): once at the press, then every frame after 60 held.
    for (int held = 1; held <= 63; ++held) p.panelInput(at(70, 32 + 64 + 5, held));
    // Over held frames 1 to 63 there is one step at the press and one on each of frames 61, 62 and
    // 63, all starting from count 0.
    EXPECT_EQ(p.counts[1], 1 + 3);
    // The + half of slot k is zone 2k+3 and its - half is zone 2k+4.
    EXPECT_EQ(p.hoverZone, 2 * 1 + 3);
    // - half of slot 1.
    p.panelInput(at(70, 32 + 64 + 40, 1));
    EXPECT_EQ(p.counts[1], 3);
    EXPECT_EQ(p.hoverZone, 2 * 1 + 4);
    // Never below 0.
    for (int i = 0; i < 5; ++i) p.panelInput(at(75, 32 + 40, 1));
    // These presses hit slot 0's - half while its count is already 0.
    EXPECT_EQ(p.counts[0], 0);
}

TEST(HandPanelInput, MatchPanelHasNoCountColumn) {
    HandPanel p = matchPanel({0, 1});
    p.panelInput(at(70, 32 + 5, 1));
    // At x 70, a match panel's slot 0 changes no count and sets no zone.
    EXPECT_EQ(p.counts[0], 1);
    EXPECT_EQ(p.hoverZone, -1);
}
