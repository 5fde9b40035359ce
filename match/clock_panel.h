#pragma once
// The clock panels of a timed match: one plate per side, drawn beside its hand panel by the match
// scene and by the replay viewer. What a plate says (clockFace) is worked out apart from the
// drawing, so tests read it for given clock states; the drawing only reads a MatchClock and never
// changes it. A plate's text changes once a second at the most: the scene asks for its next frame
// when the shown second turns (clockFrameDue), not every frame.

#include <string>

#include "match/core/match_clock.h"

// What one side's plate shows at a moment.
struct ClockFace {
    std::string main;    // the main time left, "m:ss" ("h:mm:ss" from an hour), whole seconds
                         // rounded up so that 0:00 means no time is left
    std::string detail;  // the line below: the byoyomi periods left and the seconds of a period
                         // ("30秒 ×3"; while the periods run, the current one's seconds left),
                         // the Fischer increment ("+2秒"), "時間切れ" after a flag fall; or empty
    bool running = false;  // this side's clock runs
    bool urgent = false;   // the last ten seconds before the flag falls or a period is used up
    bool fallen = false;   // the flag has fallen
};

// The plate's size: two lines of text.
inline constexpr int clockPanelWidth = 96, clockPanelHeight = 36;

// What `side`'s plate shows at `now`. Meaningful only for a timed clock.
ClockFace clockFace(const MatchClock& clock, Side side, MatchClock::Millis now);
// How long after `now` the text of some plate next changes (a shown second turns), in
// milliseconds; -1 when no clock runs, so nothing needs a frame.
MatchClock::Millis clockChangeDue(const MatchClock& clock, MatchClock::Millis now);
// The ticks (60 a second) to ask a frame within so that it shows that change; -1 for none.
int clockFrameDue(const MatchClock& clock, MatchClock::Millis now);

// Where a plate goes: just under the hand panel whose top left is (`panelX`, `panelY`), clear of
// the turn's frame round it, centred on the panel's column. A scene that shows clocks moves the
// buttons of that column below the plate.
struct ClockPlace {
    int x = 0, y = 0;
};
ClockPlace clockPlaceUnder(int panelX, int panelY);

// Draws `face` on a plate whose top left is `place`: a dark plate, the running side's framed in
// the turn's colour, the text red in the urgent seconds and after a flag fall.
void drawClockPanel(const ClockFace& face, ClockPlace place);
// Both sides' plates of a timed clock at `now` (nothing for an untimed one), each at the place
// `placeOf` gives for its side.
template <typename PlaceOf>
void drawClockPanels(const MatchClock& clock, MatchClock::Millis now, PlaceOf placeOf) {
    if (!clock.timed()) return;
    for (Side side : {FirstSide, SecondSide})
        drawClockPanel(clockFace(clock, side, now), placeOf(side));
}
