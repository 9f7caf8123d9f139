#!/usr/bin/env python3
"""Writes the background SVG of a Tarnwell editor from a short JSON description.

    python3 tools/artwork/tarnwell_artwork.py background.json -o background.svg

The build runs it when a plug-in names the description instead of an SVG:
    tarnwell_add_plugin(... ARTWORK IMAGE <name> resources/background.json 1600 800)

Every editor of the suite is drawn by this one script, so the panel, the knob
faces, the scales and the type are the same everywhere; a plug-in only chooses
its size, its title, its accent colour and where its knobs are:

    {
      "editor":  [800, 400],            editor size in points
      "scale":   2,                     artwork pixels per point
      "title":   "Halvenna Analog Chorus",
      "maker":   "Tarnwell",
      "accent":  "#5ec4b6",             optional, defaults to the suite's teal
      "knobs": [                        the slider bounds given to setBounds()
        {"caption": "Depth", "bounds": [79, 82, 174, 174]},
        ...
      ],
      "section": 284,                   optional: y where the lower, darker band starts
      "waves":   [276, 134, 248, 80],   optional: a detuned-sine motif in this box
      "steps":   [300, 185, 200, 100],  optional: a sine and its coarsely quantised
                                        copy in this box
      "decimate": [40, 100, 270, 190],  optional: a waveform, the few samples kept
                                        of it and the held line through them, in
                                        this box
      "textbox": "above",               optional: where the value boxes sit,
                                        "above" (the default), "right" or "none"
      "slices":  {"input":  [40, 197, 160, 90],   optional: a steady wave, and
                  "output": [450, 197, 160, 90]}  its copy gated into slices
      "labels":  [                      optional: captions for controls other than
        {"text": "Sync", "at": [537, 363]}  knobs (a button), left-aligned on this baseline
      ],
      "retune":  [40, 90, 300, 200],    optional: a sung pitch line and its copy
                                        pulled onto a grid of notes, in this box
      "keyboard": {                     optional: a keyboard drawn under rows of
        "naturals": 369,                note buttons: the y of the buttons on the
        "sharps": 342,                  white keys and of those on the black keys,
        "button": 15,                   the buttons' size, and per octave the x of
        "octaves": [[432, 440, ...]]    its twelve buttons, C to B
      }
    }

A knob may name its own "textbox" ("above", "right" or "none"), which wins
over the editor's. A knob without a text box ("none") takes the whole bounds
for its dial; it may name the editable label the editor shows its value in,
"valuebox": [x, y, w, h], which gets the same dark well. A knob drawn by a
look-and-feel of its own gives its dial rule: the dial's radius is the bounds
less a 10-point margin divided by "radius_divisor" (default 2), the thumb's
radius "line_ratio" of that (default 0.5), at most "max_line" points
(default 8; null for no limit). "ticks" sets the number of scale ticks
(default 11), one per step for a knob of a few choices.

An editor that draws its knobs and value labels itself sets "faces": false:
each knob then gets only a soft shadow under its bounds and its caption
centred below them, and no face, scale or value-box well. With "disc" as well
(a colour), each such knob is a filled disc of that colour across its bounds,
less a one-point margin, with the scale ticks around it: for knobs whose
look-and-feel draws only the position dot.

The knobs are JUCE rotary sliders with an 80 x 20 text box above them (or to
their right), drawn with the default look-and-feel whose outline and fill are
made transparent: only the white thumb dot and the value box show over the
artwork. Each knob face is centred on the dial JUCE computes from the bounds,
large enough to carry the thumb, with the scale ticks around it on the rotary
arc; the value box gets a dark well behind it so its white text stays
readable.

Palette and type scale (editor points; the artwork is drawn at `scale`):
    panel      #262b31 -> #1b1f23 top to bottom, lower band #16191c
    hairline   #0d0f11 with a #ffffff0d highlight under it
    text       #e9e5dc primary, #8d949c secondary
    wells      #0e1012 behind the value boxes
    knob cap   #4a515a -> #23272c, lit rim, centre #3a4047 -> #2a2e34
    ticks      #8a929b, the two ends and (of an odd count) the middle in the
               accent colour
    keys       #d6d2c9 -> #b9b5ad white keys, #121417 -> #262a2f black keys
    title      22 pt Inter Semi Bold (first word) + Light (the rest)
    maker      10 pt Inter Semi Bold, tracked 0.3 em
    captions   11 pt (dials of 120 pt or more) or 9 pt Inter Semi Bold,
               upper case, tracked 0.14 em

Only the Python standard library is used. The layout is checked: a caption
that leaves the editor or runs into a value box or another knob is an error.
"""

import argparse
import json
import math
import os
import sys
from xml.sax.saxutils import escape

FONT = "Inter, 'DejaVu Sans', sans-serif"

PANEL_TOP = "#262b31"
PANEL_BOTTOM = "#1b1f23"
BAND = "#16191c"
HAIRLINE = "#0d0f11"
TEXT = "#e9e5dc"
TEXT_DIM = "#8d949c"
TICK = "#8a929b"
WELL = "#0e1012"
DEFAULT_ACCENT = "#5ec4b6"

# JUCE's rotary slider: default arc, and the text box layout and dial of
# LookAndFeel_V2::getSliderLayout and LookAndFeel_V4::drawRotarySlider.
ROTARY_START = 1.2 * math.pi
ROTARY_END = 2.8 * math.pi
TEXT_BOX_W, TEXT_BOX_H = 80, 20
TEXT_BOX_POSITIONS = ("above", "right", "none")
DIAL_MARGIN = 10
TICKS = 11
TICK_LENGTH = 3.0
LARGE_DIAL = 120  # dials at least this wide get the larger caption
DISC_TICK_LENGTH = 4.0


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


class Knob:
    def __init__(self, caption, bounds, textbox="above", face=True, disc=None, valuebox=None,
                 radius_divisor=2.0, line_ratio=0.5, max_line=8.0, ticks=TICKS):
        self.caption = caption.upper()
        self.x, self.y, self.w, self.h = bounds
        self.face = face
        self.disc = disc
        self.ticks = ticks
        if not face:
            # The editor draws a disc filling the bounds (or the artwork does,
            # in `disc`); the caption goes under it.
            self.box = (self.x, self.y, 0, 0)
            self.cx, self.cy = self.x + self.w / 2, self.y + self.h / 2
            self.cap = self.tick_out = min(self.w, self.h) / 2
            if disc is not None:
                self.cap = min(self.w, self.h) / 2 - 1
                self.tick_in = self.cap + 3
                self.tick_out = self.tick_in + DISC_TICK_LENGTH
            self.large = self.w >= LARGE_DIAL
            self.caption_size = 11.0 if self.large else 9.0
            return

        if textbox not in TEXT_BOX_POSITIONS:
            raise ValueError(f"{self.caption}: textbox must be one of {', '.join(TEXT_BOX_POSITIONS)}, not {textbox!r}")
        if ticks < 2:
            raise ValueError(f"{self.caption}: a scale needs at least two ticks")

        if textbox == "none":
            # NoTextBox: the dial takes the whole bounds; the value, if shown,
            # is in a label of the editor's own.
            self.box = tuple(valuebox) if valuebox else (self.x, self.y, 0, 0)
            box_h = 0
            dial = (self.x, self.y, self.w, self.h)
        elif textbox == "right":
            # TextBoxRight: the box keeps 30 points of width for the dial,
            # sits at the right edge, centred vertically; the dial is what is
            # left to its left.
            box_w = max(0, min(TEXT_BOX_W, self.w - 30))
            box_h = max(0, min(TEXT_BOX_H, self.h))
            self.box = (self.x + self.w - box_w, self.y + (self.h - box_h) // 2, box_w, box_h)
            dial = (self.x, self.y, self.w - box_w, self.h)
        else:
            box_w = max(0, min(TEXT_BOX_W, self.w))
            box_h = max(0, min(TEXT_BOX_H, self.h - 15))
            self.box = (self.x + (self.w - box_w) // 2, self.y, box_w, box_h)
            dial = (self.x, self.y + box_h, self.w, self.h - box_h)

        dial_w = max(0, dial[2] - 2 * DIAL_MARGIN)
        dial_h = max(0, dial[3] - 2 * DIAL_MARGIN)
        self.cx = dial[0] + dial[2] / 2
        self.cy = dial[1] + dial[3] / 2
        radius = min(dial_w, dial_h) / radius_divisor
        line = radius * line_ratio if max_line is None else min(max_line, radius * line_ratio)
        self.thumb_path = radius - line / 2  # where the thumb's centre travels
        self.thumb = line                     # the thumb dot's radius

        self.cap = self.thumb_path + self.thumb + 0.75
        self.tick_in = self.cap + 1.75
        # The scale stops short of the value box beside the dial.
        if textbox == "right":
            self.tick_out = min(self.tick_in + TICK_LENGTH, self.box[0] - self.cx - 0.5)
        elif textbox == "above":
            self.tick_out = min(self.tick_in + TICK_LENGTH, self.cy - (self.y + box_h) - 0.5)
        else:
            self.tick_out = self.tick_in + TICK_LENGTH
            if self.box[2] > 0 and rect_hits_circle(self.box, self.cx, self.cy, self.tick_out + 0.5):
                raise ValueError(f"{self.caption}: the scale runs into its value box")
        if self.tick_out - self.tick_in < 1.5:
            where = "beside" if textbox == "right" else "under"
            raise ValueError(f"{self.caption}: no room for the scale {where} its value box")

        self.large = 2 * radius >= LARGE_DIAL
        self.caption_size = 11.0 if self.large else 9.0

    def caption_box(self):
        size = self.caption_size
        tracking = 0.14 * size
        width = len(self.caption) * 0.70 * size + tracking * (len(self.caption) - 1)
        baseline = self.cy + self.cap + 5.0 + 0.73 * size
        return (self.cx - width / 2, baseline - 0.73 * size, width, 0.73 * size), baseline, tracking


def polar(cx, cy, r, angle):
    """A point at `angle` clockwise from 12 o'clock, as JUCE measures it."""
    return cx + r * math.sin(angle), cy - r * math.cos(angle)


def rects_overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def rect_hits_circle(rect, cx, cy, r):
    nx = min(max(cx, rect[0]), rect[0] + rect[2])
    ny = min(max(cy, rect[1]), rect[1] + rect[3])
    return (nx - cx) ** 2 + (ny - cy) ** 2 < r * r


def check_layout(knobs, width, height):
    problems = []
    for k in knobs:
        rect, _, _ = k.caption_box()
        if rect[0] < 0 or rect[1] < 0 or rect[0] + rect[2] > width or rect[1] + rect[3] > height - 4:
            problems.append(f"caption {k.caption} leaves the editor")
        for other in knobs:
            if rects_overlap(rect, other.box):
                problems.append(f"caption {k.caption} runs into the value box of {other.caption}")
            if other is not k and rect_hits_circle(rect, other.cx, other.cy, other.tick_out):
                problems.append(f"caption {k.caption} runs into the knob {other.caption}")
    return problems


def scale_svg(k, accent):
    out = []
    for i in range(k.ticks):
        angle = ROTARY_START + i * (ROTARY_END - ROTARY_START) / (k.ticks - 1)
        # The ends, and the middle where a tick sits there.
        major = i in (0, k.ticks - 1) or (k.ticks % 2 == 1 and i == k.ticks // 2)
        p, q = polar(k.cx, k.cy, k.tick_in, angle), polar(k.cx, k.cy, k.tick_out, angle)
        out.append(f'<line x1="{fmt(p[0])}" y1="{fmt(p[1])}" x2="{fmt(q[0])}" y2="{fmt(q[1])}" '
                   f'stroke="{accent if major else TICK}" stroke-width="{1.4 if major else 1.1}" stroke-linecap="round"/>')
    return out


def disc_svg(k, accent):
    """A filled disc in the knob's colour, lit from above, with its scale."""
    cx, cy, r = fmt(k.cx), fmt(k.cy), k.cap
    return scale_svg(k, accent) + [
        f'<circle cx="{cx}" cy="{fmt(k.cy + 2)}" r="{fmt(r + 3)}" fill="url(#shadow)"/>',
        f'<circle cx="{cx}" cy="{cy}" r="{fmt(r)}" fill="{k.disc}"/>',
        f'<circle cx="{cx}" cy="{cy}" r="{fmt(r)}" fill="url(#discshade)"/>',
        f'<circle cx="{cx}" cy="{cy}" r="{fmt(r - 0.6)}" fill="none" stroke="url(#rim)" stroke-width="1.2"/>',
        caption_svg(k)]


def knob_svg(k, accent):
    cx, cy = fmt(k.cx), fmt(k.cy)
    out = []
    if not k.face:
        if k.disc is not None:
            return disc_svg(k, accent)
        return out + [f'<circle cx="{cx}" cy="{fmt(k.cy + 1.5)}" r="{fmt(k.cap + 2.5)}" fill="url(#shadow)"/>',
                      caption_svg(k)]

    bx, by, bw, bh = k.box
    if bw > 0 and bh > 0:
        out.append(f'<rect x="{bx}" y="{by}" width="{bw}" height="{bh}" fill="{WELL}"/>')

    # The scale, on the panel around the cap.
    out.extend(scale_svg(k, accent))

    # The cap: a soft shadow, the body, a rim light and, on large knobs, a
    # recessed centre inside the thumb's path.
    r = k.cap
    out.append(f'<circle cx="{cx}" cy="{fmt(k.cy + 1.5)}" r="{fmt(r + 2.5)}" fill="url(#shadow)"/>')
    out.append(f'<circle cx="{cx}" cy="{cy}" r="{fmt(r)}" fill="url(#cap)"/>')
    out.append(f'<circle cx="{cx}" cy="{cy}" r="{fmt(r - 0.5)}" fill="none" stroke="url(#rim)" stroke-width="1"/>')
    inner = k.thumb_path - k.thumb - 2.5
    if inner > 0.45 * r:
        out.append(f'<circle cx="{cx}" cy="{cy}" r="{fmt(inner)}" fill="url(#face)"/>')
        out.append(f'<circle cx="{cx}" cy="{cy}" r="{fmt(inner)}" fill="none" stroke="#000000" stroke-opacity="0.45" stroke-width="0.8"/>')
        out.append(f'<circle cx="{cx}" cy="{fmt(k.cy + 0.6)}" r="{fmt(inner + 0.2)}" fill="none" stroke="#ffffff" stroke-opacity="0.06" stroke-width="0.6"/>')

    out.append(caption_svg(k))
    return out


def caption_svg(k):
    _, baseline, tracking = k.caption_box()
    return (f'<text x="{fmt(k.cx)}" y="{fmt(baseline)}" text-anchor="middle" '
            f'font-size="{fmt(k.caption_size)}" font-weight="600" letter-spacing="{fmt(tracking)}" '
            f'fill="{TEXT}">{escape(k.caption)}</text>')


def waves_svg(box, accent):
    x, y, w, h = box
    out = []
    for i, opacity in enumerate((0.8, 0.45, 0.25)):
        cycles = 2.5 * (1 + 0.07 * i)
        phase = 0.55 * i
        points = []
        for s in range(161):
            u = s / 160
            envelope = math.sin(math.pi * u) ** 1.5
            py = y + h / 2 - (h / 2 - 1) * envelope * math.sin(2 * math.pi * cycles * u + phase)
            points.append(f"{fmt(x + w * u)} {fmt(py)}")
        out.append(f'<path d="M{" L".join(points)}" fill="none" stroke="{accent}" '
                   f'stroke-opacity="{opacity}" stroke-width="1.3" stroke-linejoin="round"/>')
    return out


def label_svg(label, width, height):
    """A caption in the knobs' small style, for a control that is not a knob."""
    text = label["text"].upper()
    x, y = label["at"]
    size = 9.0
    tracking = 0.14 * size
    right = x + len(text) * 0.70 * size + tracking * (len(text) - 1)
    if x < 0 or y - 0.73 * size < 0 or right > width or y > height - 4:
        raise ValueError(f"label {text} leaves the editor")
    return [f'<text x="{fmt(x)}" y="{fmt(y)}" font-size="{fmt(size)}" font-weight="600" '
            f'letter-spacing="{fmt(tracking)}" fill="{TEXT}">{escape(text)}</text>']


def steps_svg(box, accent):
    x, y, w, h = box
    out = []
    levels = 4  # steps above and below the centre line
    for i in range(-levels, levels + 1):
        ly = y + h / 2 - (h / 2 - 1) * i / levels
        out.append(f'<rect x="{fmt(x)}" y="{fmt(ly - 0.25)}" width="{fmt(w)}" height="0.5" fill="#ffffff" '
                   f'fill-opacity="{0.07 if i == 0 else 0.03}"/>')

    def wave(u):
        return math.sin(math.pi * u) ** 1.5 * math.sin(2 * math.pi * 2 * u)

    smooth = [f"{fmt(x + w * s / 160)} {fmt(y + h / 2 - (h / 2 - 1) * wave(s / 160))}" for s in range(161)]
    out.append(f'<path d="M{" L".join(smooth)}" fill="none" stroke="{accent}" stroke-opacity="0.3" '
               f'stroke-width="1.1" stroke-linejoin="round"/>')

    # Sample and hold, truncated toward zero as the crusher does.
    holds = 28
    points = []
    for s in range(holds):
        level = math.trunc(wave((s + 0.5) / holds) * levels)
        py = fmt(y + h / 2 - (h / 2 - 1) * level / levels)
        points.append(f"{fmt(x + w * s / holds)} {py}")
        points.append(f"{fmt(x + w * (s + 1) / holds)} {py}")
    out.append(f'<path d="M{" L".join(points)}" fill="none" stroke="{accent}" stroke-opacity="0.85" '
               f'stroke-width="1.5" stroke-linejoin="miter"/>')
    return out


def decimate_svg(box, accent):
    """A waveform (dim), the few samples a sample-rate reducer keeps of it
    (dots on stems) and the held line through them (accent)."""
    x, y, w, h = box
    mid = y + h / 2
    amp = h / 2 - 4
    out = []
    for i in range(-2, 3):
        ly = mid - amp * i / 2
        out.append(f'<rect x="{fmt(x)}" y="{fmt(ly - 0.25)}" width="{fmt(w)}" height="0.5" fill="#ffffff" '
                   f'fill-opacity="{0.07 if i == 0 else 0.03}"/>')

    def wave(u):
        return math.sin(math.pi * u) ** 1.2 * (0.78 * math.sin(2 * math.pi * 2.2 * u) + 0.22 * math.sin(2 * math.pi * 7.3 * u + 0.6))

    def point(u, v):
        return f"{fmt(x + w * u)} {fmt(mid - amp * v)}"

    smooth = [point(s / 240, wave(s / 240)) for s in range(241)]
    out.append(f'<path d="M{" L".join(smooth)}" fill="none" stroke="{TEXT_DIM}" stroke-opacity="0.45" '
               f'stroke-width="1.1" stroke-linejoin="round"/>')

    # Every kept sample held until the next one.
    kept = 19
    samples = [(k / kept, wave(k / kept)) for k in range(kept + 1)]
    held = []
    for (u, v), (next_u, _) in zip(samples, samples[1:]):
        held += [point(u, v), point(next_u, v)]
    out.append(f'<path d="M{" L".join(held)}" fill="none" stroke="{accent}" stroke-opacity="0.9" '
               f'stroke-width="1.6" stroke-linejoin="miter"/>')
    for u, v in samples:
        px, py = x + w * u, mid - amp * v
        out.append(f'<rect x="{fmt(px - 0.3)}" y="{fmt(min(py, mid))}" width="0.6" height="{fmt(abs(py - mid))}" '
                   f'fill="{accent}" fill-opacity="0.35"/>')
        out.append(f'<circle cx="{fmt(px)}" cy="{fmt(py)}" r="2.3" fill="{accent}"/>')
        out.append(f'<circle cx="{fmt(px)}" cy="{fmt(py)}" r="2.3" fill="none" stroke="#000000" stroke-opacity="0.35" stroke-width="0.6"/>')
    return out


def slices_svg(slices, accent):
    """The slicer's motif: a steady wave in the "input" box, and in the
    "output" box the same wave gated in time, open for the first half of each
    slice and closed for the second, with short fades."""
    count = 4
    fade = 0.06  # of a slice
    samples = 400

    def wave(u):
        return 0.85 * math.sin(2 * math.pi * 9 * u)

    def gate(u):
        into = (u * count) % 1.0
        if into < 0.5:
            return min(1.0, into / fade)
        return max(0.0, 1.0 - (into - 0.5) / fade)

    def path(box, level):
        x, y, w, h = box
        return "M" + " L".join(f"{fmt(x + w * s / samples)} {fmt(y + h / 2 - (h / 2 - 1) * level(s / samples))}"
                               for s in range(samples + 1))

    def centre_line(box):
        x, y, w, h = box
        return (f'<rect x="{fmt(x)}" y="{fmt(y + h / 2 - 0.25)}" width="{fmt(w)}" height="0.5" fill="#ffffff" '
                f'fill-opacity="0.07"/>')

    out = []
    box = slices["input"]
    out.append(centre_line(box))
    out.append(f'<path d="{path(box, wave)}" fill="none" stroke="{TEXT_DIM}" stroke-opacity="0.7" '
               f'stroke-width="1.3" stroke-linejoin="round"/>')

    box = slices["output"]
    x, y, w, h = box
    for i in range(count):
        out.append(f'<rect x="{fmt(x + w * i / count)}" y="{fmt(y)}" width="{fmt(w / count / 2)}" height="{fmt(h)}" '
                   f'rx="2" fill="#ffffff" fill-opacity="0.035"/>')
    out.append(centre_line(box))
    out.append(f'<path d="{path(box, wave)}" fill="none" stroke="{TEXT_DIM}" stroke-opacity="0.25" '
               f'stroke-width="1" stroke-linejoin="round"/>')
    out.append(f'<path d="{path(box, lambda u: wave(u) * gate(u))}" fill="none" stroke="{accent}" '
               f'stroke-opacity="0.9" stroke-width="1.5" stroke-linejoin="round"/>')
    return out


# The pitch classes of an octave that are white keys, C = 0.
NATURALS = (0, 2, 4, 5, 7, 9, 11)
KEY_TOP_ABOVE_SHARPS = 8      # keyboard top, above the sharp buttons' top
BLACK_KEY_BELOW_SHARPS = 7    # black key bottom, below the sharp buttons' bottom
WHITE_KEY_BELOW_NATURALS = 7  # white key bottom, below the natural buttons' bottom
BLACK_KEY_WIDTH = 0.68        # of a white key's width
BED = 3.5                     # margin of the dark bed around the keys


def keyboard_svg(keyboard, width, height):
    """White and black keys placed under rows of note buttons, one row of
    twelve per octave, each key under its own button."""
    size = keyboard["button"]
    top = keyboard["sharps"] - KEY_TOP_ABOVE_SHARPS
    black_bottom = keyboard["sharps"] + size + BLACK_KEY_BELOW_SHARPS
    bottom = keyboard["naturals"] + size + WHITE_KEY_BELOW_NATURALS
    if keyboard["naturals"] < black_bottom:
        raise ValueError("keyboard: the white-key buttons lie under the black keys")

    centres = [x + size / 2 for octave in keyboard["octaves"] for x in octave]
    if any(len(octave) != 12 for octave in keyboard["octaves"]):
        raise ValueError("keyboard: an octave needs twelve buttons, C to B")
    whites = [c for i, c in enumerate(centres) if i % 12 in NATURALS]
    blacks = [c for i, c in enumerate(centres) if i % 12 not in NATURALS]

    # Each white key reaches halfway to its neighbours; the outer two as far
    # out as their inner side.
    edges = [(a + b) / 2 for a, b in zip(whites, whites[1:])]
    edges = [2 * whites[0] - edges[0]] + edges + [2 * whites[-1] - edges[-1]]
    left, right = edges[0], edges[-1]
    if left - BED < 0 or right + BED > width or top - BED < 0 or bottom + BED > height:
        raise ValueError("keyboard: leaves the editor")

    # The buttons' art is a mark of about three quarters of their size; it
    # has to fit on its key.
    mark = 0.75 * size
    black_w = BLACK_KEY_WIDTH * (right - left) / len(whites)
    if black_w < mark:
        raise ValueError("keyboard: the black keys are too narrow for their buttons")
    for c, a, b in zip(whites, edges, edges[1:]):
        if c - mark / 2 < a or c + mark / 2 > b:
            raise ValueError(f"keyboard: the button at {fmt(c - size / 2)} leaves its white key")

    out = []
    # A dark bed a little larger than the keys, then the keys on it.
    bed = f'x="{fmt(left - BED)}" y="{fmt(top - BED)}" width="{fmt(right - left + 2 * BED)}" height="{fmt(bottom - top + 2 * BED)}" rx="4"'
    out.append(f'<rect {bed} fill="{WELL}"/>')
    out.append(f'<rect {bed} fill="none" stroke="#ffffff" stroke-opacity="0.06" stroke-width="0.6"/>')
    for a, b in zip(edges, edges[1:]):
        out.append(f'<rect x="{fmt(a + 0.5)}" y="{fmt(top)}" width="{fmt(b - a - 1)}" height="{fmt(bottom - top)}" '
                   f'rx="1.8" fill="url(#whitekey)"/>')
    # The shadow the black keys and the case lip throw on the white keys.
    out.append(f'<rect x="{fmt(left)}" y="{fmt(top)}" width="{fmt(right - left)}" height="2.5" fill="#000000" fill-opacity="0.35"/>')
    for c in blacks:
        x = c - black_w / 2
        out.append(f'<rect x="{fmt(x + 0.8)}" y="{fmt(top)}" width="{fmt(black_w)}" height="{fmt(black_bottom - top + 1.2)}" '
                   f'rx="1.5" fill="#000000" fill-opacity="0.3"/>')
        out.append(f'<rect x="{fmt(x)}" y="{fmt(top)}" width="{fmt(black_w)}" height="{fmt(black_bottom - top)}" '
                   f'rx="1.5" fill="url(#blackkey)"/>')
        out.append(f'<rect x="{fmt(x + 1.2)}" y="{fmt(black_bottom - 3.2)}" width="{fmt(black_w - 2.4)}" height="1.6" '
                   f'rx="0.8" fill="#ffffff" fill-opacity="0.08"/>')
    return out


def retune_svg(box, accent):
    """A sung phrase, a little off its notes and with vibrato (dim), and the
    same phrase pulled onto the nearest note of a grid (accent), gliding
    briefly from note to note."""
    x, y, w, h = box
    lines = 7
    spacing = h / (lines - 1)
    out = []
    for i in range(lines):
        ly = y + i * spacing
        out.append(f'<rect x="{fmt(x)}" y="{fmt(ly - 0.25)}" width="{fmt(w)}" height="0.5" fill="#ffffff" '
                   f'fill-opacity="0.06"/>')

    # (note above the bottom line, how far off it is sung, length)
    phrase = [(1, 0.3, 0.16), (3, -0.28, 0.2), (4, 0.22, 0.14), (2, -0.3, 0.16), (5, 0.26, 0.2), (3, -0.2, 0.14)]
    total = sum(length for _, _, length in phrase)

    def sung(u):
        """In note steps above the bottom line."""
        t, start = u * total, 0.0
        for i, (note, off, length) in enumerate(phrase):
            if t <= start + length or i == len(phrase) - 1:
                into = (t - start) / length
                level = note + off
                if i > 0 and into < 0.3:  # a scoop up or down from the previous note
                    prev = phrase[i - 1][0] + phrase[i - 1][1]
                    k = into / 0.3
                    level = prev + (level - prev) * (3 * k * k - 2 * k ** 3)
                depth = 0.16 * min(1.0, max(0.0, (into - 0.35) / 0.4))
                return level + depth * math.sin(2 * math.pi * 3.5 * into)
            start += length
        return phrase[-1][0]

    samples = 300
    line = [sung(s / samples) for s in range(samples + 1)]
    glide = 6  # samples for one note step
    corrected = []
    level = float(round(line[0]))
    for v in line:
        level += max(-1.0 / glide, min(1.0 / glide, round(v) - level))
        corrected.append(level)

    def path(values):
        return "M" + " L".join(f"{fmt(x + w * s / samples)} {fmt(y + h - spacing * v)}" for s, v in enumerate(values))

    out.append(f'<path d="{path(line)}" fill="none" stroke="{TEXT_DIM}" stroke-opacity="0.6" '
               f'stroke-width="1.1" stroke-linejoin="round"/>')
    out.append(f'<path d="{path(corrected)}" fill="none" stroke="{accent}" stroke-opacity="0.9" '
               f'stroke-width="1.8" stroke-linejoin="round" stroke-linecap="round"/>')
    return out


def build_svg(desc, source="its JSON description"):
    width, height = desc["editor"]
    scale = desc.get("scale", 2)
    accent = desc.get("accent", DEFAULT_ACCENT)
    textbox = desc.get("textbox", "above")
    disc = desc.get("disc")
    knobs = [Knob(k["caption"], k["bounds"], k.get("textbox", textbox), desc.get("faces", True), disc,
                  valuebox=k.get("valuebox"),
                  radius_divisor=k.get("radius_divisor", 2.0),
                  line_ratio=k.get("line_ratio", 0.5),
                  max_line=k.get("max_line", 8.0),
                  ticks=k.get("ticks", TICKS))
             for k in desc["knobs"]]

    problems = check_layout(knobs, width, height)
    if problems:
        raise ValueError("; ".join(problems))

    title = desc["title"].split(" ", 1)
    band = desc.get("section")

    s = []
    s.append(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width * scale}" height="{height * scale}" '
             f'viewBox="0 0 {width * scale} {height * scale}">')
    s.append(f"<!-- {escape(desc['title'])}: written by tools/artwork/tarnwell_artwork.py from "
             f"{escape(source)}; edit that and run the script again rather than this file. -->")
    s.append("<defs>")
    s.append(f'<linearGradient id="panel" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{PANEL_TOP}"/>'
             f'<stop offset="1" stop-color="{PANEL_BOTTOM}"/></linearGradient>')
    s.append('<radialGradient id="glow" cx="0.5" cy="0.35" r="0.7"><stop offset="0" stop-color="#ffffff" stop-opacity="0.035"/>'
             '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    s.append('<linearGradient id="cap" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#4a515a"/>'
             '<stop offset="1" stop-color="#23272c"/></linearGradient>')
    s.append('<radialGradient id="face" cx="0.5" cy="0.3" r="0.8"><stop offset="0" stop-color="#3a4047"/>'
             '<stop offset="1" stop-color="#2a2e34"/></radialGradient>')
    s.append('<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff" stop-opacity="0.18"/>'
             '<stop offset="0.5" stop-color="#ffffff" stop-opacity="0.03"/><stop offset="1" stop-color="#000000" stop-opacity="0.3"/></linearGradient>')
    s.append('<radialGradient id="shadow"><stop offset="0.85" stop-color="#000000" stop-opacity="0.5"/>'
             '<stop offset="1" stop-color="#000000" stop-opacity="0"/></radialGradient>')
    if disc is not None:
        s.append('<linearGradient id="discshade" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff" stop-opacity="0.12"/>'
                 '<stop offset="0.5" stop-color="#ffffff" stop-opacity="0"/><stop offset="1" stop-color="#000000" stop-opacity="0.22"/></linearGradient>')
    if "keyboard" in desc:
        s.append('<linearGradient id="whitekey" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#d6d2c9"/>'
                 '<stop offset="1" stop-color="#b9b5ad"/></linearGradient>')
        s.append('<linearGradient id="blackkey" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#121417"/>'
                 '<stop offset="1" stop-color="#262a2f"/></linearGradient>')
    s.append("</defs>")
    s.append(f'<g transform="scale({scale})" font-family="{FONT}">')

    s.append(f'<rect width="{width}" height="{height}" fill="url(#panel)"/>')
    s.append(f'<rect width="{width}" height="{height}" fill="url(#glow)"/>')
    if band is not None:
        s.append(f'<rect y="{band}" width="{width}" height="{height - band}" fill="{BAND}"/>')
        s.append(f'<rect y="{band}" width="{width}" height="1" fill="{HAIRLINE}"/>')
        s.append(f'<rect y="{band + 1}" width="{width}" height="0.5" fill="#ffffff" fill-opacity="0.05"/>')

    # Title bar: the product name on the left, the maker on the right.
    margin = 30
    s.append(f'<rect x="{margin}" y="24" width="3" height="19" fill="{accent}"/>')
    s.append(f'<text x="{margin + 12}" y="41" font-size="22" fill="{TEXT}" xml:space="preserve">'
             f'<tspan font-weight="600">{escape(title[0])}</tspan>'
             + (f'<tspan font-weight="300" fill="{TEXT_DIM}"> {escape(title[1])}</tspan>' if len(title) > 1 else "")
             + "</text>")
    s.append(f'<text x="{width - margin}" y="37" text-anchor="end" font-size="10" font-weight="600" '
             f'letter-spacing="3" fill="{TEXT_DIM}">{escape(desc["maker"].upper())}</text>')
    s.append(f'<rect x="{margin}" y="60" width="{width - 2 * margin}" height="0.75" fill="{HAIRLINE}"/>')
    s.append(f'<rect x="{margin}" y="60.75" width="{width - 2 * margin}" height="0.5" fill="#ffffff" fill-opacity="0.05"/>')

    if "waves" in desc:
        s.extend(waves_svg(desc["waves"], accent))

    if "steps" in desc:
        s.extend(steps_svg(desc["steps"], accent))

    if "decimate" in desc:
        s.extend(decimate_svg(desc["decimate"], accent))

    if "slices" in desc:
        s.extend(slices_svg(desc["slices"], accent))

    if "retune" in desc:
        s.extend(retune_svg(desc["retune"], accent))

    if "keyboard" in desc:
        s.extend(keyboard_svg(desc["keyboard"], width, height))

    for k in knobs:
        s.extend(knob_svg(k, accent))

    for label in desc.get("labels", []):
        s.extend(label_svg(label, width, height))

    s.append("</g>")
    s.append("</svg>")
    return "\n".join(s) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("description", help="the editor's JSON description")
    parser.add_argument("-o", "--output", required=True, help="the SVG to write")
    args = parser.parse_args(argv)

    with open(args.description, encoding="utf-8") as f:
        desc = json.load(f)
    try:
        svg = build_svg(desc, os.path.basename(args.description))
    except (KeyError, ValueError) as e:
        sys.exit(f"{args.description}: {e}")
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(svg)


if __name__ == "__main__":
    main()
