#pragma once
// Input scripts for the scripted runner: one line per group of frames.
//
//   # a comment; blank lines are ignored
//   FRAMES X Y BUTTONS [WHEEL [TEXT]]
//       FRAMES frames (1 or more) with the cursor at (X, Y) in picture coordinates and BUTTONS
//       held (0 none, 1 left, 2 right, 3 both). WHEEL notches (positive away from the user) and
//       TEXT are given in the first of those frames only. TEXT is the rest of the line after one
//       space; in it \n is Enter, \e Escape, \b Backspace, \s a space and \\ a backslash.
//   tap X Y BUTTONS
//       one frame in which BUTTONS were pressed and released again between two frames
//   key NAME [NAME ...]
//       one frame in which the named keys were pressed, the cursor where it was: left, right,
//       up, down, home, end, enter, escape, space, tab, or a single letter a..z or digit
//   close
//       the window is closed at this frame
//   await TEXT
//       the frames after it wait until the online trace has a line that is TEXT or begins with
//       TEXT and a space (net/net_trace.h); meanwhile the cursor rests, buttons up. Only the
//       scripted runner with --net-trace plays it; it makes a script follow the other PC, not
//       the clock.
//
// Example: wait out the warm-up, click at (412, 512), then close.
//   20 412 512 0
//   1 412 512 1
//   30 412 512 0
//   close

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

struct ScriptError {
    int line = 0;
    std::string message;
};

// An await line: the frames from index `frame` on wait for a trace line (see above).
struct ScriptWait {
    std::size_t frame = 0;
    std::string line;
};

// Parses a whole script; on the first bad line returns its number and what is wrong. Await
// lines go to `waits`, in order; without `waits` they are bad lines.
std::optional<ScriptError> parseInputScript(const std::string& text,
                                            std::vector<platform::InputFrame>& frames,
                                            std::vector<ScriptWait>* waits = nullptr);
