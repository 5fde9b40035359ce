// The records list by keys alone: the arrows, Home and End choose a record over every page with
// the chosen one framed on the page shown, ← → turn pages, Enter opens the chosen record and
// Escape goes back; no key presses two of its buttons.

#include <cstdio>
#include <filesystem>
#include <memory>

#include "replay/records_scene.h"
#include "tests/replay/replay_fixtures.h"
#include "tests/support/button_keys.h"
#include "tests/support/headless_fixture.h"

namespace fs = std::filesystem;
using namespace headless;

namespace {

using platform::KeyDown;
using platform::KeyEnd;
using platform::KeyEnter;
using platform::KeyEscape;
using platform::KeyHome;
using platform::KeyLeft;
using platform::KeyRight;
using platform::KeyUp;

// Day 5 gives "20261205-090000" followed by the record extension.
std::string recordName(int day) {
    char name[64];
    std::snprintf(name, sizeof name, "202612%02d-090000", day);
    return name + std::string(recordExtension);
}

// The gold frame round entry `row` of the list (its left edge, mid-height).
bool entryFramed(int row) {
    // Rows are 44 pixels apart and sampled at y 36 + 44 × row (row 0 at 36, row 3 at 168), the
    // same heights the scene test clicks entries at; only the exact gold colour counts.
    const platform::Color c = platform::readPixel(15, 16 + 44 * row + 20);
    return c.r == 255 && c.g == 200 && c.b == 40;
}

class RecordsKeys : public HeadlessTempDirTest {
protected:
    // The list reads the "records" folder of the temporary directory, and its computer dialog
    // answers with no opponent.
    std::unique_ptr<RecordsScene> openList() {
        return std::make_unique<RecordsScene>(settings, sounds, tempDirectory() / "records",
                                              [] { return std::optional<ComputerOpponent>(); });
    }
};

TEST_F(RecordsKeys, EveryButtonHasItsOwnKey) {
    auto list = openList();
    buttonkeys::expectOwnKeys("records", {{"previous", &list->prevButton},
                                          {"next", &list->nextButton},
                                          {"view", &list->viewButton},
                                          {"back", &list->backButton}});
}

// Twelve records, ten to a page, newest (day 12) first.
TEST_F(RecordsKeys, TheListFollowsItsKeys) {
    // Each record's seed is its day, so the records differ, and day 12 is the newest.
    for (int day = 1; day <= 12; ++day)
        replaytest::writeRecord(tempDirectory() / "records" / recordName(day),
                                replaytest::randomGame("混成軍.board", unsigned(day), 3));
    struct Case {
        const char* name;
        std::vector<platform::KeySet> keys;
        int page, selected;
        bool viewing = false;
        bool finished = false;
    };
    // selected counts rows on the page shown: End lands on page 1, row 1, the twelfth record, and
    // two ↑ from there cross back to row 9 of page 0.
    const Case cases[] = {
        {"the newest is chosen at first", {}, 0, 0},
        {"↓ the next", {KeyDown}, 0, 1},
        {"↑ at the top stays", {KeyUp}, 0, 0},
        {"↓ past the page turns it", {KeyEnd, KeyUp, KeyUp, KeyDown}, 1, 0},
        {"End takes the oldest", {KeyEnd}, 1, 1},
        {"↑ past the page turns back", {KeyEnd, KeyUp, KeyUp}, 0, 9},
        {"Home the newest", {KeyEnd, KeyHome}, 0, 0},
        {"→ turns the page", {KeyRight}, 1, 0},
        {"→ at the last page stays", {KeyRight, KeyRight}, 1, 0},
        {"← turns back", {KeyRight, KeyLeft}, 0, 0},
        {"Enter opens the chosen", {KeyDown, KeyEnter}, 0, 1, true},
        {"Escape goes back", {KeyEscape}, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = openList();
        // The mouse rests at one point through every frame, so only the keys act; two idle frames
        // come first.
        std::vector<platform::InputFrame> input = idle(2, 790, 590);
        for (platform::KeySet k : c.keys) {
            platform::InputFrame f = frame(790, 590);
            f.keys = k;
            input.push_back(f);
        }
        // One idle frame follows the last key before the state and pixels are read.
        input = input + idle(1, 790, 590);
        platform::queueInput(input);
        runFrames(*list, static_cast<int>(input.size()));
        EXPECT_EQ(list->finished, c.finished);
        if (c.finished) {
            EXPECT_EQ(list->request.route, Route::Title);
            continue;
        }
        EXPECT_EQ(list->page, c.page);
        EXPECT_EQ(list->selected, c.selected);
        ASSERT_EQ(bool(list->viewer), c.viewing);
        if (c.viewing) continue;
        // Exactly the chosen row is framed on the page, every other row not.
        for (int row = 0; row < RecordsScene::pageSize; ++row)
            EXPECT_EQ(entryFramed(row), row == c.selected) << "row " << row;
    }
}

}  // namespace
