# FindGTest.cmake -- GoogleTest for the Windows build: Debian's googletest sources compiled once
# with the cross compiler, under the names the test folders link (GTest::gtest, GTest::gtest_main,
# GTest::gmock, GTest::gmock_main).
set(QV_GOOGLETEST_SOURCE /usr/src/googletest
  CACHE PATH "GoogleTest sources built for the Windows tests")
if(NOT TARGET GTest::gtest)
  if(NOT EXISTS "${QV_GOOGLETEST_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR
      "No GoogleTest sources in ${QV_GOOGLETEST_SOURCE}: install Debian's googletest")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory("${QV_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  foreach(library gtest gtest_main gmock gmock_main)
    # Its own warning flags are GoogleTest's business, not this project's -Werror.
    target_compile_options(${library} PRIVATE -Wno-error)
    if(NOT TARGET GTest::${library})
      add_library(GTest::${library} ALIAS ${library})
    endif()
  endforeach()
endif()
set(GTest_FOUND TRUE)
set(GTEST_FOUND TRUE)
