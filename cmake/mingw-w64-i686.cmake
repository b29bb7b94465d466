# mingw-w64-i686.cmake -- cross toolchain for the game's 32-bit Windows target: Debian's i686
# MinGW-w64 compilers (win32 thread model), Wine to run what they build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(QV_MINGW_TRIPLE i686-w64-mingw32)
# The posix thread model: GoogleTest needs std::mutex, which GCC 12's win32 model lacks. Its
# winpthread runtime is linked in statically like the rest.
set(CMAKE_C_COMPILER ${QV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QV_MINGW_TRIPLE}-windres)
set(QV_MINGW_DLLTOOL ${QV_MINGW_TRIPLE}-dlltool)
set(QV_MINGW_OBJDUMP ${QV_MINGW_TRIPLE}-objdump)

# Floating point in SSE2 registers: float and double arithmetic rounds to its own precision, as
# on the 64-bit build, instead of carrying the x87's 80-bit intermediates (which turn 12 / 0.1
# into 119.99... and so truncate it to 119).
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

set(CMAKE_FIND_ROOT_PATH /usr/${QV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine, through the build's copy of cmake/windows/wine-run.sh (made by
# cmake/Windows.cmake), in a 32-bit prefix of the build's own.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run.sh")
