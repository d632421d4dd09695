#!/bin/sh
# Links the library's objects into one relocatable object in which every hidden symbol is local,
# so that only the public API and the weak copies of standard-library templates stay global.
# The objects' COMDAT groups are dissolved first: a local symbol left in a group that the final
# link discards in favour of a program's own copy would point into nothing.
# Usage: whole_object.sh LD OBJCOPY READELF OUTPUT OBJECT...
set -eu
ld=$1 objcopy=$2 readelf=$3 out=$4
shift 4
"$ld" -r -o "$out.partial" "$@"
"$readelf" -sW "$out.partial" |
  awk '$5 != "LOCAL" && $6 == "HIDDEN" && $7 != "UND" { print $8 }' > "$out.hidden"
"$objcopy" --remove-section=.group --localize-symbols="$out.hidden" "$out.partial" "$out"
rm -f "$out.partial" "$out.hidden"
