#!/usr/bin/env bash
# Draws Lirvan's own JPEG pictures and the decoder's test fixtures from shapes and
# gradients, and writes them into the tree (the outputs are committed; neither the build
# nor CI runs this). Needs python3 and cjpeg (Debian libjpeg-turbo-progs).
#   forms/fond.jpg                 the About box's picture, 343 x 465, baseline, colour
#   forms/Propos.jpg               the statement heading's picture, 42 x 48
#   tests/fixtures/jpeg/*          small pictures and damaged streams for the decoder
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
command -v cjpeg >/dev/null || { echo "cjpeg is missing: apt-get install libjpeg-turbo-progs" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fixtures="$here/tests/fixtures/jpeg"
mkdir -p "$fixtures"

# 1. The raw pictures, as PPM files.
python3 - "$tmp" <<'EOF'
import math, sys
out = sys.argv[1]

def write_ppm(name, w, h, pixel):
    data = bytearray()
    for y in range(h):
        for x in range(w):
            data += bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y))
    with open(f"{out}/{name}", "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h) + data)

def mix(a, b, t):
    return tuple(p + (q - p) * t for p, q in zip(a, b))

def coverage(d):
    # Signed distance to an edge (negative inside) -> share of the pixel covered.
    return max(0.0, min(1.0, 0.5 - d))

def emblem(x, y, cx, cy, r, back):
    """A bronze coin with three ledger bars, over `back`."""
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    if d > r + 1:
        return back
    # Lit from the top left, darker towards the rim.
    t = min(1.0, math.hypot(x - (cx - r * 0.4), y - (cy - r * 0.4)) / (1.6 * r))
    face = mix((150, 116, 64), (70, 50, 28), t)
    rim = coverage(abs(d - r * 0.86) - r * 0.03)
    face = mix(face, (52, 38, 22), rim)
    for i in range(3):
        by = cy - r * 0.34 + i * r * 0.34
        half = r * (0.44 - 0.07 * abs(i - 1))
        bar = coverage(max(abs(y + 0.5 - by) - r * 0.07, abs(x + 0.5 - cx) - half))
        face = mix(face, (236, 208, 150) if i == 1 else (196, 160, 100), bar * 0.8)
    return mix(back, face, coverage(d - r))

# The About box's picture: only its top 121 rows show, with silver text from x=120, so
# that band stays dark and plain; the rest is a ruled ledger page in the dark.
W, H = 343, 465
def about(x, y):
    t = y / (H - 1)
    back = mix((14, 22, 38), (30, 58, 78), t ** 0.8)
    back = mix(back, (8, 12, 24), 0.25 * (x / (W - 1)))
    if y < 121:
        # A soft glow behind the coin, fading out before the text column.
        g = max(0.0, 1.0 - math.hypot(x - 60, y - 60) / 110.0)
        back = mix(back, (40, 52, 70), g * g * 0.6)
        return emblem(x, y, 60, 60, 40, back)
    if y >= 140 and (y - 140) % 22 == 0:
        back = mix(back, (70, 110, 140), 0.5)
    if 52 <= x <= 53:
        back = mix(back, (130, 60, 60), 0.5)
    for cx, cy, r in ((250, 330, 70), (290, 400, 48), (180, 410, 36)):
        d = math.hypot(x - cx, y - cy)
        if d < r + 1:
            back = mix(back, (110, 130, 150), coverage(abs(d - r) - 1.0) * 0.35)
    return back
write_ppm("fond.ppm", W, H, about)

# The statement's picture: the same coin on the dark page.
def propos(x, y):
    back = mix((14, 22, 38), (30, 58, 78), y / 47)
    return emblem(x, y, 21, 24, 18, back)
write_ppm("propos.ppm", 42, 48, propos)

# Four plain blocks for the decoder's pixel checks: red and green over blue and white,
# split at x=16 and y=8 (block edges of the codec, so the colours come back nearly
# exact). The width of 30 pads every decoded row, so a row stride fault shows.
def blocks(x, y):
    if y < 8:
        return (255, 0, 0) if x < 16 else (0, 255, 0)
    return (0, 0, 255) if x < 16 else (255, 255, 255)
write_ppm("blocks.ppm", 30, 16, blocks)

# Busy enough that the compressed scan is a few kilobytes: cut in its middle.
def busy(x, y):
    return ((x * 37 + y * 11) % 256, (x * y * 7) % 256, ((x ^ y) * 13) % 256)
write_ppm("busy.ppm", 64, 64, busy)
EOF

# 2. The pictures.
cjpeg -quality 85 -optimize -baseline "$tmp/fond.ppm" >"$here/forms/fond.jpg"
cjpeg -quality 90 -optimize -baseline "$tmp/propos.ppm" >"$here/forms/Propos.jpg"

# 3. The decoder's fixtures.
cjpeg -quality 95 -sample 1x1 -baseline "$tmp/blocks.ppm" >"$fixtures/baseline.jpg"
cjpeg -quality 95 -sample 1x1 -progressive "$tmp/blocks.ppm" >"$fixtures/progressive.jpg"
cjpeg -quality 95 -grayscale "$tmp/blocks.ppm" >"$fixtures/grey.jpg"
cjpeg -quality 95 -baseline "$tmp/busy.ppm" >"$tmp/busy.jpg"
: >"$fixtures/empty.jpg"
python3 - "$tmp/busy.jpg" "$fixtures" <<'EOF'
import random, sys
busy = open(sys.argv[1], "rb").read()
out = sys.argv[2]

def segment(data, marker):
    """Offset of the first segment with that marker, walking the headers from the start."""
    at = 2
    while data[at] == 0xFF and data[at + 1] != marker:
        at += 2 + int.from_bytes(data[at + 2:at + 4], "big")
    assert data[at:at + 2] == bytes((0xFF, marker))
    return at

# Truncated in the middle of the compressed scan (after the start-of-scan header).
sos = segment(busy, 0xDA)
scan = sos + 2 + int.from_bytes(busy[sos + 2:sos + 4], "big")
open(f"{out}/truncated.jpg", "wb").write(busy[:(scan + len(busy)) // 2])
# Bytes that are no picture at all (a fixed seed: the same bytes every time).
rng = random.Random(13)
noise = bytes(rng.randrange(256) for _ in range(512))
assert noise[:2] != b"\xff\xd8"
open(f"{out}/random.jpg", "wb").write(noise)
# A sound stream whose frame header claims 65000 x 65000 pixels.
base = bytearray(open(f"{out}/baseline.jpg", "rb").read())
sof = segment(base, 0xC0)
base[sof + 5:sof + 9] = (65000).to_bytes(2, "big") * 2
open(f"{out}/oversized.jpg", "wb").write(bytes(base))
EOF
ls -l "$here/forms/fond.jpg" "$here/forms/Propos.jpg" "$fixtures"
