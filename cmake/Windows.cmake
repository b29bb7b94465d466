# Windows.cmake -- what the 32-bit Windows build adds: programs and DLLs that need no runtime
# DLLs, GoogleTest from Debian's sources, and every program that hosts a mission DLL built as
# the module kestrane.exe that the DLLs import from.

# The C and C++ runtimes linked into every program and DLL.
add_link_options(-static)

# The emulator that runs the build's programs under Wine.
file(COPY "${CMAKE_CURRENT_LIST_DIR}/windows/wine-run.sh" DESTINATION "${CMAKE_BINARY_DIR}"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                   WORLD_READ WORLD_EXECUTE)

# clang and llvm-nm: the host's exported names are the Microsoft C++ decorations that clang's
# i686-pc-windows-msvc target gives (missions/shared/host_exports.md), and the calling
# convention test compiles its host side for that ABI.
find_program(QV_CLANG NAMES clang clang-14 REQUIRED)
find_program(QV_LLVM_NM NAMES llvm-nm llvm-nm-14 REQUIRED)
set(QV_MINGW_OBJCOPY ${QV_MINGW_TRIPLE}-objcopy)

# GoogleTest compiled with the cross compiler, one CTest test per test program under Wine.
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/windows")

# The targets defined in a directory and the directories below it.
function(_qv_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _qv_targets_below("${subdir}" below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Whether a target links the stand-in host, itself or through the libraries it links.
function(_qv_links_standin target out)
  set(found FALSE)
  get_target_property(type ${target} TYPE)
  set(properties INTERFACE_LINK_LIBRARIES)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    list(APPEND properties LINK_LIBRARIES)
  endif()
  foreach(property IN LISTS properties)
    get_target_property(linked ${target} ${property})
    foreach(item IN LISTS linked)
      if(item STREQUAL "kestrane_standin")
        set(found TRUE)
      elseif(TARGET "${item}" AND NOT item STREQUAL target)
        _qv_links_standin("${item}" below)
        if(below)
          set(found TRUE)
        endif()
      endif()
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A mission DLL resolves the host's functions in the module named kestrane.exe, which must be
# the very process that loads it (a second kestrane.exe loaded beside it would be a second host
# with its own world). So each program that links the stand-in is named kestrane.exe, in a
# folder of its own: build/windows/programs/<target>/kestrane.exe.
function(_qv_name_host_programs)
  _qv_targets_below("${CMAKE_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      _qv_links_standin(${target} hosts)
      if(hosts)
        set_target_properties(${target} PROPERTIES
          OUTPUT_NAME kestrane
          RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/programs/${target}")
        # Relinked when the list of the host's exported names changes.
        get_property(export_def GLOBAL PROPERTY QV_HOST_EXPORT_DEF)
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${export_def}")
      endif()
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _qv_name_host_programs)
