#!/usr/bin/python3
"""Scene files (Scenebook/*.sbi, JSON) for every effect, decoration and the
reward dialog.  Each file's length comes from scenes.py, the same number the
sbi table carries, so the two always agree.

Effects played at a picture are centred on their origin; full-screen ones
are laid out in an 800 x 480 frame with the origin at the bottom left.
One-shot effects end invisible, loops repeat by themselves, holds keep
their last pose.
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import CONTENT  # noqa: E402
from scenes import SCENES  # noqa: E402

FX = "sbResources/fx/"
CENTRE = [400, 240]


class Scene:
    def __init__(self, length, seed):
        self.length = length
        self.children = []
        self.tracks = []
        self.rng = random.Random(seed)
        self.count = 0

    def name(self, base):
        self.count += 1
        return f"{base}{self.count}"

    def sprite(self, texture, pos=(0, 0), **fields):
        n = self.name("s")
        node = {"type": "sprite", "name": n, "file": FX + texture if "/" not in texture else texture,
                "position": [round(pos[0], 1), round(pos[1], 1)]}
        node.update(fields)
        self.children.append(node)
        return n

    def particles(self, texture, pos=(0, 0), **fields):
        n = self.name("p")
        node = {"type": "particles", "name": n, "texture": FX + texture, "position": list(pos)}
        node.update(fields)
        self.children.append(node)
        return n

    def track(self, node, prop, keys):
        """keys: (time, value[, ease]); times are clipped into the timeline."""
        out = []
        last = -1.0
        for k in keys:
            t = min(round(max(k[0], 0.0), 3), self.length)
            if t <= last:
                continue
            key = {"time": t, "value": k[1]}
            if len(k) > 2:
                key["ease"] = k[2]
            out.append(key)
            last = t
        self.tracks.append({"node": node, "property": prop, "keys": out})

    def document(self, loop, root_extra=None):
        root = {"type": "layer", "children": [{"type": "node", "name": "all", "children": self.children}]}
        if root_extra:
            root.update(root_extra)
        return {"version": 1, "root": root,
                "timeline": {"length": self.length, "loop": loop, "tracks": self.tracks}}


# --- building blocks ----------------------------------------------------------------

def burst(s, texture="star.png", count=8, radius=70, at=(0, 0), start=0.0, dur=None, scale=0.6, ring=True):
    dur = dur or s.length - start
    if ring:
        r = s.sprite("ring_gold.png", at, scale=0.1, opacity=0)
        s.track(r, "scale", [(start, 0.1, "out"), (start + dur * 0.6, 1.0 * radius / 60)])
        s.track(r, "opacity", [(start, 255), (start + dur * 0.7, 0)])
    for k in range(count):
        a = 2 * math.pi * k / count + s.rng.uniform(-0.2, 0.2)
        d = radius * s.rng.uniform(0.8, 1.2)
        n = s.sprite(texture, at, scale=scale * 0.4, opacity=0)
        s.track(n, "position", [(start, list(at), "out"), (start + dur * 0.8, [at[0] + d * math.cos(a), at[1] + d * math.sin(a)])])
        s.track(n, "opacity", [(start, 255), (start + dur * 0.5, 255), (start + dur, 0)])
        s.track(n, "scale", [(start, scale * 0.4), (start + dur * 0.3, scale), (start + dur, scale * 0.3)])
        s.track(n, "rotation", [(start, 0), (start + dur, s.rng.choice([-1, 1]) * 180)])


def pop(s, texture, at=(0, 0), peak=1.2, rest=1.0, start=0.0, stay=True, dur=None, **fields):
    dur = dur or s.length - start
    n = s.sprite(texture, at, scale=0.01, **fields)
    s.track(n, "scale", [(0, 0.01), (start, 0.01, "out"), (start + dur * 0.25, peak), (start + dur * 0.4, rest)])
    if not stay:
        s.track(n, "opacity", [(start + dur * 0.7, 255), (start + dur, 0)])
    return n


def move(s, texture, path, times=None, spin=0, fade=True, **fields):
    n = s.sprite(texture, path[0], **fields)
    times = times or [s.length * k / (len(path) - 1) for k in range(len(path))]
    s.track(n, "position", [(t, list(p)) for t, p in zip(times, path)])
    if spin:
        s.track(n, "rotation", [(times[0], 0), (times[-1], spin)])
    if fade:
        s.track(n, "opacity", [(times[0], 0), (times[0] + 0.15, 255), (times[-1] - 0.2, 255), (times[-1], 0)])
    return n


def fall(s, texture, rate=20, speed=120, life=4.0, size=20, gravity=(0, -40), spin=180, area=(800, 480)):
    return s.particles(texture, (area[0] / 2, area[1] + 10), totalParticles=int(rate * life) + 10,
                       emissionRate=rate, life=life, lifeVar=life * 0.2, speed=speed, speedVar=speed * 0.3,
                       angle=270, angleVar=15, gravity=list(gravity), posVar=[area[0] / 2, 0],
                       startSize=size, startSizeVar=size * 0.3, endSize=size * 0.8, startSpin=0,
                       startSpinVar=spin, endSpin=spin, endSpinVar=spin, blend="normal",
                       startColor=[1, 1, 1, 1], endColor=[1, 1, 1, 0.6])


def sparkle_cloud(s, at=(0, 0), area=(80, 80), texture="star.png", duration=-1.0, rate=30, size=24):
    return s.particles(texture, at, totalParticles=int(rate * 1.2) + 5, duration=duration, emissionRate=rate,
                       life=0.8, lifeVar=0.3, speed=30, speedVar=20, angle=90, angleVar=180,
                       posVar=list(area), startSize=size, startSizeVar=size * 0.4, endSize=2,
                       startColor=[1, 1, 0.8, 1], endColor=[1, 1, 1, 0], blend="additive")


def bob(s, n, base, amp=8, period=None):
    period = period or s.length
    s.track(n, "position", [(0, list(base), "inOut"), (period / 2, [base[0], base[1] + amp], "inOut"),
                            (period, list(base))])


def spin_track(s, n, turns=1):
    s.track(n, "rotation", [(0, 0), (s.length, 360 * turns)])


def end_invisible(s):
    s.track("all", "visible", [(0, True), (s.length, False)])


# --- looks ---------------------------------------------------------------------------

def look_sparkle_screen(s):
    for k in range(5):
        at = (s.rng.randint(100, 700), s.rng.randint(80, 400))
        burst(s, "star_white.png", 6, 80, at, start=k * s.length / 8, dur=s.length * 0.5, ring=False)
    sparkle_cloud(s, CENTRE, (400, 240), duration=s.length * 0.7, rate=60, size=30)


def look_burst(s):
    burst(s, "star.png", 8, 70, dur=s.length, scale=0.8)


def look_burst_big(s, at=(0, 0)):
    burst(s, "star.png", 12, 110, at, dur=s.length * 0.8, scale=0.9)
    burst(s, "star_white.png", 6, 60, at, start=s.length * 0.2, dur=s.length * 0.6, ring=False, scale=0.8)


def look_card_reveal(s):
    # Added to the scratch game's layer at its origin: the burst sits on the card.
    look_burst_big(s, (400, 144))


def look_flash_clock(s):
    n = pop(s, "clock.png", peak=1.4, rest=1.0, stay=False)
    s.track(n, "rotation", [(0, -20), (s.length * 0.3, 20), (s.length * 0.6, 0)])
    burst(s, "star_white.png", 6, 50, dur=s.length, ring=False)


def look_coin_flash(s):
    n = pop(s, "coin.png", peak=1.5, rest=0.8, stay=False)
    s.track(n, "rotation", [(0, 0), (s.length, 360)])
    burst(s, "star.png", 5, 40, dur=s.length, ring=False)


def look_eye_ring(s):
    r = s.sprite("ring.png", scale=0.7, color=[255, 80, 80])
    s.track(r, "scale", [(0, 0.7, "inOut"), (s.length / 2, 0.85, "inOut"), (s.length, 0.7)])
    e = s.sprite("eye.png", (0, 60))
    bob(s, e, (0, 60), 10)


def look_button_flash(s):
    r = s.sprite("ring.png", scale=0.2)
    s.track(r, "scale", [(0, 0.2, "out"), (s.length, 0.7)])
    s.track(r, "opacity", [(0, 255), (s.length, 0)])


def look_leifeng(s):
    n = move(s, "leifeng.png", [(-120, 0), (0, 0), (0, 0), (140, 0)],
             [0, s.length * 0.3, s.length * 0.7, s.length])
    s.track(n, "scale", [(0, 0.8), (s.length * 0.3, 1.1), (s.length * 0.7, 1.0)])
    burst(s, "star.png", 8, 60, start=s.length * 0.3, dur=s.length * 0.6, ring=False)


def look_flames(s):
    for k in range(14):
        x = s.rng.randint(-220, 220)
        y = s.rng.randint(-140, 140)
        n = s.sprite("flame.png", (x, y), scale=0.1, opacity=0)
        t0 = s.rng.uniform(0, s.length * 0.3)
        s.track(n, "scale", [(t0, 0.1, "out"), (t0 + 0.3, s.rng.uniform(0.9, 1.4)), (s.length, 0.4)])
        s.track(n, "opacity", [(t0, 255), (s.length * 0.75, 255), (s.length, 0)])
    s.particles("dot.png", (0, -40), totalParticles=80, duration=s.length * 0.8, emissionRate=80, life=1.0,
                speed=90, speedVar=30, angle=90, angleVar=30, posVar=[230, 120], startSize=20, endSize=4,
                startColor=[1, 0.6, 0.1, 1], endColor=[1, 0.2, 0, 0], blend="additive")


def look_atom_blast(s):
    # Dark smoke rolls out behind the fire, a white-hot flash and sparks in
    # front: a blast, not a grey cloud over the board.
    s.particles("smoke.png", CENTRE, totalParticles=40, duration=s.length * 0.35, emissionRate=110, life=1.1,
                lifeVar=0.2, speed=300, speedVar=60, angle=90, angleVar=180, startSize=70, endSize=170,
                startColor=[0.45, 0.3, 0.25, 0.7], endColor=[0.25, 0.22, 0.22, 0], blend="normal")
    b = s.sprite("boom.png", CENTRE, scale=0.1)
    s.track(b, "scale", [(0, 0.1, "out"), (s.length * 0.3, 3.6), (s.length, 4.2)])
    s.track(b, "opacity", [(0, 255), (s.length * 0.55, 255), (s.length, 0)])
    r = s.sprite("ring.png", CENTRE, scale=0.2, color=[255, 170, 60])
    s.track(r, "scale", [(0, 0.2, "out"), (s.length * 0.5, 9.0)])
    s.track(r, "opacity", [(0, 255), (s.length * 0.5, 0)])
    # Tagged: the game hides it on a calm screen (FindCoreEffect's ATOM_FLASH_TAG).
    f = s.sprite("star_white.png", CENTRE, scale=0.5, blend="additive", color=[255, 250, 210], tag=7301)
    s.track(f, "scale", [(0, 0.5, "out"), (s.length * 0.15, 6.0), (s.length * 0.35, 7.0)])
    s.track(f, "opacity", [(0, 255), (s.length * 0.1, 255), (s.length * 0.35, 0)])
    s.particles("dot.png", CENTRE, totalParticles=90, duration=s.length * 0.25, emissionRate=360, life=0.9,
                lifeVar=0.3, speed=520, speedVar=160, angle=90, angleVar=180, startSize=26, endSize=6,
                startColor=[1, 0.85, 0.3, 1], endColor=[1, 0.3, 0, 0], blend="additive")


def look_glue(s):
    n = pop(s, "glue.png", peak=1.3, rest=1.0, start=0, dur=s.length * 0.4)
    s.track(n, "scale", [(0, 0.01), (s.length * 0.1, 1.3), (s.length * 0.16, 1.0), (s.length * 0.8, 1.0),
                         (s.length, 0.2)])
    s.track(n, "opacity", [(s.length * 0.8, 255), (s.length, 0)])


# Two rows of six clouds: together they hide the whole window.
CLOUD_SPOTS = [(60 + k * 136, 110 + 230 * row + (k % 2) * 30) for row in (0, 1) for k in range(6)]


def look_clouds_in(s):
    for k, (x, y) in enumerate(CLOUD_SPOTS):
        n = s.sprite("dark_cloud.png", (x, 640), scale=1.3)
        s.track(n, "position", [(0, [x, 640 + 40 * (k % 3)], "out"), (s.length, [x, y])])


def look_clouds_out(s):
    for k, (x, y) in enumerate(CLOUD_SPOTS):
        n = s.sprite("dark_cloud.png", (x, y), scale=1.3)
        s.track(n, "position", [(0, [x, y]), (s.length * 0.7, [x + s.rng.randint(-20, 20), y], "in"),
                                (s.length, [x + (500 if k % 2 else -500), y])])
        s.track(n, "opacity", [(s.length * 0.7, 255), (s.length, 0)])


def look_cucumber(s):
    n = s.sprite("cucumber.png", scale=0.1)
    s.track(n, "scale", [(0, 0.1, "out"), (0.4, 1.4), (s.length * 0.85, 1.4), (s.length, 0.1)])
    s.track(n, "rotation", [(0, -30), (0.4, 10), (0.8, -10), (1.2, 5), (s.length, 0)])


def look_jiecao(s):
    n = pop(s, "jiecao.png", peak=1.4, rest=1.0, stay=False)
    s.track(n, "rotation", [(0, 0), (0.3, -15), (0.6, 15), (0.9, -10), (s.length, 0)])
    burst(s, "star.png", 6, 70, start=0.2, dur=s.length * 0.7, ring=False)


def look_smoke(s):
    s.particles("smoke.png", (0, 0), totalParticles=60, duration=s.length * 0.6, emissionRate=100, life=0.8,
                lifeVar=0.3, speed=120, speedVar=40, angle=90, angleVar=180, posVar=[60, 60], startSize=80,
                endSize=140, startColor=[0.85, 0.8, 1, 0.9], endColor=[1, 1, 1, 0], blend="normal")
    burst(s, "star.png", 8, 140, dur=s.length, ring=False)


def look_broom(s):
    n = move(s, "broom.png", [(-150, 200), (400, 240), (950, 200)], spin=0)
    s.track(n, "rotation", [(0, -30), (s.length / 2, 20), (s.length, -30)])
    s.particles("dot.png", (400, 120), totalParticles=60, duration=s.length, emissionRate=60, life=0.8,
                speed=150, angle=90, angleVar=60, posVar=[400, 20], startSize=24, endSize=6,
                startColor=[0.9, 0.9, 0.7, 0.9], endColor=[1, 1, 1, 0], blend="normal")


def look_crack(s):
    n = s.sprite("crack.png", CENTRE, opacity=0)
    s.track(n, "opacity", [(0, 0), (0.1, 255), (s.length * 0.85, 255), (s.length, 0)])
    s.track(n, "scale", [(0, 1.05), (0.15, 1.0)])


def look_flower_grow(s):
    n = s.sprite("sunflower.png", (400, 0), anchor=[0.5, 0], scale=0.05)
    s.track(n, "scale", [(0, 0.05, "out"), (s.length * 0.8, 1.3), (s.length, 1.25)])
    s.track(n, "rotation", [(0, 0), (s.length * 0.5, -5), (s.length, 3)])


def look_flower_leave(s):
    n = s.sprite("sunflower.png", (400, 0), anchor=[0.5, 0], scale=1.25)
    s.track(n, "scale", [(0, 1.25, "in"), (s.length, 0.05)])
    s.track(n, "opacity", [(s.length * 0.6, 255), (s.length, 0)])


def look_hand(s):
    n = s.sprite("hand.png", (0, -40))
    s.track(n, "position", [(0, [0, -40], "inOut"), (s.length / 2, [0, -15], "inOut"), (s.length, [0, -40])])
    s.track(n, "scale", [(0, 1.0), (s.length / 2, 0.9), (s.length, 1.0)])


def look_falling(texture, rate, speed, size, spin=180, gravity=(0, -30)):
    def build(s):
        fall(s, texture, rate=rate, speed=speed, size=size, spin=spin, gravity=gravity)
    return build


def look_bubbles(s):
    s.particles("bubble.png", (400, -10), totalParticles=60, emissionRate=12, life=5, lifeVar=1, speed=80,
                speedVar=30, angle=90, angleVar=10, posVar=[400, 0], startSize=20, startSizeVar=10, endSize=26,
                startColor=[1, 1, 1, 0.9], endColor=[1, 1, 1, 0.2], blend="normal")


def look_sand(s):
    s.particles("sand.png", (-20, 240), totalParticles=120, emissionRate=40, life=3, lifeVar=0.5, speed=300,
                speedVar=80, angle=0, angleVar=8, posVar=[0, 240], startSize=18, startSizeVar=8, endSize=10,
                startColor=[1, 0.9, 0.7, 0.9], endColor=[1, 0.9, 0.7, 0], blend="normal")


def look_leaves(s):
    # Leaves blown across one after another, each on its own wavy line.
    for k in range(7):
        y0 = s.rng.randint(180, 460)
        t0 = k * s.length * 0.08
        span = s.length - t0
        wave = s.rng.randint(40, 90)
        n = move(s, "leaf.png", [(-40, y0), (280, y0 - wave), (560, y0 + wave // 2), (860, y0 - 2 * wave)],
                 [t0, t0 + span * 0.33, t0 + span * 0.66, s.length], spin=s.rng.choice([360, -360]), opacity=0)
        s.track(n, "scale", [(0, 0.7 + 0.1 * (k % 4))])


def look_reward_panel(s):
    bg = {"type": "sprite", "name": "bg", "member": "bg", "file": "sbResources/ReceiveRewardsDialog/bg.png",
          "position": CENTRE, "scale": 0.6}
    goods = {"type": "node", "name": "goods", "member": "goodsPH", "position": [400, 260]}
    shine = {"type": "sprite", "name": "shine", "file": FX + "ring_gold.png", "position": [400, 260], "scale": 1.2,
             "opacity": 150}
    s.children += [bg, shine, goods]
    s.track("bg", "scale", [(0, 0.6, "out"), (s.length * 0.6, 1.05), (s.length, 1.0)])
    s.track("shine", "rotation", [(0, 0), (s.length, 90)])


def look_stars(n):
    def build(s):
        # The middle star stands raised, but clear of the dialog's title band.
        spots = {1: [(400, 348)], 2: [(340, 342), (460, 342)], 3: [(300, 334), (400, 350), (500, 334)]}[n]
        for k, (x, y) in enumerate(spots):
            t = 0.2 + k * (s.length - 0.6) / n
            star = s.sprite("big_star.png", (x, 560), scale=0.3)
            s.track(star, "position", [(t, [x, 560], "in"), (t + 0.35, [x, y])])
            s.track(star, "scale", [(t, 0.3), (t + 0.35, 1.3, "out"), (t + 0.55, 1.0)])
            burst(s, "star.png", 6, 60, (x, y), start=t + 0.35, dur=0.5, ring=False)
    return build


def look_girl(texture, other):
    def build(s):
        g = s.sprite(texture, (120, 150))
        bob(s, g, (120, 150), 10)
        s.track(g, "frame", [(0, FX + texture), (s.length / 2, FX + other)])
        sparkle_cloud(s, (120, 230), (60, 30), rate=8, size=18)
    return build


def look_heart_break(s):
    # The fail dialog puts this where its whole heart stood, anchored at the
    # heart's foot: both hearts stand above that point, clear of the rows below.
    whole = s.sprite("heart.png", (0, 52), scale=2.2)
    s.track(whole, "scale", [(0, 2.2), (s.length * 0.3, 2.5), (s.length * 0.45, 2.1)])
    s.track(whole, "visible", [(0, True), (s.length * 0.5, False)])
    broken = s.sprite("heart_broken.png", (0, 50), scale=1.35, visible=False)
    s.track(broken, "visible", [(0, False), (s.length * 0.5, True)])
    s.track(broken, "rotation", [(s.length * 0.5, -10), (s.length * 0.7, 8), (s.length, 0)])


def look_hearts_fall(s):
    for k in range(5):
        x = -120 + k * 60
        n = move(s, "heart.png", [(x, 120), (x + 10, 20), (x - 10, -100)],
                 [k * s.length / 10, k * s.length / 10 + s.length * 0.45, s.length], fade=True, scale=0.6)


def look_unlock(s):
    n = pop(s, "lock.png", peak=1.5, rest=1.0, stay=False)
    s.track(n, "rotation", [(0, 0), (s.length * 0.3, -20), (s.length * 0.5, 15), (s.length, 0)])
    burst(s, "star.png", 8, 60, start=s.length * 0.3, dur=s.length * 0.7, ring=True)


def look_side_lights(s, x=30):
    for k in range(5):
        y = 60 + k * 90
        n = s.sprite("star.png", (x, y), scale=0.8)
        s.track(n, "opacity", [(0, 255 if k % 2 else 80), (s.length / 2, 80 if k % 2 else 255),
                               (s.length, 255 if k % 2 else 80)])
        s.track(n, "rotation", [(0, 0), (s.length, 180)])
    sparkle_cloud(s, (x, 240), (20, 220), rate=10, size=22)


def look_side_lights_right(s):
    # Placed at the window's right edge: drawn to the left of its origin.
    look_side_lights(s, -30)


def look_celebrate(s):
    for k in range(8):
        n = s.sprite("party.png" if k % 2 else "gift.png", (60 + k * 97, 420 if k % 2 else 60), scale=0.6)
        bob(s, n, (60 + k * 97, 420 if k % 2 else 60), 10)
    fall(s, "star.png", rate=10, speed=60, size=22)


def look_fireworks(s):
    for k in range(4):
        at = (150 + k * 170 + s.rng.randint(-30, 30), s.rng.randint(300, 420))
        burst(s, "firework.png", 10, 90, at, start=k * s.length / 5, dur=s.length * 0.5, ring=False, scale=0.5)


def look_ring(scale):
    def build(s):
        r = s.sprite("ring_gold.png", scale=scale)
        s.track(r, "scale", [(0, scale, "inOut"), (s.length / 2, scale * 1.15, "inOut"), (s.length, scale)])
        s.track(r, "opacity", [(0, 255), (s.length / 2, 150), (s.length, 255)])
    return build


def look_map_stars(n):
    def build(s):
        for k in range(n):
            x = (k - (n - 1) / 2) * 22
            t = [0.1, 0.35, 0.7][k]
            star = s.sprite("big_star.png", (x, 0), scale=0.01)
            s.track(star, "scale", [(0, 0.01), (t, 0.01, "out"), (t + 0.2, 0.35), (t + 0.3, 0.25)])
    return build


def look_gate(s):
    d = s.sprite("door.png", scale=0.8)
    s.track(d, "scale", [(0, [0.8, 0.8]), (s.length * 0.6, [0.05, 0.8])])
    burst(s, "star.png", 8, 60, start=s.length * 0.4, dur=s.length * 0.6, ring=False)


def look_lock(s):
    n = s.sprite("lock.png", (0, 40), scale=0.5, opacity=0)
    s.track(n, "position", [(0, [0, 40], "in"), (s.length * 0.6, [0, 0])])
    s.track(n, "opacity", [(0, 0), (s.length * 0.3, 255), (s.length * 0.8, 255), (s.length, 0)])


def look_glint(s):
    k = s.sprite("key.png", scale=0.6)
    st = s.sprite("star_white.png", (10, 10), scale=0.01)
    s.track(st, "scale", [(0, 0.01), (s.length * 0.4, 0.5), (s.length * 0.6, 0.01)])
    s.track(st, "rotation", [(0, 0), (s.length, 180)])


def look_heartbeat(s):
    # Big enough for the number of lives written on it to stay inside it.
    h = s.sprite("heart_deep.png", scale=0.9)
    s.track(h, "scale", [(0, 0.9), (s.length * 0.15, 1.0), (s.length * 0.3, 0.9), (s.length * 0.45, 0.96),
                         (s.length * 0.6, 0.9)])


def look_coin_spin(s):
    c = s.sprite("coin.png", scale=0.6)
    s.track(c, "scale", [(0, [0.6, 0.6]), (s.length / 2, [0.05, 0.6]), (s.length, [0.6, 0.6])])


def look_spin(texture, scale=1.0, turns=1):
    def build(s):
        n = s.sprite(texture, scale=scale)
        spin_track(s, n, turns)
    return build


def look_flutter(texture):
    def build(s):
        pts = [(0, 0), (40, 30), (80, 0), (40, -20), (0, 0)]
        n = s.sprite(texture)
        s.track(n, "position", [(s.length * k / 4, list(p), "inOut") for k, p in enumerate(pts)])
        s.track(n, "scale", [(s.length * k / 8, [1.0 if k % 2 == 0 else 0.5, 1.0]) for k in range(9)])
    return build


def look_flag(s):
    f = s.sprite("flag.png", anchor=[0.1, 0.1])
    s.track(f, "rotation", [(0, -6, "inOut"), (s.length / 2, 6, "inOut"), (s.length, -6)])
    s.track(f, "scale", [(0, [1.0, 1.0], "inOut"), (s.length / 2, [0.9, 1.0], "inOut"), (s.length, [1.0, 1.0])])


def look_dandelion(s):
    s.particles("dot.png", (200, 60), totalParticles=30, emissionRate=5, life=6, speed=40, speedVar=15,
                angle=60, angleVar=25, gravity=[10, 4], posVar=[150, 20], startSize=10, startSizeVar=4, endSize=8,
                startColor=[1, 1, 1, 0.9], endColor=[1, 1, 1, 0], blend="normal")


def look_firework(s):
    burst(s, "firework.png", 12, 80, (0, 0), dur=s.length, ring=False, scale=0.5)
    end_invisible(s)


def look_balloon(s):
    b = s.sprite("balloon.png", (50, 150))
    bob(s, b, (50, 150), 20)


def look_balloon_pop(s):
    b = s.sprite("balloon.png", (50, 150))
    s.track(b, "scale", [(0, 1.0), (s.length * 0.2, 1.3)])
    s.track(b, "visible", [(0, True), (s.length * 0.25, False)])
    burst(s, "star.png", 10, 80, (50, 150), start=s.length * 0.25, dur=s.length * 0.75, ring=True)


def look_fountain(s):
    s.particles("drop.png", (0, 0), totalParticles=80, emissionRate=60, life=1.0, speed=160, speedVar=20,
                angle=90, angleVar=12, gravity=[0, -300], startSize=10, endSize=6,
                startColor=[0.7, 0.85, 1, 1], endColor=[0.8, 0.9, 1, 0.2], blend="normal")


def look_gulls(s):
    for k in range(3):
        y = 20 + k * 30
        move(s, "gull.png", [(-200 + k * 40, y), (0, y + 20), (200, y)], fade=True, scale=0.6 + 0.1 * k)


def look_page(s):
    p = s.sprite("book.png", CENTRE, scale=1.6)
    s.track(p, "scale", [(0, 1.6, "inOut"), (s.length / 2, 1.62, "inOut"), (s.length, 1.6)])


def look_page_turn(s):
    p = s.sprite("book.png", CENTRE, scale=1.6)
    s.track(p, "scale", [(0, [1.6, 1.6], "in"), (s.length, [0.01, 1.6])])
    s.track(p, "opacity", [(s.length * 0.5, 255), (s.length, 0)])


def look_hourglass(s):
    h = s.sprite("hourglass.png", anchor=[1, 0])
    s.track(h, "rotation", [(0, 0), (s.length * 0.8, 0), (s.length, 180)])


def look_girl_move(jump):
    def build(s):
        g = s.sprite("runner.png", anchor=[0.5, 0])
        if jump:
            s.track(g, "position", [(0, [0, 0], "out"), (s.length / 2, [0, 60], "in"), (s.length, [0, 0])])
        else:
            loupe = s.sprite("loupe.png", (40, 60), scale=0.5)
            s.track(loupe, "rotation", [(0, -20), (s.length / 2, 20), (s.length, -20)])
    return build


def look_loading(s):
    r = s.sprite("ring_gold.png", scale=0.6)
    spin_track(s, r)
    h = s.sprite("hourglass.png", scale=0.7)
    s.track(h, "rotation", [(0, 0), (s.length * 0.7, 0), (s.length, 180)])


def look_egg_break(s):
    # Placed where the egg stood (its centre), so the burst starts from the egg itself.
    e = s.sprite("egg.png", scale=1.0)
    s.track(e, "rotation", [(0, 0), (0.2, -12), (0.4, 12), (0.6, 0)])
    s.track(e, "scale", [(0, [1.0, 1.0]), (0.6, [1.0, 1.0]), (0.9, [1.3, 0.4])])
    s.track(e, "opacity", [(0.6, 255), (1.2, 0)])
    burst(s, "star.png", 10, 90, (0, 50), start=0.6, dur=1.4, ring=True)


def look_stool(out):
    # The battle bar places these at the screen's bottom edge: the stool rolls
    # just above the tool bar, where it can be seen.
    def build(s):
        path = [(0, 90), (420, 90)] if out else [(420, 90), (0, 90)]
        n = move(s, "stool.png", path, fade=True)
        s.track(n, "rotation", [(0, 0), (s.length, 360 if out else -360)])
    return build


def look_door(opening):
    def build(s):
        d = s.sprite("door.png")
        if opening:
            s.track(d, "scale", [(0, [1.0, 1.0]), (s.length, [0.05, 1.0])])
            burst(s, "star.png", 6, 50, start=s.length * 0.5, dur=s.length * 0.5, ring=False)
        else:
            s.track(d, "scale", [(0, [0.05, 1.0]), (s.length, [1.0, 1.0])])
    return build


LOOKS = {
    "sparkle_screen": look_sparkle_screen, "burst": look_burst, "burst_big": look_burst_big,
    "flash_clock": look_flash_clock, "coin_flash": look_coin_flash, "eye_ring": look_eye_ring,
    "button_flash": look_button_flash, "leifeng": look_leifeng, "flames": look_flames,
    "atom_blast": look_atom_blast, "glue": look_glue, "clouds_in": look_clouds_in, "clouds_out": look_clouds_out,
    "cucumber": look_cucumber, "jiecao": look_jiecao, "smoke": look_smoke, "broom": look_broom, "crack": look_crack,
    "flower_grow": look_flower_grow, "flower_leave": look_flower_leave, "hand": look_hand,
    "petals": look_falling("petal.png", 6, 60, 26), "rain": look_falling("drop.png", 60, 500, 10, 0, (0, -200)),
    "bubbles": look_bubbles, "snow": look_falling("snow.png", 8, 50, 20), "sand": look_sand, "leaves": look_leaves,
    "reward_panel": look_reward_panel, "stars1": look_stars(1), "stars2": look_stars(2), "stars3": look_stars(3),
    "girl_happy": look_girl("girl_happy.png", "girl_wink.png"), "girl_sad": look_girl("girl_sad.png", "girl_cry.png"),
    "heart_break": look_heart_break, "hearts_fall": look_hearts_fall, "unlock": look_unlock,
    "side_lights": look_side_lights, "side_lights_right": look_side_lights_right, "card_reveal": look_card_reveal, "celebrate": look_celebrate, "fireworks": look_fireworks,
    "ring": look_ring(0.6), "ring_big": look_ring(0.9), "map_stars1": look_map_stars(1),
    "map_stars2": look_map_stars(2), "map_stars3": look_map_stars(3), "gate": look_gate, "lock": look_lock,
    "glint": look_glint, "heartbeat": look_heartbeat, "coin_spin": look_coin_spin,
    "wheel": look_spin("wheel.png", 1.0, 1), "butterfly": look_flutter("butterfly.png"), "flag": look_flag,
    "dandelion": look_dandelion, "firework": look_firework, "balloon": look_balloon,
    "balloon_pop": look_balloon_pop, "fountain": look_fountain, "windmill": look_spin("windmill.png", 1.0, 2),
    "gulls": look_gulls, "page": look_page, "page_turn": look_page_turn, "hourglass": look_hourglass,
    "girl_look": look_girl_move(False), "girl_jump": look_girl_move(True), "loading": look_loading,
    "egg_break": look_egg_break, "stool_out": look_stool(True), "stool_in": look_stool(False),
    "door_open": look_door(True), "door_close": look_door(False), "jiecao_menu": look_jiecao,
}


def build(path, frames, kind, look):
    s = Scene(round(frames / 30.0, 3), seed=sum(ord(c) for c in path))
    LOOKS[look](s)
    if kind == "once" and look != "firework":
        end_invisible(s)
    extra = {"class": "ReceiveRewards"} if kind == "dialog" else None
    return s.document(loop=(kind == "loop"), root_extra=extra)


def main():
    out = os.path.join(CONTENT, "Scenebook")
    for path, (frames, kind, look) in sorted(SCENES.items()):
        doc = build(path, frames, kind, look)
        full = os.path.join(out, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write((json.dumps(doc, ensure_ascii=False, indent=1, sort_keys=True) + "\n").encode("utf-8"))
    print(f"scenes: {len(SCENES)} files")


if __name__ == "__main__":
    main()
