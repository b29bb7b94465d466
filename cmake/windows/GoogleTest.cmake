# GoogleTest.cmake -- CMake's GoogleTest module for the Windows build, with gtest_discover_tests
# registering each test program as one CTest test: listing and running every test case through
# Wine one process at a time would cost a Wine start per case.
include("${CMAKE_ROOT}/Modules/GoogleTest.cmake")

function(gtest_discover_tests target)
  set(one_value TEST_PREFIX TEST_SUFFIX WORKING_DIRECTORY TEST_LIST DISCOVERY_TIMEOUT
    DISCOVERY_MODE XML_OUTPUT_DIR)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_PRETTY_TYPES;NO_PRETTY_VALUES" "${one_value}"
    "EXTRA_ARGS;PROPERTIES")
  if(NOT arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  set(name "${arg_TEST_PREFIX}${target}${arg_TEST_SUFFIX}")
  add_test(NAME "${name}" COMMAND ${target} ${arg_EXTRA_ARGS}
    WORKING_DIRECTORY "${arg_WORKING_DIRECTORY}")
  if(arg_PROPERTIES)
    set_tests_properties("${name}" PROPERTIES ${arg_PROPERTIES})
  endif()
endfunction()
