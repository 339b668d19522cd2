#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_progbar: operation sequences in the target's
encoding (a selector byte, then its arguments), from the demo's large bar to
the documented errors.

    python3 fuzz/make_progbar_corpus.py [OUTDIR]   (default fuzz/corpus/progbar)
"""
import os
import struct
import sys

# Selectors, as fuzz_progbar.cpp numbers them.
VALUE, MIN, MAX, MARGIN, BOUNDS, DIRECTION, MAPMODE, GRADIENT, GRID, COLOR, COLORMAP = range(11)
INNER, OUTER, SCHEME, ANGLE, DECIMALS, POSX, POSY, ALIGN, TEXTVISIBLE, FONT, PICTURE, VISIBLE, HANDLER = range(11, 24)
BUSY, TEXTFORMAT, SCALE = range(24, 27)

LEFT, TOP, RIGHT, BOTTOM = range(4)
COLOR_MIN, COLOR_MAX, COLOR_BACK, COLOR_MARGIN, COLOR_GRID = range(5)
UP, DOWN, LEFTWARD, RIGHTWARD = range(4)


def number(v):
    """A small whole number (mode 0) or any double (mode 1)."""
    if isinstance(v, int) and -128 <= v <= 127:
        return bytes((0, v & 0xFF))
    return bytes((1,)) + struct.pack("<d", v)


def edge(index):
    """Mode 2: inf, -inf, NaN, 1e308, -1e308, -0.0, 1e11, 5e-324, 100, 0.5."""
    return bytes((2, index))


def i16(v):
    return struct.pack("<h", v)


def i32(v):
    return struct.pack("<i", v)


def op(selector, *args):
    return bytes((selector,)) + b"".join(args)


def margin(which, v):
    return op(MARGIN, bytes((which,)), bytes((1, v & 0xFF)) if -128 <= v <= 127 else bytes((0,)) + i32(v))


def bounds(left, top, w, h):
    return op(BOUNDS, bytes((left // 2 & 0xFF, top & 0xFF)), i16(w), i16(h))


def color(which, c):
    return op(COLOR, bytes((which,)), i32(c))


def demo_pbar1():
    """The demo's PBar1: 433 x 289, gradient over a picture, frames, 45 degree text."""
    return b"".join([
        bounds(0, 0, 433, 289),
        op(PICTURE, bytes((1, 0))),
        color(COLOR_BACK, 0x000080), color(COLOR_GRID, 0x800000), color(COLOR_MARGIN, 0xC0C0C0),
        color(COLOR_MIN, 0x00FF00), color(COLOR_MAX, 0x00FFFF),
        op(FONT, bytes((0,)), i16(-30), bytes((0, 0))),
        op(FONT, bytes((1,)), i16(0), bytes((3, 0))),
        op(FONT, bytes((2,)), i16(0), bytes((0, 0))),
        op(OUTER, bytes((3,))), op(INNER, bytes((2,))),
        margin(BOTTOM, 14), margin(LEFT, 24), margin(RIGHT, 8), margin(TOP, 38),
        op(MAX, number(100)), op(DIRECTION, bytes((RIGHTWARD,))), op(GRADIENT, bytes((1,))),
        op(ALIGN, bytes((2,))), op(ANGLE, bytes((0,)), i16(45)),
        op(POSX, i16(216)), op(POSY, i16(160)), op(VALUE, number(70)),
        op(HANDLER, bytes((1, 2)), b" %"),
    ])


def small_bars():
    """PBar2 and PBar3 of the demo: tall, upward, grid, turned and decimal text."""
    return b"".join([
        bounds(0, 0, 25, 289), op(MAX, number(500.0)), op(DIRECTION, bytes((UP,))), op(GRID, bytes((1, 10))),
        op(INNER, bytes((0,))), margin(TOP, 80), op(ANGLE, bytes((0,)), i16(90)), op(ALIGN, bytes((1,))),
        op(POSX, i16(12)), op(POSY, i16(6)), op(VALUE, number(350.0)),
        bounds(4, 2, 41, 289), op(GRADIENT, bytes((1,))), margin(LEFT, 29), margin(TOP, 20), op(GRID, bytes((1, 0))),
        op(DECIMALS, bytes((0, 1))), op(ANGLE, bytes((0,)), i16(0)),
    ])


def every_direction_and_mode():
    ops = [bounds(2, 3, 120, 40), op(GRADIENT, bytes((1,))), op(GRID, bytes((1, 7)))]
    for d in (UP, DOWN, LEFTWARD, RIGHTWARD):
        for mode in range(3):
            ops += [op(DIRECTION, bytes((d,))), op(MAPMODE, bytes((mode,))), op(VALUE, number(d * 40 - 20))]
    return b"".join(ops)


def max_equals_min():
    """Max = Min: EZeroDivide, then EInvalidOp once Value = Min as well."""
    return b"".join([op(MAX, number(0)), op(VALUE, number(5)), op(VALUE, number(0))])


def too_large():
    """Bitmaps past the limits: EOutOfResources."""
    return b"".join([bounds(0, 0, 0x7FFC, 20), bounds(0, 0, 20, -0x7FFF), op(VALUE, number(50))])


def extremes():
    return b"".join([
        op(VALUE, edge(6)), op(VALUE, edge(0)), op(MIN, edge(1)), op(MIN, number(0)),
        margin(LEFT, -1000000000), margin(RIGHT, 2147483647), margin(TOP, -128), op(VALUE, edge(3)),
        op(ANGLE, bytes((1,)), i32(-7)), op(DECIMALS, bytes((1,)), i32(99)), op(COLORMAP, bytes((0,)), i16(512), i32(-2147483633)),
        color(COLOR_MARGIN, -2147483633), op(SCHEME, bytes((1,))), op(OUTER, bytes((4,))), op(INNER, bytes((5,))),
    ])


def nested_handler():
    """A handler that writes the bar while it paints."""
    return b"".join([op(HANDLER, bytes((2,)), i16(90)), op(VALUE, number(30)), op(HANDLER, bytes((1, 4)), b"\xff\xfe%s")])


def busy_and_formats():
    """The busy block in every direction over odd geometry, and value-text formats."""
    ops = [bounds(2, 3, 120, 40), op(GRADIENT, bytes((1,))), op(GRID, bytes((1, 3))), op(BUSY, bytes((1, 0)))]
    for d in (UP, DOWN, LEFTWARD, RIGHTWARD):
        ops += [op(DIRECTION, bytes((d,))), op(BUSY, bytes((1, 37))), op(BUSY, bytes((1, 13)))]
    ops += [op(MAX, number(0)), margin(LEFT, 2147483647), op(BUSY, bytes((1, 60))), op(BUSY, bytes((0, 0))),
            op(TEXTFORMAT, bytes((9,)), b"%p %% %x%"), op(MAX, number(100)), op(BUSY, bytes((1, 2)))]
    return b"".join(ops)


def corpus():
    return {
        "demo_pbar1": demo_pbar1(),
        "demo_small_bars": small_bars(),
        "directions_and_modes": every_direction_and_mode(),
        "max_equals_min": max_equals_min(),
        "too_large": too_large(),
        "extremes": extremes(),
        "nested_handler": nested_handler(),
        "invisible": op(VISIBLE, bytes((0,))) + op(VALUE, number(40)),
        "busy_and_formats": busy_and_formats(),
        "demo_pbar1_at_scale_2": op(SCALE, bytes((2,))) + demo_pbar1(),
        "too_large_at_scale_4": op(SCALE, bytes((4,))) + too_large() + bounds(0, 0, 20000, 10) + op(VALUE, number(9)),
    }


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "progbar")
    os.makedirs(out, exist_ok=True)
    for name, data in corpus().items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
