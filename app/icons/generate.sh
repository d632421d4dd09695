#!/usr/bin/env bash
# Makes every icon file of the application from icon.svg: the PNG sizes installed for the
# desktop, the Windows and macOS icon files, the window icon compiled into the program (raw
# 48 x 48 RGBA) and the page's favicon. The results are committed, so a build needs none of
# these tools; rerun this after changing icon.svg.
# Needs rsvg-convert (librsvg2-bin), convert (imagemagick) and png2icns (icnsutils).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for size in 16 32 48 128 256 512; do
  rsvg-convert --width "$size" --height "$size" icon.svg --output "$tmp/$size.png"
done
# Plain 8-bit RGBA PNGs with no time stamps, so regenerating gives the same bytes.
png() { convert "$1" -strip -define png:color-type=6 "PNG32:$2"; }
png "$tmp/32.png" 32x32.png
png "$tmp/128.png" 128x128.png
png "$tmp/256.png" 128x128@2x.png
convert "$tmp/48.png" -depth 8 "rgba:window-icon-48x48.rgba"
convert "$tmp/16.png" "$tmp/32.png" "$tmp/48.png" "$tmp/256.png" icon.ico
png2icns icon.icns "$tmp/16.png" "$tmp/32.png" "$tmp/48.png" "$tmp/128.png" "$tmp/256.png" "$tmp/512.png" >/dev/null
convert "$tmp/32.png" "ICO:$here/../../page/public/favicon.ico"
