#!/usr/bin/env bash
# host_exports.sh -- checks the table of the host's exported names against host.h and the
# compilers, or fills in its two name columns.
# usage: host_exports.sh check|write TABLE HOST_H MINGW_CXX CLANG LLVM_NM
#
# A row of TABLE reads: | `declaration in host.h` | `the host's own declaration` | `GCC name` |
# `exported name` |. The GCC name is what the mission code calls: the MinGW compiler's
# decoration of the host.h declaration. The exported name is the Microsoft C++ decoration of
# the host's own declaration (built-in types only, msvc_host_types.h), compiled by clang for
# i686-pc-windows-msvc. Both are read with llvm-nm from one small object per row.
# check fails when a host function of host.h has no row, a row names no function of host.h, or
# a name column differs from what the compilers give; write rewrites the name columns.
set -euo pipefail
mode=$1
table=$2
host_h=$3
mingw_cxx=$4
clang=$5
llvm_nm=$6
if [ "$mode" != check ] && [ "$mode" != write ]; then
  echo "usage: $0 check|write TABLE HOST_H MINGW_CXX CLANG LLVM_NM" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The host functions host.h declares, one declaration a line as the table writes it.
awk '/^\/\/@@HOST_FUNCTIONS@@/ { inside = !inside; next }
     inside && /^HOST_API / { decl = $0 }
     inside && decl != "" && decl != $0 { decl = decl " " $0 }
     inside && decl != "" && /;/ {
       sub(/^HOST_API +/, "", decl); sub(/;.*/, "", decl); gsub(/[ \t]+/, " ", decl)
       gsub(/\( /, "(", decl); gsub(/ \)/, ")", decl); print decl; decl = "" }' \
  "$host_h" > "$work/declared"

# The table's rows: declaration, host declaration, GCC name, exported name, tab-separated.
awk -F'|' '/^\| `/ {
       for (i = 2; i <= 5; i++) { gsub(/^[ \t]+|[ \t]+$/, "", $i); gsub(/`/, "", $i) }
       print $2 "\t" $3 "\t" $4 "\t" $5 }' "$table" > "$work/rows"

status=0
if [ ! -s "$work/declared" ]; then
  echo "$host_h: no host functions between its //@@HOST_FUNCTIONS@@ markers"
  exit 1
fi
cut -f1 "$work/rows" > "$work/row_declarations"
sort "$work/row_declarations" | uniq -d | while read -r dup; do
  echo "$table: more than one row for: $dup"
done | grep . && status=1
while read -r decl; do
  if ! grep -qxF -- "$decl" "$work/row_declarations"; then
    echo "host.h declares, the table has no row for: $decl"
    status=1
  fi
done < "$work/declared"

# One object per row and compiler, named by row number; its one undefined symbol is the
# function's decorated name.
n=0
while IFS=$'\t' read -r decl host_decl gcc_name exported; do
  n=$((n + 1))
  if ! grep -qxF -- "$decl" "$work/declared"; then
    echo "$table: row $n names no host function of host.h: $decl"
    status=1
  fi
  name=$(sed -E 's/^.*[^A-Za-z0-9_]([A-Za-z_][A-Za-z0-9_]*)\(.*$/\1/' <<<" $decl")
  host_name=$(sed -E 's/^.*[^A-Za-z0-9_]([A-Za-z_][A-Za-z0-9_]*)\(.*$/\1/' <<<" $host_decl")
  if [ "$name" != "$host_name" ]; then
    echo "$table: row $n declares $host_name for the host but $name in host.h"
    status=1
  fi
  pointer_type=$(sed -E "s/(^|[^A-Za-z0-9_])$name\\(/\\1(*)(/" <<<"$decl")
  printf '#include "host.h"\nusing RowType = %s;\nextern "C" const RowType qv_row = &%s;\n' \
    "$pointer_type" "$name" > "$work/gcc$n.cpp"
  printf '%s;\nextern "C" const decltype(&%s) qv_row = &%s;\n' \
    "$host_decl" "$host_name" "$host_name" > "$work/msvc$n.cpp"
done < "$work/rows"
rows=$n

include_dir=$(cd "$(dirname "$host_h")" && pwd)
compile() {
  local file=$1
  case "$file" in
    gcc*) "$mingw_cxx" -std=c++20 -w -c -I"$include_dir" "$file" -o "${file%.cpp}.o" ;;
    msvc*) "$clang" --target=i686-pc-windows-msvc -std=c++20 -w -c \
             -include "$here/msvc_host_types.h" "$file" -o "${file%.cpp}.o" ;;
  esac 2>"${file%.cpp}.err" || { echo "$file: $(grep -m1 error "${file%.cpp}.err")"; return 1; }
}
export -f compile
export mingw_cxx clang here include_dir
(cd "$work" && ls gcc*.cpp msvc*.cpp | xargs -P "$(nproc)" -I{} bash -c 'compile {}') || status=1

# The decorated name an object refers to: GCC's i686 objects add the C prefix "_".
referenced() {
  { "$llvm_nm" -u "$1" 2>/dev/null || true; } |
    awk '$1 == "U" && $2 !~ /^_*qv_row$/ && !found { print $2; found = 1 }'
}
: > "$work/generated"
for ((i = 1; i <= rows; i++)); do
  gcc_ref=$(referenced "$work/gcc$i.o" | sed 's/^_//')
  msvc_ref=$(referenced "$work/msvc$i.o")
  printf '%s\t%s\n' "${gcc_ref:-?}" "${msvc_ref:-?}" >> "$work/generated"
done
paste <(cut -f1,2 "$work/rows") "$work/generated" > "$work/new_rows"

if [ "$mode" = write ]; then
  awk -F'\t' 'NR == FNR { row[FNR] = "| `" $1 "` | `" $2 "` | `" $3 "` | `" $4 "` |"; next }
              /^\| `/ { print row[++n]; next } { print }' "$work/new_rows" "$table" > "$work/table"
  cat "$work/table" > "$table"
  echo "$table: $rows rows written"
else
  n=0
  while IFS=$'\t' read -r decl _ gcc_name exported gen_gcc gen_exported; do
    n=$((n + 1))
    if [ "$gcc_name" != "$gen_gcc" ]; then
      echo "$table: row $n ($decl): GCC name is $gen_gcc, the table says ${gcc_name:-nothing}"
      status=1
    fi
    if [ "$exported" != "$gen_exported" ]; then
      echo "$table: row $n ($decl): exported name is $gen_exported," \
           "the table says ${exported:-nothing}"
      status=1
    fi
  done < <(paste "$work/rows" "$work/generated")
  if [ "$status" -eq 0 ]; then
    echo "$table: $rows rows, one for each host function of host.h, names as generated"
  fi
fi
exit $status
