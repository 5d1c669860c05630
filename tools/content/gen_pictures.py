#!/usr/bin/python3
"""Pictures of the round screen, its guides and its dialogs, plus the small
textures the scene files use.  All drawn with the kit in draw.py."""
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageOps

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw as D  # noqa: E402
from common import CONTENT, save_png  # noqa: E402
import english  # noqa: E402

OUT = {}


def put(path, im):
    OUT[path] = im


# --- round backgrounds ---------------------------------------------------------

def backdrop(top, bottom, dots, seed, shapes="circle"):
    rng = random.Random(seed)
    im = D.gradient((800, 480), top, bottom)
    layer = Image.new("RGBA", (800, 480), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for _ in range(60):
        x, y, r = rng.randint(0, 800), rng.randint(0, 480), rng.randint(8, 40)
        c = dots[rng.randrange(len(dots))] + (rng.randint(30, 70),)
        if shapes == "circle":
            d.ellipse((x - r, y - r, x + r, y + r), fill=c)
        else:
            pts = [(x + r * math.cos(a * math.pi / 5) * (1 if a % 2 == 0 else 0.45),
                    y + r * math.sin(a * math.pi / 5) * (1 if a % 2 == 0 else 0.45)) for a in range(10)]
            d.polygon(pts, fill=c)
    im.alpha_composite(layer.filter(ImageFilter.GaussianBlur(1)))
    return im


def backgrounds():
    put("FindCore/backGrounds/1.png", backdrop((190, 232, 255), (214, 246, 200), [(255, 255, 255), (255, 240, 150)], 1))
    put("FindCore/backGrounds/2.png", backdrop((255, 224, 214), (255, 246, 214), [(255, 255, 255), (255, 190, 200)], 2))
    put("FindCore/backGrounds/6.png", backdrop((255, 222, 170), (240, 190, 130), [(230, 120, 40), (255, 230, 160)], 6))
    put("FindCore/backGrounds/17.png", backdrop((222, 240, 255), (250, 252, 255), [(255, 255, 255), (190, 220, 255)], 17, "star"))
    put("FindCore/backGrounds/20.png", backdrop((70, 60, 140), (140, 110, 200), [(255, 250, 200), (200, 190, 255)], 20, "star"))
    paper = D.gradient((800, 480), (255, 252, 240), (250, 242, 222))
    d = ImageDraw.Draw(paper)
    for x in range(0, 800, 40):
        d.line([(x, 0), (x, 480)], fill=(230, 220, 200, 255))
    for y in range(0, 480, 40):
        d.line([(0, y), (800, y)], fill=(230, 220, 200, 255))
    put("FindCore/backGrounds/lunkuo.png", paper)
    belt = D.gradient((800, 480), (200, 206, 214), (170, 176, 186))
    d = ImageDraw.Draw(belt)
    d.rectangle((0, 40, 800, 440), fill=(90, 96, 110, 255))
    for x in range(0, 800, 50):
        d.line([(x, 44), (x, 436)], fill=(110, 118, 134, 255), width=4)
    d.rectangle((0, 34, 800, 44), fill=(240, 190, 60, 255))
    d.rectangle((0, 436, 800, 446), fill=(240, 190, 60, 255))
    put("FindCore/backGrounds/chuansong.png", belt)


def suitcase(colours, seed):
    im = D.canvas(620, 420)
    body = D.blob(620, 400, colours, radius=40, outline=5)
    im.alpha_composite(body, (0, 20 * D.SS))
    d = ImageDraw.Draw(im)
    s = D.SS
    d.rounded_rectangle((250 * s, 0, 370 * s, 40 * s), radius=14 * s, outline=D.INK + (255,), width=8 * s)
    inner = D.shape_mask(im.size, (44 * s, 58 * s, 576 * s, 398 * s), 22 * s)
    lining = Image.new("RGBA", im.size, (255, 250, 236, 255))
    lining.putalpha(inner)
    im.alpha_composite(lining)
    return D.finish(im)


# --- top bar, tool bar and the clock ---------------------------------------------

def unavailable_button(w, h):
    """An item button that cannot be used on this level: greyed out, the
    stopwatch faded and a padlock on it, so it never reads as a live button."""
    im = D.blob(w, h, D.PALETTE["grey"], ellipse=True)
    watch = D.emoji("⏱", int(min(w, h) * 0.5)).convert("LA").convert("RGBA")
    watch.putalpha(watch.getchannel("A").point(lambda a: a * 55 // 100))
    D.paste_center(im, watch, w / 2, h / 2 - 2)
    D.paste_center(im, D.emoji("🔒", int(min(w, h) * 0.38)), w * 0.66, h * 0.64)
    return D.finish(im)


TOOL_BUTTON = 58


def top_and_tool_bars():
    im = D.blob(800, 70, D.PALETTE["wood"], radius=22, outline=4)
    put("FindCore/topBackGround.png", D.finish(im))
    put("FindCore/FindToolBar/Bg.png", D.finish(D.blob(752, 44, D.PALETTE["cream"], radius=20, outline=3)))
    # The item buttons rise above the bar over the board's bottom row: kept small
    # enough that a picture there is never more than half behind one.
    for name, glyph, colours in [("Eye", "👁", "blue"), ("Time", "⏰", "green"), ("Besom", "🧹", "orange"),
                                 ("jiaoshui", "💩", "purple")]:
        put(f"FindCore/FindToolBar/{name}.png", D.icon_button(TOOL_BUTTON, TOOL_BUTTON, D.PALETTE[colours], glyph))
    put("FindCore/FindToolBar/clock.png", unavailable_button(TOOL_BUTTON, TOOL_BUTTON))
    put("FindCore/FindToolBar/Price.png", D.finish(D.blob(72, 26, D.PALETTE["yellow"], radius=12, outline=2, shadow=False)))
    shadow = Image.new("RGBA", (54, 16), (0, 0, 0, 0))
    ImageDraw.Draw(shadow).ellipse((2, 2, 52, 14), fill=(60, 30, 10, 90))
    put("FindCore/FindToolBar/btnShadow.png", shadow.filter(ImageFilter.GaussianBlur(2)))
    put("FindCore/FindToolBar/Gold.png", D.emoji("🪙", 36))
    put("sbResources/Common/gold.png", D.emoji("🪙", 40))
    put("FindCore/clock.png", D.emoji("⏱", 60))
    put("FindCore/topclock.png", D.emoji("⏱", 40))
    # The pill keeps its first 22 points clear: in number rounds the equation before it
    # ("20 = 10 + ?") runs past its column, and the condition's texts start inside the pill.
    cond = D.canvas(150, 40)
    pill = D.blob(128, 40, D.PALETTE["cream"], radius=18, outline=3, shadow=False)
    cond.alpha_composite(pill, (22 * D.SS, 0))
    put("FindCore/conditionBg.png", D.finish(cond))
    dang = D.blob(30, 30, D.PALETTE["red"], ellipse=True, outline=2, shadow=False)
    D.text(dang, (15, 14), "!", 20, stroke=D.INK)
    put("FindCore/dangerous.png", D.finish(dang))
    for name, w in [("mirrorSmall", 96), ("mirrorbig", 126)]:
        m = D.blob(w, 50, D.PALETTE["cream"], radius=24, outline=4)
        # The magnifier keeps to the left end: the count is written at 0.4 of the width.
        D.paste_center(m, D.emoji("🔍", 24), 17, 24)
        put(f"FindCore/{name}.png", D.finish(m))
    pause = D.blob(56, 56, D.PALETTE["orange"], ellipse=True)
    d = ImageDraw.Draw(pause)
    s = D.SS
    for x in (20, 31):
        d.rounded_rectangle((x * s, 17 * s, (x + 6) * s, 37 * s), radius=2 * s, fill=(255, 255, 255, 255))
    put("FindCore/pauseItem.png", D.finish(pause))
    cross = D.canvas(50, 50)
    d = ImageDraw.Draw(cross)
    for w, c in [(14, D.INK), (8, (240, 60, 60))]:
        d.line([(10 * s, 10 * s), (40 * s, 40 * s)], fill=c + (255,), width=w * s)
        d.line([(40 * s, 10 * s), (10 * s, 40 * s)], fill=c + (255,), width=w * s)
    put("FindCore/x.png", D.finish(cross))
    flash = Image.new("RGBA", (800, 480), (255, 40, 40, 0))
    mask = Image.new("L", (800, 480), 255)
    ImageDraw.Draw(mask).ellipse((80, 40, 720, 440), fill=0)
    flash.putalpha(mask.filter(ImageFilter.GaussianBlur(50)).point(lambda a: a * 60 // 100))
    put("FindCore/leftTimeEffect.png", flash)
    # The countdown stands 130 points below the middle of the hint: at 76
    # points tall it ends above the tool bar's buttons.
    for n in (1, 2, 3):
        im = D.canvas(66, 76)
        D.text(im, (33, 36), str(n), 62, fill=(255, 220, 60), stroke=D.INK, stroke_width=6)
        put(f"FindCore/leftime{n}.png", D.finish(im))
    for k, colours in enumerate(["red", "blue", "green", "purple"], start=1):
        put(f"FindCore/box{k}.png", suitcase(D.PALETTE[colours], k))


# --- buttons and common dialog parts -----------------------------------------------

def buttons():
    for name, colours, w, h in [("greenBtn", "green", 200, 70), ("orangeBtn", "orange", 200, 70),
                                ("purpleBtn", "purple", 200, 70), ("blueBtn", "blue", 200, 70),
                                ("smallGreenBtn", "green", 140, 56), ("smallBlueBtn", "blue", 140, 56)]:
        put(f"sbResources/Common/{name}.png", D.finish(D.text_plate(w, h, colours, radius=h // 2)))
    close = D.blob(56, 56, D.PALETTE["red"], ellipse=True)
    D.text(close, (28, 26), "×", 40, stroke=D.INK, stroke_width=3)
    put("sbResources/Common/closeBtn.png", D.finish(close))
    for suffix, colours in [("", "green"), ("_an", "orange")]:
        for language in english.LANGUAGES:
            ok = D.blob(120, 56, D.PALETTE[colours], radius=28)
            D.text(ok, (60, 25), english.say(language)("确定"), 26, stroke=D.INK, stroke_width=3, fit=100)
            put(english.picture_path(f"sbResources/Common/okBtn{suffix}.png", language), D.finish(ok))
        tip = D.blob(44, 44, D.PALETTE["blue" if not suffix else "purple"], ellipse=True)
        D.text(tip, (22, 20), "?", 28, stroke=D.INK, stroke_width=3)
        put(f"sbResources/Common/tipsBtn{suffix}.png", D.finish(tip))
        back = D.blob(64, 64, D.PALETTE["yellow" if not suffix else "orange"], ellipse=True)
        D.text(back, (31, 29), "←", 36, fill=D.INK)
        put(f"sbResources/Common/back{suffix}.png", D.finish(back))
    ribbon = D.text_plate(420, 64, "red", radius=30)
    put("sbResources/Common/title.png", D.finish(ribbon))
    put("sbResources/Common/tou4ming2.png", Image.new("RGBA", (4, 4), (0, 0, 0, 0)))
    put("sbResources/Common/tou4ming21.png", Image.new("RGBA", (220, 120), (0, 0, 0, 0)))
    # Tip bubble corners, cut from one 41x44 rectangle each (nine-slice).
    for corner in ("lefttop", "leftbottom", "rightbottom", "righttop"):
        b = Image.new("RGBA", (41, 44), (0, 0, 0, 0))
        d = ImageDraw.Draw(b)
        d.rounded_rectangle((1, 1, 39, 42), radius=12, fill=(255, 252, 235, 255), outline=D.INK + (255,), width=2)
        put(f"sbResources/Common/tips_{corner}.png", b)
    for language in english.LANGUAGES:
        say = english.say(language)
        err = D.blob(360, 200, D.PALETTE["grey"], radius=12)
        d = ImageDraw.Draw(err)
        s = D.SS
        d.rectangle((10 * s, 10 * s, 350 * s, 44 * s), fill=(60, 110, 210, 255))
        D.text(err, (180, 26), say("系统提示"), 20, fit=320)
        D.paste_center(err, D.emoji("⚠", 44), 60, 105)
        D.text(err, (210, 95), say("程序出错了！"), 24, fill=D.INK, fit=250)
        D.text(err, (210, 128), say("点一下这里关闭"), 18, fill=(90, 90, 90), fit=250)
        put(english.picture_path("sbResources/Common/windows_error.png", language), D.finish(err))


def panel(w, h, colours="cream", header=None):
    im = D.blob(w, h, D.PALETTE[colours], radius=28, outline=5)
    if header:
        band = D.text_plate(w - 60, 56, header, radius=26, outline=4, shadow=False)
        im.alpha_composite(band, (30 * D.SS, 8 * D.SS))
    return im


def field(w, h, margin=0):
    """A cream text field; with a margin it is drawn that much inside its picture
    at the top and bottom (the picture keeps its size, so rows stay where they are)."""
    pill = D.blob(w, h - 2 * margin, ((255, 255, 255), (246, 238, 220)), radius=(h - 2 * margin) // 2, outline=2,
                  shadow=False, gloss=False)
    if not margin:
        return D.finish(pill)
    im = D.canvas(w, h)
    im.alpha_composite(pill, (0, margin * D.SS))
    return D.finish(im)


def gold_box(w, h):
    """The pass dialog's gold field: a coin at its left, then "+ gold"."""
    im = D.blob(w, h, ((255, 255, 255), (246, 238, 220)), radius=h // 2, outline=2, shadow=False, gloss=False)
    D.paste_center(im, D.emoji("🪙", h - 14), h * 0.75, h / 2)
    return D.finish(im)


def dialogs():
    put("sbResources/passEvaluationDialog/bg.png", D.finish(panel(460, 440, header="orange")))
    put("sbResources/passEvaluationDialog/goldBg.png", gold_box(200, 48))
    # A light band: the fail dialog's title is dark grey.
    put("sbResources/faultEvaluationDialog/bg.png", D.finish(panel(460, 420, header="yellow")))
    # The lives line stands right above the first row: its field is drawn 34 points tall.
    put("sbResources/faultEvaluationDialog/textField.png", field(380, 40, margin=3))
    put("sbResources/faultEvaluationDialog/taoXin.png", D.emoji("❤", 104))
    tick = D.canvas(30, 30)
    d = ImageDraw.Draw(tick)
    s = D.SS
    d.line([(5 * s, 16 * s), (12 * s, 24 * s), (26 * s, 6 * s)], fill=(60, 180, 60, 255), width=6 * s, joint="curve")
    put("sbResources/faultEvaluationDialog/right.png", D.finish(tick))
    cross = D.canvas(30, 30)
    d = ImageDraw.Draw(cross)
    d.line([(6 * s, 6 * s), (24 * s, 24 * s)], fill=(230, 60, 60, 255), width=6 * s)
    d.line([(24 * s, 6 * s), (6 * s, 24 * s)], fill=(230, 60, 60, 255), width=6 * s)
    put("sbResources/faultEvaluationDialog/fault.png", D.finish(cross))
    put("sbResources/GamePausedDialog/bg.png", D.finish(panel(440, 400, header="green")))
    put("sbResources/GamePausedDialog/textField.png", field(380, 40))
    put("sbResources/TaskMissionComponent/bg.png", D.finish(panel(460, 440, header="green")))
    put("sbResources/TaskMissionComponent/textField.png", field(380, 40))
    for name, glyph, colours in [("tongGuan", "🔍", "green"), ("shuZi", "🔢", "blue"), ("lunKuo", "✏", "purple"),
                                 ("anJian", "🧳", "orange")]:
        put(f"sbResources/TaskMissionComponent/{name}.png", D.icon_button(60, 60, D.PALETTE[colours], glyph))
    # Tall enough that two lines of the closing words sit clear of the OK
    # button below them; the cup fills the space above.
    game_over = panel(460, 460, header="orange")
    D.paste_center(game_over, D.emoji("🏆", 150), 230, 200)
    put("sbResources/GameOver/bg.png", D.finish(game_over))
    # The count of lives (215 points above the lower edge) stands on a heart.
    life_uping = panel(460, 440, header="pink")
    D.paste_center(life_uping, deep_heart(150), 230, 440 - 215)
    put("sbResources/GameOver/life_uping.png", D.finish(life_uping))
    life_none = D.canvas(200, 160)
    D.paste_center(life_none, deep_heart(110, "💔"), 100, 80)
    put("sbResources/GameOver/life_none.png", D.finish(life_none))
    # Wide enough for the words and the price beside the heart at its left.
    put("sbResources/GameOver/lifeBtn.png", D.finish(D.text_plate(240, 70, "pink", radius=35)))
    put("sbResources/GameOver/add_life.png", D.emoji("❤", 36))
    put("sbResources/GameOver/next_life.png", field(160, 44))
    put("sbResources/MessageBox/bg.png", D.finish(panel(420, 280, header="orange")))
    # A deep band: the reward dialog's title is white.
    put("sbResources/ReceiveRewardsDialog/bg.png", D.finish(panel(460, 460, header="orange")))
    for word, glyph in [("gold", "🪙"), ("key", "🔑"), ("life", "❤"), ("atom", "⚛"), ("leifeng", "🫡")]:
        put(f"sbResources/ReceiveRewardsDialog/{word}.png", D.emoji(glyph, 96))
    # Tall enough for the title band, the picture, the words, the kind of
    # level and the OK button inside it, one under the other.
    put("sbResources/IntroduceBox/bg.png", D.finish(panel(400, 300, header="blue")))
    for n, glyph in enumerate(["⚛", "🫡", "🔍", "🔢", "✏", "🧳"]):
        im = D.canvas(120, 90)
        D.paste_center(im, D.emoji(glyph, 80), 60, 45)
        put(f"sbResources/IntroduceBox/{n}.png", D.finish(im))
    for n, words in [(2, "普通关"), (3, "数字关"), (4, "线条关"), (5, "安检关")]:
        for language in english.LANGUAGES:
            im = D.blob(160, 44, D.PALETTE["yellow"], radius=20, outline=3, shadow=False)
            D.text(im, (80, 20), english.say(language)(words), 24, fill=D.INK, fit=140)
            put(english.picture_path(f"sbResources/IntroduceBox/type_{n}.png", language), D.finish(im))
    # The item picker at the round's side: panel, two item buttons, count badges, the pull rope.
    put("sbResources/SpecitalItemComponent/bg.png", D.finish(D.blob(144, 273, D.PALETTE["wood"], radius=26)))
    put("sbResources/SpecitalItemComponent/atom.png", D.icon_button(84, 84, D.PALETTE["purple"], "⚛"))
    put("sbResources/SpecitalItemComponent/leifeng.png", D.icon_button(84, 84, D.PALETTE["red"], "🫡"))
    put("sbResources/SpecitalItemComponent/haveToolBg.png",
        D.finish(D.blob(30, 30, D.PALETTE["green"], ellipse=True, outline=2, shadow=False)))
    put("sbResources/SpecitalItemComponent/haveToolBg_none.png",
        D.finish(D.blob(30, 30, D.PALETTE["grey"], ellipse=True, outline=2, shadow=False)))
    for k in range(1, 9):
        length = 70 + 10 * (k if k <= 4 else 8 - k)
        rope = D.canvas(22, length + 22)
        d = ImageDraw.Draw(rope)
        s = D.SS
        for y in range(0, length, 8):
            d.ellipse((6 * s, y * s, 16 * s, (y + 10) * s), fill=(200, 150, 90, 255), outline=D.INK + (255,), width=s)
        d.ellipse((1 * s, length * s, 21 * s, (length + 20) * s), fill=(240, 80, 80, 255), outline=D.INK + (255,), width=2 * s)
        put(f"sbResources/SpecitalItemComponent/shengzi_{k:02d}.png", D.finish(rope))


# --- guides and the first-level tutorial ---------------------------------------------

ITEM_TIPS = {1: "时钟：点到它加15秒！", 2: "金币：点到它得5个金币！", 5: "原子弹：一屏的干扰物全炸光！",
             6: "雷锋：马上帮你完成一个目标！", 15: "宝箱：打开看看有什么惊喜！"}


def tip_bubble(words, flipped):
    """The guide girl's speech bubble (the girl herself is its own picture).
    The tail points down towards the girl: to the right for the flipped
    bubble, which stands left of her, to the left otherwise."""
    w, h, tail = 230, 124, 22
    im = D.canvas(w, h)
    s = D.SS
    bubble = D.blob(w, h - tail, D.PALETTE["cream"], radius=30, outline=3)
    im.alpha_composite(bubble, (0, 0))
    tip_x = w - 34 if flipped else 34
    lean = 14 if flipped else -14
    d = ImageDraw.Draw(im)
    fill = D.PALETTE["cream"][1] + (255,)
    ink = D.INK + (255,)
    base = (h - tail - 8) * s
    left, right, point = ((tip_x - 14) * s, base), ((tip_x + 14) * s, base), ((tip_x + lean) * s, (h - 2) * s)
    d.polygon([left, right, point], fill=fill)
    d.line([left, point], fill=ink, width=3 * s)
    d.line([right, point], fill=ink, width=3 * s)
    D.wrapped(im, (16, 12, w - 16, h - tail - 10), words, 20)
    return D.finish(im)


def guides():
    put("sbResources/IntroduceBox/tips_girl.png", D.emoji("👧", 120))
    for n, words in ITEM_TIPS.items():
        for language in english.LANGUAGES:
            shown = english.say(language)(words)
            put(english.picture_path(f"sbResources/IntroduceBox/tips_girl_{n}.png", language), tip_bubble(shown, False))
            put(english.picture_path(f"sbResources/IntroduceBox/tips_girl_f{n}.png", language), tip_bubble(shown, True))
    mouth = D.blob(520, 220, ((255, 255, 255), (255, 244, 214)), radius=60, outline=5)
    put("bigmouse.png", D.finish(mouth))
    for name, size in [("tipsquan.png", 188), ("tipsquan_little.png", 90)]:
        ring = Image.new("RGBA", (size, size), (255, 255, 255, 0))
        m = Image.new("L", (size, size), 0)
        ImageDraw.Draw(m).ellipse((6, 6, size - 6, size - 6), fill=255)
        ring.putalpha(m.filter(ImageFilter.GaussianBlur(4)))
        put(name, ring)
    put("yindaowangou.png", D.emoji("👆", 64))
    for n, words in [(1, "眼睛：帮你指出一个目标"), (2, "时钟：再多30秒"), (3, "扫帚：扫掉捣乱的东西")]:
        for language in english.LANGUAGES:
            im = D.blob(320, 60, D.PALETTE["yellow"], radius=28, outline=3)
            D.text(im, (160, 28), english.say(language)(words), 24, fill=D.INK, fit=290)
            put(english.picture_path(f"huoyanwenzi{n}.png", language), D.finish(im))
    for language in english.LANGUAGES:
        guide = Image.new("RGBA", (800, 480), (0, 0, 0, 110))
        hint = D.blob(420, 90, D.PALETTE["cream"], radius=36, outline=4)
        words = english.say(language)("拉一下绳子，使用原子弹和雷锋！")
        if language == "zh":
            D.text(hint, (210, 42), words, 24, fill=D.INK)
        else:  # two lines
            D.wrapped(hint, (24, 6, 396, 78), words, 24)
        hint = D.finish(hint)
        guide.alpha_composite(hint, (190, 250))
        guide.alpha_composite(D.emoji("👈", 70), (110, 260))
        put(english.picture_path("daojuyindao.png", language), guide)
    put("sbResources/GuideLayer/apple.png", D.emoji("🍎", 84))
    put("sbResources/goldCoins/sbParticleStars_1.png", sparkle(32, (255, 230, 120)))


def old_board():
    """The tutorial's 'old photo' of a board: real item pictures in sepia."""
    rng = random.Random(7)
    item_dir = os.path.join(CONTENT, "Item")
    im = D.gradient((800, 480), (250, 236, 206), (236, 214, 176))
    ids = [str(i) for i in range(100, 300) if os.path.exists(os.path.join(item_dir, f"{i}.png"))]
    for row in range(5):
        for col in range(9):
            pic = Image.open(os.path.join(item_dir, rng.choice(ids) + ".png")).convert("RGBA")
            pic = pic.rotate(rng.randint(-15, 15), expand=True, resample=Image.BICUBIC)
            im.alpha_composite(pic, (20 + col * 86 + rng.randint(-6, 6), 20 + row * 90 + rng.randint(-6, 6)))
    grey = ImageOps.grayscale(im)
    sepia = ImageOps.colorize(grey, (90, 60, 30), (255, 240, 210)).convert("RGBA")
    put("sbResources/GuideLayer/oldBackGround.png", sepia)


# --- effect textures and the gold digits sheet -----------------------------------------

def sparkle(size, colour):
    im = Image.new("RGBA", (size * 2, size * 2), colour + (0,))
    m = Image.new("L", im.size, 0)
    d = ImageDraw.Draw(m)
    c = size
    pts = []
    for k in range(8):
        r = size * (0.95 if k % 2 == 0 else 0.28)
        a = k * math.pi / 4 - math.pi / 2
        pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    d.polygon(pts, fill=255)
    d.ellipse((c - size * 0.3, c - size * 0.3, c + size * 0.3, c + size * 0.3), fill=255)
    im.putalpha(m.filter(ImageFilter.GaussianBlur(1.5)))
    return im.resize((size, size), Image.LANCZOS)


def soft_dot(size, colour):
    im = Image.new("RGBA", (size, size), colour + (0,))
    m = Image.new("L", (size, size), 0)
    ImageDraw.Draw(m).ellipse((size * 0.15, size * 0.15, size * 0.85, size * 0.85), fill=255)
    im.putalpha(m.filter(ImageFilter.GaussianBlur(size / 8)))
    return im


def ring(size, colour, width):
    im = Image.new("RGBA", (size * 2, size * 2), (0, 0, 0, 0))
    ImageDraw.Draw(im).ellipse((width, width, size * 2 - width, size * 2 - width), outline=colour + (255,), width=width * 2)
    return im.resize((size, size), Image.LANCZOS).filter(ImageFilter.GaussianBlur(0.8))


def deep_heart(size, glyph="❤"):
    """A heart dark enough for a white number on it to read."""
    heart = D.emoji(glyph, size)
    deep = ImageOps.colorize(ImageOps.grayscale(heart), (90, 0, 16), (164, 20, 36)).convert("RGBA")
    deep.putalpha(heart.getchannel("A"))
    return deep


def effect_textures():
    fx = "sbResources/fx/"
    put(fx + "star.png", sparkle(48, (255, 236, 120)))
    put(fx + "star_white.png", sparkle(48, (255, 255, 255)))
    put(fx + "dot.png", soft_dot(32, (255, 255, 255)))
    put(fx + "ring.png", ring(120, (255, 255, 255), 6))
    put(fx + "ring_gold.png", ring(120, (255, 210, 60), 8))
    put(fx + "heart.png", D.emoji("❤", 48))
    # The map's life counter writes the number of lives in white on this one.
    put(fx + "heart_deep.png", deep_heart(48))
    put(fx + "heart_broken.png", D.emoji("💔", 80))
    put(fx + "cloud.png", D.emoji("☁", 200))
    cloud = D.emoji("☁", 260)
    dark = ImageOps.colorize(ImageOps.grayscale(cloud), (40, 40, 60), (130, 130, 150)).convert("RGBA")
    dark.putalpha(cloud.getchannel("A"))
    put(fx + "dark_cloud.png", dark)
    put(fx + "flame.png", D.emoji("🔥", 90))
    put(fx + "boom.png", D.emoji("💥", 200))
    put(fx + "smoke.png", soft_dot(96, (210, 210, 220)))
    put(fx + "glue.png", D.emoji("💩", 140))
    put(fx + "cucumber.png", D.emoji("🥒", 220))
    put(fx + "jiecao.png", D.emoji("🤪", 120))
    put(fx + "broom.png", D.emoji("🧹", 200))
    put(fx + "sunflower.png", D.emoji("🌻", 360))
    put(fx + "leifeng.png", D.emoji("🫡", 90))
    put(fx + "clock.png", D.emoji("⏱", 70))
    put(fx + "coin.png", D.emoji("🪙", 48))
    put(fx + "eye.png", D.emoji("👁", 50))
    put(fx + "hand.png", D.emoji("👆", 70))
    put(fx + "petal.png", D.emoji("🌸", 28))
    put(fx + "leaf.png", D.emoji("🍂", 36))
    put(fx + "snow.png", D.emoji("❄", 24))
    put(fx + "drop.png", soft_dot(16, (170, 210, 255)))
    put(fx + "bubble.png", ring(28, (220, 240, 255), 2))
    put(fx + "sand.png", soft_dot(24, (230, 200, 140)))
    put(fx + "girl_happy.png", D.emoji("🥳", 150))
    put(fx + "girl_wink.png", D.emoji("😄", 150))
    put(fx + "girl_sad.png", D.emoji("😢", 150))
    put(fx + "girl_cry.png", D.emoji("😭", 150))
    put(fx + "big_star.png", D.emoji("⭐", 90))
    put(fx + "firework.png", sparkle(64, (255, 150, 200)))
    put(fx + "lock.png", D.emoji("🔓", 60))
    put(fx + "crack.png", crack_texture())
    for name, glyph, size in [("wheel", "🎡", 150), ("butterfly", "🦋", 40), ("flag", "🚩", 60),
                              ("balloon", "🎈", 90), ("gull", "🕊", 50), ("hourglass", "⏳", 70),
                              ("stool", "💩", 60), ("door", "🚪", 90), ("key", "🔑", 40),
                              ("party", "🎉", 90), ("gift", "🎁", 80), ("windmill", "🌀", 90),
                              ("runner", "🏃", 90), ("loupe", "🔍", 80), ("apple", "🍎", 80)]:
        put(fx + name + ".png", D.emoji(glyph, size))
    put(fx + "egg.png", broken_golden_egg())
    put(fx + "book.png", open_book())


def open_book():
    """The first-visit guide's open book: a red cover and two blank cream
    pages, for the guide's words to be written on."""
    im = D.canvas(300, 300)
    s = D.SS
    d = ImageDraw.Draw(im)
    ink = D.INK + (255,)
    d.rounded_rectangle((8 * s, 48 * s, 292 * s, 262 * s), radius=14 * s, fill=(206, 52, 52, 255), outline=ink,
                        width=4 * s)
    for x0, x1 in ((20, 148), (152, 280)):
        d.rounded_rectangle((x0 * s, 40 * s, x1 * s, 248 * s), radius=10 * s, fill=(255, 250, 236, 255),
                            outline=ink, width=3 * s)
    d.line([(150 * s, 40 * s), (150 * s, 250 * s)], fill=(196, 176, 150, 255), width=5 * s)
    return D.finish(im)


def broken_golden_egg():
    """The golden egg of the egg game as it bursts: same size and gold, split by a crack."""
    egg = D.emoji("🥚", 150)
    gold = ImageOps.colorize(ImageOps.grayscale(egg), (150, 90, 0), (255, 235, 120)).convert("RGBA")
    gold.putalpha(egg.getchannel("A"))
    d = ImageDraw.Draw(gold)
    d.line([(18, 78), (40, 62), (58, 84), (78, 60), (98, 86), (118, 64), (134, 80)], fill=(90, 50, 0, 255),
           width=5, joint="curve")
    return gold


def crack_texture():
    rng = random.Random(12)
    im = Image.new("RGBA", (800, 480), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    cx, cy = 420, 250
    for k in range(14):
        a = k * 2 * math.pi / 14 + rng.uniform(-0.2, 0.2)
        x, y = cx, cy
        for step in range(8):
            nx = x + math.cos(a) * rng.randint(30, 80)
            ny = y + math.sin(a) * rng.randint(30, 80)
            d.line([(x, y), (nx, ny)], fill=(255, 255, 255, 230), width=3)
            d.line([(x + 1, y + 1), (nx + 1, ny + 1)], fill=(40, 40, 60, 200), width=1)
            x, y = nx, ny
            a += rng.uniform(-0.4, 0.4)
    for r in (40, 90, 150):
        d.ellipse((cx - r, cy - r * 0.8, cx + r, cy + r * 0.8), outline=(255, 255, 255, 120), width=2)
    return im


def gold_digit_sheet():
    """nm.plist: the tool bar's gold digits nm_0 ... nm_9 on one page."""
    cells = []
    for n in range(10):
        im = D.canvas(18, 24)
        D.text(im, (9, 11), str(n), 20, fill=(255, 230, 90), stroke=(120, 60, 0), stroke_width=2)
        cells.append(D.finish(im))
    page = Image.new("RGBA", (10 * 20, 26), (0, 0, 0, 0))
    frames = []
    for n, im in enumerate(cells):
        page.alpha_composite(im, (n * 20 + 1, 1))
        frames.append((f"nm_{n}.png", n * 20 + 1, 1, im.width, im.height))
    put("nm.png", page)
    write_plist("nm.plist", "nm.png", page.size, frames)


def write_plist(path, texture, size, frames):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>", "    <key>frames</key>", "    <dict>"]
    for name, x, y, w, h in frames:
        lines += [f"        <key>{name}</key>", "        <dict>",
                  f"            <key>frame</key><string>{{{{{x},{y}}},{{{w},{h}}}}}</string>",
                  "            <key>offset</key><string>{0,0}</string>",
                  "            <key>rotated</key><false/>",
                  f"            <key>sourceColorRect</key><string>{{{{0,0}},{{{w},{h}}}}}</string>",
                  f"            <key>sourceSize</key><string>{{{w},{h}}}</string>", "        </dict>"]
    lines += ["    </dict>", "    <key>metadata</key>", "    <dict>",
              "        <key>format</key><integer>2</integer>",
              f"        <key>size</key><string>{{{size[0]},{size[1]}}}</string>",
              f"        <key>textureFileName</key><string>{texture}</string>",
              "    </dict>", "</dict>", "</plist>"]
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(("\n".join(lines) + "\n").encode("utf-8"))


def main():
    backgrounds()
    top_and_tool_bars()
    buttons()
    dialogs()
    guides()
    old_board()
    effect_textures()
    gold_digit_sheet()
    for path, im in sorted(OUT.items()):
        save_png(im, os.path.join(CONTENT, path))
    print(f"pictures: {len(OUT)} files")


if __name__ == "__main__":
    main()
