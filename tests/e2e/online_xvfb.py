#!/usr/bin/env python3
"""Two copies of the real game binary (kolvaro, no options) on one X display: one picks a
formation and waits, the other connects to 127.0.0.1; both answer the notices and the first
player makes a move that the other copy must show. Driven with xdotool, seen through xwd.
Run under Xvfb (see online_xvfb.sh): usage online_xvfb.py BUILD SOURCE"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import online_e2e as e2e  # noqa: E402  (formation, positions, expect)

BUILD = os.path.abspath(sys.argv[1])
GAME = os.path.join(BUILD, "kolvaro")
ORIGINS = {"a": (0, 0), "b": (850, 0)}


def run(*args, timeout=20):
    return subprocess.run(list(args), capture_output=True, text=True, timeout=timeout)


def grab(path=None):
    """The whole screen as rows of (r, g, b); also written as PNG when a path is given."""
    data = subprocess.run(["xwd", "-root", "-silent"], capture_output=True, timeout=20).stdout
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    bpp, bytes_per_line, ncolors = header[11], header[12], header[19]
    byte_order = header[7]
    masks = header[14:17]
    offset = header_size + ncolors * 12
    size = bpp // 8  # rows may be padded beyond width * size
    assert size in (3, 4) and bytes_per_line >= width * size, "unexpected screen layout %s" % (header,)
    shifts = [m.bit_length() - 8 for m in masks]
    order = "little" if byte_order == 0 else "big"
    rows = []
    for y in range(height):
        base = offset + y * bytes_per_line
        row = []
        for x in range(width):
            v = int.from_bytes(data[base + x * size: base + x * size + size], order)
            row.append(((v & masks[0]) >> shifts[0], (v & masks[1]) >> shifts[1], (v & masks[2]) >> shifts[2]))
        rows.append(row)
    if path:
        raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)
        chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
    return rows


def dark_at(rows, who, x, y):
    """True when the cell centred on (x, y) in copy `who` holds a black chess piece: a large
    share of very dark pixels (a shogi piece is light with thin strokes, an empty cell wood)."""
    ox, oy = ORIGINS[who]
    dark = total = 0
    for dy in range(-20, 21, 2):
        for dx in range(-20, 21, 2):
            total += 1
            dark += sum(rows[oy + y + dy][ox + x + dx]) < 150
    return dark / total > 0.2


def region(rows, who, x, y):
    """The pixels of the cell centred on (x, y) in copy `who`."""
    ox, oy = ORIGINS[who]
    return [rows[oy + y + dy][ox + x + dx] for dy in range(-28, 29, 2) for dx in range(-28, 29, 2)]


def click(who, x, y, pause=0.6):
    ox, oy = ORIGINS[who]
    run("xdotool", "mousemove", "--sync", str(ox + x), str(oy + y))
    time.sleep(0.15)
    run("xdotool", "click", "1")
    time.sleep(pause)


def window_of(pid):
    end = time.time() + 30
    while time.time() < end:
        out = run("xdotool", "search", "--onlyvisible", "--pid", str(pid)).stdout.split()
        if out:
            return out[-1]
        time.sleep(0.3)
    return None


def main():
    root = tempfile.mkdtemp(prefix="kolvaro-xvfb-")
    procs = {}
    try:
        for who in ("a", "b"):
            folder = e2e.RunFolder(root, who)
            log = open(os.path.join(root, who + ".log"), "w")
            procs[who] = subprocess.Popen([GAME], cwd=folder.path, stdout=log, stderr=subprocess.STDOUT)
            window = window_of(procs[who].pid)
            e2e.expect(window is not None, "copy %s opened its window" % who)
            if window is None:
                return 1
            run("xdotool", "windowmove", "--sync", window, *map(str, ORIGINS[who]))
            procs[who].window = window
        time.sleep(2)

        # a: title -> online -> wait -> the formation -> start: now listening.
        for point in (e2e.PLAY, e2e.ONLINE, e2e.WAIT, e2e.FIRST_FILE, e2e.START):
            click("a", *point, pause=1.0)
        # b: title -> online -> connect, type the address, Enter.
        for point in (e2e.PLAY, e2e.ONLINE, e2e.CONNECT):
            click("b", *point, pause=1.0)
        run("xdotool", "windowfocus", "--sync", procs["b"].window)
        run("xdotool", "type", "--delay", "50", "127.0.0.1")
        run("xdotool", "key", "Return")
        time.sleep(3)
        grab(os.path.join(root, "1-connected.png"))

        # Both answer "接続しました" and "あなたは先攻です" / "あなたは後攻です".
        for _ in range(2):
            click("a", *e2e.NOTICE_OK, pause=0.2)
            click("b", *e2e.NOTICE_OK, pause=0.8)
        rows = grab(os.path.join(root, "2-started.png"))

        # The first player's view is not turned: its rook stands bottom left.
        first = [w for w in ("a", "b") if dark_at(rows, w, *e2e.cell_point(0, 8, False))]
        second = [w for w in ("a", "b") if dark_at(rows, w, *e2e.cell_point(0, 8, True))]
        e2e.expect(len(first) == 1 and len(second) == 1 and first != second,
                   "one copy plays first (view upright), the other second (view turned)")
        if len(first) != 1 or len(second) != 1:
            return 1
        f, s = first[0], second[0]
        before = region(rows, s, *e2e.cell_point(0, 2, True))

        # The first player's rook takes the silver; the other copy shows it.
        click(f, *e2e.cell_point(0, 8, False), pause=0.5)
        click(f, *e2e.cell_point(0, 2, False), pause=2.0)
        rows = grab(os.path.join(root, "3-moved.png"))
        e2e.expect(not dark_at(rows, f, *e2e.cell_point(0, 8, False)), "first player's copy: the rook has left")
        e2e.expect(not dark_at(rows, s, *e2e.cell_point(0, 8, True)), "second player's copy: the rook has left")
        after = region(rows, s, *e2e.cell_point(0, 2, True))
        change = sum(abs(a - b) for pa, pb in zip(before, after) for a, b in zip(pa, pb)) / (3 * len(after))
        e2e.expect(change > 20, "second player's copy: the silver's cell shows the rook (change %.0f)" % change)
    finally:
        for who, proc in procs.items():
            if proc.poll() is None:
                proc.terminate()  # as closing the window: the game ends normally
            try:
                status = proc.wait(timeout=15)
            except subprocess.TimeoutExpired:
                proc.kill()
                status = "hung"
            e2e.expect(status == 0, "copy %s ended normally (status %s)" % (who, status))
    if e2e.failures or os.environ.get("KOLVARO_KEEP_E2E"):
        print("files kept in " + root)
    else:
        shutil.rmtree(root)
    return 1 if e2e.failures else 0


if __name__ == "__main__":
    sys.exit(main())
