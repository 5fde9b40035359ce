#!/usr/bin/env python3
"""A second PC for the online end-to-end tests, written from the wire protocol alone: one
first-player byte from the waiting PC, the setup as 4-byte little-endian codes ending with
99999999, then one code per move or drop. It plays the protocol to the letter, or breaks it
on purpose, against one running game, on 127.0.0.1 port 11686 only.

usage: online_peer.py connect|wait SCENARIO [options]
Prints what it saw; exit status 0 when everything the scenario expects happened.
"""
import argparse
import socket
import struct
import sys
import time

HOST, PORT = "127.0.0.1", 11686
END = 99999999


def code_bytes(code):
    return struct.pack("<i", code)


def setup_codes_of(path):
    """The codes a waiting PC sends for a .board file: its valid setup records, then the marker."""
    data = open(path, "rb").read()
    codes = []
    for i in range(0, len(data) - len(data) % 4, 4):
        (code,) = struct.unpack("<i", data[i:i + 4])
        if code == END:
            break
        t = code // 10000000 % 10 if code >= 0 else -1
        k = code // 10000 % 1000
        d1, d0 = code // 10 % 10, code % 10
        if t == 2 and d1 != 9 and d0 != 9:
            codes.append(code)
        elif t == 3 and k < 16:
            codes.append(code)
    return codes + [END]


class Peer:
    def __init__(self, sock):
        self.sock = sock
        self.sock.settimeout(None)

    def recv_exact(self, n, timeout):
        """Exactly n bytes, or None when the game closed or fell silent first."""
        self.sock.settimeout(timeout)
        data = b""
        try:
            while len(data) < n:
                chunk = self.sock.recv(n - len(data))
                if not chunk:
                    return None
                data += chunk
        except socket.timeout:
            return None
        return data

    def recv_code(self, timeout):
        data = self.recv_exact(4, timeout)
        return None if data is None else struct.unpack("<i", data)[0]

    def nothing_more(self, seconds):
        """True when no byte arrives within the time (the connection may stay open)."""
        self.sock.settimeout(seconds)
        try:
            chunk = self.sock.recv(1)
            return chunk == b""  # closed by the game: nothing more came either
        except socket.timeout:
            return True

    def closed_by_game(self, timeout):
        """True when the game closes the connection within the time (all data before is read)."""
        end = time.time() + timeout
        while time.time() < end:
            self.sock.settimeout(max(0.05, end - time.time()))
            try:
                chunk = self.sock.recv(4096)
            except socket.timeout:
                return False
            except ConnectionResetError:
                return True
            if not chunk:
                return True
        return False

    def send_codes(self, codes):
        self.sock.sendall(b"".join(code_bytes(c) for c in codes))


def connect(timeout):
    end = time.time() + timeout
    while True:
        try:
            return Peer(socket.create_connection((HOST, PORT), timeout=2))
        except OSError:
            if time.time() > end:
                raise
            time.sleep(0.2)


def listen_once(timeout):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind((HOST, PORT))
    server.listen(1)
    server.settimeout(timeout)
    sock, _ = server.accept()
    server.close()
    return Peer(sock)


failures = []


def expect(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def receive_handshake_and_setup(peer, board_file, expect_byte):
    """As the connecting PC: the byte and the whole setup, checked byte for byte."""
    first = peer.recv_exact(1, 30)
    expect(first is not None, "first-player byte arrives")
    if first is None:
        return None
    if expect_byte is not None:
        expect(first[0] == expect_byte, "first-player byte is %d (got %d)" % (expect_byte, first[0]))
    wanted = setup_codes_of(board_file)
    got = []
    while len(got) < len(wanted):
        code = peer.recv_code(10)
        if code is None:
            break
        got.append(code)
    expect(got == wanted, "setup stream equals the file's %d codes and the marker" % (len(wanted) - 1))
    return first[0], len(wanted)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("role", choices=["connect", "wait"])
    ap.add_argument("scenario")
    ap.add_argument("--board", help="the waiting PC's .board file")
    ap.add_argument("--byte", type=int, help="the first-player byte the game must send")
    ap.add_argument("--our-move", type=int, action="append", default=[],
                    help="a legal code this peer plays on its turn (in order)")
    ap.add_argument("--their-move", type=int, action="append", default=[],
                    help="a code the game must send on its turn (in order)")
    ap.add_argument("--bad", type=int, help="the code sent to break the protocol")
    ap.add_argument("--timeout", type=float, default=60)
    args = ap.parse_args()

    if args.role == "connect":
        peer = connect(args.timeout)
        result = receive_handshake_and_setup(peer, args.board, args.byte)
        if result is None:
            return 1
        byte, ncodes = result
        game_first = byte != 0
        wire = 1 + 4 * ncodes
        if not game_first:
            # We move first: nothing may come before our first move.
            expect(peer.nothing_more(1.5), "exactly %d bytes before the first move" % wire)
        their = list(args.their_move)
        ours = list(args.our_move)
        if game_first and their:
            code = peer.recv_code(30)
            expect(code == their[0], "the game's first move is %s (got %s)" % (their[0], code))
            expect(code is not None, "exactly %d bytes before the first move" % wire)
            their.pop(0)
        # Alternate: our move, then the game's reply.
        while ours:
            peer.send_codes([ours.pop(0)])
            if their:
                code = peer.recv_code(30)
                expect(code == their[0], "the game replies %s (got %s)" % (their[0], code))
                their.pop(0)

        if args.scenario == "play":
            expect(peer.nothing_more(1.0), "no stray bytes")
        elif args.scenario == "bad":
            peer.sock.sendall(struct.pack("<I", args.bad & 0xFFFFFFFF))
            expect(peer.closed_by_game(10), "the game closes the connection after code %d" % args.bad)
        elif args.scenario == "garbage":
            peer.sock.sendall(b"\xde\xad\xbe\xef\x00\x01\x02")
            expect(peer.closed_by_game(10), "the game closes the connection after garbage")
        elif args.scenario == "out-of-turn":
            # The game is to move; we send anyway.
            peer.send_codes([args.bad])
            expect(peer.closed_by_game(30), "the game closes the connection after an out-of-turn code")
        elif args.scenario == "cut":
            peer.sock.close()
            expect(True, "connection cut by the peer")
            return 1 if failures else 0
        elif args.scenario == "hold":
            expect(peer.closed_by_game(args.timeout), "the game closes the connection")
        peer.sock.close()
    else:
        peer = listen_once(args.timeout)
        expect(True, "the game connected")
        if args.scenario == "cut-before-byte":
            peer.sock.close()
        elif args.scenario == "silent-before-byte":
            expect(peer.closed_by_game(25), "the game gives up waiting for the byte")
        elif args.scenario in ("cut-mid-setup", "silent-mid-setup", "bad-setup", "flood-setup"):
            peer.sock.sendall(bytes([args.byte if args.byte is not None else 1]))
            codes = setup_codes_of(args.board)[:3]
            peer.send_codes(codes)
            if args.scenario == "cut-mid-setup":
                peer.sock.close()
            elif args.scenario == "silent-mid-setup":
                expect(peer.closed_by_game(25), "the game gives up on a silent setup")
            elif args.scenario == "bad-setup":
                peer.sock.sendall(struct.pack("<I", args.bad & 0xFFFFFFFF))
                expect(peer.closed_by_game(10), "the game closes the connection after setup code %d" % args.bad)
        elif args.scenario == "play":
            # As the waiting PC: byte, setup, then alternate moves.
            peer.sock.sendall(bytes([args.byte]))
            peer.send_codes(setup_codes_of(args.board))
            ours, their = list(args.our_move), list(args.their_move)
            peer_first = args.byte != 0
            while ours or their:
                if peer_first and ours:
                    peer.send_codes([ours.pop(0)])
                peer_first = True
                if their:
                    code = peer.recv_code(30)
                    expect(code == their[0], "the game plays %s (got %s)" % (their[0], code))
                    their.pop(0)
            expect(peer.nothing_more(1.0), "no stray bytes")
        if args.scenario != "cut-before-byte" and args.scenario != "cut-mid-setup":
            peer.sock.close()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
