#!/usr/bin/env python3
"""Draws the program's pictures from resources/pictures/artwork.txt.

    python3 tools/pictures/make_pictures.py [--check] [OUTPUT_DIR]

OUTPUT_DIR defaults to resources/pictures. For every "picture NAME DRAWING" of the
artwork it writes NAME_100.png, NAME_150.png and NAME_200.png (the drawing at 96,
144 and 192 dpi: RGBA, anti-aliased, transparent where nothing is drawn) and
pictures.rc, the resource script lines that put them into the program as resources
of type PNG. With --check nothing is written: the program fails when a picture
there differs from what it would draw (by more than one step of a colour channel,
so that another machine's last bit of floating point does not count) or when
pictures.rc differs.
"""
import math
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOURCE = os.path.join(ROOT, "resources", "pictures", "artwork.txt")
DEFAULT_OUT = os.path.join(ROOT, "resources", "pictures")
SCALES = (100, 150, 200)
SUBROWS = 5  # sample lines per pixel row; each line's coverage is exact across x


class ArtworkError(Exception):
    pass


# ---------------------------------------------------------------- the source

def parse_colour(text, where):
    if not text.startswith("#") or len(text) not in (7, 9):
        raise ArtworkError(f"{where}: a colour is #rrggbb or #rrggbbaa, not {text!r}")
    try:
        values = [int(text[i:i + 2], 16) for i in range(1, len(text), 2)]
    except ValueError:
        raise ArtworkError(f"{where}: a colour is #rrggbb or #rrggbbaa, not {text!r}") from None
    if len(values) == 3:
        values.append(255)
    return tuple(values)


def parse_point(text, where):
    try:
        x, y = text.split(",")
        return float(x), float(y)
    except ValueError:
        raise ArtworkError(f"{where}: a point is X,Y, not {text!r}") from None


def numbers(words, count, where):
    if len(words) != count:
        raise ArtworkError(f"{where}: {count} numbers expected, found {len(words)}")
    try:
        return [float(w) for w in words]
    except ValueError:
        raise ArtworkError(f"{where}: not a number among {words}") from None


def parse_artwork(text):
    """The drawings (name: (width, height, shapes)) and the pictures [(name, drawing)]."""
    drawings, pictures = {}, []
    current = None
    for number, raw in enumerate(text.splitlines(), 1):
        # Only whole lines are comments: colours begin with "#" too.
        words = raw.split()
        if not words or words[0].startswith("#"):
            continue
        where = f"artwork line {number}"
        kind = words[0]
        if kind == "drawing":
            if current is not None or len(words) != 4:
                raise ArtworkError(f"{where}: drawing NAME WIDTH HEIGHT, outside any other drawing")
            width, height = numbers(words[2:], 2, where)
            current = (words[1], (int(width), int(height), []))
        elif kind == "end":
            if current is None:
                raise ArtworkError(f"{where}: end without drawing")
            drawings[current[0]] = current[1]
            current = None
        elif kind == "picture":
            if current is not None or len(words) != 3:
                raise ArtworkError(f"{where}: picture NAME DRAWING, outside drawings")
            pictures.append((words[1], words[2]))
        else:
            if current is None:
                raise ArtworkError(f"{where}: {kind!r} outside a drawing")
            current[1][2].append(parse_shape(kind, words[1:], where, drawings))
    if current is not None:
        raise ArtworkError(f"drawing {current[0]} has no end")
    for name, drawing in pictures:
        if drawing not in drawings:
            raise ArtworkError(f"picture {name}: no drawing {drawing!r}")
    return drawings, pictures


def parse_shape(kind, args, where, drawings):
    if kind == "use":
        if len(args) != 4 or args[0] not in drawings:
            raise ArtworkError(f"{where}: use DRAWING SCALE DX DY, of a drawing above")
        return ("use", args[0], *numbers(args[1:], 3, where))
    colour = parse_colour(args[-1], where) if args else None
    body = args[:-1]
    if kind == "rect":
        return ("rect", *numbers(body, 5, where), colour)
    if kind == "ellipse":
        return ("ellipse", *numbers(body, 4, where), colour)
    if kind == "ring":
        return ("ring", *numbers(body, 4, where), colour)
    if kind == "arc":
        return ("arc", *numbers(body, 6, where), colour)
    if kind == "star":
        return ("star", *numbers(body, 3, where), colour)
    if kind == "line":
        if len(body) < 3:
            raise ArtworkError(f"{where}: line X1,Y1 X2,Y2 ... WIDTH COLOUR")
        return ("line", [parse_point(p, where) for p in body[:-1]], numbers(body[-1:], 1, where)[0], colour)
    if kind == "poly":
        if len(body) < 3:
            raise ArtworkError(f"{where}: poly needs three points")
        return ("poly", [parse_point(p, where) for p in body], colour)
    raise ArtworkError(f"{where}: unknown shape {kind!r}")


# ---------------------------------------------------------------- shapes as outlines

def circle_points(cx, cy, rx, ry, start=0.0, end=2 * math.pi, steps=None):
    if steps is None:
        steps = max(12, int(abs(end - start) / (2 * math.pi) * 8 * max(rx, ry, 2.0)))
    return [(cx + rx * math.cos(start + (end - start) * i / steps), cy + ry * math.sin(start + (end - start) * i / steps))
            for i in range(steps + 1)]


def round_rect(x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    if r == 0:
        return [[(x, y), (x + w, y), (x + w, y + h), (x, y + h)]]
    pts = []
    for cx, cy, a in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)):
        pts += circle_points(cx, cy, r, r, math.radians(a), math.radians(a + 90), max(6, int(r * 2)))
    return [pts]


def stroke(points, width):
    """A stroke as one outline per segment and a disc per joint and end (nonzero fill)."""
    half = width / 2
    outlines = []
    for (x1, y1), (x2, y2) in zip(points, points[1:]):
        length = math.hypot(x2 - x1, y2 - y1)
        if length == 0:
            continue
        nx, ny = -(y2 - y1) / length * half, (x2 - x1) / length * half
        outlines.append([(x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny), (x1 - nx, y1 - ny)])
    for px, py in points:
        outlines.append(circle_points(px, py, half, half))
    # All turning the same way, so that where they overlap the winding adds up.
    return [o if signed_area(o) >= 0 else list(reversed(o)) for o in outlines]


def signed_area(points):
    return sum(x1 * y2 - x2 * y1 for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1])) / 2


def star(cx, cy, r):
    inner = r * 0.28
    pts = []
    for i in range(8):
        a = math.radians(-90 + 45 * i)
        d = r if i % 2 == 0 else inner
        pts.append((cx + d * math.cos(a), cy + d * math.sin(a)))
    return [pts]


def outlines_of(shape, drawings, scale, dx, dy):
    """[(outlines, colour)] of a shape in pixels: outlines are lists of points."""
    kind = shape[0]
    if kind == "use":
        _, name, s, ux, uy = shape
        result = []
        for inner in drawings[name][2]:
            result += outlines_of(inner, drawings, scale * s, dx + ux * scale, dy + uy * scale)
        return result
    if kind == "rect":
        _, x, y, w, h, r, colour = shape
        outlines = round_rect(x, y, w, h, r)
    elif kind == "ellipse":
        _, cx, cy, rx, ry, colour = shape
        outlines = [circle_points(cx, cy, rx, ry)]
    elif kind == "ring":
        _, cx, cy, r, w, colour = shape
        outer = circle_points(cx, cy, r + w / 2, r + w / 2)
        inner = list(reversed(circle_points(cx, cy, r - w / 2, r - w / 2)))
        outlines = [outer, inner]
    elif kind == "arc":
        _, cx, cy, r, w, start, end, colour = shape
        outlines = stroke(circle_points(cx, cy, r, r, math.radians(start), math.radians(end)), w)
    elif kind == "star":
        _, cx, cy, r, colour = shape
        outlines = star(cx, cy, r)
    elif kind == "line":
        _, points, w, colour = shape
        outlines = stroke(points, w)
    else:  # poly
        _, points, colour = shape
        outlines = [points]
    moved = [[(dx + x * scale, dy + y * scale) for x, y in o] for o in outlines]
    return [(moved, colour)]


# ---------------------------------------------------------------- rasterising

def coverage(outlines, width, height):
    """Per pixel, the share of it inside the outlines (nonzero winding), 0..1."""
    cover = [0.0] * (width * height)
    edges = []
    for o in outlines:
        for (x1, y1), (x2, y2) in zip(o, o[1:] + o[:1]):
            if y1 != y2:
                edges.append((x1, y1, x2, y2))
    if not edges:
        return cover
    top = max(0, int(math.floor(min(min(e[1], e[3]) for e in edges))))
    bottom = min(height, int(math.ceil(max(max(e[1], e[3]) for e in edges))))
    weight = 1.0 / SUBROWS
    for row in range(top, bottom):
        for k in range(SUBROWS):
            y = row + (k + 0.5) / SUBROWS
            crossings = []
            for x1, y1, x2, y2 in edges:
                if (y1 <= y < y2) or (y2 <= y < y1):
                    crossings.append((x1 + (y - y1) * (x2 - x1) / (y2 - y1), 1 if y2 > y1 else -1))
            crossings.sort()
            winding = 0
            for i, (x, direction) in enumerate(crossings):
                before = winding
                winding += direction
                if before == 0 and winding != 0:
                    start = x
                elif before != 0 and winding == 0:
                    add_span(cover, row * width, width, start, x, weight)
    return cover


def add_span(cover, offset, width, x0, x1, weight):
    x0, x1 = max(0.0, x0), min(float(width), x1)
    if x1 <= x0:
        return
    first, last = int(x0), int(math.ceil(x1)) - 1
    if first == last:
        cover[offset + first] += (x1 - x0) * weight
        return
    cover[offset + first] += (first + 1 - x0) * weight
    for px in range(first + 1, last):
        cover[offset + px] += weight
    cover[offset + last] += (x1 - last) * weight


def render(drawings, name, percent):
    """The drawing at percent as straight RGBA floats (0..1)."""
    width, height, shapes = drawings[name]
    scale = percent / 100
    w, h = int(round(width * scale)), int(round(height * scale))
    pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]
    for shape in shapes:
        for outlines, colour in outlines_of(shape, drawings, scale, 0.0, 0.0):
            cover = coverage(outlines, w, h)
            r, g, b, a = (c / 255 for c in colour)
            for i, c in enumerate(cover):
                if c <= 0:
                    continue
                alpha = min(1.0, c) * a
                p = pixels[i]
                out = alpha + p[3] * (1 - alpha)
                for j, v in enumerate((r, g, b)):
                    p[j] = (v * alpha + p[j] * p[3] * (1 - alpha)) / out
                p[3] = out
    return w, h, pixels


def to_bytes(w, h, pixels):
    rows = []
    for y in range(h):
        row = bytearray([0])  # filter: none
        for p in pixels[y * w:(y + 1) * w]:
            if p[3] <= 0:
                row += b"\0\0\0\0"
            else:
                row += bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in p)
        rows.append(bytes(row))
    return b"".join(rows)


def png_bytes(w, h, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def png_pixels(data):
    """(width, height, raw scanlines) of a PNG written by png_bytes; None for anything else."""
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return None
    pos, w, h, idat = 8, None, None, b""
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    try:
        return w, h, zlib.decompress(idat)
    except zlib.error:
        return None


def resource_script(pictures):
    lines = ["// Made by tools/pictures/make_pictures.py from artwork.txt: the pictures at 100, 150 and 200 %."]
    for name, _ in pictures:
        for percent in SCALES:
            lines.append(f'{name}_{percent} PNG "pictures/{name}_{percent}.png"')
    return ("\n".join(lines) + "\n").encode("ascii")


def same_picture(path, w, h, raw):
    try:
        with open(path, "rb") as f:
            found = png_pixels(f.read())
    except OSError:
        return False
    if not found or found[0] != w or found[1] != h or len(found[2]) != len(raw):
        return False
    return all(abs(a - b) <= 1 for a, b in zip(found[2], raw))


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    out_dir = args[0] if args else DEFAULT_OUT
    with open(SOURCE, encoding="utf-8") as f:
        drawings, pictures = parse_artwork(f.read())
    stale = []
    for name, drawing in pictures:
        for percent in SCALES:
            w, h, pixels = render(drawings, drawing, percent)
            raw = to_bytes(w, h, pixels)
            path = os.path.join(out_dir, f"{name}_{percent}.png")
            if check:
                if not same_picture(path, w, h, raw):
                    stale.append(path)
            else:
                os.makedirs(out_dir, exist_ok=True)
                with open(path, "wb") as f:
                    f.write(png_bytes(w, h, raw))
    script = resource_script(pictures)
    script_path = os.path.join(out_dir, "pictures.rc")
    if check:
        try:
            with open(script_path, "rb") as f:
                if f.read() != script:
                    stale.append(script_path)
        except OSError:
            stale.append(script_path)
    else:
        with open(script_path, "wb") as f:
            f.write(script)
    for path in stale:
        print(f"differs from what tools/pictures/make_pictures.py draws: {path}", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except ArtworkError as e:
        print(f"make_pictures: {e}", file=sys.stderr)
        sys.exit(2)
