# What every test program is built with. The root CMakeLists.txt includes
# this before it declares the programs: the build tool starts the steps it
# may start in the order they are declared, and the precompiled header
# below is the longest step of the build, on which every test waits.

# GoogleTest is needed only here: the programs build without it.
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  message(FATAL_ERROR "GoogleTest is missing: install libgtest-dev (Debian, Ubuntu), gtest-devel (Fedora) or googletest (Homebrew, MSYS2); to build only the programs, configure with the preset lessons")
endif()

# Most of the build time is the tests': test code is built without
# optimisation or debug information (a test's failure message says what
# differed; the programs it runs keep theirs), the GoogleTest header and
# the test support's headers are compiled once for all test programs, the
# units of one test program are compiled as one, and they are linked by
# lld where the compiler can use it.
add_library(course_test_options INTERFACE)
target_link_libraries(course_test_options INTERFACE course_options GTest::gtest)
if(NOT MSVC)
  target_compile_options(course_test_options INTERFACE -O0 -g0)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld COURSE_TESTS_LINK_LLD)
  if(COURSE_TESTS_LINK_LLD)
    target_link_options(course_test_options INTERFACE -fuse-ld=lld)
  endif()
endif()

# Shared test support: the program runner, the table-driven dialogue test
# and the main of every test program. An object library, so that the
# shared TEST_P is linked into every test.
# Included, not a folder of its own: its names are the root's, hence the
# prefix.
set(course_test_support_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(course_test_support OBJECT
  ${course_test_support_dir}/program_runner.cpp
  ${course_test_support_dir}/dialogue.cpp
  ${course_test_support_dir}/test_main.cpp)
target_include_directories(course_test_support PUBLIC ${course_test_support_dir})
list(JOIN course_programs "," course_test_programs)  # the table's, programs.txt
# Public, like everything the precompiled header is built with.
target_compile_definitions(course_test_support PUBLIC
  COURSE_PROGRAM_DIR="${PROJECT_BINARY_DIR}/bin"
  COURSE_PROGRAMS="${course_test_programs}")
target_link_libraries(course_test_support PUBLIC course_test_options)
target_precompile_headers(course_test_support PRIVATE
  <gtest/gtest.h> ${course_test_support_dir}/dialogue.h)
set_target_properties(course_test_support PROPERTIES UNITY_BUILD ON)

# Reports one test from the results of its test program's runs. CTest
# starts it once for every test: C's library only, no sanitizer, and no
# C++ runtime loaded (ELF linkers, as for the programs).
add_executable(course_test_result ${course_test_support_dir}/test_result.cpp)
target_link_libraries(course_test_result PRIVATE course_warnings)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND UNIX AND NOT APPLE)
  target_link_options(course_test_result PRIVATE LINKER:--as-needed)
endif()
