#!/usr/bin/python3
"""Fonts of the game, as subsets of Noto Sans CJK SC:

- fonts/cartoon.ttf: every character of the texts (both languages), tables and guide words;
- fonts/kivu_number.ttf: counts ("0-9", "X", signs);
- fonts/banana.ttf: station numbers;
- fonts/time.fnt with fonts/time.png: the round clock, a bitmap font.

Run after the tables and texts are written: it reads them for the characters.
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import CJK_BOLD, CJK_SC, CONTENT, save_png  # noqa: E402

ALWAYS = ("".join(chr(c) for c in range(0x20, 0x7F)) +
          "×：，。！？、…（）％￥—−·「」《》“”‘’　～+-X?=:/()%." +
          # The desktop host's own boxes write in the game's font too: the
          # battle's result (desktop/BattleResult.h).
          "你赢了对手平局剩余时间好电脑")


def text_chars():
    """Characters of every text the game may put in a TTF label."""
    chars = set(ALWAYS)
    for language in ("zh", "en"):
        with open(os.path.join(CONTENT, "ini", f"lang.{language}.kv"), encoding="utf-8") as f:
            for line in f:
                if " = " in line:
                    chars.update(line.rstrip("\n").split(" = ", 1)[1])
    wanted = {"theme.table": ("name", "ticket"), "item.table": ("targets", "theme_targets"),
              "guidwords.table": ("words",), "d.table": ("name",)}
    for table, columns in wanted.items():
        with open(os.path.join(CONTENT, "db", table), encoding="utf-8") as f:
            header = f.readline().rstrip("\n").split("\t")
            idx = [header.index(c) for c in columns]
            for line in f:
                cells = line.rstrip("\n").split("\t")
                for i in idx:
                    if i < len(cells):
                        chars.update(cells[i])
    chars.discard("\n")
    return "".join(sorted(chars))


def make_subset(text, out, name, scale=1.0):
    """A subset of the CJK face holding `text`; with a scale, its glyphs are drawn that
    much larger at every point size (a smaller em, outlines and metrics unchanged)."""
    font = TTFont(CJK_BOLD, fontNumber=CJK_SC, recalcTimestamp=False, lazy=False)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = False
    options.layout_features = ["*"]
    sub = subset.Subsetter(options)
    sub.populate(text=text)
    sub.subset(font)
    if scale != 1.0:
        em = round(font["head"].unitsPerEm / scale)
        font["head"].unitsPerEm = em
        font["CFF "].cff.topDictIndex[0].FontMatrix = [1 / em, 0, 0, 1 / em, 0, 0]
    # Our file name for the face, keeping the original copyright and licence records.
    for rec in font["name"].names:
        if rec.nameID in (1, 4, 16):
            rec.string = f"SharpEyes {name}"
        elif rec.nameID == 6:
            rec.string = f"SharpEyes-{name}"
    os.makedirs(os.path.dirname(out), exist_ok=True)
    font.save(out)
    font.close()


def clock_font():
    """A white bitmap font with a dark rim for the round clock: 0-9 and ':'."""
    chars = "0123456789:"
    size = 30
    font = ImageFont.truetype(CJK_BOLD, size, index=CJK_SC)
    stroke = 3
    ascent, descent = font.getmetrics()
    line = ascent + descent
    cells = []
    probe = ImageDraw.Draw(Image.new("L", (1, 1)))
    for ch in chars:
        box = probe.textbbox((0, 0), ch, font=font, stroke_width=stroke)
        cells.append((ch, box, int(font.getlength(ch))))
    pad = 2
    width = sum(b[2] - b[0] + pad for _, b, _ in cells) + pad
    height = line + 2 * stroke + 2 * pad
    page = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(page)
    x = pad
    lines = [f'info face="SharpEyes Time" size={size} bold=1 italic=0 charset="" unicode=1 stretchH=100 '
             f'smooth=1 aa=1 padding=0,0,0,0 spacing={pad},{pad}',
             f"common lineHeight={line} base={ascent} scaleW={width} scaleH={height} pages=1 packed=0",
             'page id=0 file="time.png"',
             f"chars count={len(chars)}"]
    for ch, box, advance in cells:
        w, h = box[2] - box[0], box[3] - box[1]
        draw.text((x - box[0], pad - box[1]), ch, font=font, fill=(255, 255, 255, 255),
                  stroke_width=stroke, stroke_fill=(70, 30, 10, 255))
        lines.append(f"char id={ord(ch)} x={x} y={pad} width={w} height={h} xoffset={box[0]} "
                     f"yoffset={box[1]} xadvance={advance + 2} page=0 chnl=15")
        x += w + pad
    save_png(page, os.path.join(CONTENT, "fonts", "time.png"))
    with open(os.path.join(CONTENT, "fonts", "time.fnt"), "wb") as f:
        f.write(("\n".join(lines) + "\n").encode("utf-8"))


def main():
    text = text_chars()
    fonts = os.path.join(CONTENT, "fonts")
    make_subset(text, os.path.join(fonts, "cartoon.ttf"), "Cartoon")
    # The counts are set small (sizes 12 to 20: the mirror, the slots' "X3", the
    # conditions, the pass dialog's seconds); their digits are drawn 1.4 times larger.
    make_subset("0123456789X+-/:%.x ", os.path.join(fonts, "kivu_number.ttf"), "KivuNumber", scale=1.4)
    make_subset("0123456789 ", os.path.join(fonts, "banana.ttf"), "Banana")
    clock_font()
    print(f"fonts: cartoon covers {len(text)} characters")


if __name__ == "__main__":
    main()
