#!/usr/bin/env python3
"""Writes the volume shaper's seven gain curves as WAV files.

    python3 tools/gain_curves/gain_curves.py OUTPUT_DIR

writes classic.wav, punch.wav, quick.wav, short.wav, shorter.wav, tight.wav
and tighter.wav (shapes 0 to 6) into OUTPUT_DIR; the build embeds them.

Each curve is one pass of a gain envelope, 44,100 frames long: it falls from
its first sample to a low point, stays low for a while, rises to full gain,
holds it to about 99 % of the pass and falls back in the last per cent to
where it started, so that the end joins the start. The shapes are given below
as knots (position as a fraction of the pass, gain); between knots the curve
is a monotone cubic (Fritsch-Carlson), so it never overshoots a knot and
each stretch between two knots is monotone. A knot may carry its own slopes,
in gain per pass, for the left and the right side, where a corner is wanted
(a low point with no flat bottom, the sharp start of the closing fall).

Each WAV file is exactly 176,480 bytes: the RIFF header, a 28-byte JUNK
chunk, the 16-byte fmt chunk (PCM, 2 channels, 44.1 kHz, 16 bits) and
176,400 bytes of samples, both channels alike, between 0 and 32,767.

Only the Python standard library is used.
"""

import argparse
import os
import struct
import sys

FRAMES = 44100
SAMPLE_RATE = 44100
CHANNELS = 2
FULL_SCALE = 32768
JUNK_BYTES = 28
FILE_BYTES = 176480

# The last frame's position: the curve closes on the first sample one frame later.
END = (FRAMES - 1) / FRAMES

# (file name, knots), by shape index. A knot is (x, y) or (x, y, left slope,
# right slope) with None for a slope the interpolation chooses.
CURVES = [
    ("classic.wav", [
        (0.0, 0.392), (0.01, 0.003), (0.014, 0.0, -2.0, 0.0), (0.1, 0.0), (0.2, 0.07), (0.3, 0.44),
        (0.311, 0.5), (0.4, 0.9), (0.465, 0.99), (0.5, 1.0),
        (0.9925, 1.0, 0.0, -250.0), (0.995, 0.79), (0.9975, 0.59), (0.999, 0.47), (END, 0.394)]),
    ("punch.wav", [
        (0.0, 0.13), (0.01, 0.08), (0.02, 0.07), (0.05, 0.04), (0.081, 0.018, -0.5, 0.5),
        (0.1, 0.03), (0.2, 0.4), (0.223, 0.5), (0.3, 0.79), (0.4, 0.98), (0.422, 0.99), (0.5, 1.0),
        (0.99, 1.0, 0.0, -120.0), (0.9925, 0.77), (0.995, 0.54), (0.9975, 0.31), (0.999, 0.18), (END, 0.131)]),
    ("quick.wav", [
        (0.0, 0.137), (0.01, 0.07), (0.02, 0.06), (0.05, 0.02), (0.058, 0.013, -0.5, 0.5),
        (0.1, 0.13), (0.192, 0.5), (0.2, 0.53), (0.3, 0.84), (0.4, 0.98), (0.414, 0.99), (0.5, 1.0),
        (0.9951, 1.0, 0.0, -300.0), (0.9975, 0.54), (0.999, 0.27), (END, 0.139)]),
    ("short.wav", [
        (0.0, 0.07), (0.01, 0.003), (0.019, 0.0, -0.9, 0.0), (0.03, 0.0), (0.05, 0.01), (0.1, 0.08),
        (0.178, 0.5), (0.2, 0.64), (0.3, 0.94), (0.369, 0.99), (0.4, 1.0),
        (0.995, 1.0, 0.0, -400.0), (0.9975, 0.5), (0.999, 0.2), (END, 0.071)]),
    ("shorter.wav", [
        (0.0, 0.066), (0.008, 0.007, -2.0, 0.2), (0.02, 0.01), (0.05, 0.05), (0.1, 0.4), (0.105, 0.5),
        (0.2, 0.97), (0.225, 0.99), (0.3, 1.0),
        (0.995, 1.0, 0.0, -400.0), (0.9975, 0.5), (0.999, 0.2)]),
    ("tight.wav", [
        (0.0, 0.244), (0.01, 0.02), (0.02, 0.004), (0.048, 0.0, -0.4, 0.0), (0.1, 0.0), (0.2, 0.05), (0.3, 0.36),
        (0.318, 0.5), (0.4, 0.86), (0.5, 0.96), (0.568, 0.99), (0.65, 1.0),
        (0.99, 1.0), (0.9925, 0.9902), (0.995, 0.74), (0.9975, 0.49), (0.999, 0.34), (END, 0.246)]),
    ("tighter.wav", [
        (0.0, 0.062), (0.01, 0.003), (0.019, 0.0, -0.9, 0.0), (0.1, 0.0), (0.2, 0.01), (0.3, 0.36), (0.311, 0.5),
        (0.4, 0.97), (0.424, 0.99), (0.5, 1.0),
        (0.99, 1.0), (0.9925, 0.9902), (0.995, 0.66), (0.9975, 0.33), (0.999, 0.13), (END, 0.063)]),
]


def knot_slopes(xs, ys):
    """Fritsch-Carlson slopes for a closed curve: the point after the last
    knot is the first one again, one pass later."""
    n = len(xs)
    px = xs + [xs[0] + 1.0]
    py = ys + [ys[0]]
    secants = [(py[i + 1] - py[i]) / (px[i + 1] - px[i]) for i in range(n)]
    slopes = []
    for i in range(n):
        before, after = secants[i - 1], secants[i]
        if before * after <= 0.0:
            slopes.append(0.0)
        else:
            # Weighted harmonic mean: monotone and no overshoot.
            h0 = px[i] - px[i - 1] if i > 0 else px[0] + 1.0 - px[n - 1]
            h1 = px[i + 1] - px[i]
            w1, w2 = 2 * h1 + h0, h1 + 2 * h0
            slopes.append((w1 + w2) / (w1 / before + w2 / after))
    return slopes


def curve_values(knots):
    xs = [k[0] for k in knots]
    ys = [k[1] for k in knots]
    auto = knot_slopes(xs, ys)
    left = [k[2] if len(k) > 2 and k[2] is not None else auto[i] for i, k in enumerate(knots)]
    right = [k[3] if len(k) > 3 and k[3] is not None else auto[i] for i, k in enumerate(knots)]

    px = xs + [1.0]
    py = ys + [ys[0]]
    pl = left + [left[0]]

    values = []
    segment = 0
    for frame in range(FRAMES):
        x = frame / FRAMES
        while x >= px[segment + 1]:
            segment += 1
        h = px[segment + 1] - px[segment]
        t = (x - px[segment]) / h
        m0, m1 = right[segment] * h, pl[segment + 1] * h
        y0, y1 = py[segment], py[segment + 1]
        t2, t3 = t * t, t * t * t
        y = (2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * y1 + (t3 - t2) * m1
        # Stay between the two knots: the given slopes could overshoot them.
        y = min(max(y, min(y0, y1)), max(y0, y1))
        values.append(min(FULL_SCALE - 1, max(0, round(y * FULL_SCALE))))
    return values


def wav_bytes(samples):
    data = bytearray()
    for s in samples:
        data += struct.pack("<hh", s, s)
    fmt = struct.pack("<HHIIHH", 1, CHANNELS, SAMPLE_RATE, SAMPLE_RATE * CHANNELS * 2, CHANNELS * 2, 16)
    body = b"WAVE"
    body += b"JUNK" + struct.pack("<I", JUNK_BYTES) + bytes(JUNK_BYTES)
    body += b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"data" + struct.pack("<I", len(data)) + bytes(data)
    out = b"RIFF" + struct.pack("<I", len(body)) + body
    if len(out) != FILE_BYTES:
        raise ValueError(f"a table came out {len(out)} bytes, not {FILE_BYTES}")
    return out


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output_dir", help="where to write the seven WAV files")
    args = parser.parse_args(argv)

    os.makedirs(args.output_dir, exist_ok=True)
    for file_name, knots in CURVES:
        path = os.path.join(args.output_dir, file_name)
        with open(path + ".tmp", "wb") as f:
            f.write(wav_bytes(curve_values(knots)))
        os.replace(path + ".tmp", path)


if __name__ == "__main__":
    sys.exit(main())
