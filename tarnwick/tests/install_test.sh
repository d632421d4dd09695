#!/usr/bin/env bash
# Installs a built tree into a scratch prefix, then builds and runs a small consumer of the
# installed library twice: found with find_package(tarnwick), and with pkg-config.
# Usage: install_test.sh BUILD_DIR CONSUMER_SOURCE_DIR CXX_COMPILER VERSION
set -euo pipefail
build=$1 consumer=$2 cxx=$3 version=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

cmake --install "$build" --prefix "$prefix" > "$scratch/install.log"
libdir=$(dirname "$(find "$prefix" -name libtarnwick.a -o -name 'libtarnwick.so' | head -1)")
for f in "$prefix/bin/tarnwick" "$prefix/include/tarnwick/generate.h" \
         "$prefix/include/tarnwick/conversion_error.h" "$prefix/include/tarnwick/version.h" \
         "$libdir/pkgconfig/tarnwick.pc" \
         "$libdir/cmake/tarnwick/tarnwickConfig.cmake"; do
  [[ -e $f ]] || { echo "not installed: $f" >&2; exit 1; }
done
[[ $("$prefix/bin/tarnwick" --version) == "tarnwick $version" ]]

source='int main() { if (a) f(); }'
expected=$(printf '%s' "$source" | "$prefix/bin/tarnwick")
check() { # NAME PROGRAM: the program must print what the installed command prints
  local got
  got=$(printf '%s' "$source" | "$2")
  if [[ $got != "$expected" ]]; then
    echo "$1 consumer printed:" >&2; echo "$got" >&2; exit 1
  fi
  echo "$1 consumer: ok"
}

# find_package, with the installed tree moved after installation to show it is relocatable.
mv "$prefix" "$scratch/moved"
prefix=$scratch/moved
libdir=${libdir/$scratch\/prefix/$prefix}
cmake -S "$consumer" -B "$scratch/with-cmake" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_CXX_COMPILER="$cxx" > "$scratch/configure.log"
cmake --build "$scratch/with-cmake" > "$scratch/build.log"
check find_package "$scratch/with-cmake/consumer"

# pkg-config, without --static: the file names everything the link needs.
export PKG_CONFIG_PATH=$libdir/pkgconfig
[[ $(pkg-config --modversion tarnwick) == "$version" ]]
# shellcheck disable=SC2046
"$cxx" -std=c++23 "$consumer/consumer.cpp" -o "$scratch/with-pkg-config" \
       $(pkg-config --cflags --libs tarnwick) -Wl,-rpath,"$libdir"
check pkg-config "$scratch/with-pkg-config"
