#!/usr/bin/python3
"""The intro video a new player sees before the first map: six short scenes
of the game's own story, drawn from the pack's pictures, with the pack's own
start and round music under them, encoded by the ffmpeg program.

Same pack, same bytes: the frames are drawn with fixed seeds, and the encoder
runs single-threaded with bit-exact flags and no metadata or time stamps."""
import math
import os
import random
import subprocess
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw as D  # noqa: E402
from common import CONTENT  # noqa: E402
import english  # noqa: E402

W, H = 640, 360
FPS = 25
SCENE_SECONDS = 5
FADE_FRAMES = 12
OUT = "guidevideo.mp4"


def picture(path, height=None, language="zh"):
    """A picture of the pack, in the language's version where it has one."""
    own = english.picture_path(path, language)
    im = Image.open(os.path.join(CONTENT, own if os.path.exists(os.path.join(CONTENT, own)) else path)).convert("RGBA")
    if height:
        im = im.resize((max(1, round(im.width * height / im.height)), height), Image.LANCZOS)
    return im


def caption(words):
    """A subtitle strip, drawn once per scene."""
    strip = D.canvas(W, 64)
    D.text(strip, (W / 2, 32), words, 30, stroke=D.INK, stroke_width=5, fit=W - 20)
    return D.finish(strip)


def sky():
    return D.gradient((W, H), (140, 210, 255), (230, 248, 255))


def put(frame, piece, cx, cy, scale=1.0, angle=0.0):
    if scale != 1.0:
        piece = piece.resize((max(1, round(piece.width * scale)), max(1, round(piece.height * scale))), Image.BILINEAR)
    if angle:
        piece = piece.rotate(angle, resample=Image.BICUBIC, expand=True)
    frame.alpha_composite(piece, (round(cx - piece.width / 2), round(cy - piece.height / 2)))


def ease(t):
    return 0.5 - 0.5 * math.cos(math.pi * min(1.0, max(0.0, t)))


class Title:
    words = "Sharp Eyes · 找东西大冒险"

    def __init__(self, language):
        self.bg = sky()
        self.logo = picture("logo3.png", language=language)
        self.sheep = picture("sbResources/StartInterface/beginScene/sheep01.png", 70)
        self.ground = picture("sbResources/StartInterface/beginScene/kaishi03.png")

    def draw(self, t):
        f = self.bg.copy()
        put(f, self.sheep, 90 + 40 * t, 80 + 8 * math.sin(t * 6))
        put(f, self.sheep, 560 - 30 * t, 60 + 8 * math.cos(t * 5))
        f.alpha_composite(self.ground.crop((248, 0, 248 + W, 176)), (0, H - 176))
        put(f, self.logo, W / 2, 150, 0.6 + 0.35 * ease(t * 1.5))
        return f


class Girl:
    words = "小镇上的东西总爱藏来藏去……"

    def __init__(self):
        self.bg = sky()
        self.girl = picture("guide/girl.png", 180)
        self.glass = D.emoji("🔍", 90)
        self.ground = picture("sbResources/StartInterface/beginScene/kaishi03.png")

    def draw(self, t):
        f = self.bg.copy()
        f.alpha_composite(self.ground.crop((0, 0, W, 176)), (0, H - 176))
        x = 120 + 260 * ease(t)
        put(f, self.girl, x, 205)
        put(f, self.glass, x + 80, 170 + 12 * math.sin(t * 12), 1.0, 20 * math.sin(t * 8))
        return f


class Board:
    words = "看准了，点一下就找到！"

    def __init__(self):
        rng = random.Random(1101)
        self.bg = picture("FindCore/backGrounds/1.png").resize((W, H), Image.LANCZOS).convert("RGBA")
        items = sorted(n for n in os.listdir(os.path.join(CONTENT, "Item")) if n.endswith(".png"))
        rng.shuffle(items)
        self.pieces = []
        for k, name in enumerate(items[:40]):
            row, col = divmod(k, 10)
            x = 40 + col * 62 + rng.randint(-8, 8)
            y = 50 + row * 62 + rng.randint(-8, 8)
            self.pieces.append((picture("Item/" + name, 54), x, y, rng.uniform(-25, 25)))
        self.target = self.pieces[23]
        self.ring = ring(80)

    def draw(self, t):
        f = self.bg.copy()
        shift = -60 * ease(t)
        for im, x, y, a in self.pieces:
            put(f, im, x + shift + 40, y, 1.0, a)
        _, tx, ty, _ = self.target
        if t > 0.45:
            grow = ease((t - 0.45) * 3)
            put(f, self.ring, tx + shift + 40, ty, 0.4 + 0.8 * grow)
        return f


class Reward:
    words = "找得越快，时间和金币越多"

    def __init__(self):
        self.bg = D.gradient((W, H), (255, 236, 170), (255, 250, 230))
        self.clock = D.emoji("⏰", 110)
        self.coin = D.emoji("🪙", 56)

    def draw(self, t):
        f = self.bg.copy()
        put(f, self.clock, 200, 150, 1.0 + 0.08 * math.sin(t * 20), 8 * math.sin(t * 14))
        for k in range(6):
            phase = (t * 1.6 + k / 6) % 1.0
            put(f, self.coin, 380 + 40 * k, 260 - 200 * phase, 1.0, 30 * k)
        return f


class Map:
    words = "二十个主题，一站一站往前闯"

    def __init__(self, language):
        panels = []
        for theme in ("theme1/01_03.png", "theme2/2_02.png", "theme3/3_03.png", "theme4/4_02.png"):
            path = os.path.join("blocks/Bgs", theme)
            if os.path.exists(os.path.join(CONTENT, path)):
                panels.append(picture(path, H, language))
        strip_w = sum(p.width for p in panels) or W
        self.strip = Image.new("RGBA", (max(strip_w, W * 2), H), (120, 190, 90, 255))
        x = 0
        for p in panels:
            self.strip.alpha_composite(p, (x, 0))
            x += p.width
        self.marker = D.emoji("👧", 70)

    def draw(self, t):
        left = round((self.strip.width - W) * 0.6 * ease(t))
        f = self.strip.crop((left, 0, left + W, H))
        put(f, self.marker, 200 + 240 * ease(t), 220 - 30 * abs(math.sin(t * 18)))
        return f


class Go:
    words = "准备好了吗？出发！"

    def __init__(self, language):
        self.title = Title(language)

    def draw(self, t):
        f = self.title.draw(1.0)
        girl = picture("guide/girl.png", 150)
        put(f, girl, 120 + 30 * math.sin(t * 6), 240)
        return f


def ring(size):
    im = D.canvas(size, size)
    from PIL import ImageDraw

    d = ImageDraw.Draw(im)
    s = D.SS
    d.ellipse((4 * s, 4 * s, (size - 4) * s, (size - 4) * s), outline=(255, 70, 60, 255), width=6 * s)
    return D.finish(im)


def frames(language):
    scenes = [Title(language), Girl(), Board(), Reward(), Map(language), Go(language)]
    say = (lambda words: words) if language == "zh" else english.VIDEO_CAPTIONS.__getitem__
    captions = [caption(say(s.words)) for s in scenes]
    per = SCENE_SECONDS * FPS
    previous = None
    for index, scene in enumerate(scenes):
        for k in range(per):
            f = scene.draw(k / per)
            f.alpha_composite(captions[index], (0, H - 70))
            if previous is not None and k < FADE_FRAMES:
                f = Image.blend(previous, f, (k + 1) / (FADE_FRAMES + 1))
            if k == per - 1:
                previous = f
            yield f.convert("RGB")
    # The last frames fade to black with the music.
    for k in range(FADE_FRAMES):
        yield Image.blend(previous, Image.new("RGBA", (W, H), (0, 0, 0, 255)), (k + 1) / FADE_FRAMES).convert("RGB")


def main():
    for language in english.LANGUAGES:
        encode(language)


def encode(language):
    out = os.path.join(CONTENT, english.picture_path(OUT, language))
    os.makedirs(os.path.dirname(out), exist_ok=True)
    seconds = (6 * SCENE_SECONDS * FPS + FADE_FRAMES) / FPS
    start = os.path.join(CONTENT, "sound/start.mp3")
    find = os.path.join(CONTENT, "sound/find.mp3")
    cmd = [
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
        "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{W}x{H}", "-r", str(FPS), "-i", "-",
        "-i", start, "-i", find,
        "-filter_complex",
        f"[1:a][2:a]concat=n=2:v=0:a=1,atrim=0:{seconds},afade=t=out:st={seconds - 1.5}:d=1.5[music]",
        "-map", "0:v", "-map", "[music]",
        "-c:v", "libx264", "-preset", "medium", "-crf", "27", "-pix_fmt", "yuv420p", "-threads", "1",
        "-x264-params", "threads=1:sliced-threads=0:lookahead-threads=1",
        "-c:a", "aac", "-b:a", "96k", "-ar", "44100", "-ac", "2",
        "-t", str(seconds),
        "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact",
        "-map_metadata", "-1", "-map_chapters", "-1", "-metadata", "encoder=",
        "-movflags", "+faststart",
        out,
    ]
    proc = subprocess.Popen(cmd, stdin=subprocess.PIPE)
    count = 0
    for f in frames(language):
        proc.stdin.write(f.tobytes())
        count += 1
    proc.stdin.close()
    if proc.wait() != 0:
        raise SystemExit("ffmpeg could not encode the intro video")
    print(f"video ({language}): {count} frames, {seconds:.1f} s, {os.path.getsize(out)} bytes")


if __name__ == "__main__":
    main()
