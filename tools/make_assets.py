#!/usr/bin/env python3
"""Writes the viewer's two pictures, byte for byte the same on every run.

viewer/assets/window.ico  the window's icon: one 32 x 32 image, 16 colours, 766 bytes
viewer/assets/tray.gif    the picture handed to the notification area: GIF89a, 1024 x 768, 12973 bytes

Both files are committed; run this script again (python3 tools/make_assets.py) only to redraw them.
Standard library only.
"""

import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "viewer", "assets")

# The standard 16-colour Windows palette, as (red, green, blue), in its usual order.
PALETTE = [
    (0x00, 0x00, 0x00),  # 0 black
    (0x80, 0x00, 0x00),  # 1 dark red
    (0x00, 0x80, 0x00),  # 2 dark green
    (0x80, 0x80, 0x00),  # 3 olive
    (0x00, 0x00, 0x80),  # 4 navy
    (0x80, 0x00, 0x80),  # 5 purple
    (0x00, 0x80, 0x80),  # 6 teal
    (0xC0, 0xC0, 0xC0),  # 7 silver
    (0x80, 0x80, 0x80),  # 8 grey
    (0xFF, 0x00, 0x00),  # 9 red
    (0x00, 0xFF, 0x00),  # 10 green
    (0xFF, 0xFF, 0x00),  # 11 yellow
    (0x00, 0x00, 0xFF),  # 12 blue
    (0xFF, 0x00, 0xFF),  # 13 magenta
    (0x00, 0xFF, 0xFF),  # 14 cyan
    (0xFF, 0xFF, 0xFF),  # 15 white
]
BLACK, DARK_RED, DARK_GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, GREEN, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(8, 16)

ICON_SIZE = 32
ICON_FILE_BYTES = 766
GIF_WIDTH, GIF_HEIGHT = 1024, 768
GIF_FILE_BYTES = 12973


# --------------------------------------------------------------------------------------------------------------------
# Window icon: a small television set

# One character per pixel, top row first; '.' is transparent.
TV_LEGEND = {
    ".": None, "k": BLACK, "r": DARK_RED, "g": GREY, "s": SILVER,
    "W": WHITE, "Y": YELLOW, "C": CYAN, "G": GREEN, "M": MAGENTA, "R": RED, "B": BLUE, "n": NAVY,
}

TV_PICTURE = [
    "......s.................s.......",
    ".....sgs...............sgs......",
    "......sk...............ks.......",
    ".......k..............k.........",
    "........k............k..........",
    ".........k..........k...........",
    "..........k........k............",
    "...........k......k.............",
    "............kkkkkk..............",
    "...........kggggggk.............",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
    ".krrrrrrrrrrrrrrrrrrrrrrrrrrrrk.",
    ".krkkkkkkkkkkkkkkkkkkkkkrrrrrrk.",
    ".krkkWWWYYYCCCGGGMMMRRkkrrsssrk.",
    ".krkWWWWYYYCCCGGGMMMRRBkrskkgsk.",
    ".krkWWWWYYYCCCGGGMMMRRBkrskkgsk.",
    ".krkWWWWYYYCCCGGGMMMRRBkrrggsrk.",
    ".krkWWWWYYYCCCGGGMMMRRBkrrrrrrk.",
    ".krkWWWWYYYCCCGGGMMMRRBkrrsssrk.",
    ".krkWWWWYYYCCCGGGMMMRRBkrskkgsk.",
    ".krkWWWWYYYCCCGGGMMMRRBkrskkgsk.",
    ".krkWWWWYYYCCCGGGMMMRRBkrrggsrk.",
    ".krkWWWWYYYCCCGGGMMMRRBkrrrrrrk.",
    ".krkBBBBkkkMMMkkkCCCkkWkrkkkkrk.",
    ".krkBBBBkkkMMMkkkCCCkkWkrrrrrrk.",
    ".krknnnnWWWWnnnnkkkkkkkkrkkkkrk.",
    ".krkknnnWWWWnnnnkkkkkkkkrrrrrrk.",
    ".krkkkkkkkkkkkkkkkkkkkkkrkkkkrk.",
    ".krrrrrrrrrrrrrrrrrrrrrrrrrrrrk.",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
    "...kkkk..................kkkk...",
    "...kkkk..................kkkk...",
]


def icon_pixels():
    """Returns rows (top first) of palette indices, None where the icon is transparent."""
    assert len(TV_PICTURE) == ICON_SIZE
    rows = []
    for line in TV_PICTURE:
        assert len(line) == ICON_SIZE, line
        rows.append([TV_LEGEND[ch] for ch in line])
    return rows


def make_icon():
    rows = icon_pixels()
    bottom_up = list(reversed(rows))

    colour_bits = bytearray()
    for row in bottom_up:
        indices = [BLACK if p is None else p for p in row]  # transparent pixels are black under a set mask bit
        for x in range(0, ICON_SIZE, 2):
            colour_bits.append((indices[x] << 4) | indices[x + 1])

    and_mask = bytearray()
    for row in bottom_up:
        bits = 0
        for p in row:
            bits = (bits << 1) | (1 if p is None else 0)
        and_mask += bits.to_bytes(ICON_SIZE // 8, "big")

    palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in PALETTE)
    info_header = struct.pack(
        "<IiiHHIIiiII",
        40,                 # biSize
        ICON_SIZE,          # biWidth
        ICON_SIZE * 2,      # biHeight: colour image and AND mask together
        1,                  # biPlanes
        4,                  # biBitCount
        0,                  # biCompression: BI_RGB
        len(colour_bits),   # biSizeImage
        0, 0,               # biXPelsPerMeter, biYPelsPerMeter
        0, 0,               # biClrUsed, biClrImportant
    )
    image = info_header + palette + bytes(colour_bits) + bytes(and_mask)

    header = struct.pack("<HHH", 0, 1, 1)  # reserved, type icon, one image
    image_offset = len(header) + 16
    entry = struct.pack("<BBBBHHII", ICON_SIZE, ICON_SIZE, 4, 0, 0, 0, len(image), image_offset)
    data = header + entry + image
    assert len(image) == 744 and len(data) == ICON_FILE_BYTES, (len(image), len(data))
    return data


# --------------------------------------------------------------------------------------------------------------------
# Tray picture: a banner of colour bands and blocks

def banner_row(y):
    """Returns row y of the banner as palette indices."""
    w = GIF_WIDTH
    if y < 32 or y >= GIF_HEIGHT - 32:          # navy borders top and bottom
        return [NAVY] * w
    if y < 440:                                 # test-card colour bars
        bars = [WHITE, YELLOW, CYAN, GREEN, MAGENTA, RED, BLUE, BLACK]
        return [bars[x * len(bars) // w] for x in range(w)]
    if y < 472:                                 # the same bars in the dark shades
        bars = [BLACK, NAVY, DARK_RED, PURPLE, DARK_GREEN, TEAL, OLIVE, GREY]
        return [bars[x * len(bars) // w] for x in range(w)]
    if y < 520:                                 # one row of black and white 48-pixel squares
        return [WHITE if (x // 48) % 2 == 0 else BLACK for x in range(w)]
    if y < 552:                                 # a ramp through the sixteen colours
        return [x * 16 // w for x in range(w)]
    stripes = [RED, YELLOW, GREEN, CYAN, BLUE, MAGENTA]
    return [stripes[(y - 552) // 32 % len(stripes)]] * w   # full-width stripes, 32 rows each


def lzw_encode(pixels, min_code_size):
    """GIF's variable-width LZW: codes packed least significant bit first."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    acc = 0
    nbits = 0

    def emit(code, width):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    def fresh_table():
        return {(None, i): i for i in range(clear)}

    table = fresh_table()
    next_code = end + 1
    width = min_code_size + 1
    emit(clear, width)

    prefix = None
    for p in pixels:
        key = (prefix, p)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix if prefix is not None else p, width)
        if next_code == 4096:
            # The table is full: start again rather than run on with a frozen table.
            emit(clear, width)
            table = fresh_table()
            next_code = end + 1
            width = min_code_size + 1
        else:
            table[key] = next_code
            # A decoder widens its codes one step behind us, once the code just made no longer fits.
            if next_code == (1 << width) and width < 12:
                width += 1
            next_code += 1
        prefix = table[(None, p)]

    if prefix is not None:
        emit(prefix, width)
        # The decoder counts a table entry for this last code too before it reads the end code.
        if next_code < 4096 and next_code == (1 << width) and width < 12:
            width += 1
    emit(end, width)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def lzw_decode(data, min_code_size, limit):
    """A plain decoder used to prove the encoder's output before it is written."""
    clear = 1 << min_code_size
    end = clear + 1
    pos = 0
    acc = 0
    nbits = 0
    width = min_code_size + 1
    table = None
    prev = None
    out = []

    def read(w):
        nonlocal pos, acc, nbits
        while nbits < w:
            acc |= data[pos] << nbits
            pos += 1
            nbits += 8
        code = acc & ((1 << w) - 1)
        acc >>= w
        nbits -= w
        return code

    while True:
        code = read(width)
        if code == clear:
            table = [(i,) for i in range(clear)] + [None, None]
            width = min_code_size + 1
            prev = None
            continue
        if code == end:
            break
        if prev is None:
            entry = table[code]
        else:
            if code < len(table):
                entry = table[code]
                table.append(table[prev] + (entry[0],))
            elif code == len(table):
                entry = table[prev] + (table[prev][0],)
                table.append(entry)
            else:
                raise ValueError("code %d past the table (%d)" % (code, len(table)))
            if len(table) == (1 << width) and width < 12:
                width += 1
        out.extend(entry)
        prev = code
        if len(out) > limit:
            raise ValueError("more pixels than the image holds")
    return out, pos


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def comment_extension(text_bytes):
    return b"\x21\xFE" + sub_blocks(text_bytes)


def comment_of_length(total, note):
    """A comment extension of exactly `total` bytes that starts with `note` (total >= 3, and not 4)."""
    payload_room = total - 3                   # introducer, label and terminator
    if payload_room == 0:
        return b"\x21\xFE\x00"
    assert payload_room >= 2, "a sub-block needs its count byte and at least one byte"
    # Split payload_room into sub-blocks of (1 + n) bytes, 1 <= n <= 255.
    sizes = []
    while payload_room > 0:
        take = min(256, payload_room)
        if payload_room - take == 1:           # would leave a lone count byte: give the last block one byte less
            take -= 1
        sizes.append(take - 1)
        payload_room -= take
    text = (note + b" " * sum(sizes))[:sum(sizes)]
    out = bytearray(b"\x21\xFE")
    pos = 0
    for n in sizes:
        out.append(n)
        out += text[pos:pos + n]
        pos += n
    out.append(0)
    assert len(out) == total
    return bytes(out)


def make_gif():
    min_code_size = 4
    pixels = []
    for y in range(GIF_HEIGHT):
        pixels.extend(banner_row(y))
    compressed = lzw_encode(pixels, min_code_size)
    decoded, used = lzw_decode(compressed, min_code_size, len(pixels))
    assert decoded == pixels and used == len(compressed), "LZW round trip failed"

    head = bytearray(b"GIF89a")
    # Logical screen: size, global colour table of 16 entries at 8 bits per primary, background 0, square pixels.
    head += struct.pack("<HHBBB", GIF_WIDTH, GIF_HEIGHT, 0x80 | (7 << 4) | 3, 0, 0)
    head += b"".join(bytes(c) for c in PALETTE)
    image = bytearray(b"\x2C")
    image += struct.pack("<HHHHB", 0, 0, GIF_WIDTH, GIF_HEIGHT, 0)
    image.append(min_code_size)
    image += sub_blocks(compressed)
    trailer = b"\x3B"

    room = GIF_FILE_BYTES - len(head) - len(image) - len(trailer)
    assert room >= 3 and room != 4, "the banner compresses to %d bytes too many" % (3 - room)
    comment = comment_of_length(room, b"Quorvane viewer tray banner, 1024 x 768, 16 colours.")
    data = bytes(head + image + comment + trailer)
    assert len(data) == GIF_FILE_BYTES, len(data)
    return data, len(compressed)


def write(name, data):
    path = os.path.join(ASSETS, name)
    with open(path, "wb") as f:
        f.write(data)
    print("%s: %d bytes" % (os.path.relpath(path, ROOT), len(data)))


def main():
    os.makedirs(ASSETS, exist_ok=True)
    write("window.ico", make_icon())
    gif, lzw_bytes = make_gif()
    write("tray.gif", gif)
    print("  LZW image data: %d bytes" % lzw_bytes)
    return 0


if __name__ == "__main__":
    sys.exit(main())
