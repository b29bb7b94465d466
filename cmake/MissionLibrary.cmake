# qv_add_mission_library(NAME SOURCES...): one mission library, the framework compiled in,
# exporting GetMisnAPI only. On Linux the host's functions stay undefined and bind when the host
# loads the library; on Windows they are imported from kestrane.exe by name.
function(qv_add_mission_library name)
  add_library(${name} SHARED ${ARGN} $<TARGET_OBJECTS:qv_framework>)
  target_link_libraries(${name} PRIVATE qv_contract)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # Inline statics must not become unique symbols, or the library could never be unloaded (GCC
  # makes them so; clang never does).
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  qv_link_host(${name})
  if(WIN32)
    # Every DLL in one folder, ready to copy into the game's; the runtimes linked in, symbols
    # stripped from the optimised builds.
    set_target_properties(${name} PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/missions")
    target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++
      $<$<CONFIG:Release,MinSizeRel>:-s>)
    _qv_slim_windows_mission(${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY QV_MISSION_LIBRARIES ${name})
endfunction()

# qv_link_host(TARGET): a library that calls the host's functions. On Windows it links the import
# library of kestrane.exe; elsewhere the calls bind when the host loads the library.
function(qv_link_host target)
  if(WIN32)
    target_link_libraries(${target} PRIVATE kestrane_imports)
  endif()
endfunction()

# The mission code throws nothing and catches nothing, so on Windows it is compiled without
# exception tables and linked with unused sections dropped: otherwise the C++ runtime's
# exception and unwinding machinery, its thread library and its symbol demangler, linked in
# statically, make up most of each DLL. The framework objects are compiled the same way
# (missions/shared/CMakeLists.txt).
set(QV_WINDOWS_MISSION_FLAGS -fno-exceptions -ffunction-sections -fdata-sections)
function(_qv_slim_windows_mission name)
  target_compile_options(${name} PRIVATE ${QV_WINDOWS_MISSION_FLAGS})
  target_sources(${name} PRIVATE "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows/mission_runtime.cpp")
  target_link_options(${name} PRIVATE -Wl,--gc-sections)
endfunction()
