// kolvaro-scripted: the game driven by a script, for end-to-end tests. Runs exactly what
// `kolvaro` runs, with these options:
//   --headless            dummy video and audio, software renderer, no window, unpaced
//   --script FILE         input frames (format in app/input_script.h); the real mouse is ignored.
//                         Its await lines need --net-trace, given before or after it
//   --seed N              seeds the random numbers (who moves first online, ...)
//   --screenshot F PATH   saves the picture presented after F frames as PNG (repeatable)
//   --exit-after N        closes the window after N presented frames
//   --dir DIR             working directory (the run folder with data/ and save/)
//   --fps N               paces to N frames per second (0: unpaced); default as the game
//   --window WxH          the window's first size (default 800x600); larger draws at 2x
//   --net-trace FILE      records what passes the online link (net/net_trace.h)
// Exit status: the game's own (0 after a normal end), 2 for bad options or script, 3 when a
// screenshot could not be saved.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "app/input_script.h"
#include "app/startup.h"
#include "net/net_trace.h"

namespace {

int usage(const std::string& problem) {
    std::cerr
        << "kolvaro-scripted: " << problem << "\n"
        << "usage: kolvaro-scripted [--headless] [--script FILE] [--seed N] [--screenshot FRAME "
           "PATH]...\n"
        << "                        [--exit-after N] [--dir DIR] [--fps N] [--window WxH]\n"
        << "                        [--net-trace FILE]\n";
    return 2;
}

bool number(const char* text, long long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    platform::Options options;
    std::vector<platform::InputFrame> script;
    std::vector<ScriptWait> waits;
    bool traced = false;
    bool haveSeed = false;
    long long seed = 0, exitAfter = -1;
    std::multimap<long, std::string> screenshots;

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto needs = [&](int n) { return i + n < argc; };
        long long v = 0;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--script" && needs(1)) {
            std::ifstream in(argv[++i], std::ios::binary);
            if (!in) return usage(std::string("cannot read script ") + argv[i]);
            std::stringstream text;
            text << in.rdbuf();
            if (auto error = parseInputScript(text.str(), script, &waits))
                return usage(std::string(argv[i]) + ":" + std::to_string(error->line) + ": " +
                             error->message);
            options.scriptedInput = true;
        } else if (arg == "--seed" && needs(1) && number(argv[i + 1], v)) {
            seed = v;
            haveSeed = true;
            ++i;
        } else if (arg == "--screenshot" && needs(2) && number(argv[i + 1], v) && v >= 0) {
            screenshots.emplace(long(v), argv[i + 2]);
            i += 2;
        } else if (arg == "--exit-after" && needs(1) && number(argv[i + 1], v) && v >= 0) {
            exitAfter = v;
            ++i;
        } else if (arg == "--dir" && needs(1)) {
            if (chdir(argv[++i]) != 0) return usage(std::string("cannot enter ") + argv[i]);
        } else if (arg == "--fps" && needs(1) && number(argv[i + 1], v) && v >= 0 && v <= 1000) {
            options.frameRate = int(v);
            ++i;
        } else if (arg == "--window" && needs(1) &&
                   std::sscanf(argv[i + 1], "%dx%d", &options.windowWidth, &options.windowHeight) ==
                       2 &&
                   options.windowWidth >= 200 && options.windowHeight >= 150 &&
                   options.windowWidth <= 8192 && options.windowHeight <= 8192) {
            ++i;
        } else if (arg == "--net-trace" && needs(1)) {
            setNetTrace(argv[++i]);
            traced = true;
        } else {
            return usage("unknown or incomplete option " + arg);
        }
    }

    if (!waits.empty() && !traced) return usage("a script with await lines needs --net-trace");

    // The script is played in runs between its await lines: the next run is queued once the
    // last has been played and the trace has the awaited line.
    std::size_t queuedTo = waits.empty() ? script.size() : waits.front().frame;
    std::size_t nextWait = 0;
    auto queueRun = [&] {
        const std::size_t end =
            nextWait + 1 < waits.size() ? waits[nextWait + 1].frame : script.size();
        platform::queueInput(std::vector<platform::InputFrame>(script.begin() + long(queuedTo),
                                                               script.begin() + long(end)));
        queuedTo = end;
        ++nextWait;
    };

    bool screenshotFailed = false;
    int status = runGame(options, [&] {
        if (haveSeed) platform::seedRandom(std::uint32_t(seed));
        platform::queueInput(
            std::vector<platform::InputFrame>(script.begin(), script.begin() + long(queuedTo)));
        platform::setFrameHook([&](long frame) {
            // Awaits with no frames between them are met on successive frames.
            if (nextWait < waits.size() && platform::pendingInput() == 0 &&
                netTraceHas(waits[nextWait].line))
                queueRun();
            auto range = screenshots.equal_range(frame);
            for (auto it = range.first; it != range.second; ++it)
                if (!platform::saveScreenshot(it->second)) {
                    std::cerr << "kolvaro-scripted: cannot save " << it->second << "\n";
                    screenshotFailed = true;
                }
            screenshots.erase(range.first, range.second);
            if (exitAfter >= 0 && frame >= exitAfter) platform::requestClose();
        });
    });
    if (status == 0 && screenshotFailed) return 3;
    return status;
}
