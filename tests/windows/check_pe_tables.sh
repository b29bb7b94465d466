#!/usr/bin/env bash
# check_pe_tables.sh -- the PE tables of mission DLLs: the one export GetMisnAPI, imports only
# from the Windows DLLs the runtime uses and from kestrane.exe, and from kestrane.exe only the
# host's functions under the names the host executable exports.
# usage: check_pe_tables.sh OBJDUMP HOST_EXPORTS_TABLE DLL...
# HOST_EXPORTS_TABLE is missions/shared/host_exports.md: its last column is the name of each
# host function in kestrane.exe's export table.
set -euo pipefail
objdump=$1
host_table=$2
shift 2

# The Windows DLLs that the statically linked C and C++ runtimes call.
system_dlls=" kernel32.dll msvcrt.dll "
host_functions=$(awk -F'`' '/^\| `/ && NF >= 9 { print $8 }' "$host_table" | sort -u)
if [ -z "$host_functions" ]; then
  echo "$host_table lists no host functions"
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
      gcc_names=$(grep '^_Z' <<<"$functions" || true)
      if [ -n "$gcc_names" ]; then
        problems+=("imports from kestrane.exe under GCC's names: $(echo $gcc_names)")
      fi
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
