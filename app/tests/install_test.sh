#!/usr/bin/env bash
# Installs the built tree into a scratch prefix and makes the Debian package; both must hold the
# program, its desktop entry (which opens C and C++ files) and its icons in the sizes the entry's
# icon name is looked up in.
# Usage: install_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expected_files() { # PREFIX: the application's files with their pixel sizes
  cat <<LIST
$1/bin/tarnwick-gui
$1/share/applications/tarnwick-gui.desktop
$1/share/icons/hicolor/32x32/apps/tarnwick-gui.png 32x32
$1/share/icons/hicolor/128x128/apps/tarnwick-gui.png 128x128
$1/share/icons/hicolor/256x256/apps/tarnwick-gui.png 256x256
$1/share/icons/hicolor/scalable/apps/tarnwick-gui.svg
LIST
}

check_tree() { # PREFIX
  while read -r file size; do
    [[ -f $file ]] || fail "not installed: $file"
    if [[ -n $size ]]; then
      got=$(identify -format '%wx%h' "$file")
      [[ $got == "$size" ]] || fail "$file is $got, not $size"
    fi
  done < <(expected_files "$1")
  [[ -x $1/bin/tarnwick-gui ]] || fail "the program is not executable"
  entry=$1/share/applications/tarnwick-gui.desktop
  grep -qx 'Exec=tarnwick-gui %f' "$entry" || fail "the desktop entry does not start tarnwick-gui with the file"
  grep -qx 'MimeType=text/x-csrc;text/x-chdr;text/x-c++src;text/x-c++hdr;' "$entry" ||
    fail "the desktop entry does not offer tarnwick-gui for C and C++ files"
  grep -qx 'Icon=tarnwick-gui' "$entry" || fail "the desktop entry names another icon"
  grep -qx 'Type=Application' "$entry" || fail "the desktop entry is not an application"
}

cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log"
check_tree "$scratch/prefix"
echo "cmake --install: ok"

cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log"
deb=$(find "$scratch/package" -maxdepth 1 -name "tarnwick_${version}_*.deb")
[[ -n $deb ]] || fail "no Debian package: $(cat "$scratch/cpack.log")"
dpkg-deb -x "$deb" "$scratch/unpacked"
check_tree "$scratch/unpacked/usr"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libwebkit2gtk-4.1-0' <<<"$depends" || fail "the package does not depend on WebKitGTK: $depends"
echo "Debian package $(basename "$deb"): ok"
