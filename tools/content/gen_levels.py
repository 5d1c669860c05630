#!/usr/bin/python3
"""Writes db/guanka.table, db/theme.table and db/guidwords.table.

The levels follow one difficulty curve along the main path (p = 1 at level
101 ... 201 at level 305 and on through themes 11-20): more screens, more
targets, more special pictures and conditions as the themes go on, with the
mode mix of each theme fixed below.  A fixed seed keeps the output stable.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import CONTENT, write_table  # noqa: E402
from map_layout import SIGN_BOARDS, layout  # noqa: E402

HEADS = [101, 108, 119, 134, 152, 173, 201, 235, 273, 306, 335, 357, 385, 429, 463, 491, 527, 565, 616, 654]
TAILS = [107, 118, 133, 149, 172, 200, 234, 272, 305, 331, 356, 384, 424, 462, 490, 526, 559, 615, 653, 712]
# Traffic runs sit after a tail and belong to that theme; the first stop is the station.
TRAFFIC = {4: range(150, 152), 10: range(332, 335), 13: range(425, 429), 17: range(560, 565), 20: range(713, 719)}
HIDDEN = {126: (3, "atom:1"), 216: (6, "leifeng:1"), 345: (8, "atom:1"),
          445: (10, "leifeng:1"), 591: (12, "atom:1"), 686: (15, "leifeng:1")}
BIG_MAP_THEMES = {6, 8}
THEME_NAMES = ["阳光小镇", "快乐农场", "糖果屋", "春日花园", "海边", "秋叶林", "动物园", "美食街",
               "音乐厅", "运动场", "玩具店", "雨季", "海底", "太空", "古堡", "游乐园", "雪山", "沙漠",
               "魔法屋", "星空"]
TICKETS = {4: "公交票", 10: "火车票", 13: "船票", 17: "缆车票", 20: "飞船票"}
VEHICLE = {4: "1", 10: "2", 13: "3", 17: "2", 20: "3"}

RANDGIFT = "empty:0:850,gold:30:100,key:1:40,life:1:10"

COLUMNS = ["id", "nextid", "caty", "mode", "theme", "gailv", "seconds", "targetnumber", "targettotal",
           "wujiannumber", "sub_condition_k1", "sub_condition_v1_num", "sub_condition_v1_time",
           "sub_condition_k2", "sub_condition_v2_num", "sub_condition_v2_time", "moveSpeed",
           "star1", "star2", "star3", "gift", "randgift", "indexNumber", "needKey", "needGold",
           "theme_product_parameter", "product_property_parameter", "product_property_number_parameter",
           "x", "y"]


def theme_of(level):
    for t, (head, tail) in enumerate(zip(HEADS, TAILS), start=1):
        if head <= level <= tail:
            return t
    for t, run in TRAFFIC.items():
        if level in run:
            return t
    raise ValueError(level)


def all_ids():
    ids = set(range(HEADS[0], TAILS[-1] + 1))
    for run in TRAFFIC.values():
        ids.update(run)
    return sorted(ids)


def lerp(a, b, t):
    return a + (b - a) * max(0.0, min(1.0, t))


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


def choose_modes(rng):
    """Mode of every main level, theme by theme."""
    modes = {}
    for t, (head, tail) in enumerate(zip(HEADS, TAILS), start=1):
        inner = [i for i in range(head + 1, tail) if i not in HIDDEN]
        fixed = {1: [], 2: ["clear", "gift"], 3: ["number", "number", "clear", "gift"],
                 4: ["line", "line", "number", "number", "gift"]}.get(t)
        picks = {}
        if fixed is not None:
            # Spread the fixed modes over the inner levels, never two gifts side by side.
            step = len(inner) / (len(fixed) + 1)
            for k, mode in enumerate(fixed):
                picks[inner[int(step * (k + 1))]] = mode
        else:
            weights = [("normal", 65), ("clear", 10), ("number", 10), ("line", 8), ("gift", 7)]
            names = [m for m, _ in weights]
            w = [x for _, x in weights]
            for i in inner:
                mode = rng.choices(names, w)[0]
                if mode == "gift" and (picks.get(i - 1) == "gift" or i - 1 in HIDDEN):
                    mode = "normal"
                picks[i] = mode
            if "gift" not in picks.values():
                picks[inner[len(inner) // 2]] = "gift"
        for i in range(head, tail + 1):
            if i not in HIDDEN:
                modes[i] = picks.get(i, "normal")
    return modes


# The difficulty curve, theme by theme: (slots, rank bias, count bias, seconds
# per asked find).  Played at a person's pace (tools/roundsim --paced) a new
# player gets three stars in nearly every round of theme 1 and fails none;
# three stars get rarer theme by theme, to about a third of the rounds by
# theme 9, where one round in eight is lost.  More slots and easier ranks put
# more wanted pictures on the screen (quicker finds), and a find quicker than
# the 5 s it adds is what keeps three stars; the seconds are what the clock
# starts with.  A pair of slot counts is taken in turns, level by level.
CURVE = {
    4: (2, 900, 900, 3.2),
    5: (2, 1400, 800, 2.8),
    6: (2, 2000, 500, 2.2),
    7: ((1, 2), 1700, 300, 2.2),
    8: (1, 1500, 300, 1.6),
    9: (1, 2000, 200, 1.8),
    10: (1, 2000, 200, 1.8),
}
CURVE_LATE = (1, 2000, 200, 2.0)  # themes 11-20
# Themes 2 and 3 keep their slots and names; their clocks start at this many
# seconds per asked find.
EARLY_SECONDS_PER_FIND = {2: 3.6, 3: 3.4}
# A third screen means looking further for each find.
SCREEN_SECONDS = 0.9
# Sums take longer to find than pictures, and a cleared board thins out.
NUMBER_FACTOR = 3.0
CLEAR_FACTOR = 1.6


def special_weights(t, p):
    """Weights of the special pictures: more of them as the themes go on."""
    hao = 50
    huai = int(lerp(20, 70, (p - 12) / 400))
    special = int(lerp(10, 40, (p - 12) / 400))
    return hao, huai, special


def round_fields(level, t, p, mode, rng, first_in_theme_index):
    """Board, targets, time and biases of a round level."""
    f = {}
    tn = 1.0 * (p - 1) / 200  # 0 at 101, 1 at 305
    if t == 1:
        screens = 1
        total = round(lerp(5, 9, (p - 1) / 6))
        number = 1 if p <= 3 else 2
        # One screen and easy names: finds come faster than the 5 s each adds, so
        # a short start still leaves three stars to a player who keeps looking.
        seconds = 30
        gailv = "hao:50,normal:950"
        pp, qq = 200, 300
        must = 0
    else:
        if t == 2:
            screens = 1 if p < 13 else 2
            total = round(lerp(9, 13, (p - 8) / 10))
            pp = round(lerp(300, 450, (p - 8) / 10))
            qq = pp
        elif t == 3:
            screens = 2
            total = round(lerp(10, 16, (p - 19) / 13))
            pp = round(lerp(450, 600, (p - 19) / 13))
            qq = pp
        elif t == 4:
            screens = 2
            total = round(lerp(12, 18, (p - 33) / 15))
            pp = round(lerp(600, 800, (p - 33) / 15))
            qq = pp
        elif t <= 10:
            screens = 2 if rng.random() < lerp(0.8, 0.2, tn) else 3
            total = round(lerp(14, 30, (p - 49) / 152))
            pp = round(lerp(800, 1600, (p - 49) / 152))
            qq = round(lerp(700, 1400, (p - 49) / 152))
        else:
            screens = rng.choice([3, 3, 4])
            total = round(lerp(26, 40, (p - 202) / 400))
            pp = round(lerp(1600, 2000, (p - 202) / 400))
            qq = round(lerp(1400, 2000, (p - 202) / 400))
        number = 2 if t <= 3 else (3 if t == 4 else rng.choice([2, 2, 3]))
        seconds = clamp(round(40 + 5 * total - 0.1 * p), 60, 240)
        if t in EARLY_SECONDS_PER_FIND:
            seconds = clamp(round(EARLY_SECONDS_PER_FIND[t] * total), 30, 240)
        if t >= 4:
            number, pp, qq, per_find = CURVE.get(t, CURVE_LATE)
            if isinstance(number, tuple):
                number = number[p % len(number)]  # the levels take turns
            seconds = clamp(round((per_find + SCREEN_SECONDS * (screens - 2)) * total), 30, 240)
        hao, huai, special = special_weights(t, p)
        theme_w = 60 if t == 2 else 80
        if screens == 1:
            special = 0  # the atom (and a chest holding one) would clear a one-screen board
        weights = {"hao": hao, "huai": huai, "normal": 1000 - hao - huai - special - theme_w,
                   "special": special, "theme": theme_w}
        gailv = ",".join(f"{k}:{v}" for k, v in sorted(weights.items()) if v > 0)
        must = 2 if t <= 4 else rng.choice([2, 3, 4])
    if mode == "clear":
        # Found pictures leave holes: keep the total well inside the board.
        total = min(total, 8 * screens)
        seconds = clamp(round(40 + 5 * total - 0.1 * p), 60, 240)
        if t >= 4:
            seconds = clamp(round(CURVE.get(t, CURVE_LATE)[3] * total * CLEAR_FACTOR), 30, 240)
    if mode == "line":
        gailv = "hao:40,line:1000"
        must = 0
    if mode == "number":
        gailv = "hao:100,huai:50,number:850"
        number = 1 if first_in_theme_index == 0 and t <= 4 else rng.choice([1, 2])
        total = clamp(total // 2, 4, 12)
        seconds = clamp(round(60 + 8 * total - 0.1 * p), 60, 200)
        if t >= 4:
            seconds = clamp(round(CURVE.get(t, CURVE_LATE)[3] * total * NUMBER_FACTOR), 30, 200)
        must = 0
        screens = min(screens, 2)
    f.update(gailv=gailv, seconds=seconds, targetnumber=number, targettotal=total,
             wujiannumber=22 * screens, theme_product_parameter=must,
             product_property_parameter=min(pp, 2000), product_property_number_parameter=min(qq, 2000))
    return f


def conditions(t, p, mode, slots, rng):
    """Extra conditions; the top bar holds slots + conditions <= 3 columns."""
    room = 3 - (1 if mode == "number" else slots)
    conds = []
    if t == 1 or room <= 0:
        return conds
    if t == 2:
        if p >= 14:
            conds.append(("error_less", 5, ""))
    elif t == 3:
        if rng.random() < 0.3:
            conds.append(("error_less", 5, ""))
    elif t == 4:
        if rng.random() < 0.4:
            conds.append(rng.choice([("right_in_seconds", "", 25), ("error_less", 4, "")]))
    else:
        r = rng.random()
        count = 2 if r < 0.15 else (1 if r < 0.65 else 0)
        # Timed conditions follow the pace of the theme: one slot and rarer
        # names from theme 8 on mean slower finds.
        pool = [("error_less", 4 if t < 10 else 3, ""), ("right_in_seconds", "", 25 if t < 10 else 20),
                ("right_times_in_seconds", 4 if t < 8 else 3, 30 if t < 8 else 35)]
        if mode != "number":
            pool.append(("use_daoju", 1, ""))
        rng.shuffle(pool)
        conds = pool[:min(count, room)]
    return conds[:room]


def main():
    rng = random.Random(20260815)
    modes = choose_modes(rng)
    ids = all_ids()
    rows = {}
    p = 0
    path = [i for i in ids if i not in HIDDEN]
    next_of = {a: b for a, b in zip(path, path[1:])}
    mode_index = {}
    for level in ids:
        t = theme_of(level)
        row = {"id": str(level), "theme": str(t), "randgift": RANDGIFT}
        traffic = any(level in run for run in TRAFFIC.values())
        if level in HIDDEN:
            need_key, gift = HIDDEN[level]
            pc = max(p, 1)
            total = round(lerp(20, 25, (pc - 20) / 400))
            hao, huai, special = special_weights(t, pc)
            row.update(caty="hidden", mode="normal", nextid="", gift=gift, randgift="",
                       needKey=need_key, indexNumber=str(level),
                       gailv=f"hao:{hao},huai:{huai},normal:{1000 - hao - huai - special - 80},special:{special},theme:80",
                       seconds=clamp(round(40 + 5 * total - 0.1 * pc), 60, 240), targetnumber=2,
                       targettotal=total, wujiannumber=66, theme_product_parameter=2,
                       product_property_parameter=min(1000 + 2 * pc, 2000),
                       product_property_number_parameter=min(900 + 2 * pc, 2000))
            row["sub_condition_k1"], row["sub_condition_v1_num"] = "error_less", 5
            star = 10 + pc // 4 + 20
        elif traffic:
            k = level - min(TRAFFIC[t])
            total = 5 + k
            row.update(caty="trans", mode="security", nextid=str(next_of.get(level, "")),
                       gailv="normal:1000", seconds=90 + 5 * k, targetnumber=1, targettotal=total,
                       wujiannumber=22, moveSpeed=f"{1.0 + 0.2 * k:.1f}", indexNumber=str(level),
                       theme_product_parameter=0, product_property_parameter=1000,
                       product_property_number_parameter=1000)
            row["sub_condition_k1"], row["sub_condition_v1_num"] = "error_less", 3
            star = 10 + max(p, 1) // 4
        else:
            p += 1
            mode = modes[level]
            mode_index.setdefault((t, mode), 0)
            fields = round_fields(level, t, p, mode, rng, mode_index[(t, mode)])
            mode_index[(t, mode)] += 1
            row.update(caty="main", mode=mode, nextid=str(next_of.get(level, "")), indexNumber=str(p),
                       **fields)
            if mode == "gift":
                row["needGold"] = 200 + 10 * p
                row["randgift"] = ""
            else:
                for n, (name, num, secs) in enumerate(
                        conditions(t, p, mode, fields["targetnumber"], rng), start=1):
                    row[f"sub_condition_k{n}"] = name
                    row[f"sub_condition_v{n}_num"] = num
                    row[f"sub_condition_v{n}_time"] = secs
                if p % 10 == 0:
                    row["gift"] = "key:1"
            star = 10 + p // 4
        row.update(star1=star, star2=2 * star, star3=3 * star)
        rows[level] = row

    # Battle levels: a plain two-screen board, nine pictures to race for.
    battle = {"caty": "main", "mode": "normal", "theme": "1", "gailv": "hao:50,normal:950", "seconds": 60,
              "targetnumber": 3, "targettotal": 9, "wujiannumber": 44, "star1": 0, "star2": 0, "star3": 0,
              "indexNumber": "0", "theme_product_parameter": 0, "product_property_parameter": 1000,
              "product_property_number_parameter": 1000, "nextid": ""}
    extra = [dict(battle, id="8888"), dict(battle, id="9999")]

    # Stations on the world map (themes 1-10; big-map themes keep only their
    # theme station and the hidden and traffic stations).
    hidden_index = {level: k for k, level in enumerate(sorted(HIDDEN))}
    heads_and_tails = set(HEADS) | set(TAILS)
    widths, theme_points = {}, {}
    bgx = 0
    for t in range(1, 21):
        stations = [(f"theme{t}", "theme")] if t in BIG_MAP_THEMES else []
        seen_traffic = False
        for level in ids:
            if theme_of(level) != t or t > 10:
                continue
            row = rows[level]
            if row["caty"] == "trans":
                if seen_traffic:
                    continue
                seen_traffic = True
                stations.append((level, "trans"))
            elif row["caty"] == "hidden":
                stations.append((level, "hidden"))
            elif t not in BIG_MAP_THEMES:
                kind = "gift" if row["mode"] == "gift" else "ends" if level in heads_and_tails else "normal"
                stations.append((level, kind))
        pos, widths[t] = layout(t, bgx, stations if t <= 10 else [], hidden_index)
        for level, (x, y) in pos.items():
            if level in rows:
                rows[level]["x"], rows[level]["y"] = x, y
            else:
                theme_points[t] = (x, y)
        bgx += widths[t]

    table = [rows[i] for i in ids] + extra
    write_table(os.path.join(CONTENT, "db", "guanka.table"), COLUMNS, table)

    themes = []
    bgx = 0
    for t in range(1, 21):
        bx, _, bw, _ = SIGN_BOARDS[t]
        themes.append({"id": str(t), "width": widths[t], "height": 480, "bgx": bgx,
                       "btnColor": str((t - 1) % 3 + 1), "trafficColor": VEHICLE.get(t, "1"),
                       "ticket": TICKETS.get(t, "车票"), "name": THEME_NAMES[t - 1],
                       "reduce_number": str(5 + 5 * (t % 4)),
                       "mapx": theme_points.get(t, (min(bx + bw + 160, widths[t] - 100), 230))[0],
                       "mapy": theme_points.get(t, (0, 230))[1],
                       "inbigmap": "show" if t in BIG_MAP_THEMES else ""})
        bgx += widths[t]
    write_table(os.path.join(CONTENT, "db", "theme.table"),
                ["id", "width", "height", "bgx", "btnColor", "trafficColor", "ticket", "name",
                 "reduce_number", "mapx", "mapy", "inbigmap"], themes)

    talks = [
        (102, "girl", "欢迎来到阳光小镇！仔细看，东西都藏在画面里。"),
        (102, "boy", "找到一个就点一下，点错了会扣时间哦。"),
        (103, "girl", "动作越快，奖励的金币越多！"),
        (109, "girl", "农场里的小动物最喜欢捉迷藏了。"),
        (109, "boy", "有些关卡有额外条件，开始前看清楚。"),
        (120, "girl", "听说糖果屋附近藏着一扇秘密的门……"),
        (125, "boy", "集齐钥匙，就能打开隐藏关卡！"),
        (135, "girl", "花园里的线条画要靠轮廓来辨认。"),
        (148, "boy", "前面就是车站，准备好车票去检查行李吧。"),
        (153, "girl", "海风吹来了，海边的宝贝可不少。"),
        (202, "boy", "动物园里的动物们正在等你。"),
        (215, "girl", "这附近有第二扇秘密之门，记得多攒钥匙。"),
        (274, "girl", "音乐厅里到处都是乐器，侧耳倾听吧。"),
        (307, "boy", "最后的运动场！冲刺吧！"),
    ]
    write_table(os.path.join(CONTENT, "db", "guidwords.table"), ["id", "guanka", "person", "words"],
                [{"id": f"{k + 1:04d}", "guanka": str(g), "person": who, "words": w}
                 for k, (g, who, w) in enumerate(talks)])
    print(f"levels: {len(table)} rows, map width of themes 1-10: {sum(widths[t] for t in range(1, 11))}")


if __name__ == "__main__":
    main()
