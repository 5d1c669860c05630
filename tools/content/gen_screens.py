#!/usr/bin/python3
"""Pictures and sheets of the other screens: start menu, logo, loading,
about and reset pages, map guide talk, unlock and traffic dialogs, shop,
the reward games, the online battle, and the sprite sheets the code loads
or preloads by name."""
import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageOps

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw as D  # noqa: E402
from common import CONTENT, save_png  # noqa: E402
import english  # noqa: E402
from gen_pictures import field, panel, soft_dot, sparkle, write_plist  # noqa: E402

OUT = {}


def put(path, im):
    OUT[path] = im


def sheet(plist, page, frames):
    """Packs (name, picture) pairs in rows onto one page and writes the plist."""
    width = 1024
    x = y = row_h = 0
    placed = []
    for name, im in frames:
        if x + im.width + 2 > width:
            x, y, row_h = 0, y + row_h + 2, 0
        placed.append((name, x + 1, y + 1, im))
        x += im.width + 2
        row_h = max(row_h, im.height)
    height = y + row_h + 2
    w = max(x for _, x, _, _ in placed) if len(placed) == 1 else width
    canvas = Image.new("RGBA", (min(width, max(p[1] + p[3].width + 1 for p in placed)), height), (0, 0, 0, 0))
    for name, px, py, im in placed:
        canvas.alpha_composite(im, (px, py))
    folder = os.path.dirname(plist)
    put(os.path.join(folder, page) if folder else page, canvas)
    write_plist(plist, page, canvas.size, [(n, px, py, im.width, im.height) for n, px, py, im in placed])
    del w


def emo(ch, size, rotate=0, mirror=False):
    im = D.emoji(ch, size)
    if mirror:
        im = ImageOps.mirror(im)
    if rotate:
        im = im.rotate(rotate, expand=True, resample=Image.BICUBIC)
    return im


def front_end():
    for language in english.LANGUAGES:
        say = english.say(language)
        logo = D.canvas(440, 190)
        D.text(logo, (220, 70), "Sharp Eyes", 72, fill=(255, 220, 60), stroke=D.INK, stroke_width=7)
        D.text(logo, (220, 150), say("找东西大冒险"), 34, fill=(255, 255, 255), stroke=D.INK, stroke_width=4, fit=430)
        D.paste_center(logo, D.emoji("🔍", 64), 405, 36)
        put(english.picture_path("logo3.png", language), D.finish(logo))
        studio = D.canvas(300, 120)
        D.paste_center(studio, D.emoji("👀", 70), 150, 40)
        # Read on the logo's white and on the about page's black alike.
        D.text(studio, (150, 95), say("Sharp Eyes 工作室"), 24, fill=D.INK, stroke=(255, 255, 255), stroke_width=3,
               fit=290)
        put(english.picture_path("logo/workroomLogo.png", language), D.finish(studio))
    put("chilun_back.png", D.finish(D.blob(70, 70, D.PALETTE["wood"], ellipse=True)))
    put("chilun.png", D.emoji("⚙", 50))
    put("aboutus_bth.png", D.icon_button(60, 60, D.PALETTE["blue"], "ℹ"))
    put("share_btn.png", D.icon_button(60, 60, D.PALETTE["orange"], "🔄"))
    put("music_on.png", D.icon_button(60, 60, D.PALETTE["green"], "🔊"))
    put("music_off.png", D.icon_button(60, 60, D.PALETTE["grey"], "🔇"))
    put("settings_btn.png", D.icon_button(60, 60, D.PALETTE["purple"], "🎚"))
    # The settings panel's volume steps.
    put("sbResources/Settings/minus.png", D.icon_button(48, 48, D.PALETTE["blue"], "➖"))
    put("sbResources/Settings/plus.png", D.icon_button(48, 48, D.PALETTE["green"], "➕"))
    for language in english.LANGUAGES:
        warn = D.canvas(360, 220)
        D.paste_center(warn, D.emoji("⚠", 100), 180, 70)
        # On the start-over page's dark shade.
        D.text(warn, (180, 170), english.say(language)("重新开始会清除全部进度"), 24, stroke=D.INK, stroke_width=4,
               fit=350)
        put(english.picture_path("warning.png", language), D.finish(warn))
    ring = Image.new("RGBA", (160, 160), (0, 0, 0, 0))
    d = ImageDraw.Draw(ring)
    for k in range(12):
        a = k * math.pi / 6
        x, y = 80 + 56 * math.cos(a), 80 + 56 * math.sin(a)
        d.ellipse((x - 9, y - 9, x + 9, y + 9), fill=(255, 200, 60, 80 + k * 14))
    put("loadingyuan.png", ring)
    base = "sbResources/StartInterface/beginScene/"
    put(base + "bg.png", D.gradient((1136, 640), (140, 210, 255), (230, 248, 255)))
    hill = D.canvas(1136, 235)
    d = ImageDraw.Draw(hill)
    s = D.SS
    # A low hill: the start buttons stand above it, the jiecao on its top
    # (88 of 235 from the bottom).
    d.ellipse((-200 * s, 140 * s, 1336 * s, 700 * s), fill=(140, 210, 110, 255), outline=D.INK + (255,), width=4 * s)
    put(base + "kaishi02.png", D.finish(hill))
    # The ground strip is the lower 64 of 176 points; the girl walks on its
    # top edge, in front of the hill and behind the grass blades.
    ground = Image.new("RGBA", (1136, 176), (0, 0, 0, 0))
    gd = ImageDraw.Draw(ground)
    top = 176 - 64
    gd.rectangle((0, top, 1136, 176), fill=(120, 190, 90, 255))
    for x in range(0, 1136, 16):
        gd.polygon([(x, top + 6), (x + 8, top - 12), (x + 16, top + 6)], fill=(100, 170, 70, 255))
    put(base + "kaishi03.png", ground)
    for name, words, colours in [("kaishiyouxi1.png", "开始游戏", "orange"), ("duorenyouxi1.png", "双人对战", "blue")]:
        for language in english.LANGUAGES:
            b = D.blob(240, 80, D.PALETTE[colours], radius=40)
            D.text(b, (120, 38), english.say(language)(words), 34, stroke=D.INK, stroke_width=4, fit=200)
            put(english.picture_path(base + name, language), D.finish(b))
    put(base + "jiecao.png", D.emoji("🤪", 56))
    # The jiecao's button is only where it can be tapped: the face shows through.
    put(base + "jiecao00.png", Image.new("RGBA", (64, 64), (255, 255, 255, 1)))
    put(base + "jiejiezhao_19.png", D.emoji("🌿", 120))
    put(base + "sheep01.png", D.emoji("🐑", 90))
    put(base + "sheep02.png", emo("🐑", 90, mirror=True))
    put(base + "kaishireiqiu.png", D.emoji("🎈", 110))
    put("guide/girl.png", D.emoji("👧", 200))
    put("guide/boy.png", D.emoji("👦", 200))
    for k in (1, 2):
        put(f"guide/talkborder{k}.png", D.finish(D.blob(470, 150, D.PALETTE["cream"], radius=40, outline=4)))
    put("sbResources/fanyeguangxian.png", sparkle(120, (255, 250, 210)))
    put("sbResources/fanyeshiyitu.png", D.emoji("👆", 90))


def unlock_and_traffic(themes):
    a = "sbResources/AwardLevelUnlock/"
    put(a + "arrow.png", D.emoji("👇", 50))
    put(a + "bg0.png", D.finish(D.blob(358, 232, D.PALETTE["cream"], radius=30, outline=4)))
    put(a + "bg1.png", D.finish(D.blob(358, 232, D.PALETTE["grey"], radius=30, outline=4)))
    put(a + "bg2.png", D.finish(D.blob(358, 232, D.PALETTE["yellow"], radius=30, outline=4)))
    # Greys out the whole unlock row, its text and the key button, when the
    # player has too few keys.
    shade = Image.new("RGBA", (312, 62), (0, 0, 0, 0))
    ImageDraw.Draw(shade).rounded_rectangle((0, 0, 311, 61), radius=28, fill=(80, 80, 80, 150))
    put(a + "shade.png", shade)
    for name, glyph, colours in [("unLockBtnByKey.png", "🔑", "orange"), ("unLockBtnByGold.png", "🪙", "green")]:
        b = D.text_plate(150, 56, colours, radius=28)
        D.paste_center(b, D.emoji(glyph, 34), 30, 26)
        put("sbResources/Common/" + name, D.finish(b))
    t = "sbResources/Traffic/"
    # Fits the window with its elastic entrance.
    put(t + "bg.png", D.finish(panel(560, 440, header="blue")))
    traffic = [th for th in themes if th["id"] in TRAFFIC_THEMES]
    vehicles = {"1": "🚌", "2": "🚂", "3": "⛴"}
    for th in traffic:
        put(f"{t}bg.{th['id']}.png", D.finish(panel(679, 456, header="green")))
        put(f"{t}{th['id']}.big.png", D.emoji(vehicles.get(th["trafficColor"], "🚌"), 180))
    for language in english.LANGUAGES:
        go = D.blob(140, 60, D.PALETTE["orange"], radius=30)
        D.text(go, (70, 28), english.say(language)("上车"), 28, stroke=D.INK, stroke_width=3, fit=120)
        put(english.picture_path(t + "go.png", language), D.finish(go))
    put(t + "jindu_title.png", D.finish(D.blob(360, 50, D.PALETTE["yellow"], radius=24)))
    put(t + "now.png", D.finish(D.blob(70, 70, D.PALETTE["orange"], ellipse=True)))
    put(t + "ok.png", D.finish(D.blob(70, 70, D.PALETTE["green"], ellipse=True)))
    put(t + "lock.png", D.emoji("🔒", 50))
    for name, rot in [("rowdown.png", 180), ("rowup.png", 0)]:
        arrow = D.canvas(30, 39)
        ImageDraw.Draw(arrow).polygon([(15 * D.SS, 2 * D.SS), (28 * D.SS, 36 * D.SS), (2 * D.SS, 36 * D.SS)],
                                      fill=(240, 120, 40, 255), outline=D.INK + (255,))
        im = D.finish(arrow)
        put(t + name, im.rotate(rot) if rot else im)
    for n in range(1, 7):
        b = D.blob(44, 44, D.PALETTE["blue"], ellipse=True, outline=3, shadow=False)
        D.text(b, (22, 20), str(n), 26, stroke=D.INK, stroke_width=3)
        put(f"{t}num_{n}.png", D.finish(b))
    put(t + "___.png", Image.new("RGBA", (560, 4), D.INK + (200,)))


def ribbon(w, h):
    """A flat banner with folded, notched ends: a heading over the packs, not
    something to press (no gloss, no drop shadow, no rounded button shape)."""
    im = D.canvas(w, h)
    s = D.SS
    d = ImageDraw.Draw(im)
    ink = D.INK + (255,)
    dark, light = (130, 20, 20, 255), (186, 40, 40, 255)
    tail, notch, fold = 34 * s, 12 * s, 8 * s
    top, bottom = 6 * s, (h - 6) * s
    for side in (1, -1):
        x0 = 0 if side == 1 else w * s
        pts = [(x0, top + fold), (x0 + side * tail, top + fold), (x0 + side * tail, bottom + fold // 2),
               (x0, bottom + fold // 2), (x0 + side * notch, (top + bottom) // 2 + fold // 2)]
        d.polygon(pts, fill=dark, outline=ink)
    d.rectangle((tail - 6 * s, top, w * s - tail + 6 * s, bottom), fill=light, outline=ink, width=3 * s)
    return D.finish(im)


def shop():
    s = "sbResources/ShopDialog/"
    # The packs stand on the panel's middle line (half the shade's height) and
    # reach up to just under the title bar at 0.85 of the window.
    put(s + "bg.png", D.finish(panel(720, 260, header="orange")))
    put(s + "bgShade.png", Image.new("RGBA", (800, 270), (0, 0, 0, 60)))
    put(s + "title.png", ribbon(300, 56))
    # Dark under the white gold counter.
    put(s + "gold.png", D.finish(D.blob(160, 44, ((130, 86, 52), (86, 52, 30)), radius=20, outline=3)))
    put(s + "buyGoldBg.png", D.finish(D.blob(190, 245, D.PALETTE["yellow"], radius=26)))
    for amount, count in [("2700", 1), ("8888", 3), ("15888", 6)]:
        im = D.canvas(160, 100)
        for k in range(count):
            D.paste_center(im, D.emoji("🪙", 52), 50 + (k % 3) * 30, 60 - (k // 3) * 22)
        put(f"{s}gold{amount}.png", D.finish(im))
    put(s + "itemReflect.png", soft_dot(120, (255, 255, 255)))
    put(s + "line.png", Image.new("RGBA", (80, 3), (200, 40, 40, 255)))


def reward_games():
    r = "shake/"
    # The games hang the plate from 10 points above the window's top edge:
    # 12 clear points above and below the red band keep it whole on screen,
    # with the title at its middle.
    plate = D.finish(D.text_plate(480, 80, "red", radius=36))
    padded = Image.new("RGBA", (480, 104), (0, 0, 0, 0))
    padded.alpha_composite(plate, (0, 12))
    put(r + "reward_title.png", padded)
    put(r + "shake_phone.png", D.emoji("📱", 160))
    back = D.blob(420, 200, D.PALETTE["yellow"], radius=24)
    put(r + "gua_back.png", D.finish(back))
    put(r + "gua_gift.png", D.emoji("🎁", 120))
    # The scratch cover is read pixel by pixel: plain RGBA, opaque over the card and
    # transparent only in its rounded corners (rubbing there never counts).
    for language in english.LANGUAGES:
        cover = Image.new("RGBA", (400, 180), (190, 195, 205, 255))
        cd = ImageDraw.Draw(cover)
        for x in range(0, 400, 12):
            cd.line([(x, 0), (x - 60, 180)], fill=(175, 180, 192, 255), width=3)
        if language == "zh":
            cd.text((130, 70), "刮一刮", font=D.font(40), fill=(120, 125, 140, 255))
        else:
            cd.text((200, 90), english.say(language)("刮一刮"), font=D.font(40), fill=(120, 125, 140, 255), anchor="mm")
        corners = Image.new("L", cover.size, 0)
        ImageDraw.Draw(corners).rounded_rectangle((0, 0, 399, 179), radius=22, fill=255)
        cover.putalpha(corners)
        put(english.picture_path(r + "gua_pic.png", language), cover)
    put(r + "gua_point.png", soft_dot(40, (255, 255, 255)))
    put(r + "star_flow.png", sparkle(80, (255, 240, 150)))
    for name, size, colour in [("star_back.png", 300, (180, 140, 255)), ("star_down.png", 260, (140, 200, 255)),
                               ("star_middle.png", 220, (255, 200, 120)), ("star_up.png", 180, (255, 160, 200))]:
        ring = Image.new("RGBA", (size, size), (0, 0, 0, 0))
        d = ImageDraw.Draw(ring)
        d.ellipse((6, 6, size - 6, size - 6), outline=colour + (220,), width=8)
        for k in range(8):
            a = k * math.pi / 4
            x, y = size / 2 + (size / 2 - 10) * math.cos(a), size / 2 + (size / 2 - 10) * math.sin(a)
            d.ellipse((x - 8, y - 8, x + 8, y + 8), fill=(255, 255, 255, 230))
        put(r + name, ring)
    put(r + "ball_ku.png", D.emoji("🔮", 160))
    # A glint on the glass (upper left) and a faint shine over the ball's crown,
    # both light enough to leave the ball itself in view.
    glint = Image.new("RGBA", (160, 160), (255, 255, 255, 0))
    gm = Image.new("L", glint.size, 0)
    ImageDraw.Draw(gm).ellipse((40, 30, 82, 54), fill=170)
    glint.putalpha(gm.rotate(30, center=(61, 42)).filter(ImageFilter.GaussianBlur(5)))
    put(r + "ball_higlight.png", glint)
    shine = sparkle(200, (255, 250, 200))
    shine.putalpha(shine.getchannel("A").point(lambda a: a * 35 // 100))
    put(r + "high_light.png", shine)
    put("sbResources/hand/hand-02.png", D.emoji("👆", 80))
    # Golden egg: the egg sheet, its glow loop and the prize light (both as files and as frames).
    egg = emo("🥚", 150)
    gold = ImageOps.colorize(ImageOps.grayscale(egg), (150, 90, 0), (255, 235, 120)).convert("RGBA")
    gold.putalpha(egg.getchannel("A"))
    cracked1 = gold.copy()
    ImageDraw.Draw(cracked1).line([(40, 60), (70, 80), (60, 100), (90, 110)], fill=(90, 50, 0, 255), width=4)
    cracked2 = cracked1.copy()
    ImageDraw.Draw(cracked2).line([(90, 40), (80, 70), (110, 90)], fill=(90, 50, 0, 255), width=4)
    frames = [("kick_egg.png", gold), ("kick_egg_oneF.png", cracked1), ("kick_egg_twoF.png", cracked2)]
    for k in range(1, 33):
        frames.append((f"kick_light_{k}.png", sparkle(int(40 + 20 * abs(math.sin(k * math.pi / 16))), (255, 230, 120))
                       .resize((64, 64))))
    shadow = Image.new("RGBA", (120, 30), (0, 0, 0, 0))
    ImageDraw.Draw(shadow).ellipse((2, 2, 118, 28), fill=(60, 30, 0, 90))
    frames.append(("kick_shadow.png", shadow))
    lights = []
    for k in (1, 2):
        light = Image.new("RGBA", (160, 220), (0, 0, 0, 0))
        d = ImageDraw.Draw(light)
        for j in range(6):
            a = (j + 0.5 * k) * math.pi / 6
            d.polygon([(80, 220), (80 + 160 * math.cos(a), 220 - 220 * math.sin(a)),
                       (80 + 160 * math.cos(a + 0.15), 220 - 220 * math.sin(a + 0.15))], fill=(255, 240, 160, 120))
        light = light.filter(ImageFilter.GaussianBlur(3))
        # The rays fade out before the picture's edges, so no straight cut shows.
        fade = Image.new("L", light.size, 0)
        fade.putdata([max(0, int(255 * (1 - math.hypot((x - 80) / 80, (220 - y) / 220))))
                      for y in range(220) for x in range(160)])
        light.putalpha(ImageChops.multiply(light.getchannel("A"), fade))
        lights.append((f"jindanguangxian_{k}.png", light))
        put(f"jindanguangxian_{k}.png", light)
    sheet("kick_egg_pic.plist", "kick_egg_pic.png", frames + lights)
    # The start menu's walking girl: walk, run right and run left frames.
    girl = D.emoji("🏃‍♀️".replace("\u200d♀️", ""), 100)
    walk = []
    for k in range(1, 39):
        walk.append((f"zoupao{k}.png", girl.rotate(4 * math.sin(k * math.pi / 5), resample=Image.BICUBIC)))
    for k in range(1, 19):
        walk.append((f"fanpao{k}.png", ImageOps.mirror(girl).rotate(4 * math.sin(k * math.pi / 5),
                                                                     resample=Image.BICUBIC)))
    sheet("jiejieAction.plist", "jiejieAction.png", walk)


def battle():
    put("FindCore/NetBattleTopBar.png", D.finish(D.blob(800, 70, D.PALETTE["blue"], radius=22, outline=4)))
    put("FindCore/headBorder.png", D.finish(D.blob(64, 64, D.PALETTE["cream"], radius=14, outline=4)))
    put("FindCore/Battle/mytouxiang.png", D.emoji("🙂", 60))
    put("FindCore/Battle/battleLabelBorder.png", field(90, 36))
    vs = D.canvas(70, 50)
    D.text(vs, (35, 24), "VS", 34, fill=(255, 90, 60), stroke=D.INK, stroke_width=4)
    put("FindCore/Battle/VS.png", D.finish(vs))
    put("FindCore/Battle/timeBarBackGround.png", Image.new("RGBA", (800, 14), (90, 60, 40, 255)))
    put("FindCore/Battle/timeBar.png", Image.new("RGBA", (800, 10), (120, 220, 80, 255)))
    put("FindCore/Battle/shixulie_end.png", D.emoji("💩", 60))


# Sheets and atlas pages the code loads, preloads or removes by name, each
# holding the pictures of the effect it belongs to.
FX_SHEETS = {
    "sbResources/findSomething/zhaodui.plist": ["star.png", "ring_gold.png"],
    "sbResources/timeMachine/timeMachine.plist": ["clock.png", "star_white.png"],
    "sbResources/shaobaanniu/saoba.plist": ["ring.png"],
    "sbResources/taoxinposui/taoxinposui.plist": ["heart.png", "heart_broken.png"],
    "sbResources/crackedScreen/crackedScreen.plist": ["crack.png"],
    "sbResources/atomicBomb/yuanzidan.plist": ["boom.png", "ring.png", "smoke.png"],
    "sbResources/smoke/yanwutexiao.plist": ["smoke.png", "star.png"],
    "sbResources/broom/qianglisaoba.plist": ["broom.png", "dot.png"],
    "sbResources/cucumber/huangguatexiao.plist": ["cucumber.png"],
    "sbResources/flameEffects/fire.plist": ["flame.png", "dot.png"],
    "sbResources/jiecao/jiecao.plist": ["jiecao.png", "star.png"],
    "sbResources/universalGlue/universalGlue.plist": ["glue.png"],
    "sbResources/gateOpen/gateOpen.plist": ["door.png", "star.png"],
    "sbResources/giftLocked/giftLocked.plist": ["lock.png"],
    "sbResources/shangsuo/shangsuo.plist": ["lock.png"],
    "sbResources/mapConceal/hideWoodDoor.plist": ["door.png"],
    "sbResources/mapConceal2/stonedoor.plist": ["door.png"],
    "sbResources/mapConceal3/HideStoneDoor.plist": ["door.png"],
    "sbResources/haiou/haiou.plist": ["gull.png"],
    "sbResources/motianlun/DT_motianlun.plist": ["wheel.png"],
    "sbResources/hudie/hudie.plist": ["butterfly.png"],
    "sbResources/qizi/qizi.plist": ["flag.png"],
    "sbResources/penquan/penquan.plist": ["drop.png"],
    "sbResources/reqiqiubaozha/haiou.plist": ["balloon.png", "star.png"],
    "sbResources/jinbi/jinbi.plist": ["coin.png"],
    "sbResources/mapIcon/mapIcon1.plist": ["key.png"],
    "sbResources/mapIcon/mapIcon2.plist": ["heart.png"],
    "sbResources/mapIcon/mapIcon3.plist": ["coin.png"],
    "sbResources/yaoshi/yaoshishanguang.plist": ["key.png", "star_white.png"],
    "sbResources/diaoping/tilitaoxin.plist": ["heart.png"],
    "sbResources/TrafficUnlock/trafficUnlock.plist": ["lock.png", "star.png"],
    "sbResources/loading/loading.plist": ["hourglass.png", "ring_gold.png"],
    "sbResources/shalou/shalou.plist": ["hourglass.png"],
    "sbResources/jiejiedonghua/kaishijiejiedonghua.plist": ["runner.png", "loupe.png"],
    "sbResources/diyiguantexiao/diyiguantexiao.plist": ["star_white.png", "ring.png"],
    "sbResources/duizhanshi/shixulie.plist": ["stool.png"],
    "sbResources/DDT_lihua/lihuaziyuan.plist": ["firework.png", "star.png"],
    "sbResources/tgpj/tgpjlz.plist": ["big_star.png", "star.png"],
    "sbResources/tgpj/jinbixuanzhuan.plist": ["coin.png"],
    "sbResources/sisterScissorhands/sisterScissorhands.plist": ["girl_happy.png", "girl_wink.png"],
    "sbResources/sisterSmile/jiejiedese.plist": ["girl_happy.png", "girl_wink.png"],
    "sbResources/sisterVictort/sisterVictory.plist": ["girl_happy.png", "girl_wink.png"],
    "sbResources/SisterCry/jiejieku.plist": ["girl_cry.png", "girl_sad.png"],
    "sbResources/SisterSad/jiejielei.plist": ["girl_sad.png", "girl_cry.png"],
}


def fx_sheets():
    fx = os.path.join(CONTENT, "sbResources", "fx")
    for plist, textures in FX_SHEETS.items():
        page = os.path.splitext(os.path.basename(plist))[0] + ".png"
        frames = []
        for tex in textures:
            im = Image.open(os.path.join(fx, tex)).convert("RGBA")
            if max(im.size) > 400:
                im = im.resize((im.width // 2, im.height // 2), Image.LANCZOS)
            frames.append((os.path.splitext(os.path.basename(plist))[0] + "_" + tex, im))
        sheet(plist, page, frames)


TRAFFIC_THEMES = set()


def main():
    with open(os.path.join(CONTENT, "db", "theme.table"), encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        themes = [dict(zip(header, line.rstrip("\n").split("\t"))) for line in f if line.strip()]
    with open(os.path.join(CONTENT, "db", "guanka.table"), encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        for line in f:
            row = dict(zip(header, line.rstrip("\n").split("\t")))
            if row.get("caty") == "trans":
                TRAFFIC_THEMES.add(row["theme"])
    random.seed(5)
    front_end()
    unlock_and_traffic(themes)
    shop()
    reward_games()
    battle()
    fx_sheets()
    for path, im in sorted(OUT.items()):
        save_png(im, os.path.join(CONTENT, path))
    print(f"screens: {len(OUT)} pictures")


if __name__ == "__main__":
    main()
