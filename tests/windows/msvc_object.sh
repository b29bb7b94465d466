#!/usr/bin/env bash
# msvc_object.sh -- compiles a source for the Microsoft ABI (clang, i686-pc-windows-msvc, no
# runtime) into an object the MinGW linker can export from, and writes the export list of its
# C++ functions under their decorated names.
# usage: msvc_object.sh CLANG LLVM_NM OBJCOPY SOURCE INCLUDE_DIR OBJECT DEF
# GNU ld looks up every exported name with the i386 C prefix "_", which the Microsoft C++
# decoration does not carry; so each decorated symbol of the object gets that prefix, and the
# export list names it as it is.
set -euo pipefail
clang=$1
llvm_nm=$2
objcopy=$3
source=$4
include_dir=$5
object=$6
def=$7

"$clang" --target=i686-pc-windows-msvc -std=c++20 -O2 -fno-exceptions -fno-rtti \
  -Wall -Wextra -Werror -I"$include_dir" -c "$source" -o "$object.msvc"
"$llvm_nm" --defined-only "$object.msvc" |
  awk '$2 == "T" && $3 ~ /^\?/ { print $3, "_" $3 }' > "$object.renames"
if [ ! -s "$object.renames" ]; then
  echo "$source: no C++ function to export"
  exit 1
fi
"$objcopy" --redefine-syms="$object.renames" "$object.msvc" "$object"
{
  echo "EXPORTS"
  awk '{ print "    \"" $1 "\"" }' "$object.renames"
} > "$def"
rm -f "$object.msvc" "$object.renames"
