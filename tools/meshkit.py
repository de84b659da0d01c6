"""A small mesh kit for the game's procedural models; imported by tools/make_models.py.

Shapes are built as triangle lists with per-vertex position, normal, uv and colour, placed with a
scale, Euler rotation (degrees, applied Z, then X, then Y like the engine) and translation, merged
into one mesh per model, optionally split by a horizontal plane into two closed halves (each convex
piece capped with a face of its own "inside" colour), and written as binary glTF 2.0 (.glb) with
quantised normals, colours and texture coordinates. Standard library only; every number is rounded before it is written, so the
output is the same bytes on every run.
"""

import json
import math
import os
import struct

# ----------------------------------------------------------------------------------------------------
# Small vector helpers (tuples of floats).


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def norm(a):
    n = length(a)
    return (0.0, 1.0, 0.0) if n < 1e-12 else (a[0] / n, a[1] / n, a[2] / n)


def lerp3(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def hexcol(text, alpha=1.0):
    """'#rrggbb' -> (r, g, b, a) in 0..1."""
    t = text.lstrip("#")
    return (int(t[0:2], 16) / 255.0, int(t[2:4], 16) / 255.0, int(t[4:6], 16) / 255.0, alpha)


def shade(col, f):
    """Darker (f < 1) or lighter (f > 1, towards white) version of a colour."""
    if f <= 1.0:
        return (col[0] * f, col[1] * f, col[2] * f, col[3])
    t = min(1.0, f - 1.0)
    return (col[0] + (1 - col[0]) * t, col[1] + (1 - col[1]) * t, col[2] + (1 - col[2]) * t, col[3])


def euler_matrix(rx, ry, rz):
    """Rotation matrix (rows) for Euler degrees applied Z, then X, then Y: R = Ry * Rx * Rz."""
    x, y, z = (math.radians(v) for v in (rx, ry, rz))
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rzm = ((cz, -sz, 0), (sz, cz, 0), (0, 0, 1))
    rxm = ((1, 0, 0), (0, cx, -sx), (0, sx, cx))
    rym = ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy))

    def mm(a, b):
        return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))

    return mm(rym, mm(rxm, rzm))


def apply(m, v):
    return (m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2])


# ----------------------------------------------------------------------------------------------------
# Pieces: one convex (or at least star-shaped) piece with its own triangles.


class Piece:
    """Triangles of one shape. `verts` holds (pos, normal, uv, colour); `tris` index triples.

    `inside` is the colour of the cap when the piece is cut; None means the piece's own colour. A
    list of colours is an interior: the cap is drawn in concentric bands from the rim (first) to the
    centre (last), as growth rings, a rind or a metal shell read on a cut face."""

    def __init__(self, inside=None):
        self.verts = []
        self.tris = []
        self.inside = inside
        self.convex = True

    def vert(self, p, n, uv, c):
        self.verts.append((tuple(p), tuple(n), tuple(uv), tuple(c)))
        return len(self.verts) - 1

    def tri(self, a, b, c):
        self.tris.append((a, b, c))

    def place(self, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
        """Scale, then rotate, then move, in place. Normals follow the inverse transpose."""
        if isinstance(scale, (int, float)):
            scale = (scale, scale, scale)
        m = euler_matrix(*rot)
        flip = scale[0] * scale[1] * scale[2] < 0
        out = []
        for p, n, uv, c in self.verts:
            sp = (p[0] * scale[0], p[1] * scale[1], p[2] * scale[2])
            sn = norm((n[0] / scale[0], n[1] / scale[1], n[2] / scale[2]))
            out.append((add(apply(m, sp), pos), norm(apply(m, sn)), uv, c))
        self.verts = out
        if flip:
            self.tris = [(a, c, b) for a, b, c in self.tris]
        return self

    def recolor(self, fn):
        """fn(pos, normal, colour) -> colour, per vertex."""
        self.verts = [(p, n, uv, fn(p, n, c)) for p, n, uv, c in self.verts]
        return self


def _grid(piece, rows, cols, point, colour, uv=None):
    """A (rows+1) x (cols+1) vertex grid from point(i, j) -> (pos, normal); quads split in two."""
    base = len(piece.verts)
    for i in range(rows + 1):
        for j in range(cols + 1):
            p, n = point(i, j)
            c = colour(p, n) if callable(colour) else colour
            piece.vert(p, n, uv(i, j) if uv else (j / max(cols, 1), i / max(rows, 1)), c)
    w = cols + 1
    for i in range(rows):
        for j in range(cols):
            a, b, c, d = base + i * w + j, base + i * w + j + 1, base + (i + 1) * w + j + 1, base + (i + 1) * w + j
            piece.tri(a, c, b)
            piece.tri(a, d, c)


def box(size=(1, 1, 1), colour=(1, 1, 1, 1), inside=None):
    """An axis-aligned box centred on the origin with flat faces."""
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    piece = Piece(inside)
    faces = [((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
    h = (hx, hy, hz)
    for n, u, v in faces:
        c = colour(n) if callable(colour) else colour
        centre = (n[0] * hx, n[1] * hy, n[2] * hz)
        su = sum(abs(u[k]) * h[k] for k in range(3))
        sv = sum(abs(v[k]) * h[k] for k in range(3))
        idx = []
        for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = add(centre, add(mul(u, a * su), mul(v, b * sv)))
            idx.append(piece.vert(p, n, ((a + 1) / 2, (b + 1) / 2), c))
        # u x v = n for every face above, so (0, 1, 2) winds counter-clockwise seen from outside.
        piece.tri(idx[0], idx[1], idx[2])
        piece.tri(idx[0], idx[2], idx[3])
    return piece


def rounded_box(size=(1, 1, 1), radius=0.1, colour=(1, 1, 1, 1), segments=1, inside=None):
    """A box with rounded edges and corners: every face a grid whose rim bends onto a quarter circle."""
    h = (size[0] / 2, size[1] / 2, size[2] / 2)
    r = min(radius, min(h) * 0.999)
    coords = []
    for k in range(3):
        lo = [-h[k] + r * (1 - math.cos(math.pi / 2 * s / segments)) for s in range(segments)]
        hi = [h[k] - r * (1 - math.cos(math.pi / 2 * s / segments)) for s in range(segments)]
        coords.append(lo + [-(h[k] - r), h[k] - r] + list(reversed(hi)))
    piece = Piece(inside)
    faces = [(0, 1, 2, 1), (0, 2, 1, -1), (1, 2, 0, 1), (1, 0, 2, -1), (2, 0, 1, 1), (2, 1, 0, -1)]
    for axis, ua, va, sign in faces:
        us, vs = coords[ua], coords[va]

        def point(i, j, axis=axis, ua=ua, va=va, sign=sign, us=us, vs=vs):
            p = [0.0, 0.0, 0.0]
            p[axis] = sign * h[axis]
            p[ua] = us[j]
            p[va] = vs[i]
            inner = [max(-(h[k] - r), min(h[k] - r, p[k])) for k in range(3)]
            d = (p[0] - inner[0], p[1] - inner[1], p[2] - inner[2])
            n = norm(d)
            return add(tuple(inner), mul(n, r)), n

        _grid(piece, len(vs) - 1, len(us) - 1, point, colour)
        # Orientation: the grid winds (u, v); flip faces whose u x v points inwards.
        uvec = [0, 0, 0]
        uvec[ua] = 1
        vvec = [0, 0, 0]
        vvec[va] = 1
        nvec = [0, 0, 0]
        nvec[axis] = sign
        if dot(cross(tuple(uvec), tuple(vvec)), tuple(nvec)) > 0:
            first = len(piece.tris) - (len(vs) - 1) * (len(us) - 1) * 2
            piece.tris[first:] = [(a, c, b) for a, b, c in piece.tris[first:]]
    return piece


def lathe(profile, colour=(1, 1, 1, 1), segments=16, inside=None, arc=(0.0, 360.0)):
    """A surface of revolution about +Y from a profile of (radius, y) points, bottom to top.

    A profile that starts or ends at radius 0 closes itself; `colour` may be a function of
    (pos, normal, angle_degrees, profile_index)."""
    piece = Piece(inside)
    n = len(profile)
    a0, a1 = arc
    full = abs(a1 - a0 - 360.0) < 1e-6
    # Profile normals from neighbouring points (pointing away from the axis).
    pn = []
    for i in range(n):
        p_prev = profile[max(i - 1, 0)]
        p_next = profile[min(i + 1, n - 1)]
        dr, dy = p_next[0] - p_prev[0], p_next[1] - p_prev[1]
        ln = math.hypot(dr, dy) or 1.0
        pn.append((dy / ln, -dr / ln))

    def point(i, j):
        ang = math.radians(a0 + (a1 - a0) * j / segments)
        r, y = profile[i]
        nr, ny = pn[i]
        ca, sa = math.cos(ang), math.sin(ang)
        return (r * sa, y, r * ca), norm((nr * sa, ny, nr * ca))

    def col(i, j):
        if callable(colour):
            p, nn = point(i, j)
            return colour(p, nn, a0 + (a1 - a0) * j / segments, i)
        return colour

    base = len(piece.verts)
    for i in range(n):
        for j in range(segments + 1):
            p, nn = point(i, j)
            piece.vert(p, nn, (j / segments, i / max(n - 1, 1)), col(i, j))
    w = segments + 1
    for i in range(n - 1):
        # Where the profile meets the axis its ring is one point, and one triangle of each quad
        # there has no area: left out, as it would still cost the renderer and the slicer.
        lower_pole, upper_pole = profile[i][0] <= 1e-9, profile[i + 1][0] <= 1e-9
        for j in range(segments):
            a, b, c, d = base + i * w + j, base + i * w + j + 1, base + (i + 1) * w + j + 1, base + (i + 1) * w + j
            if not lower_pole:
                piece.tri(a, b, c)
            if not upper_pole:
                piece.tri(a, c, d)
    # Flat ends where the profile does not reach the axis.
    for i, up in ((0, -1.0), (n - 1, 1.0)):
        r, y = profile[i]
        if r <= 1e-9:
            continue
        cidx = piece.vert((0, y, 0), (0, up, 0), (0.5, 0.5), col(i, 0))
        ring = []
        for j in range(segments + 1):
            p, _ = point(i, j)
            ring.append(piece.vert(p, (0, up, 0), (0.5, 0.5), col(i, j)))
        for j in range(segments):
            if up > 0:
                piece.tri(cidx, ring[j], ring[j + 1])
            else:
                piece.tri(cidx, ring[j + 1], ring[j])
    if not full:
        # Close the open sides of a partial lathe with the profile polygon (fan from its centroid).
        for j, facing in ((0, -1), (segments, 1)):
            ang = math.radians(a0 + (a1 - a0) * j / segments)
            ca, sa = math.cos(ang), math.sin(ang)
            nrm = norm((ca * facing, 0, -sa * facing))
            c = solid_inside(piece.inside) or col(n // 2, j)
            cy = sum(p[1] for p in profile) / n
            cr = sum(p[0] for p in profile) / n * 0.5
            cidx = piece.vert((cr * sa, cy, cr * ca), nrm, (0.5, 0.5), c)
            idx = [piece.vert((r * sa, y, r * ca), nrm, (0.5, 0.5), c) for r, y in profile]
            for k in range(n - 1):
                if facing > 0:
                    piece.tri(cidx, idx[k], idx[k + 1])
                else:
                    piece.tri(cidx, idx[k + 1], idx[k])
    return piece


def sphere(radius=0.5, colour=(1, 1, 1, 1), segments=16, rings=10, inside=None):
    prof = [(radius * math.sin(math.pi * i / rings), -radius * math.cos(math.pi * i / rings)) for i in range(rings + 1)]
    return lathe(prof, colour, segments, inside)


def cylinder(radius=0.5, height=1.0, colour=(1, 1, 1, 1), segments=16, inside=None, top_radius=None):
    """Centred on the origin along Y; `top_radius` makes a frustum (0: a cone)."""
    tr = radius if top_radius is None else top_radius
    piece = lathe([(radius, -height / 2), (tr, height / 2)], colour, segments, inside)
    # A straight side wants the normals of its slope, not the blended ones of a two-point profile:
    # the first two rings of vertices are the side.
    nr, ny = norm((height, radius - tr, 0.0))[0], norm((height, radius - tr, 0.0))[1]
    for k in range(2 * (segments + 1)):
        p, n, uv, c = piece.verts[k]
        a = math.radians(360.0 * (k % (segments + 1)) / segments)
        piece.verts[k] = (p, (math.sin(a) * nr, ny, math.cos(a) * nr), uv, c)
    return piece


def cone(radius=0.5, height=1.0, colour=(1, 1, 1, 1), segments=16, inside=None):
    return cylinder(radius, height, colour, segments, inside, top_radius=0.0)


def capsule(radius=0.25, height=1.0, colour=(1, 1, 1, 1), segments=12, rings=4, inside=None):
    """Along Y, centred, `height` the whole length caps included."""
    half = max(height / 2 - radius, 0.0)
    prof = []
    for i in range(rings + 1):
        a = math.pi / 2 * i / rings
        prof.append((radius * math.sin(a), -half - radius * math.cos(a)))
    for i in range(rings + 1):
        a = math.pi / 2 * i / rings
        prof.append((radius * math.cos(a), half + radius * math.sin(a)))
    return lathe(prof, colour, segments, inside)


def limb(a, b, radius, colour, segments=10, inside=None):
    """A capsule from point a to point b."""
    d = sub(b, a)
    ln = length(d)
    piece = capsule(radius, ln + 2 * radius, colour, segments, 3, inside)
    # Rotate +Y onto d: pitch about X then yaw about Y (Euler Z, X, Y order).
    dn = norm(d)
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, dn[1]))))
    yaw = math.degrees(math.atan2(dn[0], dn[2]))
    return piece.place(mul(add(a, b), 0.5), (pitch, yaw, 0))


def torus(major=0.5, minor=0.1, colour=(1, 1, 1, 1), segments=20, sides=8):
    """In the XZ plane around +Y. Not convex: never cut it."""
    piece = Piece()
    piece.convex = False

    def point(i, j):
        u = 2 * math.pi * j / segments
        v = 2 * math.pi * i / sides
        cx, cz = math.sin(u), math.cos(u)
        r = major + minor * math.cos(v)
        p = (r * cx, minor * math.sin(v), r * cz)
        n = (math.cos(v) * cx, math.sin(v), math.cos(v) * cz)
        return p, n

    _grid(piece, sides, segments, point, colour)
    piece.tris = [(a, c, b) for a, b, c in piece.tris]
    return piece


def extrude(polygon, depth, colour=(1, 1, 1, 1), side_colour=None, inside=None):
    """A flat 2D outline (x, y), counter-clockwise and star-shaped about its centroid, extruded along Z
    from -depth/2 to +depth/2."""
    piece = Piece(inside)
    sc = side_colour or colour
    n = len(polygon)
    cx = sum(p[0] for p in polygon) / n
    cy = sum(p[1] for p in polygon) / n
    for z, nz in ((depth / 2, 1.0), (-depth / 2, -1.0)):
        c = piece.vert((cx, cy, z), (0, 0, nz), (0.5, 0.5), colour)
        idx = [piece.vert((x, y, z), (0, 0, nz), (0.5, 0.5), colour) for x, y in polygon]
        for k in range(n):
            a, b = idx[k], idx[(k + 1) % n]
            piece.tri(c, a, b) if nz > 0 else piece.tri(c, b, a)
    for k in range(n):
        x0, y0 = polygon[k]
        x1, y1 = polygon[(k + 1) % n]
        nn = norm((y1 - y0, -(x1 - x0), 0))
        q = [piece.vert((x0, y0, depth / 2), nn, (0, 0), sc), piece.vert((x1, y1, depth / 2), nn, (1, 0), sc),
             piece.vert((x1, y1, -depth / 2), nn, (1, 1), sc), piece.vert((x0, y0, -depth / 2), nn, (0, 1), sc)]
        piece.tri(q[0], q[2], q[1])
        piece.tri(q[0], q[3], q[2])
    return piece


def strip_extrude(rows, depth, colour=(1, 1, 1, 1), side_colour=None, inside=None):
    """A flat band through rows (y, x_left, x_right), y increasing, extruded along Z from -depth/2 to
    +depth/2. Unlike extrude, the outline need not be star-shaped: curved and toothed blades work.
    A row with x_left == x_right is a point (a tip)."""
    piece = Piece(inside)
    sc = side_colour or colour
    for z, nz in ((depth / 2, 1.0), (-depth / 2, -1.0)):
        for (y0, l0, r0), (y1, l1, r1) in zip(rows, rows[1:]):
            q = [piece.vert((x, y, z), (0, 0, nz), (0.5, 0.5), colour)
                 for x, y in ((l0, y0), (r0, y0), (r1, y1), (l1, y1))]
            if nz > 0:
                piece.tri(q[0], q[1], q[2])
                piece.tri(q[0], q[2], q[3])
            else:
                piece.tri(q[0], q[2], q[1])
                piece.tri(q[0], q[3], q[2])
    outline = [(r, y) for y, _, r in rows] + [(l, y) for y, l, _ in reversed(rows)]
    n = len(outline)
    for k in range(n):
        x0, y0 = outline[k]
        x1, y1 = outline[(k + 1) % n]
        if abs(x1 - x0) + abs(y1 - y0) < 1e-9:
            continue
        nn = norm((y1 - y0, -(x1 - x0), 0))
        q = [piece.vert((x0, y0, depth / 2), nn, (0, 0), sc), piece.vert((x1, y1, depth / 2), nn, (1, 0), sc),
             piece.vert((x1, y1, -depth / 2), nn, (1, 1), sc), piece.vert((x0, y0, -depth / 2), nn, (0, 1), sc)]
        piece.tri(q[0], q[2], q[1])
        piece.tri(q[0], q[3], q[2])
    return piece


# ----------------------------------------------------------------------------------------------------
# Cutting a piece by the horizontal plane y = h.


def _clip_piece(piece, h, keep_above):
    """The piece's triangles on one side of y = h, with the cut closed by a flat cap."""
    def side(p):
        return (p[1] - h) if keep_above else (h - p[1])

    out = Piece(piece.inside)
    out.convex = piece.convex
    cut_points = []

    def lerp_vert(va, vb):
        da, db = side(va[0]), side(vb[0])
        t = da / (da - db)
        p = lerp3(va[0], vb[0], t)
        p = (p[0], h, p[2])
        nn = norm(lerp3(va[1], vb[1], t))
        uv = (va[2][0] + (vb[2][0] - va[2][0]) * t, va[2][1] + (vb[2][1] - va[2][1]) * t)
        c = tuple(va[3][k] + (vb[3][k] - va[3][k]) * t for k in range(4))
        return (p, nn, uv, c)

    for tri in piece.tris:
        vs = [piece.verts[i] for i in tri]
        d = [side(v[0]) for v in vs]
        if all(x >= 0 for x in d):
            out.tris.append(tuple(out.vert(*v) for v in vs))
            continue
        if all(x <= 0 for x in d):
            continue
        # Sutherland-Hodgman on one triangle.
        poly = []
        for k in range(3):
            a, b = vs[k], vs[(k + 1) % 3]
            da, db = d[k], d[(k + 1) % 3]
            if da >= 0:
                poly.append(a)
            if (da >= 0) != (db >= 0) and da != db:
                nv = lerp_vert(a, b)
                poly.append(nv)
                cut_points.append(nv[0])
        idx = [out.vert(*v) for v in poly]
        for k in range(1, len(idx) - 1):
            out.tri(idx[0], idx[k], idx[k + 1])
    if cut_points and piece.convex:
        # Cap: the cut points of a convex piece lie on one convex loop; fan them around their centre.
        uniq = []
        for p in cut_points:
            if all(abs(p[0] - q[0]) > 1e-6 or abs(p[2] - q[2]) > 1e-6 for q in uniq):
                uniq.append(p)
        if len(uniq) >= 3:
            cx = sum(p[0] for p in uniq) / len(uniq)
            cz = sum(p[2] for p in uniq) / len(uniq)
            uniq.sort(key=lambda p: math.atan2(p[2] - cz, p[0] - cx))
            nrm = (0.0, -1.0, 0.0) if keep_above else (0.0, 1.0, 0.0)
            own = piece.verts[piece.tris[0][0]][3]
            bands = piece.inside if isinstance(piece.inside, list) else [piece.inside or own]
            _cap(out, uniq, (cx, h, cz), nrm, bands, keep_above)
    return out


def solid_inside(inside):
    """One colour for an interior (its rim's), for faces too small to show bands."""
    return inside[0] if isinstance(inside, list) else inside


def _cap(out, loop, centre, nrm, bands, keep_above):
    """A flat cap over a convex loop sorted by angle about +Y. With one colour, a fan; with n colours,
    n - 1 concentric bands of the loop shrunk towards the centre, the last colour at the centre.
    The rim's normals lean a little outwards (a softened edge), so the cut face takes the light
    like the rest of the mesh instead of reading as one flat patch."""
    cx, h, cz = centre
    n = len(bands)
    if n == 1:
        c = out.vert(centre, nrm, (0.5, 0.5), bands[0])
        ring = [out.vert(p, nrm, (0.5, 0.5), bands[0]) for p in loop]
        inner = [c] * len(ring)
        strips = [(ring, inner)]
    else:
        rings = []
        for k in range(n - 1):
            f = 1.0 - k / (n - 1)
            lean = 0.45 if k == 0 else 0.0
            row = []
            for p in loop:
                q = (cx + (p[0] - cx) * f, h, cz + (p[2] - cz) * f)
                out_dir = norm((p[0] - cx, 0.0, p[2] - cz)) if (p[0] - cx or p[2] - cz) else (0.0, 0.0, 0.0)
                nn = norm((nrm[0] + out_dir[0] * lean, nrm[1], nrm[2] + out_dir[2] * lean))
                row.append(out.vert(q, nn, (0.5, 0.5), bands[k]))
            rings.append(row)
        c = out.vert(centre, nrm, (0.5, 0.5), bands[-1])
        rings.append([c] * len(loop))
        strips = list(zip(rings[:-1], rings[1:]))
    m = len(loop)
    for outer, inner in strips:
        for k in range(m):
            a, b = outer[k], outer[(k + 1) % m]
            ia, ib = inner[k], inner[(k + 1) % m]
            # Sorted by angle about +Y from x towards z: counter-clockwise seen from below.
            tris = [(ia, a, b)] if ia == ib else [(ia, a, b), (ia, b, ib)]
            for t in tris:
                out.tri(*(t if keep_above else (t[0], t[2], t[1])))


# ----------------------------------------------------------------------------------------------------
# Models: pieces merged into one mesh.


class Model:
    def __init__(self, name):
        self.name = name
        self.pieces = []

    def add(self, piece):
        self.pieces.append(piece)
        return piece

    def split(self, h):
        """(upper, lower) halves cut at y = h; pieces wholly on one side go there uncut."""
        up, lo = Model(self.name + "_Top"), Model(self.name + "_Bottom")
        for p in self.pieces:
            ys = [v[0][1] for v in p.verts]
            if min(ys) >= h:
                up.pieces.append(p)
            elif max(ys) <= h:
                lo.pieces.append(p)
            elif not p.convex:
                (up if sum(ys) / len(ys) >= h else lo).pieces.append(p)
            else:
                up.pieces.append(_clip_piece(p, h, True))
                lo.pieces.append(_clip_piece(p, h, False))
        return up, lo

    def bounds(self):
        pts = [v[0] for p in self.pieces for v in p.verts]
        lo = tuple(min(p[k] for p in pts) for k in range(3))
        hi = tuple(max(p[k] for p in pts) for k in range(3))
        return lo, hi

    def translated(self, d):
        m = Model(self.name)
        for p in self.pieces:
            q = Piece(p.inside)
            q.convex = p.convex
            q.verts = [(add(v[0], d), v[1], v[2], v[3]) for v in p.verts]
            q.tris = list(p.tris)
            m.pieces.append(q)
        return m

    def triangle_count(self):
        return sum(len(p.tris) for p in self.pieces)

    def flatten(self):
        pos, nrm, uvs, cols, idx = [], [], [], [], []
        for p in self.pieces:
            base = len(pos)
            for v in p.verts:
                pos.append(v[0])
                nrm.append(v[1])
                uvs.append(v[2])
                cols.append(v[3])
            for t in p.tris:
                idx.extend((t[0] + base, t[1] + base, t[2] + base))
        return pos, nrm, uvs, cols, idx


def _r(x, digits=5):
    v = round(x, digits)
    return 0.0 if v == 0 else v


def glb_bytes(model):
    """The model as binary glTF 2.0 (.glb): one mesh, one primitive, the buffer in the file's BIN chunk.

    Vertex data is stored as small as it still looks the same: positions stay 32-bit floats (physics
    and slicing read them), normals are signed bytes (KHR_mesh_quantization; under half a degree
    off), colours unsigned bytes (the palette is 8-bit colours anyway) and texture coordinates
    16-bit when they lie in 0 … 1 (floats otherwise).
    """
    pos, nrm, uvs, cols, idx = model.flatten()
    # The kit works in the engine's left-handed frame (+Z forward); glTF is right-handed with +Z
    # towards the viewer, and the engine's loader negates Z (and swaps two corners of every
    # triangle) on load. Writing the mirror image here makes the round trip exact.
    pos = [(_r(p[0]), _r(p[1]), _r(-p[2])) for p in pos]
    nrm = [norm((n[0], n[1], -n[2])) for n in nrm]
    idx = [idx[i + k] for i in range(0, len(idx), 3) for k in (0, 2, 1)]
    count = len(pos)
    blobs = []
    views = []
    accessors = []
    offset = 0

    def push(data, target, acc, stride=None):
        nonlocal offset
        while len(data) % 4:
            data += b"\0"
        view = {"buffer": 0, "byteOffset": offset, "byteLength": len(data), "target": target}
        if stride:
            view["byteStride"] = stride
        views.append(view)
        acc["bufferView"] = len(views) - 1
        accessors.append(acc)
        blobs.append(data)
        offset += len(data)
        return len(accessors) - 1

    def snorm8(x):
        return max(-127, min(127, int(round(x * 127.0))))

    def unorm(x, top):
        return max(0, min(top, int(round(x * top))))

    lo = [min(p[k] for p in pos) for k in range(3)]
    hi = [max(p[k] for p in pos) for k in range(3)]
    a_pos = push(b"".join(struct.pack("<3f", *p) for p in pos), 34962,
                 {"componentType": 5126, "count": count, "type": "VEC3", "min": lo, "max": hi})
    # Each element padded to 4 bytes, as vertex attributes must be aligned.
    a_nrm = push(b"".join(struct.pack("<3bx", *(snorm8(c) for c in n)) for n in nrm), 34962,
                 {"componentType": 5120, "normalized": True, "count": count, "type": "VEC3"}, stride=4)
    if all(0.0 <= c <= 1.0 for t in uvs for c in t):
        a_uv = push(b"".join(struct.pack("<2H", *(unorm(c, 65535) for c in t)) for t in uvs), 34962,
                    {"componentType": 5123, "normalized": True, "count": count, "type": "VEC2"})
    else:
        a_uv = push(b"".join(struct.pack("<2f", *(_r(c, 4) for c in t)) for t in uvs), 34962,
                    {"componentType": 5126, "count": count, "type": "VEC2"})
    a_col = push(b"".join(struct.pack("<4B", *(unorm(min(1.0, max(0.0, c)), 255) for c in q)) for q in cols), 34962,
                 {"componentType": 5121, "normalized": True, "count": count, "type": "VEC4"})
    big = count > 65535
    a_idx = push(b"".join(struct.pack("<I" if big else "<H", i) for i in idx), 34963,
                 {"componentType": 5125 if big else 5123, "count": len(idx), "type": "SCALAR"})
    data = b"".join(blobs)
    doc = {
        "asset": {"version": "2.0", "generator": "Swing Cut tools/meshkit.py"},
        "extensionsUsed": ["KHR_mesh_quantization"],
        "extensionsRequired": ["KHR_mesh_quantization"],
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": model.name, "mesh": 0}],
        "meshes": [{"name": model.name, "primitives": [{
            "attributes": {"POSITION": a_pos, "NORMAL": a_nrm, "TEXCOORD_0": a_uv, "COLOR_0": a_col},
            "indices": a_idx, "mode": 4}]}],
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(data)}],
    }
    text = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode("utf-8")
    while len(text) % 4:
        text += b" "
    total = 12 + 8 + len(text) + 8 + len(data)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(text), b"JSON") + text +
            struct.pack("<I4s", len(data), b"BIN\0") + data)


def write_glb(path, model):
    """Writes `path` (ending in .glb) and removes an older text .gltf of the same model."""
    # Written beside and then put in place in one step: a game run loading a level's terrain while
    # this runs never reads half a file.
    part = "%s.%d.part" % (path, os.getpid())
    with open(part, "wb") as f:
        f.write(glb_bytes(model))
    os.replace(part, path)
    old = path[:-4] + ".gltf"
    if os.path.exists(old):
        os.remove(old)
