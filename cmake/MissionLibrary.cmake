# qv_add_mission_library(NAME SOURCES...): one mission library, the framework compiled in,
# exporting GetMisnAPI only. The host's functions stay undefined and bind when the host
# loads the library.
function(qv_add_mission_library name)
  add_library(${name} SHARED ${ARGN} $<TARGET_OBJECTS:qv_framework>)
  target_link_libraries(${name} PRIVATE qv_contract)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # Inline statics must not become unique symbols, or the library could never be unloaded.
  target_compile_options(${name} PRIVATE -fno-gnu-unique)
  if(WIN32)
    target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++)
  endif()
endfunction()
