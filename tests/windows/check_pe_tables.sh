#!/usr/bin/env bash
# check_pe_tables.sh -- the PE tables of mission DLLs: the one export GetMisnAPI, imports only
# from the Windows DLLs the runtime uses and from kestrane.exe, and from kestrane.exe only the
# host's functions.
# usage: check_pe_tables.sh OBJDUMP HOST_DEF DLL...
# HOST_DEF is the definition file of kestrane.exe's import library: the functions it exports.
set -euo pipefail
objdump=$1
host_def=$2
shift 2

# The Windows DLLs that the statically linked C and C++ runtimes call.
system_dlls=" kernel32.dll msvcrt.dll "
host_functions=$(awk '$1 !~ /^;/ && $1 != "EXPORTS" && NF > 0 { print $1 }' "$host_def" | sort -u)
if [ -z "$host_functions" ]; then
  echo "$host_def lists no host functions"
  exit 1
fi

status=0
for dll in "$@"; do
  name=$(basename "$dll")
  if ! tables=$("$objdump" -p "$dll"); then
    echo "$name: cannot read its PE tables"
    status=1
    continue
  fi
  problems=()

  # Exports: the address table counts every export, named or by ordinal only.
  count_hex=$(awk '/^\tExport Address Table[ \t]+[0-9a-f]+$/ { print $NF; exit }' <<<"$tables")
  count=$((16#${count_hex:-0}))
  names=$(awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
               on && /^\t\[ *[0-9]+\] / { print $NF; next }
               on { exit }' <<<"$tables")
  [ "$count" -eq 1 ] || problems+=("exports $count functions, not one")
  if [ "$names" != "GetMisnAPI" ]; then
    problems+=("exports by name: $(echo ${names:-nothing}), not GetMisnAPI alone")
  fi

  # Imports, one "DLL function" line each.
  imports=$(awk '/^\tDLL Name: / { dll = $3; print dll, "-"; next }
                 dll != "" && /^\t[0-9a-f]+\t +[0-9]+ +[^ ]/ { print dll, $3 }
                 /^$/ { dll = "" }' <<<"$tables")
  summary=()
  for imported in $(awk '{ print $1 }' <<<"$imports" | sort -u); do
    lower=${imported,,}
    functions=$(awk -v d="$imported" '$1 == d && $2 != "-" { print $2 }' <<<"$imports" | sort -u)
    summary+=("$imported ($(grep -c . <<<"$functions" || true))")
    if [ "$lower" = "kestrane.exe" ]; then
      foreign=$(comm -23 <(echo "$functions") <(echo "$host_functions"))
      if [ -n "$foreign" ]; then
        problems+=("imports from kestrane.exe what the host does not export: $(echo $foreign)")
      fi
    elif [[ "$system_dlls" != *" $lower "* ]]; then
      problems+=("imports $imported, which is neither a Windows DLL of the runtime nor the host")
    fi
  done

  if [ ${#problems[@]} -eq 0 ]; then
    echo "$name: exports GetMisnAPI; imports ${summary[*]}"
  else
    for problem in "${problems[@]}"; do echo "$name: $problem"; done
    status=1
  fi
done
exit $status
