"""A tiny 2D drawing kit: signed-distance shapes, coverage anti-aliasing, RGBA canvas, PNG writer.

Coordinates are pixels, origin at the top-left corner, y pointing down. A pixel's sample point is its
centre (x + 0.5, y + 0.5). Every shape reports a signed distance in pixels (negative inside) and a
bounding box; the canvas turns the distance into coverage, so edges are anti-aliased for free.

Standard library only; the output is a pure function of the drawing calls (same bytes every run).
"""

import math
import struct
import zlib

# ----------------------------------------------------------------------------------------------------
# Colours: tuples (r, g, b, a) of floats in 0..1, straight (not premultiplied) alpha.


def rgb(hexstr, a=1.0):
    """'#RRGGBB' -> (r, g, b, a)."""
    h = hexstr.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, a)


def mix(c0, c1, t):
    t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
    return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(4))


def shade(c, k):
    """k < 0 darkens towards black, k > 0 lightens towards white (|k| in 0..1)."""
    if k < 0:
        return (c[0] * (1 + k), c[1] * (1 + k), c[2] * (1 + k), c[3])
    return (c[0] + (1 - c[0]) * k, c[1] + (1 - c[1]) * k, c[2] + (1 - c[2]) * k, c[3])


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


WHITE = (1.0, 1.0, 1.0, 1.0)
BLACK = (0.0, 0.0, 0.0, 1.0)


def smoothstep(e0, e1, x):
    t = (x - e0) / (e1 - e0)
    t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
    return t * t * (3.0 - 2.0 * t)


# Paints: a constant colour or a function (x, y) -> colour.


def vgrad(y0, y1, c0, c1):
    """Vertical gradient: c0 at y0, c1 at y1, clamped outside."""
    span = (y1 - y0) or 1.0

    def paint(x, y):
        return mix(c0, c1, (y - y0) / span)

    return paint


def vgrad3(y0, y1, y2, c0, c1, c2):
    """Three-stop vertical gradient."""

    def paint(x, y):
        if y < y1:
            return mix(c0, c1, (y - y0) / ((y1 - y0) or 1.0))
        return mix(c1, c2, (y - y1) / ((y2 - y1) or 1.0))

    return paint


def lgrad(x0, y0, x1, y1, c0, c1):
    """Linear gradient along the direction (x0, y0) -> (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy or 1.0

    def paint(x, y):
        return mix(c0, c1, ((x - x0) * dx + (y - y0) * dy) / ll)

    return paint


def radial(cx, cy, r, c0, c1):
    def paint(x, y):
        return mix(c0, c1, math.hypot(x - cx, y - cy) / r)

    return paint


# ----------------------------------------------------------------------------------------------------
# Shapes.


class Shape:
    def sd(self, x, y):
        raise NotImplementedError

    def bbox(self):
        raise NotImplementedError

    def __or__(self, other):
        return Union(self, other)

    def __and__(self, other):
        return Intersect(self, other)

    def __sub__(self, other):
        return Subtract(self, other)

    def grow(self, r):
        """Offset the boundary outwards by r (inwards for r < 0); grown corners round off."""
        return Offset(self, r)

    def ring(self, width):
        """A band of the given width centred on the boundary."""
        return Ring(self, width)

    def move(self, dx, dy):
        return Transform(self, 0.0, dx, dy, 0.0, 0.0)

    def rotate(self, deg, cx, cy):
        """Rotate by deg degrees (clockwise on screen, since y points down) around (cx, cy)."""
        return Transform(self, deg, cx, cy, cx, cy)


class Circle(Shape):
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def sd(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r

    def bbox(self):
        return (self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r)


class Ellipse(Shape):
    """Axis-aligned ellipse; distance from the gradient-normalised implicit form (exact near the edge)."""

    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry

    def sd(self, x, y):
        px, py = (x - self.cx) / self.rx, (y - self.cy) / self.ry
        k0 = math.hypot(px, py)
        k1 = math.hypot(px / self.rx, py / self.ry)
        if k1 < 1e-9:
            return -min(self.rx, self.ry)
        return k0 * (k0 - 1.0) / k1

    def bbox(self):
        return (self.cx - self.rx, self.cy - self.ry, self.cx + self.rx, self.cy + self.ry)


class RoundRect(Shape):
    """Rectangle x0..x1, y0..y1 with corner radius r."""

    def __init__(self, x0, y0, x1, y1, r=0.0):
        self.cx, self.cy = (x0 + x1) * 0.5, (y0 + y1) * 0.5
        self.hx, self.hy = (x1 - x0) * 0.5, (y1 - y0) * 0.5
        self.r = min(r, self.hx, self.hy)
        self.box = (x0, y0, x1, y1)

    def sd(self, x, y):
        r = self.r
        qx = abs(x - self.cx) - self.hx + r
        qy = abs(y - self.cy) - self.hy + r
        if qx > 0.0 and qy > 0.0:
            return math.hypot(qx, qy) - r
        return (qx if qx > qy else qy) - r

    def bbox(self):
        return self.box


class Segment(Shape):
    """Capsule: the segment a-b thickened to width w, with round caps."""

    def __init__(self, ax, ay, bx, by, w):
        self.ax, self.ay, self.bx, self.by, self.h = ax, ay, bx, by, w * 0.5
        self.dx, self.dy = bx - ax, by - ay
        self.ll = self.dx * self.dx + self.dy * self.dy or 1e-12

    def sd(self, x, y):
        px, py = x - self.ax, y - self.ay
        t = (px * self.dx + py * self.dy) / self.ll
        t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
        return math.hypot(px - self.dx * t, py - self.dy * t) - self.h

    def bbox(self):
        h = self.h
        return (min(self.ax, self.bx) - h, min(self.ay, self.by) - h,
                max(self.ax, self.bx) + h, max(self.ay, self.by) + h)


def polyline(points, w):
    """Round-jointed thick polyline through the points."""
    shape = None
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        s = Segment(ax, ay, bx, by, w)
        shape = s if shape is None else shape | s
    return shape


class Polygon(Shape):
    """Simple polygon (either winding); exact distance, sign by crossing count."""

    def __init__(self, points):
        self.pts = list(points)
        self.edges = []
        n = len(self.pts)
        for i in range(n):
            ax, ay = self.pts[i]
            bx, by = self.pts[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            self.edges.append((ax, ay, ex, ey, ex * ex + ey * ey or 1e-12))
        xs = [p[0] for p in self.pts]
        ys = [p[1] for p in self.pts]
        self.box = (min(xs), min(ys), max(xs), max(ys))

    def sd(self, x, y):
        best = 1e30
        inside = False
        for ax, ay, ex, ey, ll in self.edges:
            wx, wy = x - ax, y - ay
            t = (wx * ex + wy * ey) / ll
            t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
            qx, qy = wx - ex * t, wy - ey * t
            d = qx * qx + qy * qy
            if d < best:
                best = d
            by_ = ay + ey
            if (ay > y) != (by_ > y):
                xc = ax + ex * (y - ay) / ey
                if x < xc:
                    inside = not inside
        d = math.sqrt(best)
        return -d if inside else d

    def bbox(self):
        return self.box


class Arc(Shape):
    """Circular arc of radius r around (cx, cy) from angle a0 to a1 (degrees, screen angles: 0 = +x,
    90 = down), stroked with width w and round caps."""

    def __init__(self, cx, cy, r, a0, a1, w):
        self.cx, self.cy, self.r, self.h = cx, cy, r, w * 0.5
        self.a0 = math.radians(a0)
        self.span = math.radians(a1 - a0)
        self.e0 = (cx + r * math.cos(self.a0), cy + r * math.sin(self.a0))
        a1r = self.a0 + self.span
        self.e1 = (cx + r * math.cos(a1r), cy + r * math.sin(a1r))

    def sd(self, x, y):
        px, py = x - self.cx, y - self.cy
        a = (math.atan2(py, px) - self.a0) % (2.0 * math.pi)
        if a <= self.span:
            return abs(math.hypot(px, py) - self.r) - self.h
        d0 = math.hypot(x - self.e0[0], y - self.e0[1])
        d1 = math.hypot(x - self.e1[0], y - self.e1[1])
        return min(d0, d1) - self.h

    def bbox(self):
        e = self.r + self.h
        return (self.cx - e, self.cy - e, self.cx + e, self.cy + e)


class HalfPlane(Shape):
    """Everything on the side of the line through (px, py) that the normal (nx, ny) points away from."""

    def __init__(self, px, py, nx, ny, box):
        ln = math.hypot(nx, ny)
        self.px, self.py, self.nx, self.ny = px, py, nx / ln, ny / ln
        self.box = box

    def sd(self, x, y):
        return (x - self.px) * self.nx + (y - self.py) * self.ny

    def bbox(self):
        return self.box


class Union(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def sd(self, x, y):
        da = self.a.sd(x, y)
        db = self.b.sd(x, y)
        return da if da < db else db

    def bbox(self):
        a, b = self.a.bbox(), self.b.bbox()
        return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


class Intersect(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def sd(self, x, y):
        da = self.a.sd(x, y)
        db = self.b.sd(x, y)
        return da if da > db else db

    def bbox(self):
        a, b = self.a.bbox(), self.b.bbox()
        return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


class Subtract(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def sd(self, x, y):
        da = self.a.sd(x, y)
        db = -self.b.sd(x, y)
        return da if da > db else db

    def bbox(self):
        return self.a.bbox()


class Offset(Shape):
    def __init__(self, s, r):
        self.s, self.r = s, r

    def sd(self, x, y):
        return self.s.sd(x, y) - self.r

    def bbox(self):
        b = self.s.bbox()
        r = max(self.r, 0.0)
        return (b[0] - r, b[1] - r, b[2] + r, b[3] + r)


class Ring(Shape):
    def __init__(self, s, width):
        self.s, self.h = s, width * 0.5

    def sd(self, x, y):
        return abs(self.s.sd(x, y)) - self.h

    def bbox(self):
        b = self.s.bbox()
        return (b[0] - self.h, b[1] - self.h, b[2] + self.h, b[3] + self.h)


class Transform(Shape):
    """Rotate the inner shape by deg around its local point (ox, oy) and put that point at (tx, ty)."""

    def __init__(self, s, deg, tx, ty, ox, oy):
        self.s = s
        a = math.radians(deg)
        self.c, self.sn = math.cos(a), math.sin(a)
        self.tx, self.ty, self.ox, self.oy = tx, ty, ox, oy

    def to_local(self, x, y):
        dx, dy = x - self.tx, y - self.ty
        return (self.c * dx + self.sn * dy + self.ox, -self.sn * dx + self.c * dy + self.oy)

    def to_world(self, x, y):
        dx, dy = x - self.ox, y - self.oy
        return (self.c * dx - self.sn * dy + self.tx, self.sn * dx + self.c * dy + self.ty)

    def sd(self, x, y):
        lx, ly = self.to_local(x, y)
        return self.s.sd(lx, ly)

    def bbox(self):
        b = self.s.bbox()
        pts = [self.to_world(px, py) for px in (b[0], b[2]) for py in (b[1], b[3])]
        return (min(p[0] for p in pts), min(p[1] for p in pts),
                max(p[0] for p in pts), max(p[1] for p in pts))


class Frame:
    """A local drawing frame: build shapes in local coordinates, then place them rotated at (tx, ty)."""

    def __init__(self, deg, tx, ty):
        self.deg, self.tx, self.ty = deg, tx, ty
        self._t = Transform(None, deg, tx, ty, 0.0, 0.0)

    def place(self, shape):
        return Transform(shape, self.deg, self.tx, self.ty, 0.0, 0.0)

    def local(self, x, y):
        return self._t.to_local(x, y)

    def paint(self, local_paint):
        """Turn a paint written in local coordinates into a canvas paint."""
        to_local = self._t.to_local

        def paint(x, y):
            lx, ly = to_local(x, y)
            return local_paint(lx, ly)

        return paint


def regular_star(cx, cy, r_out, r_in, n, deg0=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(deg0 + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return Polygon(pts)


# ----------------------------------------------------------------------------------------------------
# Canvas.


class Canvas:
    """Premultiplied RGBA float canvas with source-over compositing."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        n = w * h
        self.r = [0.0] * n
        self.g = [0.0] * n
        self.b = [0.0] * n
        self.a = [0.0] * n

    def fill(self, shape, paint, alpha=1.0, blur=0.0):
        """Composite `paint` over the canvas inside `shape`.

        blur = 0: coverage from the distance to the edge (one-pixel anti-aliasing).
        blur > 0: a soft edge that fades over `blur` pixels on each side of the boundary.
        """
        w, h = self.w, self.h
        b = shape.bbox()
        pad = blur + 1.0
        x0 = max(0, int(math.floor(b[0] - pad)))
        y0 = max(0, int(math.floor(b[1] - pad)))
        x1 = min(w, int(math.ceil(b[2] + pad)))
        y1 = min(h, int(math.ceil(b[3] + pad)))
        if x0 >= x1 or y0 >= y1:
            return
        sd = shape.sd
        const = not callable(paint)
        if const:
            pr, pg, pb, pa = paint
        R, G, B, A = self.r, self.g, self.b, self.a
        if blur > 0.0:
            lim = blur
            inv2b = 1.0 / (2.0 * blur)
        else:
            lim = 0.5
        for py in range(y0, y1):
            fy = py + 0.5
            row = py * w
            for px in range(x0, x1):
                fx = px + 0.5
                d = sd(fx, fy)
                if d >= lim:
                    continue
                if blur > 0.0:
                    t = 0.5 - d * inv2b
                    if t > 1.0:
                        t = 1.0
                    cov = t * t * (3.0 - 2.0 * t)
                else:
                    cov = 0.5 - d
                    if cov > 1.0:
                        cov = 1.0
                if not const:
                    pr, pg, pb, pa = paint(fx, fy)
                a = pa * cov * alpha
                if a <= 0.0:
                    continue
                i = row + px
                k = 1.0 - a
                R[i] = pr * a + R[i] * k
                G[i] = pg * a + G[i] * k
                B[i] = pb * a + B[i] * k
                A[i] = a + A[i] * k

    def shadow(self, shape, dx=0.0, dy=4.0, blur=6.0, alpha=0.3, colour=None):
        """A soft drop shadow of `shape`, offset by (dx, dy)."""
        c = colour or (0.05, 0.07, 0.15, 1.0)
        self.fill(shape.move(dx, dy), c, alpha=alpha, blur=blur)

    def fill_alpha(self, func):
        """Fill every pixel with func(x, y) -> colour (used for fully procedural sprites)."""
        w = self.w
        for py in range(self.h):
            for px in range(w):
                cr, cg, cb, ca = func(px + 0.5, py + 0.5)
                i = py * w + px
                self.r[i], self.g[i], self.b[i], self.a[i] = cr * ca, cg * ca, cb * ca, ca

    # ------------------------------------------------------------------------------------------------
    def to_rgba8(self):
        """Straight-alpha 8-bit RGBA rows. Fully transparent pixels take the colour of the nearest
        visible pixels so that bilinear filtering never pulls dark fringes into edges."""
        w, h = self.w, self.h
        n = w * h
        out_r = [0] * n
        out_g = [0] * n
        out_b = [0] * n
        out_a = [0] * n
        for i in range(n):
            a = self.a[i]
            a8 = int(a * 255.0 + 0.5)
            if a8 <= 0:
                continue
            if a8 > 255:
                a8 = 255
            inv = 1.0 / a
            out_a[i] = a8
            out_r[i] = min(255, int(self.r[i] * inv * 255.0 + 0.5))
            out_g[i] = min(255, int(self.g[i] * inv * 255.0 + 0.5))
            out_b[i] = min(255, int(self.b[i] * inv * 255.0 + 0.5))
        _bleed(w, h, out_r, out_g, out_b, out_a)
        rows = []
        for y in range(h):
            row = bytearray(w * 4)
            base = y * w
            for x in range(w):
                i = base + x
                row[x * 4] = out_r[i]
                row[x * 4 + 1] = out_g[i]
                row[x * 4 + 2] = out_b[i]
                row[x * 4 + 3] = out_a[i]
            rows.append(bytes(row))
        return rows

    def save(self, path):
        write_png(path, self.w, self.h, self.to_rgba8())


def _bleed(w, h, R, G, B, A):
    """Breadth-first colour spread from visible pixels into transparent ones (alpha stays 0)."""
    n = w * h
    done = [A[i] > 0 for i in range(n)]
    if not any(done):
        for i in range(n):
            R[i] = G[i] = B[i] = 255
        return
    frontier = [i for i in range(n) if done[i]]
    while frontier:
        nxt = []
        marked = set()
        for i in frontier:
            x, y = i % w, i // w
            for j, ok in ((i - 1, x > 0), (i + 1, x < w - 1), (i - w, y > 0), (i + w, y < h - 1)):
                if ok and not done[j] and j not in marked:
                    marked.add(j)
                    nxt.append(j)
        nxt.sort()
        for j in nxt:
            x, y = j % w, j // w
            sr = sg = sb = cnt = 0
            for k, ok in ((j - 1, x > 0), (j + 1, x < w - 1), (j - w, y > 0), (j + w, y < h - 1)):
                if ok and done[k]:
                    sr += R[k]
                    sg += G[k]
                    sb += B[k]
                    cnt += 1
            R[j], G[j], B[j] = sr // cnt, sg // cnt, sb // cnt
        for j in nxt:
            done[j] = True
        frontier = nxt


# ----------------------------------------------------------------------------------------------------
# PNG.


def _chunk(tag, data):
    c = struct.pack(">I", len(data)) + tag + data
    return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filter_row(kind, row, prev, bpp):
    n = len(row)
    out = bytearray(n)
    if kind == 0:
        return bytes(row)
    for i in range(n):
        a = row[i - bpp] if i >= bpp else 0
        b = prev[i]
        if kind == 1:
            p = a
        elif kind == 2:
            p = b
        elif kind == 3:
            p = (a + b) >> 1
        else:
            c = prev[i - bpp] if i >= bpp else 0
            p = _paeth(a, b, c)
        out[i] = (row[i] - p) & 0xFF
    return bytes(out)


def write_png(path, w, h, rows):
    """8-bit RGBA PNG; each row gets the filter with the smallest sum of absolute residuals."""
    raw = bytearray()
    prev = bytes(w * 4)
    for row in rows:
        best = None
        for kind in (0, 1, 2, 4):
            f = _filter_row(kind, row, prev, 4)
            score = sum(v if v < 128 else 256 - v for v in f)
            if best is None or score < best[0]:
                best = (score, kind, f)
        raw.append(best[1])
        raw += best[2]
        prev = row
    data = b"\x89PNG\r\n\x1a\n"
    data += _chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def read_png(path):
    """Read an 8-bit RGBA or RGB non-interlaced PNG -> (w, h, list of RGBA row bytearrays)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos = 8
    idat = bytearray()
    w = h = 0
    ctype = 6
    while pos < len(data):
        (ln,) = struct.unpack(">I", data[pos:pos + 4])
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + ln]
        pos += 12 + ln
        if tag == b"IHDR":
            w, h, depth, ctype, _, _, inter = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or inter != 0:
                raise ValueError(path + ": unsupported PNG layout")
        elif tag == b"IDAT":
            idat += body
        elif tag == b"IEND":
            break
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(bytes(idat))
    stride = w * bpp
    rows = []
    prev = bytearray(stride)
    p = 0
    for _ in range(h):
        kind = raw[p]
        cur = bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for i in range(stride):
            a = cur[i - bpp] if i >= bpp else 0
            b = prev[i]
            if kind == 1:
                cur[i] = (cur[i] + a) & 0xFF
            elif kind == 2:
                cur[i] = (cur[i] + b) & 0xFF
            elif kind == 3:
                cur[i] = (cur[i] + ((a + b) >> 1)) & 0xFF
            elif kind == 4:
                c = prev[i - bpp] if i >= bpp else 0
                cur[i] = (cur[i] + _paeth(a, b, c)) & 0xFF
        prev = cur
        if bpp == 3:
            rgba = bytearray(w * 4)
            for x in range(w):
                rgba[x * 4:x * 4 + 3] = cur[x * 3:x * 3 + 3]
                rgba[x * 4 + 3] = 255
            rows.append(rgba)
        else:
            rows.append(cur)
    return w, h, rows
