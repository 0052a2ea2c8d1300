#!/usr/bin/env python3
"""Draws Leapling's core sprites as text sprites (assets/sprites/*.txt).

Every colour comes from the game palette, assets/sprites/palette.colours (see assets/sprites/README.md).
The shapes are built from a few primitives so that every pose of every skin is drawn from
the same parts; run it again after changing a part: python3 tools/art/sprites.py
"""
import math
import os
import re
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sprites")
PALETTE_FILE = os.path.join(OUT, "palette.colours")
README = os.path.join(OUT, "README.md")


def read_palette():
    """NAME -> RRGGBB, and the materials in order, each with its ramp of names."""
    colours, materials = {}, {}
    with open(PALETTE_FILE) as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("//"):
                continue
            parts = line.split()
            if len(parts) != 3 or not re.fullmatch(r"[0-9a-f]{6}", parts[1]):
                sys.exit(f"{PALETTE_FILE}:{n}: expected NAME RRGGBB MATERIAL")
            colours[parts[0]] = parts[1]
            materials.setdefault(parts[2], []).append(parts[0])
    return colours, materials


PALETTE, MATERIALS = read_palette()
KEYS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@%&+"
TABLE_START, TABLE_END = "<!-- palette: written by tools/art/sprites.py -->", "<!-- end of palette -->"


def write_palette_table():
    """Writes the README's palette table from the palette file, so the two cannot differ."""
    rows = ["| material | ramp, light to dark |", "|---|---|"]
    for material, names in MATERIALS.items():
        ramp = " · ".join(f"`{PALETTE[n]}` {n}" for n in names)
        rows.append(f"| {material.replace('_', ' ')} | {ramp} |")
    with open(README) as f:
        text = f.read()
    start, end = text.index(TABLE_START) + len(TABLE_START), text.index(TABLE_END)
    with open(README, "w") as f:
        f.write(text[:start] + "\n" + "\n".join(rows) + "\n" + text[end:])


def lum(name):
    h = PALETTE[name.split("/")[0]]
    r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
    return 0.299 * r + 0.587 * g + 0.114 * b


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.p = [[None] * w for _ in range(h)]

    def copy(self):
        c = Canvas(self.w, self.h)
        c.p = [row[:] for row in self.p]
        return c

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.p[y][x]
        return None

    def px(self, x, y, c):
        x, y = int(x), int(y)
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.px(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c, shade=None):
        """Fills an ellipse; `shade` = (light, mid, dark) lights it from the top left."""
        for y in range(self.h):
            for x in range(self.w):
                dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0:
                    if shade:
                        d = (dx + dy) / 1.41
                        edge = dx * dx + dy * dy
                        col = shade[1]
                        if d < -0.45 and edge > 0.25:
                            col = shade[0]
                        elif d > 0.35 and edge > 0.35:
                            col = shade[2]
                        self.px(x, y, col)
                    else:
                        self.px(x, y, c)

    def pattern(self, x0, y0, rows, colours):
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in colours:
                    self.px(x0 + i, y0 + j, colours[ch])

    def recolour(self, mapping, where=None):
        for y in range(self.h):
            for x in range(self.w):
                c = self.p[y][x]
                if c in mapping and (where is None or where(x, y)):
                    self.p[y][x] = mapping[c]

    def outline(self, c="ink", diagonal=False):
        filled = [[self.p[y][x] is not None for x in range(self.w)] for y in range(self.h)]
        steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            steps += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        for y in range(self.h):
            for x in range(self.w):
                if filled[y][x]:
                    continue
                for dx, dy in steps:
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < self.w and 0 <= yy < self.h and filled[yy][xx]:
                        self.p[y][x] = c
                        break

    def flipped_h(self):
        c = Canvas(self.w, self.h)
        c.p = [row[::-1] for row in self.p]
        return c

    def flipped_v(self):
        c = Canvas(self.w, self.h)
        c.p = [row[:] for row in self.p[::-1]]
        return c

    def shifted(self, dx, dy):
        c = Canvas(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                if self.p[y][x] is not None:
                    c.px(x + dx, y + dy, self.p[y][x])
        return c


def write_sheet(name, comment, frames, slice_=None):
    used = []
    for _, cv in frames:
        for row in cv.p:
            for c in row:
                if c is not None and c not in used:
                    used.append(c)
    if len(used) > len(KEYS):
        sys.exit(f"{name}: too many colours")
    key = {c: KEYS[i] for i, c in enumerate(used)}
    lines = ["// " + l for l in comment.strip().split("\n")]
    lines.append("palette")
    for c in used:
        base, _, alpha = c.partition("/")
        lines.append(f"{key[c]} {PALETTE[base]}{alpha}")
    if slice_:
        lines.append("slice " + " ".join(str(v) for v in slice_))
    for fname, cv in frames:
        lines.append(f"frame {fname}")
        for row in cv.p:
            lines.append("".join(key[c] if c is not None else "." for c in row))
    with open(os.path.join(OUT, name + ".txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


# ---------------------------------------------------------------- the hero

SKINS = ["default", "pyjamas", "pirate", "bear", "gentleman", "ninja"]
BODY = {
    "default": ("teal_l", "teal", "teal_d"),
    "pyjamas": ("teal_l", "teal", "teal_d"),
    "pirate": ("teal_l", "teal", "teal_d"),
    "bear": ("clay_l", "clay", "bark"),
    "gentleman": ("teal_l", "teal", "teal_d"),
    "ninja": ("night", "shadow", "ink"),
}


class Pose:
    def __init__(self, feet, arms, dy=0, eyes="open", tail="hang", stretch=0, lean=0):
        self.feet, self.arms, self.dy, self.eyes = feet, arms, dy, eyes
        self.tail, self.stretch, self.lean = tail, stretch, lean


# Feet as (x, width, lift); arms as (x, y offset from the body's middle, w, h).
POSES = {
    "rest": Pose([(4, 3, 0), (9, 3, 0)], [(1, 1, 2, 2), (13, 1, 2, 2)]),
    "shut": Pose([(4, 3, 0), (9, 3, 0)], [(1, 1, 2, 2), (13, 1, 2, 2)], eyes="shut"),
    "walk0": Pose([(2, 3, 0), (10, 3, 0)], [(1, 0, 2, 2), (13, 2, 2, 2)], tail="flow"),
    "walk1": Pose([(6, 3, 0), (8, 3, 1)], [(1, 1, 2, 2), (13, 1, 2, 2)], dy=-1, tail="flow"),
    "walk2": Pose([(3, 3, 1), (10, 3, 0)], [(1, 2, 2, 2), (13, 0, 2, 2)], tail="flow"),
    "jump": Pose([(3, 3, 1), (10, 3, 2)], [(0, -3, 2, 3), (14, -4, 2, 3)], dy=-1, tail="up", stretch=1),
    "swim0": Pose([(2, 3, 1), (9, 3, 0)], [(13, -2, 3, 2), (0, 2, 2, 2)], tail="flow"),
    "swim1": Pose([(4, 3, 0), (9, 3, 1)], [(13, 0, 3, 2), (1, 0, 2, 2)], tail="hang"),
    "swim2": Pose([(5, 3, 1), (8, 3, 0)], [(13, 2, 2, 2), (0, -2, 3, 2)], tail="flow"),
    "die0": Pose([(4, 3, 1), (9, 3, 1)], [(0, -4, 2, 3), (14, -4, 2, 3)], eyes="x", tail="up"),
    "die1": Pose([(3, 3, 2), (10, 3, 2)], [(0, -5, 2, 3), (14, -3, 2, 3)], dy=-1, eyes="x", tail="up"),
}


def hero(skin, size, pose_name):
    """size: 'small', 'big' or 'grow' (the halfway picture of the change of form)."""
    p = POSES[pose_name]
    cv = Canvas(16, 32)
    light, mid, dark = BODY[skin]
    # The body: one rounded bean, head and trunk in one piece, feet below.
    ry = {"small": 5.5, "grow": 7.5, "big": 10.0}[size] + p.stretch * 0.5
    rx = {"small": 5.5, "grow": 5.7, "big": 6.0}[size] - p.stretch * 0.3
    legs = {"small": 0, "grow": 1, "big": 2}[size]
    bottom = 29 - legs + p.dy
    cy = bottom - ry + 0.5
    cx = 8.0
    top = int(round(cy - ry))
    mid_y = int(round(cy))
    # Feet and legs first, so the body sits over their tops.
    for fx, fw, lift in p.feet:
        fy = 30 - lift
        for l in range(legs + 1):
            cv.rect(fx + 1, fy - 1 - l, fx + fw - 2, fy - 1 - l, dark)
        cv.rect(fx, fy, fx + fw - 1, fy, "shadow" if skin != "bear" else "bark")
    cv.ellipse(cx, cy, rx, ry, None, shade=(light, mid, dark))
    # The belly: a pale patch low on the front.
    belly = "sand_l" if skin != "ninja" else "night"
    if skin == "bear":
        belly = "sand"
    cv.ellipse(cx + 1.2, cy + ry * 0.45, rx * 0.5, ry * 0.35, belly)
    # Arms: little round paddles.
    arm_y = mid_y + (1 if size == "small" else 2)
    for ax, ay, aw, ah in p.arms:
        cv.rect(ax, arm_y + ay, ax + aw - 1, arm_y + ay + ah - 1, mid)
    # The eyes, set toward the front (the picture faces right).
    ey = top + {"small": 3, "grow": 4, "big": 5}[size]
    for ex in (9, 12):
        if p.eyes == "open":
            cv.px(ex, ey, "white")
            cv.px(ex, ey + 1, "ink")
            cv.px(ex, ey + 2, "ink")
        elif p.eyes == "shut":
            cv.px(ex - 1, ey + 2, "ink")
            cv.px(ex, ey + 2, "ink")
        else:
            cv.px(ex - 1, ey, "ink")
            cv.px(ex, ey + 1, "ink")
            cv.px(ex - 1, ey + 2, "ink")
            cv.px(ex + 1, ey, "ink")
            cv.px(ex + 1, ey + 2, "ink")
    if skin != "ninja" and p.eyes != "x":
        cv.px(13, ey + 3, "lilac")
    sprout = skin not in ("bear",)
    if sprout:
        stem_top = top - 3
        droop = skin == "pyjamas"
        cv.rect(8, stem_top + 1, 8, top, "leaf_d")
        if droop:
            cv.pattern(4, stem_top + 1, ["LLLL.", ".LLL.", "..L.."], {"L": "leaf"})
            cv.pattern(9, stem_top + 1, [".ll", "lll", "l.."], {"l": "leaf_l"})
        else:
            cv.pattern(4, stem_top - 1, ["LL...", "LLLL.", ".LLL."], {"L": "leaf"})
            cv.pattern(9, stem_top - 1, ["..ll", ".lll", "ll.."], {"l": "leaf_l"})
    neck = top + {"small": 7, "grow": 8, "big": 10}[size]
    if skin == "default":
        # The scarf: the hero's mark, its tail streaming behind.
        cv.recolour({light: "plum", mid: "plum", dark: "plum_d", belly: "plum"},
                    lambda x, y: neck <= y <= neck + 1)
        tail = {"hang": ["PP", "Pp", ".p"], "flow": ["PPP", "ppP", "..p"], "up": ["..p", ".pP", "PP."]}
        cv.pattern(0, neck - (1 if p.tail == "up" else 0), tail[p.tail], {"P": "plum", "p": "plum_d"})
        cv.px(11, neck, "lilac")
    elif skin == "pyjamas":
        # A striped sleep suit below the neck and a sleep mask pushed up on the brow.
        cv.recolour({light: "ice_l", mid: "lilac", dark: "plum", belly: "ice_l"},
                    lambda x, y: y > neck and (y - neck) % 2 == 1)
        cv.recolour({light: "ice_l", mid: "ice", dark: "sea", belly: "ice_l"}, lambda x, y: y > neck)
        cv.recolour({light: "lilac", mid: "lilac", dark: "plum"}, lambda x, y: y == ey - 1)
        cv.pattern(0, ey - 2, ["l", "ll"], {"l": "lilac"})
    elif skin == "pirate":
        # A blue headscarf knotted behind, a patch on the front eye, a gold sash.
        cv.recolour({light: "sea", mid: "sea", dark: "sea_d"}, lambda x, y: y <= ey - 1)
        for x in range(3, 14, 3):
            if cv.get(x, ey - 2) in ("sea", "sea_d"):
                cv.px(x, ey - 2, "white")
        cv.pattern(0, ey - 2, ["SS", ".S", "S."], {"S": "sea_d"})
        cv.rect(11, ey, 13, ey + 2, "ink")
        cv.px(10, ey - 1, "ink")
        cv.recolour({light: "gold_l", mid: "gold", dark: "gold_d", belly: "gold"},
                    lambda x, y: neck + 1 <= y <= neck + 2)
        cv.px(5, neck + 3, "gold_d")
        cv.px(4, neck + 4, "gold_d")
    elif skin == "bear":
        # A bear suit: round ears, a pale muzzle, a dark nose.
        for ex in (4, 11):
            cv.ellipse(ex + 0.5, top + 0.5, 1.6, 1.6, None, shade=("clay_l", "clay", "bark"))
            cv.px(ex, top, "sand")
        cv.ellipse(12.5, ey + 3.0, 2.2, 1.5, "sand_l")
        cv.px(14, ey + 2, "ink")
        cv.px(14, ey + 3, "ink")
    elif skin == "gentleman":
        # A tall hat with a band (the sprout peeks out of its crown), a monocle, a bow tie.
        hat = top - 4
        cv.rect(4, hat, 11, top, "shadow")
        cv.rect(4, hat, 5, top - 1, "night")
        cv.rect(4, top - 1, 11, top - 1, "plum")
        cv.rect(2, top + 1, 13, top + 1, "ink")
        cv.px(8, hat - 1, "leaf_l")
        cv.px(7, hat - 2, "leaf")
        cv.px(9, hat - 2, "leaf_l")
        cv.recolour({"leaf": None, "leaf_l": None, "leaf_d": None},
                    lambda x, y: y >= hat - 1 and y < hat + 6 and not (x == 8 and y == hat - 1))
        cv.rect(8, hat - 1, 8, hat - 1, "leaf_l")
        cv.px(11, ey - 1, "gold")
        cv.px(13, ey - 1, "gold")
        cv.px(13, ey + 1, "gold")
        cv.px(11, ey + 2, "gold")
        cv.pattern(9, neck, ["p.p", "ppp", "p.p"], {"p": "plum"})
        cv.recolour({light: "slate", mid: "night", dark: "shadow", "sand_l": "mist"}, lambda x, y: y > neck + 2)
    elif skin == "ninja":
        # A dark hood with an eye slit and a headband whose tails stream behind.
        cv.rect(6, ey, 14, ey + 2, "sand_l")
        for ex in (9, 12):
            if p.eyes == "open":
                cv.px(ex, ey, "white")
                cv.px(ex, ey + 1, "ink")
                cv.px(ex, ey + 2, "ink")
            elif p.eyes == "shut":
                cv.px(ex - 1, ey + 2, "ink")
                cv.px(ex, ey + 2, "ink")
            else:
                cv.px(ex - 1, ey, "ink")
                cv.px(ex, ey + 1, "ink")
                cv.px(ex + 1, ey + 2, "ink")
        cv.rect(3, ey - 2, 13, ey - 2, "plum")
        tails = {"hang": ["pp", "p.", "p."], "flow": ["ppp", "..p", "..."], "up": ["..p", ".p.", "p.."]}
        cv.pattern(0, ey - 2, tails[p.tail], {"p": "plum"})
    # Outline everything drawn (a recolour to None above cuts a hole first).
    cv.outline("ink")
    return cv


STAR_A = [(60, "bark"), (110, "gold_d"), (160, "gold"), (205, "gold_l"), (999, "white")]
STAR_B = [(60, "plum_d"), (110, "plum"), (160, "lilac"), (205, "ice_l"), (999, "white")]


def starred(cv, ramp):
    out = cv.copy()
    for y in range(cv.h):
        for x in range(cv.w):
            c = cv.p[y][x]
            if c is None:
                continue
            l = lum(c)
            for limit, col in ramp:
                if l < limit:
                    out.p[y][x] = col
                    break
    return out


def heroes():
    plain = ["rest", "shut", "walk0", "walk1", "walk2", "jump", "swim0", "swim1", "swim2"]
    for skin in SKINS:
        for size, form in (("small", "small"), ("big", "big")):
            frames = []
            for name in plain + ["die0", "die1"]:
                frames.append((name, hero(skin, size, name)))
            if size == "big":
                frames.append(("grow", hero(skin, "grow", "rest")))
            for variant, ramp in (("stara_", STAR_A), ("starb_", STAR_B)):
                for name in plain:
                    frames.append((variant + name, starred(hero(skin, size, name), ramp)))
            write_sheet(
                f"player_{skin}_{form}",
                f"Leapling, {skin} skin, {'grown' if size == 'big' else 'small'} form: 16 x 32, feet on the\n"
                "bottom row, facing right. 'stara_*' and 'starb_*': the same poses in the star's glow.\n"
                "Drawn by tools/art/sprites.py.",
                frames)


# ---------------------------------------------------------------- blocks

SPROUT_GLYPH = [
    "...h..h...",
    "..hm..mh..",
    ".hmm..mmh.",
    "hmmmddmmmh",
    "hmm.dd.mmh",
    "hh..dd..hh",
    "....dd....",
    "...d..d...",
]


def reward_box(glow, used=False):
    cv = Canvas(16, 16)
    if used:
        body = ("mist", "slate", "night")
    else:
        body = ("teal_l", "teal", "teal_d")
    cv.rect(0, 0, 15, 15, body[1])
    # Rounded corners, a bevel lit from the top left, a dark rim.
    cv.rect(1, 1, 14, 1, body[0])
    cv.rect(1, 1, 1, 14, body[0])
    cv.rect(1, 14, 14, 14, body[2])
    cv.rect(14, 1, 14, 14, body[2])
    for x, y in ((0, 0), (15, 0), (0, 15), (15, 15)):
        cv.px(x, y, None)
    for x in range(16):
        for y in (0, 15):
            if cv.get(x, y):
                cv.px(x, y, "shadow")
    for y in range(16):
        for x in (0, 15):
            if cv.get(x, y):
                cv.px(x, y, "shadow")
    if used:
        for x, y in ((3, 3), (12, 3), (3, 12), (12, 12)):
            cv.px(x, y, "night")
        cv.pattern(3, 4, SPROUT_GLYPH, {"h": "night", "m": "night", "d": "night"})
    else:
        for x, y in ((3, 3), (12, 3), (3, 12), (12, 12)):
            cv.px(x, y, "gold")
        ramp = [("gold_l", "gold", "gold_d"), ("white", "gold_l", "gold"), ("white", "white", "gold_l"),
                ("gold_l", "gold_l", "gold")][glow]
        cv.pattern(3, 4, SPROUT_GLYPH, {"h": ramp[0], "m": ramp[1], "d": ramp[2]})
    return cv


def noise(x, y, seed):
    v = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    v = (v ^ (v >> 13)) * 1274126177 & 0xFFFFFFFF
    return (v ^ (v >> 16)) % 100


BRICK_LOOKS = {
    # look: (light, mid, dark, crack, top tuft or None)
    "green": ("clay_l", "clay", "bark", "bark", ("leaf_l", "leaf")),
    "desert": ("sand_l", "sand", "sand_d", "clay", None),
    "castle": ("mist", "slate", "night", "shadow", None),
    "ice": ("ice_l", "ice", "sea", "sea_d", ("white", "snow")),
    "underground": ("lilac", "plum", "plum_d", "plum_d", None),
}
CRACKS = [
    "................",
    "................",
    ".......c........",
    "......c.........",
    "......c.....c...",
    ".....c.c...c....",
    "....c...c.c.....",
    "...c.....c......",
    "..........c.....",
    ".........c.c....",
    "...c....c...c...",
    "....c..c.....c..",
    ".....cc.........",
    "......c.........",
    "................",
    "................",
]


def breakable(look):
    light, mid, dark, crack, tuft = BRICK_LOOKS[look]
    cv = Canvas(16, 16)
    cv.rect(0, 0, 15, 15, mid)
    cv.rect(0, 0, 15, 1, light)
    cv.rect(0, 0, 1, 15, light)
    cv.rect(0, 14, 15, 15, dark)
    cv.rect(14, 0, 15, 15, dark)
    cv.px(0, 15, dark)
    cv.px(15, 0, dark)
    cv.pattern(0, 0, CRACKS, {"c": crack})
    # Chips of light along the cracks: it reads as something that breaks.
    for y in range(2, 14):
        for x in range(2, 14):
            if cv.get(x, y) == crack and cv.get(x + 1, y) == mid and noise(x, y, 3) < 50:
                cv.px(x + 1, y, light)
    if look == "desert":
        cv.pattern(6, 6, [".s.", "s.s", ".s."], {"s": "sand_d"})
    if look == "underground":
        for x, y in ((4, 4), (11, 9), (5, 11)):
            cv.px(x, y, "white")
    if look == "ice":
        cv.pattern(3, 3, ["w.", ".w"], {"w": "white"})
    if tuft:
        cv.rect(0, 0, 15, 0, tuft[1])
        for x in range(16):
            if noise(x, 0, 7) < 55:
                cv.px(x, 1, tuft[1])
            if noise(x, 1, 9) < 30:
                cv.px(x, 0, tuft[0])
    return cv


def shard(look):
    light, mid, dark, crack, _ = BRICK_LOOKS[look]
    cv = Canvas(8, 8)
    cv.pattern(0, 0, ["..LLL...", ".LMMMl..", "LMMMMMl.", "LMMcMMMd", ".MMMcMMd", ".MMMMMd.", "..dMMd..",
                      "...dd..."], {"L": light, "l": light, "M": mid, "c": crack, "d": dark})
    return cv


HIDDEN_TINT = {"green": "leaf_l", "desert": "sand_l", "castle": "mist", "underground": "lilac", "winter": "ice_l"}


def hidden(look):
    # Nearly nothing: two faint motes a curious player may notice.
    cv = Canvas(16, 16)
    if look:
        cv.px(4, 5, HIDDEN_TINT[look] + "/28")
        cv.px(11, 10, HIDDEN_TINT[look] + "/28")
    return cv


def blocks():
    write_sheet("block_coinbox",
                "The reward box: a teal stone case with a golden sprout that shimmers while it has\n"
                "something to give; grey and empty once used up. Drawn by tools/art/sprites.py.",
                [(str(i), reward_box(i)) for i in range(4)] + [("used", reward_box(0, used=True))])
    looks = ["green", "desert", "castle", "ice", "underground"]
    write_sheet("block_brick",
                "Breakable blocks, one cracked slab per world look. Drawn by tools/art/sprites.py.",
                [(l, breakable(l)) for l in looks])
    write_sheet("block_brick_shard", "A piece of a shattered slab, one frame per world look.",
                [(l, shard(l)) for l in looks])
    hidden_frames = [("0", hidden(None))] + [(l, hidden(l)) for l in HIDDEN_TINT]
    write_sheet("block_hidden",
                "A hidden box: next to nothing to see until it is knocked, one frame per look.",
                [(n, c) for n, c in hidden_frames])


# ---------------------------------------------------------------- tiles

# world, theme -> (top ramp or None, body ramp (light, mid, dark, edge), fleck, pattern)
TILES = {
    ("green", "overworld"): (("leaf_l", "leaf", "leaf_d"), ("clay_l", "clay", "bark", "bark"), "sand_d", "soil"),
    ("green", "underground"): (("leaf", "leaf_d", "shadow"), ("slate", "night", "shadow", "ink"), "leaf_d", "rock"),
    ("green", "castle"): (("leaf", "leaf_d", "night"), ("mist", "slate", "night", "shadow"), "leaf_d", "slab"),
    ("green", "water"): (("teal_l", "teal", "teal_d"), ("sand", "sand_d", "clay", "bark"), "sand_l", "soil"),
    ("ice", "overworld"): (("white", "snow", "mist"), ("ice", "sea", "sea_d", "shadow"), "ice_l", "rock"),
    ("ice", "underground"): (("ice_l", "ice", "sea"), ("slate", "night", "shadow", "ink"), "ice", "rock"),
    ("ice", "castle"): (("white", "snow", "mist"), ("mist", "slate", "night", "shadow"), "ice_l", "slab"),
    ("ice", "water"): (("ice_l", "ice", "sea"), ("sea", "sea_d", "shadow", "ink"), "ice", "soil"),
    ("desert", "overworld"): (("sand_l", "sand", "sand_d"), ("sand", "sand_d", "clay", "bark"), "sand_l", "strata"),
    ("desert", "underground"): (("sand", "sand_d", "clay"), ("clay", "bark", "shadow", "ink"), "sand_d", "rock"),
    ("desert", "castle"): (("sand_l", "sand", "sand_d"), ("sand_d", "clay", "bark", "shadow"), "sand", "slab"),
    ("desert", "water"): (("sand_l", "sand", "sand_d"), ("sand_d", "clay", "bark", "shadow"), "sand", "strata"),
}


def body_pixel(kind, x, y, ramp, fleck):
    light, mid, dark, edge = ramp
    n = noise(x, y, 11)
    if kind == "soil":
        if n < 7:
            return fleck
        if n < 16:
            return dark
        return mid
    if kind == "rock":
        # Rounded cobbles: the nearest of a few seeds, wrapped so that the tile repeats.
        seeds = [(3, 3), (11, 2), (7, 8), (14, 9), (2, 12), (10, 14)]
        dists = []
        for sx, sy in seeds:
            ddx = min(abs(x - sx), 16 - abs(x - sx))
            ddy = min(abs(y - sy), 16 - abs(y - sy))
            sgx = x - sx if abs(x - sx) <= 8 else (x - sx) - math.copysign(16, x - sx)
            sgy = y - sy if abs(y - sy) <= 8 else (y - sy) - math.copysign(16, y - sy)
            dists.append((math.hypot(ddx, ddy), sgx, sgy))
        dists.sort()
        if dists[1][0] - dists[0][0] < 1.1:
            return dark
        if dists[0][1] + dists[0][2] < -2.5:
            return light
        return fleck if n < 4 else mid
    if kind == "slab":
        if y % 16 in (0,):
            return light
        if y % 16 == 15 or x % 16 == 15:
            return dark
        if x % 16 == 0:
            return light
        if (x + y) % 16 in (3, 4) and 2 < x < 13:
            return light if n < 50 else mid
        return fleck if n < 5 else mid
    if kind == "strata":
        band = (y + (1 if x % 7 < 3 else 0)) % 5
        if band == 0:
            return light
        if band == 3 and n < 60:
            return dark
        return fleck if n < 4 else mid
    return mid


def ground_tile(key, mask):
    top, ramp, fleck, kind = TILES[key]
    light, mid, dark, edge = ramp
    up, right, down, left = mask & 1, mask & 2, mask & 4, mask & 8
    cv = Canvas(16, 16)
    for y in range(16):
        for x in range(16):
            cv.px(x, y, body_pixel(kind, x, y, ramp, fleck))
    # Open sides get a darker rim so the edge of a pit is plain to see.
    if not left:
        cv.rect(0, 0, 0, 15, edge)
        cv.rect(1, 0, 1, 15, dark)
    if not right:
        cv.rect(15, 0, 15, 15, edge)
        cv.rect(14, 0, 14, 15, dark)
    if not down:
        cv.rect(0, 15, 15, 15, edge)
        cv.rect(0, 14, 15, 14, dark)
    if not up and top:
        tl, tm, td = top
        for x in range(16):
            depth = 3 + (1 if noise(x, 0, 5) < 40 else 0) + (1 if noise(x, 1, 5) < 20 else 0)
            cv.px(x, 0, tl)
            cv.px(x, 1, tl if noise(x, 2, 5) < 40 else tm)
            for y in range(2, depth):
                cv.px(x, y, tm)
            cv.px(x, depth, td)
        if not left:
            cv.px(0, 0, None)
        if not right:
            cv.px(15, 0, None)
    elif not up:
        cv.rect(0, 0, 15, 0, light)
    if not left and not down:
        cv.px(0, 15, None)
    if not right and not down:
        cv.px(15, 15, None)
    return cv


def stone_tile(key):
    world, theme = key
    ramps = {
        "green": ("mist", "slate", "night", "shadow"),
        "ice": ("ice_l", "ice", "sea", "sea_d"),
        "desert": ("sand_l", "sand_d", "clay", "bark"),
    }
    light, mid, dark, edge = ramps[world]
    if theme in ("underground", "castle"):
        light, mid, dark, edge = {"green": ("slate", "night", "shadow", "ink"),
                                  "ice": ("ice", "slate", "night", "ink"),
                                  "desert": ("clay_l", "clay", "bark", "ink")}[world]
    cv = Canvas(16, 16)
    cv.rect(0, 0, 15, 15, mid)
    # A solid bevelled stud: heavier than a breakable slab, with no cracks.
    cv.rect(0, 0, 15, 0, light)
    cv.rect(0, 0, 0, 15, light)
    cv.rect(1, 1, 14, 1, light)
    cv.rect(1, 1, 1, 14, light)
    cv.rect(0, 15, 15, 15, edge)
    cv.rect(15, 0, 15, 15, edge)
    cv.rect(2, 14, 14, 14, dark)
    cv.rect(14, 2, 14, 14, dark)
    cv.rect(5, 5, 10, 10, dark)
    cv.rect(5, 5, 10, 5, edge)
    cv.rect(5, 5, 5, 10, edge)
    cv.rect(6, 6, 9, 9, mid)
    cv.px(6, 6, light)
    return cv


def tiles():
    for (world, theme) in TILES:
        write_sheet(f"tiles_{world}_{theme}_ground",
                    f"Ground of the {world} world, {theme}: frame N joins neighbours by the mask of solid\n"
                    "sides (up 1, right 2, down 4, left 8). Drawn by tools/art/sprites.py.",
                    [(str(m), ground_tile((world, theme), m)) for m in range(16)])
        write_sheet(f"tiles_{world}_{theme}_stone",
                    f"Solid stone of the {world} world, {theme}.", [("0", stone_tile((world, theme)))])
    # Behind a gap in the ground: a dark shaft, never the ground's colours.
    top = Canvas(16, 16)
    for y in range(16):
        for x in range(16):
            top.px(x, y, "shadow/" + format(min(255, 140 + y * 7), "02x"))
    deep = Canvas(16, 16)
    deep.rect(0, 0, 15, 15, "ink/f0")
    write_sheet("tiles_pit", "The inside of a pit, drawn over the backgrounds: the rim, then the depth.",
                [("rim", top), ("deep", deep)])


# ---------------------------------------------------------------- the walker

WALKER = {
    "green": {"shell": ("orange", "red", "red_d"), "spine": "gold_l", "belly": "sand"},
    "ice": {"shell": ("orange", "red", "red_d"), "spine": "ice_l", "belly": "snow"},
    "desert": {"shell": ("gold", "orange", "red_d"), "spine": "sand_l", "belly": "sand_l"},
}


def walker(look, step):
    w = WALKER[look]
    cv = Canvas(16, 16)
    # Legs: three little pegs a side, scuttling.
    legs = [(4, 6, 10), (3, 7, 11)][step]
    for i, lx in enumerate(legs):
        lift = 1 if (i + step) % 2 else 0
        cv.rect(lx, 12 - lift, lx + 1, 14 - lift, "shadow")
    # A low dome of a shell with a ridge of spines, the snout in front (facing left).
    cv.ellipse(8.5, 10.0, 6.5, 5.0, None, shade=w["shell"])
    cv.rect(3, 12, 14, 12, w["shell"][2])
    for sx in (6, 9, 12):
        cv.px(sx, 4, w["spine"])
        cv.px(sx, 3, w["spine"])
        cv.px(sx - 1, 4, w["spine"])
    cv.pattern(0, 8, ["..bb", ".bbb", "bbbb", ".bb."], {"b": w["belly"]})
    # One angry eye with a heavy brow.
    cv.rect(3, 7, 5, 7, "ink")
    cv.px(3, 8, "white")
    cv.px(4, 8, "white")
    cv.px(3, 9, "ink")
    cv.px(4, 9, "white")
    cv.px(1, 10, "ink")
    cv.outline("ink")
    return cv


def walker_flat(look):
    w = WALKER[look]
    cv = Canvas(16, 16)
    cv.ellipse(8.0, 13.0, 7.0, 2.5, None, shade=w["shell"])
    for sx in (5, 8, 11):
        cv.px(sx, 10, w["spine"])
    cv.rect(3, 12, 5, 12, "ink")
    cv.px(7, 12, "ink")
    cv.outline("ink")
    return cv


def walkers():
    for look in WALKER:
        walk0 = walker(look, 0)
        write_sheet(f"enemy_walker_{look}",
                    f"The {look} world's walker, a spiny burrowing shell-back: 16 x 16, facing left: two\n"
                    "steps, squashed by a stomp, upside down when knocked out. Drawn by tools/art/sprites.py.",
                    [("walk0", walk0), ("walk1", walker(look, 1)), ("flat", walker_flat(look)),
                     ("knocked", walk0.flipped_v().shifted(0, -1))])


# ---------------------------------------------------------------- pickups

def seed_coin(w, h, width, shine):
    """A coin shaped like a seed: round below, pointed above; `width` narrows it as it spins."""
    cv = Canvas(w, h)
    cx = w / 2.0
    for y in range(1, h - 1):
        t = (y - 1) / (h - 3)
        half = (math.sin(min(1.0, t * 1.35) * math.pi / 2) if t < 0.74 else math.cos((t - 0.74) / 0.26 * math.pi / 2.2)) * width
        half = max(half, 0.6 if width > 0.4 else 0.5)
        for x in range(w):
            if abs(x + 0.5 - cx) <= half:
                d = (x + 0.5 - cx)
                col = "gold"
                if d < -half * 0.35:
                    col = "gold_l"
                elif d > half * 0.4:
                    col = "gold_d"
                cv.px(x, y, col)
    if width > 2.0:
        # The sprout stamped on its face.
        midx = int(cx)
        cv.px(midx - 1, h // 2 - 1, "gold_d")
        cv.px(midx, h // 2, "gold_d")
        cv.px(midx, h // 2 + 1, "gold_d")
        cv.px(midx + 1, h // 2 - 1, "gold_d")
        if shine:
            cv.px(midx - 2, 3, "white")
    cv.outline("bark")
    return cv


def sparkle(size, r, arm_colour):
    cv = Canvas(size, size)
    c = size // 2
    for i in range(-r, r + 1):
        cv.px(c + i, c, arm_colour if abs(i) > 1 else "white")
        cv.px(c, c + i, arm_colour if abs(i) > 1 else "white")
    return cv


def glitter(frame):
    cv = Canvas(16, 16)
    spots = [[(8, 8, 1)], [(8, 8, 2), (3, 4, 1)], [(8, 8, 3), (3, 4, 2), (12, 12, 1)], [(3, 4, 1), (12, 12, 2)]]
    for x, y, r in spots[frame]:
        for i in range(-r, r + 1):
            col = "white" if abs(i) < 1 else ("gold_l" if abs(i) < 3 else "gold")
            cv.px(x + i, y, col)
            cv.px(x, y + i, col)
    return cv


def growth_food():
    # A sprouting bulb: the hero's own sprout, grown big.
    cv = Canvas(16, 16)
    cv.ellipse(8.0, 11.0, 5.5, 4.5, None, shade=("leaf_l", "leaf", "leaf_d"))
    cv.ellipse(6.5, 10.0, 1.2, 1.5, "white")
    cv.pattern(2, 1, ["LL.......ll.", "LLLL...llll.", ".LLLL.llll..", "...LL.ll....", ".....ss....."],
               {"L": "leaf", "l": "leaf_l", "s": "leaf_d"})
    cv.rect(7, 5, 7, 6, "leaf_d")
    cv.px(9, 12, "gold_l")
    cv.px(5, 13, "gold_l")
    cv.outline("ink")
    return cv


def star_food(frame):
    # A sun-seed: a golden kernel inside a turning crown of rays.
    cv = Canvas(16, 16)
    if frame == 0:
        rays = [(8, 1), (8, 2), (8, 13), (8, 14), (1, 8), (2, 8), (13, 8), (14, 8)]
    else:
        rays = [(3, 3), (4, 4), (12, 3), (11, 4), (3, 12), (4, 11), (12, 12), (11, 11)]
    for x, y in rays:
        cv.px(x - (1 if frame == 0 and x == 8 else 0), y, "lilac")
    cv.ellipse(8.0, 8.0, 4.6, 4.6, None, shade=("gold_l", "gold", "gold_d"))
    cv.rect(6, 6, 7, 7, "white")
    cv.outline("plum_d")
    return cv


def pickups():
    write_sheet("item_coin", "A seed coin, spinning. Drawn by tools/art/sprites.py.",
                [(str(i), seed_coin(12, 14, wd, i == 0)) for i, wd in enumerate((4.6, 3.0, 1.0, 3.0))])
    write_sheet("item_flying_coin", "A seed coin thrown out of a box, spinning.",
                [(str(i), seed_coin(10, 11, wd, i == 0)) for i, wd in enumerate((3.8, 2.4, 0.8, 2.4))])
    write_sheet("item_coin_glitter", "The twinkle a coin leaves when it is taken.",
                [(str(i), glitter(i)) for i in range(4)])
    write_sheet("ui_coin_icon", "The HUD's coin: the seed coin, face on.", [("0", seed_coin(12, 12, 4.0, True))])
    write_sheet("item_growth_food", "The growth food: a sprouting bulb. Drawn by tools/art/sprites.py.",
                [("0", growth_food())])
    write_sheet("item_star_food", "The star food: a sun-seed in a turning crown of rays.",
                [(str(i), star_food(i)) for i in range(2)])


# ---------------------------------------------------------------- the finish

def finish_pieces():
    base = Canvas(16, 16)
    # A stone planter the beacon grows from.
    base.rect(2, 6, 13, 15, "slate")
    base.rect(2, 6, 13, 7, "mist")
    base.rect(2, 6, 2, 15, "mist")
    base.rect(13, 6, 13, 15, "night")
    base.rect(3, 10, 12, 10, "teal")
    base.px(7, 10, "gold")
    base.px(8, 10, "gold")
    base.rect(7, 0, 8, 5, "leaf")
    base.px(7, 0, "leaf_l")
    base.outline("ink")
    mid = Canvas(16, 16)
    # The stalk twists as it climbs, a leaf every cell.
    for y in range(16):
        x = 7 + (1 if (y // 4) % 2 else 0)
        mid.px(x, y, "leaf")
        mid.px(x + 1, y, "leaf_d")
    mid.pattern(2, 5, ["LLLL.", ".LLLL", "...L."], {"L": "leaf_l"})
    mid.pattern(10, 12, [".lll", "llll", "l..."], {"l": "leaf"})
    mid.outline("ink")
    top = Canvas(16, 16)
    top.rect(7, 8, 8, 15, "leaf")
    top.px(8, 9, "leaf_d")
    top.ellipse(8.0, 5.0, 3.5, 4.5, None, shade=("lilac", "plum", "plum_d"))
    top.px(6, 3, "white")
    top.pattern(4, 7, ["LL.....LL", ".LL...LL."], {"L": "leaf"})
    top.outline("ink")
    return base, mid, top


def lantern(frame):
    # A seed lantern hanging off the stalk: swings with the breeze.
    cv = Canvas(16, 16)
    sway = [0, 1][frame]
    for y in range(0, 4):
        cv.px(13 - (y * sway) // 3, y + 1, "leaf_d")
    cx = 11.0 - sway
    cv.ellipse(cx, 8.0, 3.2, 4.0, None, shade=("gold_l", "gold", "gold_d"))
    cv.px(int(cx) - 1, 6, "white")
    cv.rect(int(cx) - 1, 12, int(cx), 12, "teal_d")
    cv.outline("ink")
    return cv


def bloom(stage):
    """The beacon's bud opening when the level is won, then its petals shimmering."""
    cv = Canvas(32, 32)
    c = 16
    radius = [3, 5, 7, 9, 10, 10][stage]
    petals = 6
    spin = [0.0, 0.0, 0.1, 0.2, 0.3, 0.55][stage]
    for i in range(petals):
        a = spin + i * 2 * math.pi / petals
        px_, py_ = c + math.cos(a) * radius * 0.6, c + math.sin(a) * radius * 0.6
        cv.ellipse(px_, py_, radius * 0.42 + 0.5, radius * 0.42 + 0.5, None,
                   shade=("lilac", "plum", "plum_d") if i % 2 else ("white", "lilac", "plum"))
    cv.ellipse(c, c, max(1.5, radius * 0.35), max(1.5, radius * 0.35), None,
               shade=("gold_l", "gold", "gold_d"))
    cv.outline("ink")
    if stage >= 4:
        for k, (x, y) in enumerate(((3, 4), (28, 6), (5, 27), (27, 26), (16, 1))):
            if (k + stage) % 2 == 0:
                cv.px(x, y, "white")
                cv.px(x - 1, y, "gold_l")
                cv.px(x + 1, y, "gold_l")
                cv.px(x, y - 1, "gold_l")
                cv.px(x, y + 1, "gold_l")
    return cv


def finish():
    base, mid, top = finish_pieces()
    write_sheet("flag_pole",
                "The finish beacon's stalk: planter, twisting stem, closed bud on top.\n"
                "Drawn by tools/art/sprites.py.",
                [("top", top), ("mid", mid), ("base", base)])
    write_sheet("flag", "The seed lantern that hangs off the beacon's stalk, swinging.",
                [("wave0", lantern(0)), ("wave1", lantern(1))])
    write_sheet("finish_bloom",
                "The beacon's bud opening into a flower when the level is won (32 x 32),\n"
                "then the open flower twinkling.",
                [(str(i), bloom(i)) for i in range(6)])


def ui():
    plate = Canvas(12, 12)
    plate.rect(1, 0, 10, 11, "ink/ea")
    plate.rect(0, 1, 11, 10, "ink/ea")
    plate.rect(1, 1, 10, 1, "night/e0")
    plate.rect(1, 10, 10, 10, "shadow/e0")
    write_sheet("ui_hud_plate", "The dark plate under the HUD's figures and the hurry-up warning.", [("0", plate)],
                slice_=(3, 3, 3, 3))


def main():
    write_palette_table()
    ui()
    heroes()
    blocks()
    tiles()
    walkers()
    pickups()
    finish()


if __name__ == "__main__":
    main()
