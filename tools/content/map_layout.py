"""Where the stations of the world map stand, shared by the level table
(their map points) and the map pictures (the path drawn under them).

One road winds across the whole map, a wave in world x, so a panel's road
meets its neighbours' at the seams.  The stations of a theme follow it at
walking distance, skipping the stretches where the theme's sign board or a
decoration stands and where a station would touch another or a hidden
level's door.  All figures are points of the 800 x 480 map, y up.
"""
import math

ROAD_MID, ROAD_AMPLITUDE, ROAD_PERIOD = 216, 118, 500
# Along the road from one station to the next.
STEP = 76
FIRST_X = 60
# A station's circle (half width, by kind), the stars drawn over a passed
# one, and the map's top bar that nothing may reach.
RADIUS = {"normal": 28, "ends": 34, "gift": 28, "hidden": 28, "trans": 32, "theme": 40}
STARS = (-41, 37, 28)  # left, right, height; hung at 0.32 of the icon's picture height
ICON_PICTURE = {"normal": 84, "ends": 100, "gift": 84}
TOP = 400
# A hidden level's door and building, by its place among the hidden levels
# (the game's door and building points; door pictures 70 x 96, buildings
# up to 120 x 120).
DOOR_AT = [(-90, 0), (-79, 20), (70, -20), (-30, -10), (-86, 10), (0, 0)]
ROOM_AT = [(20, 60), (18, 41), (45, 55), (-21, 53), (12, 60), (-2, 2)]
DOOR_HALF, ROOM_HALF = (35, 48), (60, 60)

# Sign boards of the panels (x, y, width, height).
SIGN_BOARDS = {1: (149, 117, 214, 300), 2: (420, 190, 293, 239), 3: (704, 189, 188, 214), 4: (276, 33, 218, 119),
               5: (132, 186, 161, 164), 6: (191, 107, 240, 202), 7: (228, 182, 139, 160), 8: (134, 96, 189, 245),
               9: (217, 109, 254, 225), 10: (24, 139, 326, 230), 11: (7, 194, 229, 215), 12: (11, 100, 145, 200),
               13: (285, 155, 259, 205), 14: (133, 197, 326, 180), 15: (38, 192, 200, 188), 16: (26, 95, 268, 224),
               17: (236, 135, 152, 230), 18: (312, 152, 210, 225), 19: (249, 113, 220, 260), 20: (162, 240, 354, 135)}
# Decorations the map puts on a panel at fixed places (x0, y0, x1, y1):
# the start and finish boards, the Ferris wheel, the balloon, the windmill,
# the fountain, the gulls and the overlay pictures.
DECORATIONS = {
    1: [(-1, 10, 119, 157), (0, 200, 110, 400), (147, 234, 307, 334), (0, 230, 60, 290)],
    2: [(0, 250, 140, 480), (573, 20, 733, 100), (610, 60, 690, 160), (35, 130, 135, 260), (413, 248, 573, 348)],
    3: [(479, 354, 639, 454)],
    4: [(0, 360, 160, 460)],
    5: [(123, 275, 283, 375)],
    6: [(170, 220, 260, 300)],
    7: [(0, 255, 160, 355), (921, 258, 1081, 358), (310, 260, 420, 340)],
    8: [(82, 292, 242, 392)],
    9: [(245, 332, 405, 432)],
    10: [(113, 302, 273, 402), (10, 83, 130, 230)],
}


def road_y(world_x):
    # A slower second wave makes the bends differ in height and length.
    a = 2 * math.pi * world_x / ROAD_PERIOD
    return ROAD_MID + ROAD_AMPLITUDE * (0.85 * math.sin(a) + 0.15 * math.sin(0.37 * a + 1.0))


def sign_box(theme):
    x, y, w, h = SIGN_BOARDS[theme]
    return (x, y, x + w, y + h)


def footprint(x, y, kind, hidden_index=None):
    """The boxes a station covers: its circle, the stars over it and, for a
    hidden level, its door and building."""
    r = RADIUS[kind]
    boxes = [(x - r, y - r, x + r, y + r)]
    if kind in ("normal", "ends", "gift"):
        bottom = y + 0.32 * ICON_PICTURE[kind]
        boxes.append((x + STARS[0], bottom, x + STARS[1], bottom + STARS[2]))
    if kind == "hidden" and hidden_index is not None:
        for (dx, dy), (hw, hh) in ((DOOR_AT[hidden_index], DOOR_HALF), (ROOM_AT[hidden_index], ROOM_HALF)):
            boxes.append((x + dx - hw, y + dy - hh, x + dx + hw, y + dy + hh))
    return boxes


def overlaps(a, b, margin=0):
    return a[0] < b[2] + margin and b[0] < a[2] + margin and a[1] < b[3] + margin and b[1] < a[3] + margin


def layout(theme, bgx, stations, hidden_index):
    """(x, y) of every station of a theme, in path order, and the panel's
    width.  `stations` holds (level, kind); `hidden_index` maps a hidden
    level to its place among the hidden levels."""
    keep_out = [sign_box(theme)] + DECORATIONS.get(theme, [])
    placed = []  # boxes of the stations so far
    pos = {}
    # A big-map theme's one station stands mid-panel, past its sign board.
    x = float(FIRST_X if any(kind != "theme" for _, kind in stations) else 400)
    last = None
    for level, kind in stations:
        while True:
            y = road_y(bgx + x)
            boxes = footprint(x, y, kind, hidden_index.get(level))
            far_enough = last is None or math.dist(last, (x, y)) >= STEP
            inside = all(b[0] >= 4 and b[1] >= 12 and b[3] <= TOP for b in boxes)
            clear = not any(overlaps(b, k, 6) for b in boxes for k in keep_out + placed)
            if far_enough and inside and clear:
                break
            x += 2
        pos[level] = (round(x), round(y))
        placed.extend(footprint(*pos[level], kind, hidden_index.get(level)))
        last = (x, y)
        x += 2
    right = max((b[2] for b in placed), default=0)
    sx, _, sw, _ = SIGN_BOARDS[theme]
    width = max(800, math.ceil(right + 60), sx + sw + 120)
    return pos, width
