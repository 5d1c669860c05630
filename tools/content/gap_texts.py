"""English texts with room for values drawn over them.

A few labels carry child values centred at fixed shares of the label's width
(a theme's name, a count, a percentage). In Chinese every character is one em
wide and the texts hold full-width spaces there; English letters and spaces
are narrower, so the runs of spaces are worked out here with the font the
game draws them in: each run as wide as its widest value and centred on its
share, with spaces before or after the text where the shares ask for them.
"""
import itertools

from PIL import ImageFont

from common import CJK_BOLD, CJK_SC

PAD = 6  # points of blank on each side of a value


def _width(text, size):
    return ImageFont.truetype(CJK_BOLD, size, index=CJK_SC).getlength(text)


def spaced(size, segments, gaps):
    """segments: the words around the values, one more than gaps; gaps:
    (share, widest value in points). The shortest text whose every value,
    centred at its share of the text's width, lands on its own run of spaces
    with PAD to spare."""
    space = _width(" ", size)
    widths = [_width(s, size) for s in segments]
    least = [int((w + 2 * PAD) / space) + 1 for _, w in gaps]
    best = None
    for lead, tail in itertools.product(range(0, 70), range(0, 70)):
        for extra in itertools.product(range(0, 9), repeat=len(gaps)):
            runs = [n + e for n, e in zip(least, extra)]
            total = (lead + tail + sum(runs) + 2 * len(gaps)) * space + sum(widths)
            if best is not None and total >= best[0]:
                continue
            x = lead * space + widths[0]
            fits = True
            for k, ((share, value), run) in enumerate(zip(gaps, runs)):
                start = x + space  # the space that ends the word before
                centre = share * total
                if centre - value / 2 - PAD < start or centre + value / 2 + PAD > start + run * space:
                    fits = False
                    break
                x = start + run * space + space + widths[k + 1]
            if fits:
                best = (total, lead, tail, runs)
    if best is None:
        raise SystemExit(f"gap_texts: no spacing fits {segments!r}")
    _, lead, tail, runs = best
    text = " " * lead + segments[0]
    for run, segment in zip(runs, segments[1:]):
        text += " " + " " * run + " " + segment
    return text + " " * tail


def check(text, size, gaps):
    """Problems of a spaced text: a value whose box (at its share) is not all blank."""
    total = _width(text, size)
    problems = []
    for share, value in gaps:
        lo, hi = share * total - value / 2, share * total + value / 2
        for i, ch in enumerate(text):
            if ch == " ":
                continue
            left = _width(text[:i], size)
            right = left + _width(ch, size)
            if right > lo and left < hi:
                problems.append(f"{text!r}: the value at {share:.0%} covers {ch!r}")
                break
    return problems
