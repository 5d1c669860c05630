#!/usr/bin/python3
"""Renders every board picture to content/Item/<id>.png and writes
db/item.table and db/d.table from the catalogue.

Pictures are emoji glyphs of Noto Color Emoji with a soft white rim so they
stand out on a crowded board; line-level pictures are drawn as outlines;
number pictures are round badges.  Sizes come from a hash of the id, so the
same catalogue always gives the same bytes.
"""
import hashlib
import os
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalog  # noqa: E402
from common import CONTENT, EMOJI_FONT, CJK_BOLD, save_png, write_table  # noqa: E402

_emoji_font = None


def emoji_font():
    global _emoji_font
    if _emoji_font is None:
        _emoji_font = ImageFont.truetype(EMOJI_FONT, 109, layout_engine=ImageFont.Layout.BASIC)
    return _emoji_font


def glyph(ch):
    """The emoji on a transparent canvas, cropped to what it draws."""
    ch = ch.replace("\ufe0f", "")
    im = Image.new("RGBA", (180, 180), (0, 0, 0, 0))
    ImageDraw.Draw(im).text((20, 20), ch, font=emoji_font(), embedded_color=True)
    box = im.getbbox()
    if box is None:
        raise SystemExit(f"emoji {ch!r} ({' '.join(hex(ord(c)) for c in ch)}) draws nothing")
    return im.crop(box)


def with_rim(im, rim=5):
    """Adds a soft white rim around the shape (keeps it readable on any background)."""
    pad = rim + 2
    big = Image.new("RGBA", (im.width + 2 * pad, im.height + 2 * pad), (0, 0, 0, 0))
    big.paste(im, (pad, pad))
    alpha = big.getchannel("A").point(lambda a: 255 if a > 40 else 0)
    halo = alpha.filter(ImageFilter.MaxFilter(2 * rim + 1)).filter(ImageFilter.GaussianBlur(1.2))
    base = Image.new("RGBA", big.size, (255, 255, 255, 0))
    base.putalpha(halo)
    return Image.alpha_composite(base, big)


def outline(im):
    """A colouring-book drawing of the glyph: white fill, dark strokes."""
    pad = 4
    big = Image.new("RGBA", (im.width + 2 * pad, im.height + 2 * pad), (0, 0, 0, 0))
    big.paste(im, (pad, pad))
    alpha = big.getchannel("A").point(lambda a: 255 if a > 100 else 0)
    outer = ImageChops.subtract(alpha.filter(ImageFilter.MaxFilter(5)), alpha.filter(ImageFilter.MinFilter(3)))
    grey = Image.composite(big, Image.new("RGBA", big.size, (255, 255, 255, 255)), alpha).convert("L")
    inner = grey.filter(ImageFilter.FIND_EDGES).point(lambda v: 255 if v > 60 else 0)
    inner = ImageChops.multiply(inner, alpha.filter(ImageFilter.MinFilter(5)))
    inner = inner.filter(ImageFilter.MaxFilter(3))
    strokes = ImageChops.lighter(outer, inner)
    fill = alpha.filter(ImageFilter.MaxFilter(3))
    out = Image.new("RGBA", big.size, (255, 255, 255, 0))
    out.putalpha(fill)
    ink = Image.new("RGBA", big.size, (70, 50, 40, 255))
    ink.putalpha(strokes)
    return Image.alpha_composite(out, ink)


def number_badge(n, size):
    """A round badge showing the number n (0-10)."""
    s = size * 4
    im = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    colours = [(239, 83, 80), (255, 152, 0), (253, 216, 53), (102, 187, 106), (38, 166, 154),
               (41, 182, 246), (92, 107, 192), (171, 71, 188), (236, 64, 122), (141, 110, 99), (255, 112, 67)]
    c = colours[n % len(colours)]
    d.ellipse((6, 6, s - 6, s - 6), fill=(255, 255, 255, 255))
    d.ellipse((18, 18, s - 18, s - 18), fill=c + (255,))
    font = ImageFont.truetype(CJK_BOLD, int(s * (0.62 if n < 10 else 0.5)), index=2)
    text = str(n)
    box = d.textbbox((0, 0), text, font=font)
    x = (s - (box[2] - box[0])) / 2 - box[0]
    y = (s - (box[3] - box[1])) / 2 - box[1]
    d.text((x, y), text, font=font, fill=(255, 255, 255, 255), stroke_width=10, stroke_fill=(60, 40, 30, 255))
    return im.resize((size, size), Image.LANCZOS)


def size_for(item_id, lo, hi):
    h = int(hashlib.sha1(item_id.encode()).hexdigest(), 16)
    return lo + h % (hi - lo + 1)


def fit(im, longest, square=False):
    if square:
        side = max(im.size)
        sq = Image.new("RGBA", (side, side), (0, 0, 0, 0))
        sq.paste(im, ((side - im.width) // 2, (side - im.height) // 2))
        im = sq
    scale = longest / max(im.size)
    w = max(1, round(im.width * scale))
    h = max(1, round(im.height * scale))
    return im.resize((w, h), Image.LANCZOS)


COLUMNS = ["id", "caty", "width", "height", "targets", "theme_targets", "is_number",
           "is_contraband", "caty_value", "is_security"]


def targets_cell(name, groups):
    """A picture answers to its own name and to each of its groups."""
    return ",".join([name] + catalog.groups_of(groups))


def build_rows():
    """Every item row with the picture to draw: (row dict, painter)."""
    rows = []

    def add(item_id, caty, painter, targets="", theme_targets="", is_number="",
            is_contraband="", caty_value="", is_security=""):
        rows.append(({"id": item_id, "caty": caty, "targets": targets, "theme_targets": theme_targets,
                      "is_number": is_number, "is_contraband": is_contraband,
                      "caty_value": caty_value, "is_security": is_security}, painter))

    for item_id, (ch, caty) in catalog.SPECIAL.items():
        square = item_id in ("3", "17", "18")
        add(item_id, caty, lambda ch=ch, sq=square, i=item_id: fit(with_rim(glyph(ch)), size_for(i, 62, 74), sq))
    for k, item_id in enumerate(catalog.NUMBER_IDS):
        add(item_id, "number", lambda k=k: number_badge(k, catalog.NUMBER_SIZE), is_number=str(k))
    for k, (ch, name, groups) in enumerate(catalog.NORMAL):
        item_id = str(100 + k)
        add(item_id, "normal", lambda ch=ch, i=item_id: fit(with_rim(glyph(ch)), size_for(i, 62, 96)),
            targets=targets_cell(name, groups))
    for k, (ch, name, groups) in enumerate(catalog.LINE):
        item_id = str(400 + k)
        add(item_id, "line", lambda ch=ch, i=item_id: fit(outline(glyph(ch)), size_for(i, 66, 96)),
            targets=targets_cell(name, groups))
    for theme, pictures in sorted(catalog.THEMES.items()):
        for k, (ch, name, groups, must) in enumerate(pictures):
            item_id = str(500 + (theme - 1) * 10 + k)
            add(item_id, "theme", lambda ch=ch, i=item_id: fit(with_rim(glyph(ch)), size_for(i, 70, 96)),
                targets=targets_cell(name, groups), theme_targets=name if must else "", caty_value=str(theme))
    for k, (ch, name) in enumerate(catalog.SECURITY):
        item_id = str(800 + k)
        add(item_id, "security", lambda ch=ch, i=item_id: fit(with_rim(glyph(ch)), size_for(i, 56, 88)),
            is_security="1")
    for k, (ch, name) in enumerate(catalog.CONTRABAND):
        item_id = str(900 + k)
        add(item_id, "contraband", lambda ch=ch, i=item_id: fit(with_rim(glyph(ch)), size_for(i, 60, 84)),
            is_contraband="1")
    return rows


def ranks():
    """Target name -> d.table row, one row per name."""
    rank = {}
    for group, row in catalog.GROUPS.items():
        rank[group] = row
    everything = [(n, g) for _, n, g in catalog.NORMAL + catalog.LINE]
    everything += [(n, g) for pics in catalog.THEMES.values() for _, n, g, _ in pics]
    groups_of_name = {}
    for name, groups in everything:
        if name in catalog.GROUPS:
            raise SystemExit(f"name {name} is also a group")
        groups = catalog.groups_of(groups)
        # One name, one meaning: every picture of a name answers to the same groups.
        if groups_of_name.setdefault(name, groups) != groups:
            raise SystemExit(f"name {name} has groups {groups} here and {groups_of_name[name]} elsewhere")
        row = min(catalog.GROUPS[g] for g in groups) + 3 if groups else catalog.UNGROUPED_ROW
        rank[name] = min(rank.get(name, row), row)
    return rank


def main():
    item_dir = os.path.join(CONTENT, "Item")
    os.makedirs(item_dir, exist_ok=True)
    table = []
    for row, painter in build_rows():
        im = painter()
        row["width"], row["height"] = str(im.width), str(im.height)
        save_png(im, os.path.join(item_dir, row["id"] + ".png"))
        table.append(row)
    write_table(os.path.join(CONTENT, "db", "item.table"), COLUMNS, table)

    by_row = {}
    for name, row in ranks().items():
        by_row.setdefault(row, []).append(name)
    d_rows = [{"id": str(r), "name": ",".join(sorted(names))} for r, names in sorted(by_row.items())]
    write_table(os.path.join(CONTENT, "db", "d.table"), ["id", "name"], d_rows)
    print(f"items: {len(table)} pictures, {sum(len(v) for v in by_row.values())} ranked names")


if __name__ == "__main__":
    main()
