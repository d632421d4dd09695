#!/usr/bin/env bash
# The library offers its public API and nothing else: the shared library's dynamic symbols and
# the static archive's strong global symbols are all tarnwick:: names declared in the public
# headers, the archive keeps every hidden symbol (internals, grammar, tree-sitter) local, and the
# shared library's SONAME carries the major version.
# Usage: library_symbols_test.sh SHARED_LIBRARY STATIC_LIBRARY HEADER_DIR SOVERSION
set -euo pipefail
shared=$1 static=$2 headers=$3 soversion=$4
failed=0
fail() { echo "$*" >&2; failed=1; }
# PREFIX SYMBOL...: whether a symbol begins with PREFIX. Not printf | grep -q: grep stops at the
# first match, printf may then die of SIGPIPE, and pipefail would count that as no match.
any_starts_with() {
  local prefix=$1 symbol
  shift
  for symbol; do [[ $symbol == "$prefix"* ]] && return 0; done
  return 1
}

soname=$(readelf -d "$shared" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
[[ $soname == "libtarnwick.so.$soversion" ]] || fail "SONAME is '$soname'"

# NAME: a demangled symbol that must be a public name: in namespace tarnwick, every part of its
# qualified name (parameters and ABI tags aside) a word of the public headers.
check_public() {
  local symbol=$1 name part
  name=${symbol%%[\(\[<]*}
  if [[ $name != tarnwick::* ]]; then fail "$3 $2 exports $symbol"; return; fi
  for part in ${name//::/ }; do
    grep -qw -- "$part" "$headers"/*.h || fail "$3 $2 exports $symbol, not a public name"
  done
}

# Shared: every defined dynamic symbol.
mapfile -t dynamic < <(nm -D --defined-only -C "$shared" | cut -d' ' -f3-)
for symbol in "${dynamic[@]}"; do check_public "$symbol" "$shared" "dynamic symbol of"; done
any_starts_with tarnwick::generate "${dynamic[@]}" || fail "$shared does not export generate"

# Static: every strong global definition (the weak ones are the standard library's template
# copies, merged with the program's own), and no hidden symbol left global.
mapfile -t strong < <(nm -g --defined-only -C "$static" | awk '$2 ~ /^[TDBRG]$/' | cut -d' ' -f3-)
for symbol in "${strong[@]}"; do check_public "$symbol" "$static" "global symbol of"; done
any_starts_with tarnwick::generate "${strong[@]}" || fail "$static does not define generate"
hidden=$(readelf -sW "$static" | awk '$5 != "LOCAL" && $6 == "HIDDEN" && $7 != "UND" { print $8 }')
[[ -z $hidden ]] || fail "$static keeps hidden symbols global:" $(echo "$hidden" | head -5)

((failed == 0)) && echo "public API only: ${#dynamic[@]} dynamic symbols, ${#strong[@]} strong globals"
exit "$failed"
