#!/usr/bin/python3
"""Picture-font numbers and words of ziti/: the combo count ("ss_"), the
speed words, and the reward amounts ("zhao_").  Digits of one prefix share
one width, because the game places digit i at i times the digit width."""
import os
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import CJK_BOLD, CJK_SC, CONTENT, save_png  # noqa: E402
import english  # noqa: E402

# prefix: (font size, top colour, bottom colour, outline colour)
STYLES = {
    "ss_": (46, (255, 244, 120), (255, 140, 20), (120, 40, 0)),
    "hk_": (44, (170, 255, 140), (30, 180, 60), (10, 70, 20)),
    "zhao_": (36, (255, 255, 255), (255, 214, 90), (150, 60, 0)),
}


def lettering(text, style, width=None):
    size, top, bottom, ink = STYLES[style]
    font = ImageFont.truetype(CJK_BOLD, size * 2, index=CJK_SC)
    stroke = size // 5
    probe = ImageDraw.Draw(Image.new("L", (1, 1)))
    box = probe.textbbox((0, 0), text, font=font, stroke_width=stroke)
    w, h = box[2] - box[0] + 8, box[3] - box[1] + 8
    ascent, descent = font.getmetrics()
    h = ascent + descent + 2 * stroke + 8
    canvas_w = max(w, width * 2 if width else 0)
    origin = ((canvas_w - (box[2] - box[0])) // 2 - box[0], stroke + 4)
    mask = Image.new("L", (canvas_w, h), 0)
    ImageDraw.Draw(mask).text(origin, text, font=font, fill=255)
    outer = Image.new("L", (canvas_w, h), 0)
    ImageDraw.Draw(outer).text(origin, text, font=font, fill=255, stroke_width=stroke, stroke_fill=255)
    grad = Image.new("RGBA", (canvas_w, h))
    gd = ImageDraw.Draw(grad)
    for y in range(h):
        t = y / max(1, h - 1)
        gd.line([(0, y), (canvas_w, y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    im = Image.new("RGBA", (canvas_w, h), (0, 0, 0, 0))
    shadow = Image.new("RGBA", (canvas_w, h), (0, 0, 0, 0))
    shadow.putalpha(outer.filter(ImageFilter.GaussianBlur(3)).point(lambda a: a // 2))
    im.alpha_composite(shadow, (0, 3))
    rim = Image.new("RGBA", (canvas_w, h), ink + (255,))
    rim.putalpha(outer)
    im.alpha_composite(rim)
    grad.putalpha(mask)
    im.alpha_composite(grad)
    # A glossy highlight over the upper part of the letters.
    gloss = Image.new("RGBA", (canvas_w, h), (255, 255, 255, 0))
    band = Image.new("L", (canvas_w, h), 0)
    ImageDraw.Draw(band).rectangle((0, 0, canvas_w, int(h * 0.42)), fill=90)
    from PIL import ImageChops
    gloss.putalpha(ImageChops.multiply(band, mask))
    im.alpha_composite(gloss)
    return im.resize((canvas_w // 2, h // 2), Image.LANCZOS)


def digit_width(style):
    size, _, _, _ = STYLES[style]
    font = ImageFont.truetype(CJK_BOLD, size * 2, index=CJK_SC)
    stroke = size // 5
    probe = ImageDraw.Draw(Image.new("L", (1, 1)))
    widest = max(probe.textbbox((0, 0), str(d), font=font, stroke_width=stroke)[2] -
                 probe.textbbox((0, 0), str(d), font=font, stroke_width=stroke)[0] for d in range(10))
    return (widest + 8) // 2


def main():
    out = os.path.join(CONTENT, "ziti")
    for prefix in ("ss_", "zhao_"):
        w = digit_width(prefix)
        for d in range(10):
            save_png(lettering(str(d), prefix, w), os.path.join(out, f"{prefix}{d}.png"))
    words = {
        "ss_shensu.png": ("神速!", "ss_"),
        "ss_shensu2.png": ("神速", "ss_"),
        "ss_x.png": ("×", "ss_"),
        "hk_haokuai.png": ("好快!", "hk_"),
        "zhao_jia.png": ("+", "zhao_"),
        "zhao_jian.png": ("−", "zhao_"),
        "zhao_jin.png": ("金", "zhao_"),
        "zhao_bi.png": ("币", "zhao_"),
        "zhao_m.png": ("秒", "zhao_"),
    }
    for language in english.LANGUAGES:
        say = english.say(language)
        for name, (text, style) in words.items():
            shown = say(text) if any(ord(c) > 0x2FFF for c in text) else text
            im = lettering(shown, style)
            if language != "zh" and name == "zhao_jin.png":
                im = lettering(shown, style, im.width + 6)  # a little room after the digits
            save_png(im, os.path.join(CONTENT, english.picture_path(os.path.join("ziti", name), language)))
    print(f"ziti: {20 + 2 * len(words)} pictures")


if __name__ == "__main__":
    main()
