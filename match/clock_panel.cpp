// The clock plates: their text from a MatchClock, and their drawing.

#include "match/clock_panel.h"

#include "match/turn_display.h"
#include "platform/language.h"
#include "platform/platform.h"
#include "ui/time_control_choice.h"

namespace {

using Millis = MatchClock::Millis;

// The last seconds that are marked: ten, as a player counts them down.
constexpr Millis urgentMillis = 10'000;

// Whole seconds shown for `ms` left: rounded up, so a clock reads 0 only when nothing is left.
Millis shownSeconds(Millis ms) {
    return ms <= 0 ? 0 : (ms + 999) / 1000;
}

std::string twoDigits(Millis n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// "m:ss", or "h:mm:ss" from an hour.
std::string clockText(Millis ms) {
    const Millis s = shownSeconds(ms);
    if (s >= 3600)
        return std::to_string(s / 3600) + ":" + twoDigits(s / 60 % 60) + ":" + twoDigits(s % 60);
    return std::to_string(s / 60) + ":" + twoDigits(s % 60);
}

// The time that counts down on `side`'s plate now: the main time while it lasts, else the
// current byoyomi period.
Millis countingDown(const MatchClock& clock, Side side, Millis now) {
    const Millis main = clock.mainLeft(side, now);
    if (main > 0 || clock.control().kind != TimeControlKind::Byoyomi) return main;
    return clock.periodLeft(side, now);
}

// Milliseconds until the shown whole seconds of `ms` drop by one.
Millis untilNextSecond(Millis ms) {
    return ms % 1000 == 0 ? 1000 : ms % 1000;
}

}  // namespace

ClockFace clockFace(const MatchClock& clock, Side side, Millis now) {
    ClockFace face;
    const TimeControl& control = clock.control();
    const Millis main = clock.mainLeft(side, now);
    face.main = clockText(main);
    face.running = clock.running() && clock.runningSide() == side;
    face.fallen = clock.flagFallen(side, now);
    if (face.fallen) {
        face.detail = tr("時間切れ");
        face.urgent = true;
        return face;
    }
    switch (control.kind) {
    case TimeControlKind::None:
    case TimeControlKind::SuddenDeath: break;
    case TimeControlKind::Fischer:
        face.detail = "+" + durationText(control.incrementSeconds);
        break;
    case TimeControlKind::Byoyomi: {
        // While the main time lasts a whole period follows it; then the current one counts.
        const Millis period =
            main > 0 ? Millis{control.periodSeconds} * 1000 : clock.periodLeft(side, now);
        face.detail = fillIn(fillIn(tr("{}秒 ×{}"), std::to_string(shownSeconds(period))),
                             std::to_string(clock.periodsLeft(side, now)));
        break;
    }
    }
    const bool inPeriods = main <= 0 && control.kind == TimeControlKind::Byoyomi;
    const Millis left = inPeriods ? clock.periodLeft(side, now) : main;
    // Main time before byoyomi is not urgent: the periods still follow it.
    face.urgent = (inPeriods || control.kind != TimeControlKind::Byoyomi) && left <= urgentMillis;
    return face;
}

Millis clockChangeDue(const MatchClock& clock, Millis now) {
    if (!clock.timed() || !clock.running()) return -1;
    const Side side = clock.runningSide();
    if (clock.flagFallen(side, now)) return -1;
    return untilNextSecond(countingDown(clock, side, now));
}

int clockFrameDue(const MatchClock& clock, Millis now) {
    const Millis due = clockChangeDue(clock, now);
    if (due < 0) return -1;
    return static_cast<int>((due * 60 + 999) / 1000);
}

ClockPlace clockPlaceUnder(int panelX, int panelY) {
    // The hand panel is 64 x 448, and the turn's frame takes four pixels round it.
    return {panelX + 32 - clockPanelWidth / 2, panelY + 448 + 5};
}

void drawClockPanel(const ClockFace& face, ClockPlace place) {
    const int x = place.x, y = place.y;
    constexpr platform::Color white{255, 255, 255}, red{255, 90, 80}, grey{200, 200, 200};
    platform::setBlend(platform::Blend::Alpha, 190);
    platform::drawBox(x, y, x + clockPanelWidth, y + clockPanelHeight, {0, 0, 0}, true);
    platform::setBlend(platform::Blend::None);
    if (face.running) {
        const platform::Color turn{turnFrameRed, turnFrameGreen, turnFrameBlue};
        for (int d = 0; d < 2; ++d)
            platform::drawBox(x + d, y + d, x + clockPanelWidth - d, y + clockPanelHeight - d, turn,
                              false);
    }
    const platform::Color mainColour = face.urgent ? red : white;
    platform::drawText(x + (clockPanelWidth - platform::textWidth(face.main)) / 2, y + 2, face.main,
                       mainColour);
    if (!face.detail.empty())
        platform::drawText(x + (clockPanelWidth - platform::textWidth(face.detail)) / 2, y + 19,
                           face.detail, face.urgent ? red : grey);
}
