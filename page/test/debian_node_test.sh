#!/usr/bin/env bash
# Builds the page and runs its component tests with Debian 12's own Node.js, whatever node this
# machine has: the archive's nodejs and libnode108 packages are downloaded and unpacked into
# CACHE_DIR once. The page it builds must equal REFERENCE_DIST, the build made with the machine's
# node. Exits with 77 (skipped) when apt cannot fetch the packages or no mount namespace is allowed.
# Usage: debian_node_test.sh CACHE_DIR REFERENCE_DIST
set -euo pipefail
page=$(cd "$(dirname "$0")/.." && pwd)
cache=$1
reference=$2
root=$cache/root

skip() {
  echo "SKIPPED: $*" >&2
  exit 77
}

# Debian's node loads some of its builtins from /usr/share/nodejs, an absolute path: a private
# mount namespace lays the unpacked /usr/share over the machine's without changing the machine.
namespace=(unshare --mount)
((EUID == 0)) || namespace=(unshare --map-root-user --mount)
"${namespace[@]}" true 2>/dev/null || skip "no private mount namespace (${namespace[*]}) to run Debian's node in"

# libnode108 comes from Debian alone and has the version of Debian's nodejs; the machine's own
# nodejs package may come from another source, with a higher version.
debian_version() { apt-cache policy libnode108 2>/dev/null | awk '$1 == "Candidate:" && $2 != "(none)" { print $2 }'; }

download() { # DIR VERSION: fetches the packages into DIR
  local apt_options=()
  # As root apt hands the download to its own user, who may not write to the build folder.
  ((EUID != 0)) || apt_options=(-o APT::Sandbox::User=root)
  [[ -n $2 ]] && (cd "$1" && apt-get download "${apt_options[@]}" "nodejs=$2" "libnode108=$2" \
    node-acorn node-cjs-module-lexer node-undici)
}

if [[ ! -x $root/usr/bin/node ]]; then
  debs=$cache/debs
  rm -rf "$debs" "$root.partial"
  mkdir -p "$debs" "$root.partial"
  if ! download "$debs" "$(debian_version)"; then
    ((EUID == 0)) || skip "apt-get download could not fetch Debian's nodejs (as root the test runs apt-get update first)"
    echo "updating apt's package lists once"
    apt-get update -qq || skip "apt-get update cannot reach the archive"
    version=$(debian_version)
    [[ -n $version ]] || skip "apt knows no libnode108 even after apt-get update: no Debian 12 archive reachable"
    download "$debs" "$version" || skip "apt-get download cannot fetch Debian's nodejs and libnode108"
  fi
  for deb in "$debs"/*.deb; do dpkg-deb -x "$deb" "$root.partial"; done
  mv "$root.partial" "$root"
fi

libnode=$(find "$root" -name 'libnode.so.*' -print -quit)
[[ -n $libnode ]] || { echo "no libnode in $root" >&2; exit 1; }
# Beside the reference, so that the source maps name the sources by the same relative paths.
out=$(mktemp -d "$reference.debian-node.XXXXXX")
trap 'rm -rf "$out"' EXIT

"${namespace[@]}" bash -euo pipefail -c '
  root=$1 libdir=$2 page=$3 out=$4
  mount -t overlay debian-node -o "lowerdir=$root/usr/share:/usr/share" /usr/share
  export PATH=$root/usr/bin:$PATH LD_LIBRARY_PATH=$libdir
  version=$(node --version)
  echo "node $version from Debian'"'"'s packages"
  [[ $version == v18.* ]] || { echo "expected Debian 12'"'"'s Node.js 18" >&2; exit 1; }
  cd "$page"
  node node_modules/vite/bin/vite.js build --outDir "$out" --emptyOutDir --logLevel warn
  node node_modules/vitest/vitest.mjs run --project unit
' debian-node "$root" "$(dirname "$libnode")" "$page" "$out"

diff -r "$reference" "$out" >/dev/null || {
  echo "the page built with Debian's node differs from $reference:" >&2
  diff -rq "$reference" "$out" >&2
  exit 1
}
echo "the page built with Debian's node equals $reference"
