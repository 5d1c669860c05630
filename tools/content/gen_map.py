#!/usr/bin/python3
"""Pictures of the world map: theme panels with their sign boards, stations
in every button colour, traffic stops and vehicles, hidden doors and
buildings, the background strips, fog, clouds, mountains and grass, the
hidden-level list rows and the story pages.

Panels are drawn at 1.5 times their size in points (the map draws them at
2/3).  Sizes follow db/theme.table, so run this after the level tables.
"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw as D  # noqa: E402
from common import CONTENT, save_png  # noqa: E402
from gen_texts import STORY_LINES  # noqa: E402
from map_layout import SIGN_BOARDS, road_y  # noqa: E402
import english  # noqa: E402

OUT = {}
BTN = {"1": "orange", "2": "green", "3": "blue"}
VEHICLES = {"1": "🚌", "2": "🚂", "3": "⛴"}

# Per theme: sky top, sky bottom, hill colours, ground, decoration emoji.
THEME_LOOK = {
    1: ((150, 215, 255), (225, 245, 255), [(140, 210, 110), (110, 190, 90)], (170, 220, 120), "🏠🌳🏡🌳⛲"),
    2: ((160, 220, 255), (235, 250, 255), [(170, 220, 100), (140, 200, 80)], (200, 230, 120), "🐄🌾🚜🐖🌻"),
    3: ((255, 200, 230), (255, 240, 250), [(255, 170, 210), (240, 140, 190)], (255, 210, 230), "🍭🍬🧁🍩🍰"),
    4: ((170, 225, 255), (240, 250, 255), [(150, 220, 140), (120, 200, 120)], (190, 235, 160), "🌷🌸🌼🌺🦋"),
    5: ((130, 210, 255), (220, 245, 255), [(110, 200, 240), (80, 170, 230)], (250, 230, 170), "🏖🐚🌴⛱🦀"),
    6: ((255, 210, 150), (255, 240, 210), [(230, 150, 70), (210, 120, 50)], (230, 180, 110), "🍂🍁🌰🦔🍄"),
    7: ((170, 225, 255), (240, 250, 255), [(160, 210, 100), (130, 190, 80)], (210, 200, 130), "🦁🐘🦒🦓🌴"),
    8: ((255, 220, 180), (255, 245, 225), [(240, 180, 120), (220, 150, 100)], (240, 210, 170), "🍜🍡🍢🏮🍲"),
    9: ((200, 180, 255), (240, 230, 255), [(180, 150, 240), (150, 120, 220)], (220, 200, 250), "🎻🎺🎹🎸🎵"),
    10: ((150, 215, 255), (230, 245, 255), [(120, 200, 110), (100, 180, 90)], (150, 210, 120), "⚽🏀🏆🥇🎾"),
    11: ((255, 225, 170), (255, 248, 225), [(250, 190, 120), (240, 160, 100)], (255, 220, 170), "🧸🪀🪁🤖🎠"),
    12: ((150, 170, 200), (210, 220, 235), [(120, 170, 140), (100, 150, 120)], (150, 190, 160), "☔🌂🐸🌧🍄"),
    13: ((60, 140, 210), (120, 200, 240), [(40, 120, 190), (30, 100, 170)], (230, 210, 160), "🐠🐙🐳🪸🐚"),
    14: ((30, 30, 80), (80, 60, 140), [(90, 80, 150), (70, 60, 130)], (120, 110, 170), "🚀🪐🛸🌍🛰"),
    15: ((200, 210, 230), (240, 240, 250), [(160, 170, 150), (140, 150, 130)], (190, 190, 170), "🏰🛡🗝📜🏺"),
    16: ((255, 200, 240), (255, 240, 250), [(190, 230, 140), (160, 210, 120)], (230, 240, 180), "🎡🎢🎪🎠🎈"),
    17: ((200, 230, 255), (250, 252, 255), [(235, 245, 255), (210, 225, 245)], (245, 250, 255), "🏔⛄🎿🛷❄"),
    18: ((255, 220, 150), (255, 245, 210), [(240, 200, 120), (225, 180, 100)], (245, 215, 150), "🐫🌵🏜🦂🦎"),
    19: ((120, 80, 180), (200, 160, 230), [(150, 110, 200), (130, 90, 180)], (180, 150, 220), "🔮🧙🪄🐉🦄"),
    20: ((20, 20, 60), (60, 50, 120), [(50, 50, 100), (40, 40, 90)], (70, 70, 120), "🌟🌠🌛🌌🦉"),
}
BASE = {1: "theme1/01_05", 2: "theme2/2_03", 3: "theme3/3_04", 4: "theme4/4_04", 5: "theme5/5_05", 6: "theme6/6_02",
        7: "theme7/7_05", 8: "theme8/8_04", 9: "theme9/9_05", 10: "theme10/10_07", 11: "theme11/11_04",
        12: "theme12/12_04", 13: "theme13/13_06", 14: "theme14/14_06", 15: "theme15/15_02", 16: "theme16/16",
        17: "theme17/17", 18: "theme18/18_06", 19: "theme19/19_06", 20: "theme20/20_02"}
OVERLAYS = {1: "theme1/01_03", 2: "theme2/2_02", 3: "theme3/3_03", 4: "theme4/4_02", 5: "theme5/5_03",
            7: "theme7/7_04", 8: "theme8/8_02", 9: "theme9/9_03", 11: "theme11/11_02", 12: "theme12/12_02",
            13: "theme13/13_03", 14: "theme14/14_03", 18: "theme18/18_04", 19: "theme19/19_03", 20: "theme20/1"}
EXTRAS = {7: ["theme7/7_02"], 10: ["theme10/10_05"], 18: ["theme18/18_01"]}


def put(path, im):
    OUT["blocks/" + path if not path.startswith(("Story/", "sbResources/", "blocks/", "lang/")) else path] = im


def read_themes():
    with open(os.path.join(CONTENT, "db", "theme.table"), encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        return [dict(zip(header, line.rstrip("\n").split("\t"))) for line in f if line.strip()]


def hills(draw, w, h, base_y, amp, colour, seed, period):
    rng = random.Random(seed)
    phase = rng.uniform(0, 6)
    pts = [(0, h)]
    for x in range(0, w + 8, 8):
        y = base_y + amp * math.sin(x / period + phase) + amp * 0.4 * math.sin(x / (period * 0.37) + phase * 2)
        pts.append((x, y))
    pts.append((w, h))
    draw.polygon(pts, fill=colour + (255,), outline=D.INK + (255,))


def sign_board(name, w, h):
    im = D.canvas(w, h)
    s = D.SS
    d = ImageDraw.Draw(im)
    d.rectangle((w * s // 2 - 8 * s, h * s // 2, w * s // 2 + 8 * s, h * s), fill=(150, 100, 60, 255),
                outline=D.INK + (255,), width=3 * s)
    board = D.blob(w, int(h * 0.6), D.PALETTE["wood"], radius=20, outline=4)
    im.alpha_composite(board, (0, 0))
    D.text(im, (w / 2, h * 0.28), name, min(48, int(w / max(2, len(name)) * 0.8)), fill=(255, 255, 255),
           stroke=D.INK, stroke_width=4, fit=w - 16)
    return D.finish(im)


def panel(theme, width, bgx, points, language="zh"):
    top, bottom, hill_colours, ground, deco = THEME_LOOK[theme]
    W, H = int(width * 1.5), 720
    # The sky is left clear: the theme's background strip, the far mountains
    # and the clouds show through it and slide at their own speeds.
    im = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    rng = random.Random(theme)
    if theme in (14, 20):
        for _ in range(120):
            x, y = rng.randint(0, W), rng.randint(0, 400)
            r = rng.choice([1, 1, 2, 3])
            d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 230, 255))
    # The land reaches high enough for the road's crests to stay on it.
    hills(d, W, H, 215, 40, hill_colours[0], theme, 160)
    hills(d, W, H, 380, 30, hill_colours[1], theme + 50, 110)
    d.rectangle((0, 560, W, H), fill=ground + (255,))
    # The road the stations stand on (the same wave the level table's map
    # points follow), a border and a paler middle.
    road = [(px, H - 1.5 * road_y(bgx + px / 1.5)) for px in range(-20, W + 21, 6)]
    d.line(road, fill=(205, 170, 120, 255), width=46, joint="curve")
    d.line(road, fill=(250, 235, 200, 255), width=36, joint="curve")
    d.line(road, fill=(230, 205, 160, 255), width=4, joint="curve")
    # Decorations keep off the road and the stations.
    busy = [(x * 1.5, H - y * 1.5) for x, y in points]
    placed = 0
    for _ in range(400):
        if placed >= max(4, W // 220):
            break
        ch = deco[placed % len(deco)]
        size = rng.randint(60, 110)
        x = rng.randint(0, max(1, W - size))
        y = rng.randint(200, H - size - 40)
        cx, cy = x + size / 2, y + size / 2
        on_road = abs(cy - (H - 1.5 * road_y(bgx + cx / 1.5))) < size / 2 + 40
        by_station = any(abs(cx - sx) < size / 2 + 60 and abs(cy - sy) < size / 2 + 90 for sx, sy in busy)
        if on_road or by_station:
            continue
        im.alpha_composite(D.emoji(ch, size), (x, y))
        placed += 1
    bx, by, bw, bh = SIGN_BOARDS[theme]
    name = english.say(language)(THEME_NAMES[theme - 1])
    sign = sign_board(name, int(bw * 1.5), int(bh * 1.5))
    im.alpha_composite(sign, (int(bx * 1.5), int(H - (by + bh) * 1.5)))
    return im


THEME_NAMES = []


def overlay(theme):
    deco = THEME_LOOK[theme][4]
    im = D.canvas(240, 150)
    for k, ch in enumerate(deco[:3]):
        D.paste_center(im, D.emoji(ch, 80), 50 + k * 70, 90 - 20 * (k % 2))
    return D.finish(im)


# Station colours deep enough for the white level number on them to read.
STATION_PALETTE = {"orange": ((204, 92, 6), (168, 60, 0)), "green": ((52, 150, 44), (28, 112, 28)),
                   "blue": ((40, 120, 214), (22, 84, 170))}


def station(colours, glyph=None, size=84, closed=False):
    pal = D.PALETTE["grey"] if closed else STATION_PALETTE.get(colours, D.PALETTE[colours])
    im = D.blob(size, size, pal, ellipse=True, outline=5, gloss=False)
    if glyph:
        D.paste_center(im, D.emoji(glyph, int(size * 0.5)), size / 2, size / 2 - 2)
    if closed:
        D.paste_center(im, D.emoji("🔒", int(size * 0.45)), size / 2, size / 2)
    return D.finish(im)


def stations(themes):
    colours = sorted({t["btnColor"] for t in themes})
    for b in colours:
        c = BTN.get(b, "orange")
        put(f"beginAndEnd{b}.png", station(c, "🚩", 100))
        put(f"missionOpen{b}.png", station(c, None, 84))
        put(f"littlemissionOpen{b}.png", station(c, None, 56))
        put(f"missionGift_{b}.png", station(c, "🎁", 84))
        put(f"theme{b}.png", station(c, "🗺", 120))
    put("beginAndEndClose.png", station("grey", None, 100, True))
    put("missionClose.png", station("grey", None, 84, True))
    put("littlemissionClose.png", station("grey", None, 56, True))
    put("themeClose.png", station("grey", None, 120, True))
    put("locked.png", D.emoji("🔒", 40))
    traffic = sorted({t["trafficColor"] for t in themes})
    for tc in traffic:
        put(f"traffic{tc}.png", station("yellow", "🚏", 96))
        put(f"trafficPass{tc}.png", station("green", "🚏", 96))
        put(f"trafficTool{int(tc)}.png", D.emoji(VEHICLES.get(tc, "🚌"), 96))
    put("trafficTool1.png", D.emoji(VEHICLES["1"], 96))
    put("missionHideIcon.png", station("purple", "❓", 84))
    for door, glyph in [(1, "🚪"), (2, "🪨"), (3, "⛩"), (4, "🌀")]:
        closed = D.canvas(70, 96)
        D.paste_center(closed, D.emoji(glyph, 80), 35, 48)
        put(f"hideCloseDoor{door}.png", D.finish(closed))
        opened = D.canvas(70, 96)
        D.paste_center(opened, D.emoji("✨", 64), 35, 48)
        put(f"hideOpenDoor{door}.png", D.finish(opened))
    for k, glyph in enumerate(["🏰", "🛕", "🏯", "🕌", "🗼", "🏛"]):
        put(f"hideConstruction{k}.png", D.emoji(glyph, 120))
    put("dorrKey.png", D.emoji("🔑", 32))
    for n in (1, 2, 3):
        im = D.canvas(24 * n + 6, 28)
        for k in range(n):
            D.paste_center(im, D.emoji("⭐", 22), 15 + 24 * k, 14)
        put(f"star{n}.png", D.finish(im))
    put("numBackGround.png", D.finish(D.blob(150, 44, D.PALETTE["cream"], radius=20, outline=3)))
    put("numBackGroundExt.png", D.finish(D.blob(150, 44, D.PALETTE["yellow"], radius=20, outline=3)))
    arrow = D.canvas(24, 24)
    ImageDraw.Draw(arrow).polygon([(4 * D.SS, 7 * D.SS), (20 * D.SS, 7 * D.SS), (12 * D.SS, 18 * D.SS)],
                                  fill=D.INK + (255,))
    put("numBackGroundBtn.png", D.finish(arrow))
    put("player.png", D.emoji("👧", 110))


def scenery(themes):
    all_width = sum(int(t["width"]) for t in themes)
    for t in themes:
        tid = int(t["id"])
        top, bottom = THEME_LOOK[tid][0], THEME_LOOK[tid][1]
        # The sky behind the panel, top to bottom; the map stretches it to the window's height.
        put(f"bg{tid}.png", D.gradient((int(int(t["width"]) * 1.5), 48), top, bottom))
    rng = random.Random(3)
    # The fog comes in pieces of three pictures, 2049 points wide, laid every
    # 1548 points: each piece fades in and out over 360 points, so pieces
    # cross-fade where they overlap and the reached land shades softly into
    # fog instead of ending at a straight edge.  It stays thin enough for the
    # sign boards under it to read.
    piece_w, fade = 3 * 683, 360
    m = Image.new("L", (piece_w, 480), 0)
    d = ImageDraw.Draw(m)
    for _ in range(40):
        x, y, r = rng.randint(0, piece_w), rng.randint(0, 480), rng.randint(60, 160)
        d.ellipse((x - r, y - r, x + r, y + r), fill=60)
    m = m.filter(ImageFilter.GaussianBlur(40))
    profile = [min(1.0, x / fade, (piece_w - 1 - x) / fade) for x in range(piece_w)]
    alpha = Image.new("L", m.size)
    alpha.putdata([round((120 + v) * profile[i % piece_w]) for i, v in enumerate(m.getdata())])
    fog = Image.new("RGBA", m.size, (236, 240, 248, 0))
    fog.putalpha(alpha)
    for k in range(3):
        put(f"miwu_0{k + 1}.png", fog.crop((683 * k, 0, 683 * (k + 1), 480)))
    for name, size in [("2", 160), ("3", 200), ("4", 240), ("5", 280), ("zhong", 220), ("da", 320), ("xiao", 130)]:
        put(f"cloud/{name}.png", D.emoji("☁", size))
    for k in range(1, 6):
        m = Image.new("RGBA", (800, 220), (0, 0, 0, 0))
        d = ImageDraw.Draw(m)
        pts = [(0, 220)]
        for x in range(0, 801, 20):
            pts.append((x, 90 + 50 * math.sin(x / 90.0 + k) + 25 * math.sin(x / 37.0 + 2 * k)))
        pts.append((800, 220))
        d.polygon(pts, fill=(170, 190, 220, 255))
        put(f"mountain/back_mountain_{k}.png", m)
    tile = max(800, math.ceil((2.5 * (all_width - 800) + 800) / 22))
    grass = Image.new("RGBA", (tile, 90), (0, 0, 0, 0))
    d = ImageDraw.Draw(grass)
    for x in range(0, tile, 14):
        h = rng.randint(40, 85)
        d.polygon([(x, 90), (x + 7, 90 - h), (x + 14, 90)], fill=(90, 170 + rng.randint(-20, 20), 70, 255))
    put("grass/1ceng_01.png", grass)
    for language in english.LANGUAGES:
        say = english.say(language)
        put(english.picture_path("blocks/guideBoard.png", language), sign_board(say("出发"), 180, 220))
        put(english.picture_path("blocks/guideBoardFinal.png", language), sign_board(say("终点"), 180, 220))
    pool = D.blob(160, 80, D.PALETTE["blue"], ellipse=True, outline=4)
    put("shuichi.png", D.finish(pool))
    put("little_map_tiao.png", Image.new("RGBA", (11, 160), (250, 230, 180, 255)))
    # The list is 1.15 title widths wide and its rows 120 points: a title of
    # about 113 points keeps the column 130 points wide.
    for language in english.LANGUAGES:
        title = D.blob(112, 40, D.PALETTE["purple"], radius=16)
        D.text(title, (56, 20), english.say(language)("隐藏关卡"), 22, fill=(255, 255, 255), fit=100)
        put(english.picture_path("blocks/specialTitle.png", language), D.finish(title))
    for k in range(6):
        for state, colours in [("h", "grey"), ("c", "cream"), ("n", "yellow")]:
            row = D.blob(120, 99, D.PALETTE[colours], radius=18, outline=3)
            glyph = ["🏰", "🛕", "🏯", "🕌", "🗼", "🏛"][k] if state != "h" else "❓"
            D.paste_center(row, D.emoji(glyph, 60), 60, 48)
            put(f"special_{state}_{k}.png", D.finish(row))
    put("line.png", Image.new("RGBA", (200, 2), D.INK + (160,)))


def read_stations():
    """The map points of every theme's stations, from the level table."""
    points = {}
    with open(os.path.join(CONTENT, "db", "guanka.table"), encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        for line in f:
            row = dict(zip(header, line.rstrip("\n").split("\t")))
            if row.get("x") and row.get("y"):
                points.setdefault(row["theme"], []).append((int(row["x"]), int(row["y"])))
    return points


def panels(themes):
    stations_of = read_stations()
    for t in themes:
        if t["inbigmap"] == "show":
            stations_of.setdefault(t["id"], []).append((int(t["mapx"]), int(t["mapy"])))
    for t in themes:
        tid = int(t["id"])
        for language in english.LANGUAGES:
            put(english.picture_path(f"blocks/Bgs/{BASE[tid]}.png", language),
                panel(tid, int(t["width"]), int(t["bgx"]), stations_of.get(t["id"], []), language))
        if tid in OVERLAYS and tid != 20:
            put(f"Bgs/{OVERLAYS[tid]}.png", overlay(tid))
        for extra in EXTRAS.get(tid, []):
            put(f"Bgs/{extra}.png", overlay(tid))
    for language in english.LANGUAGES:
        put(english.picture_path("blocks/Bgs/theme20/1.png", language), sign_board(english.say(language)("终点"), 160, 200))
    for k in range(2, 10):
        put(f"Bgs/theme20/{k}.png", D.emoji(["⭐", "🌟", "✨", "💫"][k % 4], 24 + 4 * k))
    put("Bgs/theme20/sun.png", D.emoji("🌕", 120))
    put("Bgs/theme20/10.png", D.emoji("🚀", 110))


def stories(themes):
    for t in themes:
        tid = int(t["id"])
        top, bottom, hill_colours, ground, deco = THEME_LOOK[tid]
        im = D.gradient((800, 480), top, bottom)
        d = ImageDraw.Draw(im)
        hills(d, 800, 480, 300, 30, hill_colours[0], tid, 120)
        for k, ch in enumerate(deco):
            im.alpha_composite(D.emoji(ch, 110), (60 + k * 145, 250 + 30 * (k % 2)))
        for language in english.LANGUAGES:
            page = im.copy()
            say = english.say(language)
            line = STORY_LINES[tid - 1] if language == "zh" else english.STORY_LINES[tid - 1]
            card = D.blob(600, 130, D.PALETTE["cream"], radius=40, outline=5)
            D.text(card, (300, 44), say(t["name"]), 44, fill=D.INK, fit=560)
            D.text(card, (300, 94), line, 24, fill=(120, 80, 60), fit=570)
            page.alpha_composite(D.finish(card), (100, 40))
            put(english.picture_path(f"Story/story{tid}.png", language), page)


def main():
    themes = read_themes()
    THEME_NAMES.extend(t["name"] for t in themes)
    stations(themes)
    scenery(themes)
    panels(themes)
    stories(themes)
    for path, im in sorted(OUT.items()):
        save_png(im, os.path.join(CONTENT, path))
    print(f"map: {len(OUT)} pictures")


if __name__ == "__main__":
    main()
