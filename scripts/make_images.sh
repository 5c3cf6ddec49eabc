#!/usr/bin/env bash
# Draws the program's pictures (splash, window icon, tool bar icons) into src/qt/images.
# Run once after changing a picture; the PNGs are committed, the build does not run this.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/src/qt/images"
mkdir -p "$out"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
font2=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

# A damped oscillation as line segments in pixel coordinates (ImageMagick 6 mangles
# long polylines and paths).
curve() {  # width height x0 y0 amplitude periods damping
  python3 - "$@" <<'PY'
import math, sys
w, h, x0, y0, amp, periods, damp = map(float, sys.argv[1:])
pts = []
for i in range(0, int(w) + 1, 3):
    t = i / w
    y = y0 - amp * math.exp(-damp * t) * math.sin(2 * math.pi * periods * t)
    pts.append(f"{x0 + i:.1f},{y:.1f}")
print("stroke-linecap round " + " ".join(f"line {a} {b}" for a, b in zip(pts, pts[1:])))
PY
}

# Splash: 831 x 263, dark blue gradient, a grid, two curves and the name; 8 bits a
# channel and no alpha, as the screen shows it, since every start decodes it.
wave=$(curve 500 263 310 145 80 3.5 1.6)
wave2=$(curve 500 263 310 145 45 7 2.6)
grid=""
for x in 370 430 490 550 610 670 730 790; do grid+="line $x,45 $x,245 "; done
for y in 45 95 195 245; do grid+="line 310,$y 810,$y "; done
convert -size 263x831 gradient:'#0b1f4d'-'#1d5fa8' -rotate -90 \
  -stroke '#3b6cae' -strokewidth 1 -draw "$grid" \
  -stroke '#8fb4e0' -draw "line 310,45 310,245 line 310,145 810,145" \
  -fill none -stroke '#7fd3ff' -strokewidth 3 -draw "$wave" \
  -stroke '#ffb347' -strokewidth 2 -draw "$wave2" \
  -stroke none -fill white -font "$font" -pointsize 44 -annotate +30+120 'KALDREN' \
  -fill '#cfe6ff' -font "$font2" -pointsize 26 -annotate +32+158 'system' \
  -fill '#9fc4ee' -pointsize 13 -annotate +32+236 'Visual analysis of measured time series' \
  -depth 8 -alpha off PNG24:"$out/splash.png"

# Window icon: the curve on a blue tile.
icon_wave=$(curve 200 256 28 128 70 1.5 1.2)
convert -size 256x256 xc:none -fill '#1d4f9a' -draw "roundrectangle 8,8 248,248 36,36" \
  -fill none -stroke '#7fd3ff' -strokewidth 18 -draw "$icon_wave" \
  -resize 64x64 "$out/kaldren.png"

# Tool bar icons, drawn at 80 x 80 and scaled to 20 x 20.
icon() {  # name draw-arguments...
  local name=$1
  shift
  convert -size 80x80 xc:none "$@" -resize 20x20 "$out/$name.png"
}
folder=(-fill '#e8b84a' -stroke '#8a6414' -strokewidth 4
        -draw "polygon 6,18 30,18 36,26 74,26 74,70 6,70")
icon OpenAction "${folder[@]}" -fill white -stroke '#2b5797' -strokewidth 3 \
  -draw "rectangle 30,36 66,64" -draw "line 30,45 66,45" -draw "line 30,55 66,55" \
  -draw "line 42,36 42,64" -draw "line 54,36 54,64"
icon OpenProjectAction "${folder[@]}" -fill none -stroke '#c0392b' -strokewidth 6 \
  -draw "$(curve 44 80 26 50 12 1 0.5)"
icon SaveProjectAction -fill '#2b5797' -stroke '#15305a' -strokewidth 4 \
  -draw "polygon 8,8 62,8 72,18 72,72 8,72" -fill white -stroke none \
  -draw "rectangle 20,12 58,34" -fill '#d0d8e8' -draw "rectangle 18,46 62,72" \
  -fill '#2b5797' -draw "rectangle 46,15 54,31"
icon SaveToBitmapAction -fill '#eef6ff' -stroke '#2b5797' -strokewidth 4 \
  -draw "rectangle 6,12 74,68" -fill '#4caf50' -stroke none \
  -draw "polygon 10,64 32,34 46,52 56,42 70,64" -fill '#f5c542' -draw "circle 58,26 64,26"
icon PrintAction -fill '#f4f4f4' -stroke '#444444' -strokewidth 4 \
  -draw "rectangle 22,6 58,30" -fill '#8a8f99' -draw "roundrectangle 6,28 74,58 6,6" \
  -fill white -draw "rectangle 22,46 58,74" -stroke '#888888' -strokewidth 3 \
  -draw "line 28,56 52,56" -draw "line 28,64 52,64"
icon OptionsAction -stroke '#444444' -strokewidth 5 \
  -draw "line 10,20 70,20" -draw "line 10,40 70,40" -draw "line 10,60 70,60" \
  -fill '#2b5797' -stroke '#15305a' -strokewidth 3 \
  -draw "rectangle 22,12 32,28" -draw "rectangle 48,32 58,48" -draw "rectangle 30,52 40,68"
icon mwaction -fill white -stroke '#2b5797' -strokewidth 4 -draw "rectangle 6,8 74,72" \
  -fill '#2b5797' -draw "rectangle 6,8 74,20" -fill '#7fb2e5' -stroke none \
  -draw "rectangle 14,28 38,46" -draw "rectangle 42,28 66,46" \
  -draw "rectangle 14,52 38,66" -draw "rectangle 42,52 66,66"
icon HelpAction -fill '#2b7bd6' -stroke '#15305a' -strokewidth 3 -draw "circle 40,40 40,4" \
  -stroke none -fill white -font "$font" -pointsize 58 -gravity center -annotate +1+2 '?'

# Management window: 840 x 270, the splash's look with the four tasks named under it.
mwave=$(curve 520 270 300 140 78 3.5 1.6)
mwave2=$(curve 520 270 300 140 42 7 2.6)
mgrid=""
for x in 365 430 495 560 625 690 755 820; do mgrid+="line $x,40 $x,240 "; done
for y in 40 90 190 240; do mgrid+="line 300,$y 820,$y "; done
convert -size 270x840 gradient:'#0b1f4d'-'#1d5fa8' -rotate -90 \
  -stroke '#3b6cae' -strokewidth 1 -draw "$mgrid" \
  -stroke '#8fb4e0' -draw "line 300,40 300,240 line 300,140 820,140" \
  -fill none -stroke '#7fd3ff' -strokewidth 3 -draw "$mwave" \
  -stroke '#ffb347' -strokewidth 2 -draw "$mwave2" \
  -stroke none -fill white -font "$font" -pointsize 44 -annotate +30+110 'KALDREN' \
  -fill '#cfe6ff' -font "$font2" -pointsize 26 -annotate +32+148 'system' \
  -fill '#9fc4ee' -pointsize 14 -annotate +32+200 'Schedules, phase portraits,' \
  -annotate +32+220 'pseudo-phase portraits, five schedules' \
  "$out/management.png"

# About box: 800 x 270 on a clear background, so only the shape shows: a rounded
# panel with a tab carrying the curve.
awave=$(curve 300 270 470 135 70 2.5 1.4)
convert -size 800x270 xc:none \
  -fill '#12306b' -stroke '#7fd3ff' -strokewidth 3 \
  -draw "roundrectangle 10,30 790,260 40,40" \
  -draw "roundrectangle 440,8 790,200 30,30" \
  -stroke none -fill '#12306b' -draw "rectangle 443,33 787,204" \
  -fill none -stroke '#7fd3ff' -strokewidth 3 -draw "$awave" \
  -stroke none -fill white -font "$font" -pointsize 40 -annotate +40+100 'KALDREN' \
  -fill '#cfe6ff' -font "$font2" -pointsize 24 -annotate +42+135 'system' \
  -fill '#cfe6ff' -pointsize 15 -annotate +42+180 'Visual analysis of measured time series' \
  -annotate +42+205 'Version 0.1' \
  -fill '#9fc4ee' -pointsize 13 -annotate +42+240 'Click anywhere on this picture to close it.' \
  "$out/about.png"
