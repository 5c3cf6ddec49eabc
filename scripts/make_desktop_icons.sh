#!/usr/bin/env bash
# Draws the desktop icons into desktop/icons: the window icon's picture (a damped curve on
# a blue tile, see make_images.sh) as PNGs of the sizes desktops ask for and as SVG.
# Run once after changing the picture; the files are committed, the build does not run this.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/desktop/icons"
mkdir -p "$out"

# The curve of the window icon on a 256 x 256 tile: x from 28 to 228, centred at 128.
points() {  # format: "draw" (ImageMagick line segments) or "svg" (a path)
  python3 - "$1" <<'PY'
import math, sys
w, x0, y0, amp, periods, damp = 200.0, 28.0, 128.0, 70.0, 1.5, 1.2
pts = []
for i in range(0, int(w) + 1, 3):
    t = i / w
    pts.append((x0 + i, y0 - amp * math.exp(-damp * t) * math.sin(2 * math.pi * periods * t)))
if sys.argv[1] == "draw":
    print("stroke-linecap round " + " ".join(
        f"line {a[0]:.1f},{a[1]:.1f} {b[0]:.1f},{b[1]:.1f}" for a, b in zip(pts, pts[1:])))
else:
    print("M " + " L ".join(f"{x:.1f} {y:.1f}" for x, y in pts))
PY
}

for size in 16 22 24 32 48 64 128 256; do
  convert -size 256x256 xc:none -fill '#1d4f9a' -draw "roundrectangle 8,8 248,248 36,36" \
    -fill none -stroke '#7fd3ff' -strokewidth 18 -draw "$(points draw)" \
    -resize "${size}x${size}" -strip "PNG32:$out/kaldren-$size.png"
done

cat > "$out/kaldren.svg" <<SVG
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <rect x="8" y="8" width="240" height="240" rx="36" ry="36" fill="#1d4f9a"/>
  <path d="$(points svg)" fill="none" stroke="#7fd3ff" stroke-width="18"
        stroke-linecap="round" stroke-linejoin="round"/>
</svg>
SVG
