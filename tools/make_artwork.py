#!/usr/bin/python3
"""Draw Ravelox's button pictures and program icon.

Every picture is built from filled polygons in its 1x pixel grid, so the
same drawing renders as the classic GIF/ICO and again at 2x (or larger)
for HiDPI screens and the icon theme.  Pillow fills the polygons and writes
the GIFs and PNGs; the output is identical from run to run.

    tools/make_artwork.py [outdir]     (default: app/resources)

It runs under /usr/bin/python3, where Debian's python3-pil is found.
"""

import io
import math
import os
import struct
import sys
from contextlib import contextmanager

from PIL import Image, ImageDraw

# --------------------------------------------------------------------------
# Colours

BUTTON_FACE = (255, 240, 208)   # shows through transparent pixels

INK = (36, 36, 52)
WHITE = (255, 255, 255)
BLUE = (58, 110, 210)
BLUE_LIGHT = (132, 178, 246)
BLUE_DARK = (30, 62, 150)
RED = (230, 0, 0)
RED_DARK = (130, 0, 0)
PINK = (244, 152, 168)
PINK_DARK = (198, 96, 120)
GREY_LIGHT = (214, 216, 224)
GREY = (150, 152, 164)
GREY_DARK = (88, 90, 104)
FLAME_OUTER = (236, 84, 0)
FLAME_MID = (255, 170, 0)
FLAME_CORE = (255, 240, 130)
LIGHTER_RED = (196, 30, 40)
LIGHTER_LIGHT = (246, 110, 104)
LIGHTER_DARK = (120, 14, 24)
WOOD = (180, 112, 50)
WOOD_DARK = (124, 70, 28)
WOOD_LIGHT = (214, 152, 84)
SKY = (150, 206, 255)
GRASS = (84, 170, 60)
BRASS = (250, 204, 40)
PAGE_BACK = (212, 218, 232)
PAGE_MID = (234, 238, 246)
TEXT = (112, 126, 168)
HEAD_RED = (214, 58, 48)
HEAD_GREEN = (60, 160, 72)
HEAD_BLUE = (46, 96, 200)


# --------------------------------------------------------------------------
# Geometry: helpers that return polygons as lists of (x, y)

def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def arc(cx, cy, rx, ry, a0, a1, n):
    """Points along an elliptical arc, angles in degrees, y pointing down."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n)))
            for i in range(n + 1)]


def ellipse(cx, cy, rx, ry, n=36):
    return arc(cx, cy, rx, ry, 0, 360, n)[:-1]


def rounded_rect(x0, y0, x1, y1, r, n=6):
    return (arc(x1 - r, y0 + r, r, r, -90, 0, n) + arc(x1 - r, y1 - r, r, r, 0, 90, n)
            + arc(x0 + r, y1 - r, r, r, 90, 180, n) + arc(x0 + r, y0 + r, r, r, 180, 270, n))


def stroke(a, b, width):
    """A straight line of the given width as a quad (square ends)."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    k = width / 2 / math.hypot(dx, dy)
    nx, ny = -dy * k, dx * k
    return [(a[0] + nx, a[1] + ny), (b[0] + nx, b[1] + ny),
            (b[0] - nx, b[1] - ny), (a[0] - nx, a[1] - ny)]


def _area(pts):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]))


def inset(pts, d):
    """Shrink a simple polygon by moving every edge inwards by d (mitred)."""
    sign = 1 if _area(pts) > 0 else -1
    out = []
    n = len(pts)
    for i in range(n):
        (px, py), (x, y), (qx, qy) = pts[i - 1], pts[i], pts[(i + 1) % n]
        ux, uy = x - px, y - py
        vx, vy = qx - x, qy - y
        lu, lv = math.hypot(ux, uy), math.hypot(vx, vy)
        # inward normals of the edge arriving at and the edge leaving this corner
        n1 = (-uy / lu * sign, ux / lu * sign)
        n2 = (-vy / lv * sign, vx / lv * sign)
        cross = ux * vy - uy * vx
        if abs(cross) < 1e-9:
            out.append((x + n1[0] * d, y + n1[1] * d))
            continue
        # intersect the two shifted edges
        ax, ay = px + n1[0] * d, py + n1[1] * d
        bx, by = x + n2[0] * d, y + n2[1] * d
        t = ((bx - ax) * vy - (by - ay) * vx) / cross
        out.append((ax + ux * t, ay + uy * t))
    return out


def clip(pts, nx, ny, c):
    """Keep the part of a polygon where nx*x + ny*y <= c (Sutherland-Hodgman)."""
    out = []
    for a, b in zip(pts, pts[1:] + pts[:1]):
        da = nx * a[0] + ny * a[1] - c
        db = nx * b[0] + ny * b[1] - c
        if da <= 0:
            out.append(a)
        if (da < 0) != (db < 0) and da != db:
            t = da / (da - db)
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out


def flip_y(pts, h):
    return [(x, h - y) for x, y in pts][::-1]


# --------------------------------------------------------------------------
# Painters: the same drawing code fills pixels or writes SVG

class Painter:
    def __init__(self, w, h, scale, line_px):
        self.w, self.h, self.scale = w, h, scale
        self.line = line_px / scale      # outline width in drawing units
        self._m = (scale, 0.0, 0.0, 0.0, scale, 0.0)

    @contextmanager
    def at(self, dx, dy, degrees=0.0):
        """Draw in a frame moved to (dx, dy) and turned clockwise."""
        a, b, c, d, e, f = saved = self._m
        co, si = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
        self._m = (a * co + b * si, -a * si + b * co, a * dx + b * dy + c,
                   d * co + e * si, -d * si + e * co, d * dx + e * dy + f)
        try:
            yield
        finally:
            self._m = saved

    def fill(self, pts, colour):
        if len(pts) >= 3:
            a, b, c, d, e, f = self._m
            self._fill([(a * x + b * y + c, d * x + e * y + f) for x, y in pts], colour)

    def outlined(self, pts, colour, edge=INK):
        """Fill with an outline; returns the inner polygon for shading."""
        self.fill(pts, edge)
        inner = inset(pts, self.line)
        self.fill(inner, colour)
        return inner


class Raster(Painter):
    """Pixels sampled at their centres, so every pixel is either fully one
    colour or transparent: the GIFs and 16-colour icons have no room for
    blended edges.  Pillow fills the polygons on a canvas many times finer,
    which is then point-sampled at each pixel's centre; a fill on the pixel
    grid itself would snap every corner to a whole pixel and thicken lines
    a pixel wide.  The canvas holds an index into the colours used so far,
    0 for transparent, to keep it small.
    """

    FINE_SIDE = 8192    # longest side of the fine canvas, in fine pixels

    def __init__(self, w, h, scale=1):
        super().__init__(w, h, scale, max(1, round(scale / 2)))
        self.pw, self.ph = round(w * scale), round(h * scale)
        # even, so that the sampled fine pixel is a pixel's exact centre
        self._k = max(2, self.FINE_SIDE // max(self.pw, self.ph) // 2 * 2)
        self._canvas = Image.new("L", (self.pw * self._k, self.ph * self._k), 0)
        self._draw = ImageDraw.Draw(self._canvas)
        self._colours = [None]

    def _fill(self, pts, colour):
        if colour not in self._colours:
            assert len(self._colours) < 256, "the canvas holds 255 colours"
            self._colours.append(colour)
        # Pillow fills the closed polygon on whole fine pixels.  Moved up by
        # one fine pixel and left by two, a centre that lies on a shape's
        # left or top edge stays in and one on its right or bottom edge (a
        # diagonal one too) stays out, so shapes that meet share no pixels.
        k = self._k
        self._draw.polygon([(math.floor(x * k) - 2, math.floor(y * k) - 1) for x, y in pts],
                           fill=self._colours.index(colour))

    @property
    def pixels(self):
        """Row-major colours, None where transparent."""
        sampled = self._canvas.resize((self.pw, self.ph), Image.Resampling.NEAREST)
        return [self._colours[i] for i in sampled.getdata()]

    def image(self):
        """The picture as RGBA; transparent pixels are (0, 0, 0, 0)."""
        rgba = Image.new("RGBA", (self.pw, self.ph))
        rgba.putdata([c + (255,) if c else (0, 0, 0, 0) for c in self.pixels])
        return rgba


class Svg(Painter):
    def __init__(self, w, h):
        super().__init__(w, h, 1, 0.6)
        self.items = []

    def _fill(self, pts, colour):
        coords = " ".join(f"{x:.2f},{y:.2f}" for x, y in pts)
        self.items.append(f'<polygon points="{coords}" fill="#{colour[0]:02x}{colour[1]:02x}{colour[2]:02x}"/>')

    def text(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n'
                + "\n".join(self.items) + "\n</svg>\n")


# --------------------------------------------------------------------------
# Pictures.  Each takes a painter whose drawing units are 1x pixels.

def shaded(p, pts, light, mid, edge=INK, split=None):
    """Outlined shape, lit from the left: light left of x = split, mid right."""
    inner = p.outlined(pts, mid, edge)
    p.fill(clip(inner, 1, 0, split), light)


def arrow_shape(cx, top, bottom, head_w, head_h, shaft_w):
    """Upward arrow outline, apex at (cx, top)."""
    hw, sw, neck = head_w / 2, shaft_w / 2, top + head_h
    return [(cx, top), (cx + hw, neck), (cx + sw, neck), (cx + sw, bottom),
            (cx - sw, bottom), (cx - sw, neck), (cx - hw, neck)]


def draw_up(p):
    shaded(p, arrow_shape(9, 0.5, 20, 17, 9.5, 8), BLUE_LIGHT, BLUE, split=9)


def draw_down(p):
    shaded(p, flip_y(arrow_shape(9, 0.5, 20, 17, 9.5, 8), 21), BLUE_LIGHT, BLUE, split=9)


def letter_a(p, x, y, colour):
    """A in a 7 x 8.5 box at (x, y): square legs, clipped top corners."""
    p.fill([(x + 1.5, y), (x + 5.5, y), (x + 7, y + 1.5), (x + 7, y + 2),
            (x, y + 2), (x, y + 1.5)], colour)
    p.fill(rect(x, y + 1.5, x + 2, y + 8.5), colour)
    p.fill(rect(x + 5, y + 1.5, x + 7, y + 8.5), colour)
    p.fill(rect(x, y + 4, x + 7, y + 5.8), colour)


def letter_z(p, x, y, colour):
    """Z in a 7 x 8.5 box at (x, y)."""
    p.fill(rect(x, y, x + 7, y + 2), colour)
    p.fill(rect(x, y + 6.5, x + 7, y + 8.5), colour)
    p.fill([(x + 4.6, y + 2), (x + 7, y + 2), (x + 2.4, y + 6.5), (x, y + 6.5)], colour)


def draw_sort(p, ascending):
    first, second = (letter_a, letter_z) if ascending else (letter_z, letter_a)
    first(p, 0.5, 1, BLUE_DARK)
    second(p, 0.5, 11.5, BLUE_DARK)
    down = flip_y(arrow_shape(13.5, 0.5, 20, 9, 6.5, 4), 21)
    shaded(p, down, BLUE_LIGHT, BLUE, split=13.5)


def draw_eraser(p):
    # Drawn lying flat, then tilted so the rubber tip points to the lower left.
    with p.at(9, 10.5, -50):
        body = rect(-8.5, -4, 8.5, 4)
        inner = p.outlined(body, PINK)
        top, side = clip(inner, 0, 1, 1.5), clip(inner, 0, -1, -1.5)
        p.fill(clip(top, -1, 0, 1), BLUE)
        p.fill(clip(side, 1, 0, -1), PINK_DARK)
        p.fill(clip(side, -1, 0, 1), BLUE_DARK)
        p.fill(stroke((-8.5, 1.5), (8.5, 1.5), p.line), INK)
        p.fill(stroke((-1, -4), (-1, 4), p.line), INK)
        p.fill(rect(-7, -3, -2.5, -3 + p.line), WHITE)   # shine on the rubber


def teardrop(cx, base, rx, ry, height, lean=0.0, n=10):
    """Flame outline: round bottom centred at (cx, base), pointed top."""
    bottom = arc(cx, base, rx, ry, 0, 180, n)
    tip = (cx + lean, base - height)
    left = [(cx - rx * (1 - t) ** 0.8 + lean * t * t, base - height * t)
            for t in (i / n for i in range(1, n))]
    right = [(cx + rx * (1 - t) ** 0.8 + lean * t * t, base - height * t)
             for t in (i / n for i in range(n - 1, 0, -1))]
    return bottom + left + [tip] + right


def draw_lighter(p):
    # flame over the chimney
    p.fill(teardrop(13, 8, 5, 2.5, 8.0, lean=1.2), FLAME_OUTER)
    p.fill(teardrop(13, 8.2, 3.4, 1.8, 5.8, lean=0.8), FLAME_MID)
    p.fill(teardrop(13, 8.4, 1.7, 1.0, 3.2, lean=0.4), FLAME_CORE)
    # plastic body
    body = rounded_rect(8, 13, 24, 31, 2.5)
    shaded(p, body, LIGHTER_LIGHT, LIGHTER_RED, split=12)
    p.fill(rect(20.5, 14, 23, 30), LIGHTER_DARK)
    p.fill(rounded_rect(10, 15, 11.5, 28, 0.7), WHITE)   # gloss
    # metal chimney with vent holes
    shaded(p, rect(8, 7.5, 18, 13.5), WHITE, GREY_LIGHT, split=11)
    for x in (10, 13, 16):
        p.fill(rect(x, 9.5, x + 1, 11.5), GREY_DARK)
    # thumb lever and striker wheel
    p.outlined(rect(17.5, 11, 24, 14), GREY_DARK)
    p.outlined(ellipse(21, 8.8, 3.2, 3.2), GREY)
    for a in range(0, 180, 45):
        r = math.radians(a)
        dx, dy = 2.4 * math.cos(r), 2.4 * math.sin(r)
        p.fill(stroke((21 - dx, 8.8 - dy), (21 + dx, 8.8 + dy), p.line), GREY_DARK)


def draw_shuttle(p):
    # Seen from above, nose up, lifting off; drawn about its centre.
    with p.at(16, 16):
        for x in (-2.2, 0, 2.2):                             # exhaust
            p.fill(flip_y(teardrop(x, -12, 1.2, 0.6, 4.5), 0), FLAME_OUTER)
            p.fill(flip_y(teardrop(x, -12, 0.6, 0.4, 2.6), 0), FLAME_CORE)
        wings = [(-2.5, -5), (-12, 7), (-12, 10), (12, 10), (12, 7), (2.5, -5)]
        p.outlined(wings, WHITE)
        p.fill(stroke((-2.8, -4.2), (-11.7, 7.2), 1.6), INK)   # heat-shield edges
        p.fill(stroke((2.8, -4.2), (11.7, 7.2), 1.6), INK)
        body = arc(0, -8, 3.5, 7, 180, 360, 10) + [(3.5, 10), (-3.5, 10)]
        inner = p.outlined(body, WHITE)
        p.fill(clip(inner, 0, 1, -11.5), INK)                  # nose cap
        p.fill(rect(-2, -9.5, 2, -7.8), BLUE_DARK)             # cockpit windows
        p.fill(stroke((0, 1), (0, 9.5), 1.2), GREY)             # tail fin seen from above
        p.outlined(rect(-3.4, 10, 3.4, 12), GREY_DARK)         # engine bells


def draw_door(p):
    # doorway with daylight outside
    p.outlined(rect(11, 1, 31, 31), WOOD_DARK)
    p.fill(rect(13.5, 3.5, 28.5, 31), SKY)
    p.fill(rect(13.5, 23, 28.5, 31), GRASS)
    p.fill(rect(13.5, 3.5, 28.5, 3.5 + p.line), INK)
    # door leaf swung open towards us, hinged on the left jamb
    leaf = [(13.5, 3.5), (13.5, 31), (3, 31.8), (3, 0.6)]
    shaded(p, leaf, WOOD_LIGHT, WOOD, split=7)
    p.fill([(5, 4), (11.5, 5.5), (11.5, 14.5), (5, 14)], WOOD_DARK)
    p.fill([(5, 18), (11.5, 18.5), (11.5, 28), (5, 28.6)], WOOD_DARK)
    p.outlined(ellipse(5.5, 16.2, 1.5, 1.8, 16), BRASS)


def page(p, x, y, w, h, colour, head, lines, fold=0.0):
    """A sheet with a coloured heading and text lines; optional dog-ear."""
    if fold:
        outline = [(x, y), (x + w - fold, y), (x + w, y + fold), (x + w, y + h), (x, y + h)]
    else:
        outline = rect(x, y, x + w, y + h)
    p.outlined(outline, colour)
    if fold:
        p.outlined([(x + w - fold, y), (x + w - fold, y + fold), (x + w, y + fold)], PAGE_BACK)
    lx = x + 2.5 if w > 12 else x + 2
    for i, (ly, length) in enumerate(lines):
        p.fill(rect(lx, y + ly, lx + length, y + ly + 1), head if i == 0 else TEXT)


def draw_icon32(p):
    # (row, length): a coloured heading, then ragged lines of text
    text = [(3, 8), (6.5, 5), (9.5, 9), (12.5, 6.5), (15.5, 9.5), (18.5, 7)]
    page(p, 1.5, 0.5, 18, 23, PAGE_BACK, HEAD_RED, text)
    page(p, 6.5, 4.5, 18, 23, PAGE_MID, HEAD_GREEN, text)
    page(p, 12, 8.5, 19, 23, WHITE, HEAD_BLUE,
         [(3, 8), (6.5, 6), (9.5, 10), (12.5, 7.5), (15.5, 10.5), (18.5, 8)], fold=4.5)


def draw_icon16(p):
    text = [(2, 4), (4, 5), (6, 4)]
    page(p, 0.5, 0.5, 9, 11, PAGE_BACK, HEAD_RED, text)
    page(p, 3.5, 2.5, 9, 11, PAGE_MID, HEAD_GREEN, text)
    page(p, 6.5, 4.5, 9, 11, WHITE, HEAD_BLUE, [(2, 4), (4, 5), (6, 4), (8, 5)], fold=3)


def cross_out(p):
    """Two thick red diagonals corner to corner, over the whole picture."""
    w = 3.6 if p.w < 24 else 5.0
    for a, b in (((0, 0), (p.w, p.h)), ((p.w, 0), (0, p.h))):
        p.fill(stroke(a, b, w), RED_DARK)
    for a, b in (((0, 0), (p.w, p.h)), ((p.w, 0), (0, p.h))):
        p.fill(stroke(a, b, w - 2 * p.line - 0.4), RED)


# --------------------------------------------------------------------------
# File writers

def palette_of(pixels, first):
    """Colours in order of first use, after the given leading entries."""
    palette = list(first)
    for c in pixels:
        if c is not None and c not in palette:
            palette.append(c)
    return palette


def gif_bytes(r):
    # index 0 is transparent; give it the button colour for viewers that ignore it
    pixels = r.pixels
    palette = palette_of(pixels, [BUTTON_FACE])
    index = {c: i for i, c in enumerate(palette)}
    index[None] = 0
    picture = Image.new("P", (r.pw, r.ph))
    picture.putpalette([v for c in palette for v in c])
    picture.putdata([index[c] for c in pixels])
    out = io.BytesIO()
    picture.save(out, "GIF", transparency=0, optimize=False, interlace=False)
    return out.getvalue()


def png_bytes(r):
    out = io.BytesIO()
    r.image().save(out, "PNG", compress_level=9)
    return out.getvalue()


# Pillow's ICO writer stores each image as a PNG, or as a BMP of 1, 8, 24 or
# 32 bits whose transparency mask it leaves empty; it has no 4-bit image.
# So the 16-colour icons, with their masks, are packed here.
def bmp16(r):
    """4-bit BMP as stored in an ICO: doubled height, XOR image then AND mask."""
    pixels = r.pixels
    palette = palette_of(pixels, [(0, 0, 0)])          # transparent pixels use black
    assert len(palette) <= 16, f"{len(palette)} colours do not fit in 4 bits"
    palette += [(0, 0, 0)] * (16 - len(palette))
    index = {c: i for i, c in enumerate(palette)}
    index[None] = 0
    w, h = r.pw, r.ph
    xor_row, and_row = (w // 2 + 3) // 4 * 4, ((w + 7) // 8 + 3) // 4 * 4
    xor, mask = bytearray(), bytearray()
    for row in reversed(range(h)):      # bottom-up
        line = [index[c] for c in pixels[row * w:(row + 1) * w]]
        xor += bytes(a << 4 | b for a, b in zip(line[::2], line[1::2])).ljust(xor_row, b"\0")
        bits = [pixels[row * w + x] is None for x in range(w)]
        packed = bytes(sum(bits[x + i] << (7 - i) for i in range(8) if x + i < w)
                       for x in range(0, w, 8))
        mask += packed.ljust(and_row, b"\0")
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    return header + b"".join(bytes((b, g, r_, 0)) for r_, g, b in palette) + xor + mask


def ico_bytes(rasters):
    images = [bmp16(r) for r in rasters]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for r, img in zip(rasters, images):
        out += struct.pack("<BBBBHHII", r.pw % 256, r.ph % 256, 16, 0, 1, 4, len(img), offset)
        offset += len(img)
    return out + b"".join(images)


# --------------------------------------------------------------------------

BUTTONS = [
    # name, size, drawing
    ("up", (18, 21), draw_up),
    ("down", (18, 21), draw_down),
    ("sort_asc", (18, 21), lambda p: draw_sort(p, True)),
    ("sort_desc", (18, 21), lambda p: draw_sort(p, False)),
    ("delete", (18, 21), draw_eraser),
    ("reset", (32, 32), draw_lighter),
    ("go", (32, 32), draw_shuttle),
]

ICON_SIZES = (16, 32, 48, 64, 128, 256)


def render(draw, size, scale=1, crossed=False):
    r = Raster(size[0], size[1], scale)
    draw(r)
    if crossed:
        cross_out(r)
    return r


def icon(px):
    """Program icon at px pixels: the 16 px design has its own, simpler layout."""
    return render(draw_icon16, (16, 16)) if px == 16 else render(draw_icon32, (32, 32), px / 32)


def write(outdir, name, data):
    with open(os.path.join(outdir, name), "wb") as f:
        f.write(data)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "app", "resources")
    os.makedirs(outdir, exist_ok=True)

    for name, size, draw in BUTTONS:
        for suffix, crossed in (("", False), ("_disabled", True)):
            write(outdir, f"{name}{suffix}.gif", gif_bytes(render(draw, size, 1, crossed)))
            write(outdir, f"{name}{suffix}@2x.png", png_bytes(render(draw, size, 2, crossed)))

    write(outdir, "exit.ico", ico_bytes([render(draw_door, (32, 32))]))
    write(outdir, "exit@2x.png", png_bytes(render(draw_door, (32, 32), 2)))

    write(outdir, "ravelox.ico", ico_bytes([icon(16), icon(32)]))
    for px in ICON_SIZES:
        write(outdir, f"ravelox-{px}.png", png_bytes(icon(px)))
    svg = Svg(32, 32)
    draw_icon32(svg)
    write(outdir, "ravelox.svg", svg.text().encode())


if __name__ == "__main__":
    main()
