#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_bitmap: small Windows bitmaps of every bit
depth and compression the reader meets, so the fuzzer starts inside each
decoding path.

    python3 fuzz/make_bitmap_corpus.py [OUTDIR]   (default fuzz/corpus/bitmap)
"""
import os
import struct
import sys

W, H = 5, 3  # odd width: every row needs padding


def pixel(x, y):
    """A colour per pixel, (r, g, b)."""
    return ((x * 60) & 0xFF, (y * 100) & 0xFF, ((x + y) * 40) & 0xFF)


def pad(row):
    return row + b"\0" * (-len(row) % 4)


def file_header(info, palette, data):
    offset = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset)


def info_header(bpp, compression=0, height=H, data_size=0, colors=0, size=40):
    return struct.pack("<IiiHHIIiiII", size, W, height, 1, bpp, compression, data_size, 2835, 2835, colors, 0)


def bitmap(bpp, rows, compression=0, palette=b"", colors=0, top_down=False, masks=b""):
    """rows: top row first; written bottom-up unless top_down."""
    ordered = rows if top_down else rows[::-1]
    data = b"".join(ordered) if compression in (1, 2) else b"".join(pad(r) for r in ordered)
    info = info_header(bpp, compression, -H if top_down else H, len(data), colors) + masks
    return file_header(info, palette, data) + info + palette + data


def palette_of(count):
    return b"".join(struct.pack("<BBBB", (i * 37) & 0xFF, (i * 91) & 0xFF, (i * 13) & 0xFF, 0) for i in range(count))


def indexed_rows(bpp):
    count = 1 << bpp
    rows = []
    for y in range(H):
        indices = [(x + 2 * y) % count for x in range(W)]
        bits = "".join(format(i, "0%db" % bpp) for i in indices)
        bits += "0" * (-len(bits) % 8)
        rows.append(bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8)))
    return rows


def rgb_rows(bpp):
    rows = []
    for y in range(H):
        row = b""
        for x in range(W):
            r, g, b = pixel(x, y)
            if bpp == 24:
                row += bytes((b, g, r))
            elif bpp == 32:
                row += bytes((b, g, r, 0))
            else:  # 16: x1r5g5b5
                row += struct.pack("<H", ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))
        rows.append(row)
    return rows


def rle8_rows():
    # Per row: an encoded run, an absolute run, end of line; end of bitmap last.
    rows = [bytes((2, y, 0, 3, 1, 2, 3, 0)) + b"\0\0" for y in range(H)]
    return rows[:-1] + [rows[-1][:-2] + b"\0\1"]


def rle4_rows():
    rows = [bytes((3, 0x12, 0, 2, 0x34, 0)) + b"\0\0" for _ in range(H)]
    return rows[:-1] + [rows[-1][:-2] + b"\0\1"]


def core_header_bitmap(bpp):
    """OS/2 BITMAPCOREHEADER: 16-bit sizes, three-byte palette entries."""
    if bpp == 8:
        palette = b"".join(bytes(((i * 37) & 0xFF, (i * 91) & 0xFF, (i * 13) & 0xFF)) for i in range(256))
        rows = [bytes((x + y) % 256 for x in range(W)) for y in range(H)]
    else:
        palette = b""
        rows = rgb_rows(24)
    data = b"".join(pad(r) for r in rows[::-1])
    info = struct.pack("<IHHHH", 12, W, H, 1, bpp)
    return file_header(info, palette, data) + info + palette + data


def bitfields(bpp, masks):
    rows = []
    for y in range(H):
        row = b""
        for x in range(W):
            r, g, b = pixel(x, y)
            if bpp == 16:  # r5g6b5
                row += struct.pack("<H", ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))
            else:
                row += struct.pack("<I", (r << 16) | (g << 8) | b)
        rows.append(row)
    return bitmap(bpp, rows, compression=3, masks=struct.pack("<III", *masks))


def v5_header_bitmap():
    rows = rgb_rows(32)
    data = b"".join(rows[::-1])
    info = info_header(32, 3, H, len(data), size=124)
    info += struct.pack("<IIII", 0xFF0000, 0xFF00, 0xFF, 0)  # masks, alpha included
    info += b"BGRs" + b"\0" * 36 + b"\0" * 12  # sRGB; end points and gamma unused
    info += struct.pack("<IIII", 4, 0, 0, 0)  # intent, profile offset and size, reserved
    assert len(info) == 124
    return file_header(info, b"", data) + info + data


def sized(width, height, bpp, compression, palette, data):
    """A bitmap whose header declares width x height, whatever data holds."""
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, compression, len(data), 2835, 2835, 0, 0)
    return file_header(info, palette, data) + info + palette + data


def corpus():
    return {
        "1bpp.bmp": bitmap(1, indexed_rows(1), palette=palette_of(2), colors=2),
        "4bpp.bmp": bitmap(4, indexed_rows(4), palette=palette_of(16), colors=16),
        "8bpp.bmp": bitmap(8, indexed_rows(8), palette=palette_of(256), colors=256),
        "8bpp_rle8.bmp": bitmap(8, rle8_rows(), compression=1, palette=palette_of(256), colors=256),
        "4bpp_rle4.bmp": bitmap(4, rle4_rows(), compression=2, palette=palette_of(16), colors=16),
        "16bpp_555.bmp": bitmap(16, rgb_rows(16)),
        "16bpp_565_bitfields.bmp": bitfields(16, (0xF800, 0x07E0, 0x001F)),
        "24bpp.bmp": bitmap(24, rgb_rows(24)),
        "24bpp_top_down.bmp": bitmap(24, rgb_rows(24), top_down=True),
        "32bpp.bmp": bitmap(32, rgb_rows(32)),
        "32bpp_bitfields.bmp": bitfields(32, (0xFF0000, 0xFF00, 0xFF)),
        "32bpp_v5_header.bmp": v5_header_bitmap(),
        "core_header_24bpp.bmp": core_header_bitmap(24),
        "core_header_8bpp.bmp": core_header_bitmap(8),
        "truncated_24bpp.bmp": bitmap(24, rgb_rows(24))[:-7],
        # Run-length data that ends early, skips with a delta or runs past the
        # row's end: the pixels it leaves are black.
        "8bpp_rle8_ends_early.bmp": bitmap(8, [b"", b"", bytes((4, 1, 0, 0))], compression=1,
                                           palette=palette_of(256), colors=256),
        "8bpp_rle8_delta.bmp": bitmap(8, [b"", b"", bytes((1, 1, 0, 2, 2, 1, 9, 2, 0, 0x40, 1, 2, 3, 4))],
                                      compression=1, palette=palette_of(256), colors=256),
        "4bpp_rle4_absolute.bmp": bitmap(4, [b"", b"", bytes((0, 7, 0x12, 0x34, 0x56, 0x70, 0, 1))],
                                         compression=2, palette=palette_of(16), colors=16),
        "16bpp_555_extremes.bmp": sized(3, 1, 16, 0, b"", struct.pack("<HHHH", 0x7FFF, 0x4210, 0x8000, 0)),
        # Sizes refused before decoding.
        "refused_rle8_8192x8192_in_1k.bmp": sized(8192, 8192, 8, 1, palette_of(256), b"\0\0" * 512),
        "refused_rle8_65536x1024.bmp": sized(65536, 1024, 8, 1, palette_of(256), b"\0\0" * 512),
        "refused_row_size_overflow.bmp": sized(0x7FFFFFFF, 0x7FFFFFFF, 32, 0, b"", b"\0" * 64),
    }


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "bitmap")
    os.makedirs(out, exist_ok=True)
    for name, data in corpus().items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
