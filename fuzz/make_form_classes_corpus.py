#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_form_classes: operation streams in the
target's encoding (an operation byte, then its arguments). Classes and
properties are picked by a byte modulo their number in the registry, so the
seeds walk the selector bytes rather than name classes: one seed per class
selector writing every property selector in turn, a few nested ones, and the
root form alone.

    python3 fuzz/make_form_classes_corpus.py [OUTDIR]   (default fuzz/corpus/form_classes)
"""
import os
import sys

# Operation bytes, as fuzz_form_classes.cpp reads them (the byte modulo 8).
PROPERTY, OPEN, CLOSE = 0, 5, 7
CLASSES = 16     # selectors 0..15 reach each class while there are at most 16
PROPERTIES = 48  # likewise for the properties of one class


def prop(selector, how, index):
    """A property write; for numbers `how` below 9 picks a value at a limit."""
    return bytes((PROPERTY, selector, how, index))


def every_property(seed):
    return b"".join(prop(p, (seed + p) % 9, (seed * 7 + p * 3) % 256) for p in range(PROPERTIES))


def corpus():
    seeds = {}
    for c in range(CLASSES):
        seeds[f"class_{c:02d}"] = bytes((OPEN, c)) + every_property(c)
    seeds["root_only"] = every_property(3)
    # A child inside a child inside a child, each with a few limits.
    nested = b""
    for depth, c in enumerate((2, 5, 9)):
        nested += bytes((OPEN, c)) + b"".join(prop(p, 0, depth + p) for p in range(6))
    seeds["nested"] = nested + bytes((CLOSE, CLOSE, CLOSE))
    # Siblings of every class, each sized by the first properties.
    siblings = b""
    for c in range(CLASSES // 2):
        siblings += bytes((OPEN, c)) + prop(0, 15, 40) + prop(1, 15, 20) + prop(2, 15, 80) + prop(3, 15, 30)
        siblings += bytes((CLOSE,))
    seeds["siblings"] = siblings
    return seeds


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "form_classes")
    os.makedirs(out, exist_ok=True)
    for name, data in corpus().items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
