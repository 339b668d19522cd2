#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_font_layout: small GSUB, GPOS and GDEF tables
in the target's encoding (the lengths of the GSUB and GPOS tables, big-endian
16-bit, then the three tables one after the other).

    python3 fuzz/make_font_layout_corpus.py [OUTDIR]   (default fuzz/corpus/font_layout)
"""
import os
import struct
import sys


def u16(*values):
    return b"".join(struct.pack(">H", v) for v in values)


def coverage(*glyphs):
    return u16(1, len(glyphs), *glyphs)


def coverage_range(first, last):
    return u16(2, 1, first, last, 0)


def ligatures(cov):
    return u16(1, 6, 0) + cov


def single_by_list(cov):
    return u16(2, 6, 0) + cov


def extension(kind, subtable):
    return u16(1, kind) + struct.pack(">I", 8) + subtable


def chained(backtrack, inputs):
    return u16(3, 1, 14, 1, 14 + len(backtrack), 0, 0) + backtrack + inputs


def pairs(cov):
    return u16(1, 10, 0, 0, 0) + cov


def mark_to_base(marks, bases):
    return u16(1, 12, 12 + len(marks), 0, 0, 0) + marks + bases


def layout(features, lookups, required=0xFFFF):
    """features: [(tag, [lookup indexes])]; lookups: [(type, subtable)]."""
    scripts = u16(1) + b"latn" + u16(8) + u16(4, 0) + u16(0, required, len(features))
    scripts += u16(*range(len(features)))
    records, tables = b"", b""
    end = 2 + 6 * len(features)
    for tag, indexes in features:
        records += tag.encode() + u16(end + len(tables))
        tables += u16(0, len(indexes), *indexes)
    feature_list = u16(len(features)) + records + tables
    offsets, bodies = b"", b""
    end = 2 + 2 * len(lookups)
    for kind, subtable in lookups:
        offsets += u16(end + len(bodies))
        bodies += u16(kind, 0, 1, 8) + subtable
    lookup_list = u16(len(lookups)) + offsets + bodies
    header = u16(1, 0, 10, 10 + len(scripts), 10 + len(scripts) + len(feature_list))
    return header + scripts + feature_list + lookup_list


def gdef(class_def):
    return u16(1, 0, 12, 0, 0, 0) + class_def


def repeated_offsets(repeats, first, last):
    """One feature naming one lookup, that lookup naming one subtable, its
    coverage holding one range: each repeats times, quadratic to follow
    name by name."""
    scripts = u16(1) + b"latn" + u16(8) + u16(4, 0) + u16(0, 0xFFFF, 1, 0)
    features = u16(1) + b"ccmp" + u16(8) + u16(0, repeats) + u16(*([0] * repeats))
    lookups = u16(1, 4) + u16(1, 0, repeats) + u16(*([6 + 2 * repeats] * repeats))
    lookups += u16(1, 6, 0) + u16(2, repeats) + u16(first, last, 0) * repeats
    header = u16(1, 0, 10, 10 + len(scripts), 10 + len(scripts) + len(features))
    return header + scripts + features + lookups


def overlapping_coverages(count):
    """Count subtables naming Count coverages that start one range apart in
    one run of ranges, each reading Count of them."""
    scripts = u16(1) + b"latn" + u16(8) + u16(4, 0) + u16(0, 0xFFFF, 1, 0)
    features = u16(1) + b"ccmp" + u16(8) + u16(0, 1, 0)
    subtables, ranges = 6 + 2 * count, 6 + 8 * count
    lookups = u16(1, 4) + u16(1, 0, count) + u16(*[subtables + 6 * i for i in range(count)])
    lookups += b"".join(u16(1, ranges - subtables, 0) for i in range(count))
    lookups += u16(2, count, 2) * (2 * count)
    header = u16(1, 0, 10, 10 + len(scripts), 10 + len(scripts) + len(features))
    return header + scripts + features + lookups


def seed(gsub=b"", gpos=b"", gdef_table=b""):
    return u16(len(gsub), len(gpos)) + gsub + gpos + gdef_table


SEEDS = {
    "ligature": seed(layout([("liga", [0])], [(4, ligatures(coverage(3, 4)))])),
    "off_feature": seed(layout([("smcp", [0]), ("ss01", [0])], [(4, ligatures(coverage(3)))])),
    "required": seed(layout([("smcp", [0])], [(4, ligatures(coverage(5)))], required=0)),
    "extension_range": seed(layout([("calt", [0])], [(7, extension(1, single_by_list(coverage_range(2, 5))))])),
    "chained": seed(layout([("calt", [0])], [(6, chained(coverage(1), coverage(8)))])),
    "positioning": seed(gpos=layout([("kern", [0]), ("mark", [1])],
                                    [(2, pairs(coverage(1, 2))), (4, mark_to_base(coverage(17), coverage(1, 2)))])),
    "gpos_extension": seed(gpos=layout([("mark", [0])], [(9, extension(4, mark_to_base(coverage(3), coverage(4))))])),
    "gdef_list": seed(gdef_table=gdef(u16(1, 2, 3, 1, 3, 1))),
    "gdef_ranges": seed(gdef_table=gdef(u16(2, 2, 0, 4, 3, 250, 260, 3))),
    "all_three": seed(layout([("liga", [0])], [(4, ligatures(coverage(4)))]),
                      layout([("dist", [0])], [(2, pairs(coverage(255, 256)))]), gdef(u16(1, 8, 1, 3))),
    "variations": seed(u16(1, 1, 14, 0, 0) + struct.pack(">I", 20) + bytes(8)),
    # Names repeated many times over, and structures that overlap: bounded work.
    "repeated_offsets": seed(repeated_offsets(2000, 0, 0xFFFF)),
    "overlapping_coverages": seed(overlapping_coverages(200)),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "font_layout")
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
