#!/usr/bin/env bash
# setup.sh -- installs the Debian packages the build and the tests need: the native toolchain
# and GoogleTest, the i686 MinGW-w64 cross compiler for the Windows DLLs, clang and the LLVM
# tools (the host's Microsoft C++ export names and the calling-convention test; clang's runtime
# libraries for the fuzz target), and Wine to test them.
set -euo pipefail
packages=(cmake g++ make libgtest-dev libgmock-dev googletest libbenchmark-dev g++-mingw-w64-i686
  clang llvm lld libclang-rt-14-dev)
windows_runtime=(wine wine32:i386)
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
missing_runtime=()
for p in "${windows_runtime[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing_runtime+=("$p")
done

if [ ${#missing[@]} -gt 0 ] || [ ${#missing_runtime[@]} -gt 0 ]; then
  # Wine's 32-bit loader comes from the i386 side of the archive.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo_cmd dpkg --add-architecture i386
  fi
  $sudo_cmd apt-get update
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends \
      "${missing[@]}"
  fi
  if [ ${#missing_runtime[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y "${missing_runtime[@]}"
  fi
fi
