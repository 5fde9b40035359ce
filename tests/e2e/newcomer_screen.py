#!/usr/bin/env python3
"""Screen helper for the newcomer end-to-end test: grabs an X window into a PNG (through libX11,
no extra packages) and compares regions of two grabs.

  newcomer_screen.py grab WINDOW_ID OUT.png
  newcomer_screen.py differ A.png B.png X Y W H    -> fraction of pixels that differ, 0..1
  newcomer_screen.py spread A.png X Y W H          -> number of distinct colours in the region
"""
import ctypes
import ctypes.util
import struct
import sys
import zlib


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int)] + [("rest", ctypes.c_byte * 256)]


def grab(window, out):
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                         ctypes.POINTER(XWindowAttributes)]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    attributes = XWindowAttributes()
    x11.XGetWindowAttributes(display, window, ctypes.byref(attributes))
    width, height = attributes.width, attributes.height
    image = x11.XGetImage(display, window, 0, 0, width, height, 0xFFFFFFFF, 2).contents
    if image.bits_per_pixel != 32:
        sys.exit("unexpected pixel format %d" % image.bits_per_pixel)
    rows = []
    for y in range(height):
        line = ctypes.string_at(ctypes.addressof(image.data.contents) + y * image.bytes_per_line,
                                width * 4)
        rgb = bytearray(width * 3)
        rgb[0::3] = line[2::4]
        rgb[1::3] = line[1::4]
        rgb[2::3] = line[0::4]
        rows.append(bytes(rgb))
    write_png(out, width, height, rows)


def write_png(path, width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\x00" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw)))
        f.write(chunk(b"IEND", b""))


def read_png(path):
    """Reads the 8-bit RGB, unfiltered PNGs that write_png makes."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3 + 1
    return width, height, [raw[y * stride + 1:(y + 1) * stride] for y in range(height)]


def pixels(path, x, y, w, h):
    _, _, rows = read_png(path)
    return [tuple(rows[j][i * 3:i * 3 + 3]) for j in range(y, y + h) for i in range(x, x + w)]


def main(argv):
    if argv[1] == "grab":
        grab(int(argv[2], 0), argv[3])
    elif argv[1] == "differ":
        x, y, w, h = map(int, argv[4:8])
        a, b = pixels(argv[2], x, y, w, h), pixels(argv[3], x, y, w, h)
        print("%.3f" % (sum(p != q for p, q in zip(a, b)) / len(a)))
    elif argv[1] == "spread":
        x, y, w, h = map(int, argv[3:7])
        print(len(set(pixels(argv[2], x, y, w, h))))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
