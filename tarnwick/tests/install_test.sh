#!/usr/bin/env bash
# Installs each built tree into a scratch prefix, then builds and runs a small consumer of the
# installed library twice: found with find_package(tarnwick), and with pkg-config. The consumer
# has its own tree_sitter_cpp and ts_parser_new, as a program with its own copy of the grammar
# and of tree-sitter has: the library must neither clash with them nor call them.
# Usage: install_test.sh CXX_COMPILER CONSUMER_SOURCE_DIR VERSION BUILD_DIR...
set -euo pipefail
cxx=$1 consumer=$2 version=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

source='int main() { if (a) f(); }'
check() { # NAME PROGRAM EXPECTED: the program must print what the installed command prints
  local got
  got=$(printf '%s' "$source" | "$2")
  if [[ $got != "$3" ]]; then
    echo "$1 consumer printed:" >&2; echo "$got" >&2; exit 1
  fi
  echo "$1 consumer: ok"
}

for build in "$@"; do
  work=$scratch/$(basename "$build")
  prefix=$work/prefix
  cmake --install "$build" --prefix "$prefix" > "$work.install.log"
  library=$(find "$prefix" -name libtarnwick.a -o -name libtarnwick.so)
  libdir=$(dirname "$library")
  kind=static
  if [[ $library == *.so ]]; then
    kind=shared
    [[ -e $libdir/libtarnwick.so.0 ]] || { echo "not installed: $libdir/libtarnwick.so.0" >&2; exit 1; }
  fi
  echo "$kind library from $build"
  for f in "$prefix/bin/tarnwick" "$prefix/include/tarnwick/generate.h" \
           "$prefix/include/tarnwick/conversion_error.h" "$prefix/include/tarnwick/export.h" \
           "$prefix/include/tarnwick/version.h" "$prefix/include/tarnwick/functions.h" \
           "$prefix/share/man/man1/tarnwick.1" \
           "$libdir/pkgconfig/tarnwick.pc" "$libdir/cmake/tarnwick/tarnwickConfig.cmake"; do
    [[ -e $f ]] || { echo "not installed: $f" >&2; exit 1; }
  done
  [[ $("$prefix/bin/tarnwick" --version) == "tarnwick $version" ]]
  expected=$(printf '%s' "$source" | "$prefix/bin/tarnwick")

  # find_package, with the installed tree moved after installation to show it is relocatable.
  mv "$prefix" "$work/moved"
  prefix=$work/moved
  libdir=${libdir/$work\/prefix/$prefix}
  cmake -S "$consumer" -B "$work/with-cmake" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_CXX_COMPILER="$cxx" > "$work.configure.log"
  cmake --build "$work/with-cmake" > "$work.build.log"
  check "$kind find_package" "$work/with-cmake/consumer" "$expected"

  # pkg-config, without --static: the file names everything the link needs. -rdynamic exports
  # the consumer's own symbols, so a library that took them from the program would get them.
  # shellcheck disable=SC2046
  "$cxx" -std=c++23 "$consumer/consumer.cpp" -o "$work/with-pkg-config" -rdynamic \
         $(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --cflags --libs tarnwick) -Wl,-rpath,"$libdir"
  [[ $(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --modversion tarnwick) == "$version" ]]
  check "$kind pkg-config" "$work/with-pkg-config" "$expected"
done
