/*
 * Runs the engine's line protocol: runEngineProtocol reads input a byte at a time into bounded
 * lines and passes each to EngineProtocol::handle, which dispatches on the first word. position
 * builds a Position from a formation file and action codes and stores it in current only when
 * every step succeeded; go turns its words into a worker request for current. The search runs on
 * the worker's thread and answers through callbacks, so each output line passes through say or the
 * emitting mutex, and the searching flag is shared by the two threads. stop, quit and the
 * destructor halt the worker and wait for it.
 */
#include "tools/engine/engine_protocol.h"

#include <algorithm>
#include <vector>

#include "engine/levels.h"
#include "formations/core/setup_reader.h"
#include "rules/actions.h"
#include "rules/play.h"
#include "tools/common/decimal_argument.h"
#include "tools/engine/go_command.h"

// Each answer spelled out here is produced by a say or emit call below, so a change to one has to
// follow the other.
const char* const engineProtocolHelp =
    "One command per line on standard input; each answer is one line on standard output,\n"
    "flushed at once.\n"
    "\n"
    "  position FILE [moves CODE ...]\n"
    "      The formation FILE's setup, as a match applies it, then the decimal action codes\n"
    "      (the codes of kolvaro-board play), each legal in turn. FILE may contain spaces; it\n"
    "      ends before the word \"moves\". Answers \"ok\", or \"ok truncated\" when the file\n"
    "      ends without its end marker (what came before it applied, as in a match), followed\n"
    "      by how the match ended when it has: \"first\" or \"second\" (that side won) or\n"
    "      \"standstill\" (a draw: the side to move has no legal action), as in\n"
    "      \"ok standstill\".\n"
    "      \"error illegal CODE (why)\" when a code is not legal there, \"error FILE: why\"\n"
    "      when the file cannot be read; after an error the position is as it was.\n"
    "  go depth D        search to depth D (1..64)\n"
    "  go movetime MS    search for MS milliseconds (1..86400000)\n"
    "  go level L        choose as the game's level L (1..5) chooses\n"
    "  go btime B wtime W binc BI winc WI byoyomi Y\n"
    "      The clocks in milliseconds, any of them (those not named are 0), alone or with\n"
    "      one of the above, as in \"go level 5 btime 0 wtime 0 byoyomi 1000\". b is the side\n"
    "      that moves first, w the side that moves second: btime and wtime their main time\n"
    "      left (0..86400000), binc and winc what each action adds to it (0..3600000);\n"
    "      byoyomi is the length of one period once the main time is spent (0..3600000).\n"
    "      The search thinks no longer than the side to move's clock allows: a thirtieth of\n"
    "      its main time plus three quarters of its increment, or in byoyomi its period less\n"
    "      150 ms kept for answering; never past its time left less those 150 ms, never\n"
    "      under 10 ms. A depth, time or level that asks for less keeps its own limit.\n"
    "      Answers zero or more lines\n"
    "        info depth D score S nodes N nps X time MS pv CODE ...\n"
    "      (one per finished iteration; S is for the side to move, in hundredths of a pawn;\n"
    "      beyond +-999000 a king falls in 1000000-|S| plies), then \"bestmove CODE\"; once\n"
    "      the match has ended, at once \"bestmove none\" and how it ended, as position says\n"
    "      (\"bestmove none standstill\", \"bestmove none first\").\n"
    "      Other commands are read while the search runs.\n"
    "  stop              ends a running search at once: its bestmove is answered before the\n"
    "                    next command is read. No answer of its own; ignored when no search runs.\n"
    "  isready           answers \"readyok\" (also while a search runs)\n"
    "  quit              ends a running search (its bestmove is answered) and exits\n"
    "\n"
    "Anything else, a bad number or a command that cannot be done now (go or position while a\n"
    "search runs, go before a position) answers \"error WHY\" and changes nothing. Empty lines\n"
    "are ignored. At the end of input a running search finishes and answers, then the engine\n"
    "exits.\n";

namespace {

// Text of the input quoted back in an error is cut to this many bytes.
constexpr std::size_t maxEchoBytes = 120;

// Only space and tab separate words; any other byte belongs to a word, including a carriage return
// not at the line's end.
bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

// Splits off the first word of `text` and returns it; `text` keeps the rest, spaces trimmed.
std::string_view firstWord(std::string_view& text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    // Both ends of the remainder are trimmed, so for "  go  depth 5 " the word is "go" and text
    // becomes "depth 5".
    std::size_t end = 0;
    while (end < text.size() && !isSpace(text[end])) ++end;
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return word;
}

// The length of the well-formed UTF-8 character at the start of `text`, or 0.
std::size_t utf8Length(std::string_view text) {
    // The lead byte fixes the length: 0x00..0x7f gives one byte, 0xc2..0xdf two, 0xe0..0xef three,
    // 0xf0..0xf4 four; any other lead (a continuation byte, 0xc0, 0xc1, 0xf5 and up) gives 0.
    // Callers pass non-empty text.
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xc2 && lead < 0xe0 ? 2
                               : lead >= 0xe0 && lead < 0xf0 ? 3
                               : lead >= 0xf0 && lead < 0xf5 ? 4
                                                             : 0;
    // A sequence that runs past the end of text, or whose following bytes are not 10xxxxxx
    // continuation bytes, is not well formed; for the bytes 0xc3 0xa9 both checks pass and the
    // length is 2.
    if (length == 0 || length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) return 0;
    return length;
}

// Input quoted back in an answer: control bytes and broken UTF-8 as '?', cut short.
std::string echo(std::string_view text) {
    std::string out;
    // The limit is checked before each character, so a four-byte character started at 119 bytes
    // can bring out to 123 bytes.
    while (!text.empty() && out.size() < maxEchoBytes) {
        const std::size_t length = utf8Length(text);
        // Every control byte has length 1, so testing the first byte covers them; they become '?'
        // so that an answer stays one printable line.
        const bool control = static_cast<unsigned char>(text[0]) < 0x20 || text[0] == 0x7f;
        out += length == 0 || control ? std::string("?") : std::string(text.substr(0, length));
        // A broken byte advances by one, so each bad byte becomes its own '?' and the next byte is
        // tried as a new lead.
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    // The "..." marks input that was cut off, not bytes that were replaced.
    if (!text.empty()) out += "...";
    return out;
}

// The fields come in the order the help text lists, with the pv as space-separated decimal codes;
// an empty pv leaves the line ending in "pv".
std::string infoLine(int depth, int score, std::uint64_t nodes, std::uint64_t nps, int timeMs,
                     const std::vector<ActionCode>& pv) {
    std::string line = "info depth " + std::to_string(depth) + " score " + std::to_string(score) +
                       " nodes " + std::to_string(nodes) + " nps " + std::to_string(nps) +
                       " time " + std::to_string(timeMs) + " pv";
    for (ActionCode code : pv) line += " " + std::to_string(code.value());
    return line;
}

// How a match that has ended ended, as the answers name it: "first", "second" (that side won)
// or "standstill" (drawn); empty while it runs.
std::string endWord(const Position& pos) {
    // winner 1 and 2 name the sides; any other winner on an ended match is read as a draw.
    if (pos.running) return std::string();
    return pos.winner == 1 ? "first" : pos.winner == 2 ? "second" : "standstill";
}

}  // namespace

// rng is seeded once here, so a given seed repeats the same sequence of per-search seeds drawn in
// go.
EngineProtocol::EngineProtocol(Emit emit, std::uint32_t seed) : emit(std::move(emit)), rng(seed) {}

EngineProtocol::~EngineProtocol() {
    // The search is stopped before any member is destroyed, because its thread calls back into
    // emit, emitting and searching.
    stopSearch();
}

void EngineProtocol::say(const std::string& line) {
    // The lock keeps a line said on the reading thread from interleaving with lines the worker
    // thread emits from onInfo or onDone.
    std::lock_guard lock(emitting);
    emit(line);
}

bool EngineProtocol::handle(std::string_view line) {
    // Dropping one carriage return accepts lines ended by CR LF; rest is then split into the
    // command word and its trimmed arguments.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view rest = line;
    const std::string_view command = firstWord(rest);
    // A line of only spaces or tabs yields an empty command and is ignored without an answer.
    if (command.empty()) return true;
    if (command == "quit") {
        // quit halts any search and waits for it before returning false, so the reader stops with
        // nothing left running.
        stopSearch();
        return false;
    }
    if (command == "stop") {
        // stop answers nothing itself; any bestmove comes from the halted search's onDone.
        stopSearch();
    } else if (command == "isready") {
        // isready is answered at once even while a search runs, since handle runs on the reading
        // thread, not the worker's.
        say("readyok");
    } else if (command == "position") {
        position(rest);
    } else if (command == "go") {
        go(rest);
    } else {
        // The unknown word goes through echo so that control bytes or broken UTF-8 from the input
        // do not reach the output.
        say("error unknown command \"" + echo(command) + "\"");
    }
    return true;
}

void EngineProtocol::refuseLongLine() {
    // The line's text was never kept, so the error names only the limit.
    say("error line longer than " + std::to_string(maxCommandBytes) + " bytes");
}

void EngineProtocol::position(std::string_view rest) {
    if (searching) return say("error busy: a search is running (stop it first)");
    // FILE is everything before the word "moves" (a file name may contain spaces).
    std::string_view file = rest, moves;
    // Only a "moves" with a space or tab before it and a space, tab or the end after it splits the
    // line: "my board moves 12 40" gives file "my board " and moves " 12 40", while
    // "removes.board" stays in the file name. A "moves" at the very start has nothing before it,
    // so it is read as part of the file name.
    for (std::size_t at = rest.find("moves"); at != std::string_view::npos;
         at = rest.find("moves", at + 1)) {
        const bool wordStart = at > 0 && isSpace(rest[at - 1]);
        const bool wordEnd = at + 5 == rest.size() || isSpace(rest[at + 5]);
        if (wordStart && wordEnd) {
            file = rest.substr(0, at);
            moves = rest.substr(at + 5);
            break;
        }
    }
    while (!file.empty() && isSpace(file.back())) file.remove_suffix(1);
    // rest comes trimmed and a leading "moves" stays in the file name, so file is empty only when
    // nothing followed position.
    if (file.empty()) return say("error position needs a formation file");

    // All work is done on a local Position and stored in current only at the end, so every error
    // return leaves current untouched.
    Position pos = Position::start();
    bool truncated = false;
    // readFormationSetup returns an error text when the file cannot be used and otherwise sets
    // truncated; the text goes through echo like any text that may carry input bytes.
    if (auto error = readFormationSetup(pos, std::string(file), &truncated))
        return say("error " + echo(*error));
    for (std::string_view word = firstWord(moves); !word.empty(); word = firstWord(moves)) {
        long long value = -1;
        // Codes must be plain decimals in 0..INT32_MAX, checked before the cast to ActionCode;
        // "-3" or "12x" answer "not a decimal action code".
        if (!parseDecimal(word, value) || value < 0 || value > INT32_MAX)
            return say("error illegal " + echo(word) + " (not a decimal action code)");
        const auto code = static_cast<ActionCode>(value);
        // Each code is checked against pos as it stands after the codes before it, so their order
        // matters; the first illegal code ends the command.
        if (auto error = checkPlayCode(pos, code))
            return say("error illegal " + std::to_string(code.value()) + " (" +
                       describeCodeError(*error) + ")");
        (void)applyCode(pos, code);
    }
    current = pos;
    // endWord is empty while the match runs, giving plain "ok"; a drawn match read from a
    // truncated file answers "ok truncated standstill".
    const std::string ended = endWord(pos);
    say(std::string(truncated ? "ok truncated" : "ok") + (ended.empty() ? "" : " " + ended));
}

void EngineProtocol::go(std::string_view rest) {
    // Both refusals happen on the reading thread before anything starts; searching is atomic
    // because onDone clears it from the worker thread.
    if (searching) return say("error busy: a search is running (stop it first)");
    if (!current) return say("error no position yet (send position FILE first)");
    std::string error;
    // toMove is passed so that the clock words choose the clock of the side to move.
    const std::optional<GoCommand> command = parseGoCommand(rest, current->toMove, error);
    if (!command) return say("error " + error);
    // A running match always has a legal action: a side without one ends it.
    if (!current->running) return say("bestmove none " + endWord(*current));

    // level is copied so the onDone lambda captures a plain value; command is local and is gone by
    // the time the search ends.
    const int level = command->level;
    engine::EngineWorker::Request request;
    request.level = level;
    request.limits = command->limits;
    request.budgetMs = command->budgetMs;
    // Each go draws a new seed from rng, so repeated level searches may choose differently while
    // the same constructor seed reproduces the same seeds.
    request.seed = static_cast<std::uint32_t>(rng());
    // Per-iteration info lines are sent only when level is zero; a level search sends nothing
    // until it ends.
    if (!level)
        request.onInfo = [this](const engine::Info& info) {
            say(infoLine(info.depth, info.score, info.nodes, info.nps, info.timeMs, info.pv));
        };
    request.onDone = [this, level](ActionCode best, const engine::Result& result) {
        // A level search gets one info line built from its result, with nps as nodes*1000/timeMs
        // (50000 nodes in 250 ms gives 200000) and 0 when timeMs is 0; a result of depth 0 sends
        // no info line.
        if (level && result.depth > 0)
            say(infoLine(result.depth, result.score, result.nodes,
                         result.timeMs > 0 ? result.nodes * 1000 / result.timeMs : 0, result.timeMs,
                         result.pv));
        // The flag falls before the answer goes out: a client that has read bestmove may send
        // the next position or go at once.
        std::lock_guard lock(emitting);
        searching = false;
        // A NoAction result answers "bestmove none".
        emit(best == engine::NoAction ? "bestmove none"
                                      : "bestmove " + std::to_string(best.value()));
    };
    // The flag is raised before start, so a search that ends at once cannot clear it in onDone
    // before it is set and leave it set with no search running.
    searching = true;
    worker.start(*current, std::move(request));
}

void EngineProtocol::stopSearch() {
    // The search ends with its best action so far and answers it before this returns.
    worker.halt();
    (void)worker.wait();
}

// Unlike stopSearch this does not halt, so a search runs to its own limit before answering.
void EngineProtocol::waitForSearch() {
    (void)worker.wait();
}

void runEngineProtocol(std::istream& in, EngineProtocol& protocol) {
    std::string line;
    for (;;) {
        line.clear();
        bool tooLong = false;
        int c = 0;
        // Reading byte by byte lets a line be measured as it arrives: bytes past maxCommandBytes
        // are dropped but still read up to the newline, so the next line starts in the right
        // place.
        while ((c = in.get()) != std::char_traits<char>::eof() && c != '\n') {
            if (line.size() < maxCommandBytes)
                line += static_cast<char>(c);
            else
                tooLong = true;
        }
        // End of input right after a newline, or on empty input, ends the loop; a last line
        // without a newline falls through and is handled.
        if (c == std::char_traits<char>::eof() && line.empty() && !tooLong) break;
        // An over-long line is refused whole rather than handled in part.
        if (tooLong)
            protocol.refuseLongLine();
        else if (!protocol.handle(line))
            return;
        // Once a last unterminated line is handled, the stream has nothing more and the loop ends.
        if (c == std::char_traits<char>::eof()) break;
    }
    // Reached only at the end of input, not after quit (which returned above after its own stop),
    // so a running search ends at its own limit and answers here.
    protocol.waitForSearch();
}
