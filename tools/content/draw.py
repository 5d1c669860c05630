"""Drawing kit of the round screen's pictures: one look for all of them -
bright flat colours, soft dark outlines, rounded corners, a light gloss.

Everything is drawn at twice the size and scaled down, for smooth edges.
"""
import os

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

from common import CJK_BOLD, CJK_SC, EMOJI_FONT

SS = 2  # supersampling

INK = (92, 58, 40)          # outline brown
CREAM = (255, 248, 225)
PALETTE = {
    "green": ((126, 214, 90), (62, 160, 48)),
    "orange": ((255, 190, 70), (240, 128, 30)),
    "purple": ((196, 140, 240), (136, 80, 200)),
    "blue": ((110, 200, 255), (40, 130, 220)),
    "red": ((255, 120, 110), (214, 60, 60)),
    "yellow": ((255, 232, 110), (240, 180, 40)),
    "pink": ((255, 170, 200), (230, 100, 150)),
    "cream": ((255, 250, 232), (250, 226, 180)),
    "wood": ((246, 200, 130), (214, 150, 80)),
    "grey": ((220, 224, 230), (160, 168, 180)),
}
# Deeper shades for buttons, ribbons and title bands that carry white text:
# dark enough for it to stand out 4.5 : 1 (drawn without the gloss, whose
# light band would sit right under the words).
DEEP = {
    "green": ((40, 136, 34), (22, 100, 20)),
    "orange": ((198, 90, 8), (164, 58, 0)),
    "purple": ((140, 80, 200), (104, 50, 166)),
    "blue": ((40, 120, 214), (22, 84, 170)),
    "red": ((204, 50, 50), (158, 26, 26)),
    "pink": ((212, 60, 120), (168, 34, 90)),
}


def text_plate(w, h, colours, **fields):
    """A button or ribbon the game writes a white word on."""
    return blob(w, h, DEEP.get(colours, PALETTE[colours]), gloss=False, **fields)


def canvas(w, h):
    return Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))


def finish(im):
    return im.resize((im.width // SS, im.height // SS), Image.LANCZOS)


def gradient(size, top, bottom):
    w, h = size
    g = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(g)
    for y in range(h):
        t = y / max(1, h - 1)
        d.line([(0, y), (w, y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    return g


def shape_mask(size, box, radius, ellipse=False):
    m = Image.new("L", size, 0)
    d = ImageDraw.Draw(m)
    if ellipse:
        d.ellipse(box, fill=255)
    else:
        d.rounded_rectangle(box, radius=radius, fill=255)
    return m


def blob(w, h, colours, radius=None, outline=4, ellipse=False, gloss=True, shadow=True, ink=INK):
    """A filled rounded shape with outline, gloss and a soft drop shadow."""
    im = canvas(w, h)
    W, H = im.size
    o = outline * SS
    pad = o + (3 * SS if shadow else 0)
    r = (radius if radius is not None else min(w, h) // 4) * SS
    body = (pad, pad, W - pad - 1, H - pad - 1 - (3 * SS if shadow else 0))
    if shadow:
        sh = shape_mask(im.size, (body[0], body[1] + 4 * SS, body[2], body[3] + 4 * SS), r, ellipse)
        sh = sh.filter(ImageFilter.GaussianBlur(3 * SS)).point(lambda a: a * 45 // 100)
        layer = Image.new("RGBA", im.size, (40, 20, 10, 0))
        layer.putalpha(sh)
        im.alpha_composite(layer)
    rim = shape_mask(im.size, (body[0] - o, body[1] - o, body[2] + o, body[3] + o), r + o, ellipse)
    layer = Image.new("RGBA", im.size, ink + (255,))
    layer.putalpha(rim)
    im.alpha_composite(layer)
    inner = shape_mask(im.size, body, r, ellipse)
    fill = gradient(im.size, colours[0], colours[1])
    fill.putalpha(inner)
    im.alpha_composite(fill)
    if gloss:
        gh = int((body[3] - body[1]) * 0.42)
        gm = shape_mask(im.size, (body[0] + 3 * o, body[1] + o, body[2] - 3 * o, body[1] + gh), max(1, r - o), ellipse)
        gm = ImageChops.multiply(gm, inner).point(lambda a: a * 40 // 100)
        layer = Image.new("RGBA", im.size, (255, 255, 255, 0))
        layer.putalpha(gm)
        im.alpha_composite(layer)
    return im


def font(size):
    return ImageFont.truetype(CJK_BOLD, int(size), index=CJK_SC)


def text(im, xy, words, size, fill=(255, 255, 255), stroke=None, anchor="mm", stroke_width=None, fit=None):
    """Draws words on a supersampled canvas; xy and size in final points. With
    `fit` (a width in points) the words are set smaller until they fit it."""
    d = ImageDraw.Draw(im)
    sw = (stroke_width if stroke_width is not None else max(2, size // 8)) * SS if stroke else 0
    if fit:
        while size > 8 and d.textlength(words, font=font(size * SS)) + 2 * sw > fit * SS:
            size -= 1
    d.text((xy[0] * SS, xy[1] * SS), words, font=font(size * SS), fill=fill + (255,), anchor=anchor,
           stroke_width=sw, stroke_fill=(stroke + (255,)) if stroke else None)


def wrapped(im, box, words, size, fill=INK, line_gap=1.25):
    """Centred text wrapped into box (x0, y0, x1, y1) in final points."""
    f = font(size * SS)
    d = ImageDraw.Draw(im)
    width = (box[2] - box[0]) * SS
    lines, line = [], ""
    if " " in words:
        # Latin text breaks between words.
        for word in words.split(" "):
            if line and d.textlength(line + " " + word, font=f) > width:
                lines.append(line)
                line = word
            else:
                line = f"{line} {word}" if line else word
    else:
        for ch in words:
            # Closing punctuation never starts a line: it stays with the word before it.
            if d.textlength(line + ch, font=f) > width and ch not in "！，。、？：；）」":
                lines.append(line)
                line = ch
            else:
                line += ch
    if line:
        lines.append(line)
    total = len(lines) * size * line_gap
    y = (box[1] + box[3]) / 2 - total / 2 + size * line_gap / 2
    for ln in lines:
        d.text(((box[0] + box[2]) / 2 * SS, y * SS), ln, font=f, fill=fill + (255,), anchor="mm")
        y += size * line_gap


_emoji = None


def emoji(ch, size):
    """An emoji glyph scaled so its longer side is `size` pixels (final)."""
    global _emoji
    if _emoji is None:
        _emoji = ImageFont.truetype(EMOJI_FONT, 109, layout_engine=ImageFont.Layout.BASIC)
    im = Image.new("RGBA", (180, 180), (0, 0, 0, 0))
    ImageDraw.Draw(im).text((20, 20), ch.replace("\ufe0f", ""), font=_emoji, embedded_color=True)
    im = im.crop(im.getbbox())
    s = size / max(im.size)
    return im.resize((max(1, round(im.width * s)), max(1, round(im.height * s))), Image.LANCZOS)


def paste_center(base, piece, cx, cy):
    """Pastes a final-size piece onto a supersampled canvas centred at (cx, cy) points."""
    big = piece.resize((piece.width * SS, piece.height * SS), Image.LANCZOS)
    base.alpha_composite(big, (int(cx * SS - big.width / 2), int(cy * SS - big.height / 2)))


def icon_button(w, h, colours, glyph, glyph_size=None, ellipse=True):
    im = blob(w, h, colours, ellipse=ellipse)
    paste_center(im, emoji(glyph, glyph_size or int(min(w, h) * 0.55)), w / 2, h / 2 - 2)
    return finish(im)


def outdir(content, path):
    full = os.path.join(content, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    return full
