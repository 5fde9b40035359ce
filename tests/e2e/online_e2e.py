#!/usr/bin/env python3
"""Online end-to-end runs on 127.0.0.1 port 11686: real game processes (kolvaro-scripted,
headless, paced at 60 frames per second, mouse and keys from a script) against each other or
against the protocol peer online_peer.py. Each game records what passed its link with
--net-trace; the runs compare those records.

usage: online_e2e.py BUILD SOURCE SCENARIO...
"""
import fcntl
import os
import shutil
import subprocess
import sys
import tempfile
import time

BUILD, SOURCE = sys.argv[1], sys.argv[2]
RUNNER = os.path.join(BUILD, "kolvaro-scripted")
PEER = os.path.join(SOURCE, "tests", "e2e", "online_peer.py")
END = 99999999
FPS = 120

# Seeds of the waiting PC's coin: with seed 1 the waiting player moves first (byte 1), with
# seed 3 second (byte 0). The runs check the byte they see, so a change of the generator shows.
SEED_WAITING_FIRST, SEED_WAITING_SECOND = 1, 3


def place(kind, side, x, y):
    return 20000000 + kind * 10000 + (0 if side else 100) + 10 * x + y


def hand(entry, count, side):
    return 30000000 + entry * 10000 + (0 if side else 100) + count


def move(kind, fx, fy, tx, ty):
    return kind * 10000 + fx * 1000 + fy * 100 + tx * 10 + ty


def drop(kind, x, y):
    return 10000000 + kind * 10000 + 10 * x + y


# The formation of every run: each side has a king; the first player (side 1, bottom) a rook,
# a pawn one step from promotion, a knight and one shogi pawn in hand; the second player (side
# 0, top) a pawn one step from its promotion zone and a silver.
FORMATION = [
    hand(8, 1, 1),
    place(307, 1, 4, 8), place(303, 1, 0, 8), place(302, 1, 2, 1), place(305, 1, 6, 7),
    place(407, 0, 4, 0), place(400, 0, 6, 5), place(403, 0, 0, 2),
]

# The match played by clicks: (side, [clicks]) where a click is ("cell", x, y),
# ("hand", side, slot) or ("answer", button) for the promotion question's n-th button.
PLIES = [
    (1, [("cell", 0, 8), ("cell", 0, 2)], move(0, 0, 8, 0, 2)),                    # rook takes silver
    (0, [("cell", 6, 5), ("cell", 6, 6), ("answer", 1)], move(408, 6, 5, 6, 6)),   # pawn promotes
    (1, [("cell", 2, 1), ("cell", 2, 0), ("answer", 4)], move(306, 2, 1, 2, 0)),   # pawn -> queen
    (0, [("hand", 0, 0), ("cell", 8, 4)], drop(100, 8, 4)),                        # go stone dropped
    (1, [("hand", 1, 2), ("cell", 5, 5)], drop(400, 5, 5)),                        # shogi pawn dropped
    (0, [("cell", 6, 6), ("cell", 6, 7)], move(0, 6, 6, 6, 7)),                    # takes the knight
    (1, [("cell", 2, 0), ("cell", 4, 0)], move(0, 2, 0, 4, 0)),                    # queen takes king
]

failures = []


def expect(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def codes_bytes(codes):
    return b"".join(c.to_bytes(4, "little", signed=True) for c in codes)


class Script:
    """Mouse and keyboard input for one game, in frames of its script. An await holds the
    frames after it until the game's trace has the awaited line, so a game can follow the other
    PC instead of the clock: the frames spent waiting are not counted."""

    def __init__(self):
        self.events = []  # (frame, order, x, y, what, text): what is click, type, await, close

    def click(self, frame, x, y):
        self.events.append((frame, 1, x, y, "click", None))

    def type(self, frame, text):
        self.events.append((frame, 1, 400, 100, "type", text))

    def await_line(self, frame, line):
        """From `frame` on, wait for a trace line that is `line` or begins with it."""
        self.events.append((frame, 0, None, None, "await", line))

    def close(self, frame):
        self.events.append((frame, 2, None, None, "close", None))

    def text(self):
        lines, now, cx, cy = [], 0, 400, 100
        for frame, _, x, y, what, text in sorted(self.events, key=lambda e: e[:2]):
            if frame > now:
                # The cursor rests on the next target (where it was, before an await).
                lines.append("%d %d %d 0" % ((frame - now,) + ((x, y) if x is not None else (cx, cy))))
                now = frame
            if what == "await":
                lines.append("await " + text)
                continue
            if what == "close":
                lines.append("close")
                return "\n".join(lines) + "\n"
            if what == "click":
                lines.append("1 %d %d 1" % (x, y))
                lines.append("1 %d %d 0" % (x, y))
                now += 2
            else:
                escaped = text.replace("\\", "\\\\").replace("\n", "\\n").replace(" ", "\\s")
                lines.append("1 %d %d 0 0 %s" % (x, y, escaped))
                now += 1
            cx, cy = x, y
        lines.append("10 %d %d 0" % (cx, cy))
        return "\n".join(lines) + "\n"


def cell_point(x, y, flipped):
    sx, sy = (8 - x, 8 - y) if flipped else (x, y)
    return 144 + 64 * sx, 44 + 64 * sy


def hand_point(side, slot):
    return (48 if side == 1 else 736), 80 + 64 * slot


# Where things are on the picture.
PLAY, ONLINE = (412, 256), (390, 404)
WAIT, CONNECT = (390, 276), (390, 404)
FIRST_FILE, START = (100, 28), (680, 450)
NOTICE_OK = (400, 312)
ANSWER_Y = {1: 216, 2: 248, 3: 280, 4: 312, 5: 344}

# The timeline every run follows (frames at 60 per second).
F_MENU = 30           # play, then online, then the lobby's button, 30 frames apart
F_CONNECT = 240       # the connecting PC types the address and Enter
F_NOTICES = (330, 380)
F_PLIES = 480         # the first ply; one ply every 90 frames
PLY_GAP = 90


def waiting_prefix(script):
    script.click(F_MENU, *PLAY)
    script.click(F_MENU + 30, *ONLINE)
    script.click(F_MENU + 60, *WAIT)
    script.click(F_MENU + 100, *FIRST_FILE)
    script.click(F_MENU + 130, *START)


def connecting_prefix(script, address="127.0.0.1"):
    script.click(F_MENU, *PLAY)
    script.click(F_MENU + 30, *ONLINE)
    script.click(F_MENU + 60, *CONNECT)
    script.type(F_CONNECT, address + "\n")


def answer_notices(script):
    for f in F_NOTICES:
        script.click(f, *NOTICE_OK)


FOLLOW_REST = 60


def play_side(script, side, flipped, plies=PLIES, start=F_PLIES, follow=False):
    """The side's plies by clicks, one every PLY_GAP frames from `start`. With `follow`, each
    waits until the other side's ply before it has come over the link, then gives the board
    FOLLOW_REST frames (a capture's effect) before its first click."""
    for i, (mover, clicks, _) in enumerate(plies):
        if mover != side:
            continue
        t = start + PLY_GAP * i
        if follow and i > 0:
            script.await_line(t - FOLLOW_REST, "took %d" % plies[i - 1][2])
        for j, c in enumerate(clicks):
            if c[0] == "cell":
                point = cell_point(c[1], c[2], flipped)
            elif c[0] == "hand":
                point = hand_point(c[1], c[2])
            else:
                point = (400, ANSWER_Y[c[1]])
            script.click(t + 20 * j, *point)


class RunFolder:
    """A working directory for one game: the built data and a save folder with FORMATION."""

    def __init__(self, root, name):
        self.path = os.path.join(root, name)
        os.makedirs(os.path.join(self.path, "save"), exist_ok=True)
        if not os.path.exists(os.path.join(self.path, "data")):
            os.symlink(os.path.abspath(os.path.join(BUILD, "run", "data")), os.path.join(self.path, "data"))
        with open(os.path.join(self.path, "save", "e2e.board"), "wb") as f:
            f.write(codes_bytes(FORMATION + [END]))
        self.board = os.path.join(self.path, "save", "e2e.board")


class Game:
    def __init__(self, root, name, script, seed=1, exit_after=1200, screenshots=(), wall_limit=None):
        self.folder = RunFolder(root, name)
        self.trace = os.path.join(root, name + ".trace")
        script_path = os.path.join(root, name + ".script")
        with open(script_path, "w") as f:
            f.write(script.text())
        args = [RUNNER, "--headless", "--fps", str(FPS), "--dir", self.folder.path,
                "--script", script_path, "--seed", str(seed), "--exit-after", str(exit_after),
                "--net-trace", self.trace]
        self.screenshots = []
        for frame in screenshots:
            shot = os.path.join(root, "%s-%d.png" % (name, frame))
            args += ["--screenshot", str(frame), shot]
            self.screenshots.append(shot)
        self.log = open(os.path.join(root, name + ".log"), "w")
        self.name = name
        # Seconds to wait for the game's end: its frames at full speed and a minute, unless the
        # script follows events (then the machine's load sets the pace, and only a hang fails).
        self.limit = wall_limit or exit_after / FPS + 60
        self.proc = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT)

    def finish(self):
        try:
            status = self.proc.wait(timeout=self.limit)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            status = "hung"
        expect(status == 0, "%s ends normally (status %s)" % (self.name, status))

    def lines(self):
        if not os.path.exists(self.trace):
            return []
        return [l.split() for l in open(self.trace).read().splitlines() if l]


def link_codes(lines):
    """(code, hash or None) for every code that passed the link, in order."""
    out = []
    for l in lines:
        if l[0] in ("sent", "took"):
            out.append((int(l[1]), l[2] if len(l) > 2 else None))
    return out


def value(lines, key):
    for l in lines:
        if l[0] == key:
            return l[1:]
    return None


def peer(root, name, *args):
    log = open(os.path.join(root, name + ".log"), "w")
    return subprocess.Popen([sys.executable, PEER] + list(args), stdout=log, stderr=subprocess.STDOUT), log


def finish_peer(proc_log, name, limit=90):
    proc, log = proc_log
    try:
        status = proc.wait(timeout=limit)
    except subprocess.TimeoutExpired:
        proc.kill()
        status = "hung"
    log.close()
    print(open(log.name).read(), end="")
    expect(status == 0, "%s saw what it expected" % name)


# ---------------------------------------------------------------- scenarios

def wait_for_trace(game, line, limit=60):
    """Waits until the game's trace has `line` (or a line beginning with it and a space); False
    when the game ended or `limit` seconds passed first."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if any(l[:len(line.split())] == line.split() for l in game.lines()):
            return True
        if game.proc.poll() is not None:
            return False
        time.sleep(0.05)
    return False


# The match played by clicks follows events, not the clock: the connecting PC starts once the
# waiting one listens; each game answers its notices once its match has begun, clicks each ply
# once the other side's ply before it has come, and closes once the match is decided. Frames
# from the match's beginning (the script's frames; those spent waiting are not counted):
F_MATCH = 250                   # after either prefix; the game waits here for its match
M_NOTICES = (30, 80)            # "connected", then "you move first/second"
M_PLIES = 120                   # the first ply; one ply every PLY_GAP frames
M_NOTICE_REST = 30              # frames a notice is shown before it is answered
# A game that stops following the other (it waits for something that never comes) is killed
# at the wall limit and fails, long before its frame limit would end it as if all went well.
MATCH_LIMIT = 120 * FPS         # frames a game may take at most
MATCH_WALL_LIMIT = 90           # seconds; at a load of 10 on two cores a match took 20


def play_match(root, seed):
    """Two games: one waits, one connects; the whole match by clicks on both sides. Returns
    both games once they have ended."""
    waiting_first = seed == SEED_WAITING_FIRST
    a_side, b_side = (1, 0) if waiting_first else (0, 1)
    a, b = Script(), Script()
    waiting_prefix(a)
    connecting_prefix(b)
    # The waiting PC's match begins once it has sent the first-player byte (its notices come
    # before its link's first look); the connecting PC's once the whole setup has come.
    for s, side, begun in ((a, a_side, "byte"), (b, b_side, "took %d" % END)):
        s.await_line(F_MATCH, begun)
        for f in M_NOTICES:
            s.click(F_MATCH + f, *NOTICE_OK)
        play_side(s, side, flipped=(side == 0), start=F_MATCH + M_PLIES, follow=True)
        # The last ply brings the victory notice, which holds the game (its took line and the
        # decided line) until it is answered: the mover answers it after its own last click,
        # the other PC once the last code has come.
        end = F_MATCH + M_PLIES + PLY_GAP * len(PLIES)
        if PLIES[-1][0] != side:
            s.await_line(end - M_NOTICE_REST, "came %d" % PLIES[-1][2])
        s.click(end, *NOTICE_OK)
        s.await_line(end + 10, "decided")
        s.close(end + 40)
    ga = Game(root, "waiting-%d" % seed, a, seed=seed, exit_after=MATCH_LIMIT,
              wall_limit=MATCH_WALL_LIMIT)
    listening = wait_for_trace(ga, "listening")
    expect(listening, "the waiting PC listens")
    gb = Game(root, "connecting-%d" % seed, b, seed=seed + 100, exit_after=MATCH_LIMIT,
              wall_limit=MATCH_WALL_LIMIT)
    ga.finish()
    gb.finish()
    return ga, gb


def scenario_match(root, seed):
    """Two games: one waits, one connects; the whole match by clicks on both sides."""
    waiting_first = seed == SEED_WAITING_FIRST
    ga, gb = play_match(root, seed)
    ta, tb = ga.lines(), gb.lines()
    byte = 1 if waiting_first else 0
    expect(value(ta, "byte") == [str(byte), "sent"], "waiting PC sent the byte %d" % byte)
    expect(value(tb, "byte") == [str(byte), "received"], "connecting PC received the byte %d" % byte)
    expect(value(ta, "start")[2] == "flipped=%d" % (0 if waiting_first else 1), "waiting PC's view")
    expect(value(tb, "start")[2] == "flipped=%d" % (1 if waiting_first else 0), "connecting PC's view")
    ca, cb = link_codes(ta), link_codes(tb)
    wanted = FORMATION + [END] + [p[2] for p in PLIES]
    expect([c for c, _ in ca] == wanted, "waiting PC's link passed the setup and the seven plies")
    expect([c for c, _ in cb] == wanted, "connecting PC's link passed the same codes in order")
    compared = 0
    for (code, ha), (_, hb) in zip(ca, cb):
        if ha and hb:
            compared += 1
            expect(ha == hb, "boards equal after %d" % code)
    expect(compared >= len(PLIES), "boards compared after every ply (%d comparisons)" % compared)
    expect(value(ta, "decided") == ["1"] and value(tb, "decided") == ["1"],
           "both PCs see the first player win")


def read_record(folder):
    """The one record a game wrote into its records folder: (tags, lines from "setup:" on)."""
    records = os.path.join(folder.path, "records")
    names = sorted(os.listdir(records)) if os.path.isdir(records) else []
    expect(len(names) == 1 and names[0].endswith(".kolrec"),
           "one record in %s (%s)" % (records, names))
    if not names:
        return {}, [], ""
    lines = open(os.path.join(records, names[0]), encoding="utf-8").read().splitlines()
    expect(lines[:1] == ["kolvaro-record 1"], "the record's first line")
    start = lines.index("setup:") if "setup:" in lines else len(lines)
    tags = dict(l.split(": ", 1) for l in lines[1:start] if ": " in l)
    return tags, lines[start:], os.path.join(records, names[0])


def scenario_record(root):
    """Both PCs of a whole match by clicks write the same record: the same setup and actions,
    the actions that passed the link, each side naming itself "human" and the other by its
    address."""
    ga, gb = play_match(root, SEED_WAITING_FIRST)
    ta, body_a, file_a = read_record(ga.folder)
    tb, body_b, file_b = read_record(gb.folder)
    expect(body_a == body_b and len(body_a) > 1, "the setup and action lines are the same on both PCs")
    actions = [int(l.split()[0]) for l in body_a if l and l[0].isdigit() and len(l.split()) >= 2
               and not l.split()[1][0].isdigit()]
    codes = [c for c, _ in link_codes(ga.lines())]
    passed = codes[codes.index(END) + 1:] if END in codes else []
    expect(actions == passed and len(passed) >= 3,
           "the record holds the %d actions that passed the link, in order" % len(passed))
    expect(ta.get("First") == "human" and ta.get("Second") == "online 127.0.0.1",
           "the waiting PC (first) names the connecting one by its address: %s" % ta)
    expect(tb.get("First") == "online 127.0.0.1" and tb.get("Second") == "human",
           "the connecting PC (second) names the waiting one by its address: %s" % tb)
    expect(ta.get("Formation") == "e2e.board", "the waiting PC names its formation")
    decided = value(ga.lines(), "decided")
    expect(ta.get("Result") == tb.get("Result") == ("first" if decided == ["1"] else "*"),
           "both records give the match's result (%s)" % ta.get("Result"))
    # Replayed by the command-line tool, both records end in the same position.
    tool = os.path.join(BUILD, "kolvaro-board")
    out = [subprocess.run([tool, "replay", f], capture_output=True, text=True) for f in (file_a, file_b)]
    expect(all(o.returncode == 0 for o in out), "both records replay: %s" % [o.stderr for o in out])
    expect(out[0].stdout == out[1].stdout and out[0].stdout, "both replay to the same position")


def waiting_game_against_peer(root, name, seed, peer_args, game_plies=(), after=None, exit_after=900):
    """The game waits (seed decides its side); the protocol peer connects."""
    script = Script()
    waiting_prefix(script)
    answer_notices(script)
    side = 1 if seed == SEED_WAITING_FIRST else 0
    if game_plies:
        play_side(script, side, flipped=(side == 0), plies=game_plies)
    if after:
        after(script, side)
    game = Game(root, name, script, seed=seed, exit_after=exit_after,
                screenshots=(exit_after - 5,))
    p = peer(root, name + "-peer", "connect", *peer_args)
    finish_peer(p, name + " peer")
    game.finish()
    return game.lines(), game


def scenario_wire(root):
    """Byte-exact stream for both coin outcomes: 1 + 4(n+1) bytes before the first move."""
    board = RunFolder(root, "formation").board
    for seed, byte in ((SEED_WAITING_FIRST, 1), (SEED_WAITING_SECOND, 0)):
        lines, _ = waiting_game_against_peer(
            root, "wire-%d" % seed, seed,
            ["play", "--board", board, "--byte", str(byte)] +
            ([] if byte else ["--our-move", str(PLIES[0][2])]) +
            (["--their-move", str(PLIES[0][2])] if byte else []),
            game_plies=PLIES[:1] if byte else [])
        expect(value(lines, "byte") == [str(byte), "sent"], "seed %d: byte %d sent" % (seed, byte))


def scenario_faults_waiting(root):
    """The peer breaks the protocol or goes away while the game waits for it or must move."""
    board = RunFolder(root, "formation").board
    second = ["--board", board, "--byte", "0"]
    ply1 = str(PLIES[0][2])

    # The game plays second: the peer is to move and sends what it may not.
    cases = [
        ("ours", ["bad", "--bad", str(move(0, 6, 5, 6, 6))]),  # a Move of the game's pawn
        ("drop", ["bad", "--bad", str(drop(406, 3, 3))]),       # a rook it does not hold
        ("setup", ["bad", "--bad", str(place(306, 1, 3, 3))]),  # a setup code mid-game
        ("garbage", ["garbage"]),
    ]
    for name, args in cases:
        # After the cut, the match goes on here: the game plays the peer's first move itself
        # (shown once; the other cases end soon after the cut).
        def go_on(script, side):
            script.click(500, *NOTICE_OK)  # the notice that invalid data came
            x, y = cell_point(0, 8, flipped=True)
            script.click(600, x, y)
            x, y = cell_point(0, 2, flipped=True)
            script.click(620, x, y)
        lines, game = waiting_game_against_peer(root, "fault-" + name, SEED_WAITING_SECOND,
                                                args + second, after=go_on if name == "ours" else None,
                                                exit_after=700 if name == "ours" else 480)
        expect(value(lines, "ended") == ["invalid"], name + ": the game cut the connection as invalid")
        expect(not any(l[0] == "took" for l in lines), name + ": nothing of the peer reached the board")

    # The peer is to move and hangs up.
    lines, _ = waiting_game_against_peer(root, "fault-cut-peer-to-move", SEED_WAITING_SECOND,
                                         ["cut"] + second, exit_after=500)
    expect(value(lines, "ended") == ["lost"], "peer to move hangs up: the game notices the loss")

    first = ["--board", board, "--byte", "1"]
    # The game is to move when the peer hangs up: noticed at the poll after the game's move.
    lines, _ = waiting_game_against_peer(root, "fault-cut-local-to-move", SEED_WAITING_FIRST,
                                         ["cut"] + first, game_plies=PLIES[:1], exit_after=600)
    expect(value(lines, "ended") == ["lost"], "game to move, peer hangs up: noticed after the move")
    expect(value(lines, "sent") is not None and [l for l in lines if l[0] == "sent"][-1][1] == ply1,
           "the game's own move was applied and sent")

    # The peer sends while the game is to move.
    lines, _ = waiting_game_against_peer(root, "fault-out-of-turn", SEED_WAITING_FIRST,
                                         ["out-of-turn", "--bad", str(move(0, 6, 5, 6, 6))] + first,
                                         game_plies=PLIES[:1], exit_after=600)
    expect(value(lines, "ended") == ["invalid"], "a code out of turn cuts the connection")


def connecting_game_against_peer(root, name, peer_args, exit_after=500, notice_at=F_NOTICES[0]):
    script = Script()
    connecting_prefix(script)
    script.click(notice_at, *NOTICE_OK)  # the notice that ends the attempt
    game = Game(root, name, script, seed=7, exit_after=exit_after, screenshots=(exit_after - 5,))
    p = peer(root, name + "-peer", "wait", *peer_args)
    finish_peer(p, name + " peer")
    game.finish()
    return game.lines(), game


def back_in_lobby_after(lines, key):
    """True when the lobby was opened again after the line starting with `key`."""
    seen = False
    for l in lines:
        if l[0] == key:
            seen = True
        elif seen and l[0] == "lobby":
            return True
    return False


def scenario_faults_connecting(root):
    """The waiting side goes away or breaks the protocol before the match is set up."""
    board = RunFolder(root, "formation").board
    lines, _ = connecting_game_against_peer(root, "cut-before-byte", ["cut-before-byte"])
    expect(value(lines, "byte") is None, "cut before the byte: no match started")
    lines, _ = connecting_game_against_peer(root, "silent-before-byte", ["silent-before-byte"],
                                            exit_after=F_CONNECT + 18 * FPS,
                                            notice_at=F_CONNECT + 17 * FPS)
    expect(value(lines, "byte") is None, "silent before the byte: the wait ended, no match")
    lines, _ = connecting_game_against_peer(root, "cut-mid-setup",
                                            ["cut-mid-setup", "--board", board, "--byte", "1"])
    expect(value(lines, "ended") == ["lost"], "cut mid-setup: the loss is noticed")
    expect(len([l for l in lines if l[0] == "took"]) == 3, "cut mid-setup: the three codes that came")
    expect(back_in_lobby_after(lines, "ended"), "cut mid-setup: back in the lobby")
    lines, _ = connecting_game_against_peer(root, "silent-mid-setup",
                                            ["silent-mid-setup", "--board", board, "--byte", "1"],
                                            exit_after=F_CONNECT + 18 * FPS,
                                            notice_at=F_CONNECT + 17 * FPS)
    expect(value(lines, "ended") == ["silent"], "silent mid-setup: the wait ended")
    expect(back_in_lobby_after(lines, "ended"), "silent mid-setup: back in the lobby")
    lines, _ = connecting_game_against_peer(root, "bad-setup",
                                            ["bad-setup", "--board", board, "--byte", "1",
                                             "--bad", str(move(0, 4, 8, 4, 7))])
    expect(value(lines, "ended") == ["invalid"], "a Move inside the setup cuts the connection")
    expect(back_in_lobby_after(lines, "ended"), "bad setup: back in the lobby")


SCENARIOS = {
    "match": lambda root: (scenario_match(root, SEED_WAITING_FIRST),
                           scenario_match(root, SEED_WAITING_SECOND)),
    "wire": scenario_wire,
    "record": scenario_record,
    "faults-waiting": scenario_faults_waiting,
    "faults-connecting": scenario_faults_connecting,
}


def main():
    # One online test at a time on this machine: the port is shared by every checkout.
    lock = open(os.path.join(tempfile.gettempdir(), "kolvaro-online-11686.lock"), "w")
    fcntl.flock(lock, fcntl.LOCK_EX)
    root = tempfile.mkdtemp(prefix="kolvaro-online-")
    for name in sys.argv[3:]:
        print("== " + name, flush=True)
        SCENARIOS[name](root)
    if failures:
        print("%d failures; files kept in %s" % (len(failures), root))
        return 1
    if os.environ.get("KOLVARO_KEEP_E2E"):
        print("files kept in " + root)
    else:
        shutil.rmtree(root)
    return 0


if __name__ == "__main__":
    sys.exit(main())
