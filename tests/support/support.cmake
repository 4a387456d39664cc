# The test programs and what every one is built with. The root
# CMakeLists.txt includes this before it declares the programs: the build
# tool starts the steps it may start in the order they are declared, and
# the two test programs' units, declared here, are the longest steps of
# the build.

# GoogleTest is needed only here: the programs build without it.
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  message(FATAL_ERROR "GoogleTest is missing: install libgtest-dev (Debian, Ubuntu), gtest-devel (Fedora) or googletest (Homebrew, MSYS2); to build only the programs, configure with the preset lessons")
endif()

# Most of the build time is the tests': test code is built without
# optimisation or debug information (a test's failure message says what
# differed; the programs it runs keep theirs), each test program is
# compiled as one unit with the test support in it, so that GoogleTest's
# header is read and its templates are instantiated once for each test
# program (a precompiled header costs more than it saves for two), and
# they are linked by lld where the compiler can use it.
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

# Included, not a folder of its own: its names are the root's, hence the
# prefix.
set(course_test_support_dir ${CMAKE_CURRENT_LIST_DIR})

# The main of every test program (test_main.cpp), compiled into the unit
# of each program that links it.
add_library(course_test_main INTERFACE)
target_sources(course_test_main INTERFACE ${course_test_support_dir}/test_main.cpp)
target_link_libraries(course_test_main INTERFACE course_test_options)

# The program runner, which every test program uses, with that main.
add_library(course_test_support INTERFACE)
target_sources(course_test_support INTERFACE ${course_test_support_dir}/program_runner.cpp)
target_include_directories(course_test_support INTERFACE ${course_test_support_dir})
list(JOIN course_programs "," course_test_programs)  # the table's, programs.txt
target_compile_definitions(course_test_support INTERFACE
  COURSE_PROGRAM_DIR="${PROJECT_BINARY_DIR}/bin"
  COURSE_PROGRAMS="${course_test_programs}")
target_link_libraries(course_test_support INTERFACE course_test_main)

# The table-driven dialogue test, for the tests that run programs.
add_library(course_test_dialogue INTERFACE)
target_sources(course_test_dialogue INTERFACE ${course_test_support_dir}/dialogue.cpp)
target_link_libraries(course_test_dialogue INTERFACE course_test_support)

# Every test ends within this many seconds, or fails (its run enforces it:
# test_main.cpp); the slowest runs for about one.
set(course_test_timeout 30)
# A test program's run, many tests in turn, within this many (a program
# that one of its tests starts is stopped after 10: program_runner.h).
set(course_test_run_timeout 600)
# Each test program is started this many times, side by side as CTest's
# parallelism allows; the runs share its tests as they go, so a run that
# CTest starts once the others have taken every test only starts and ends.
# As many as the machine has cores: more could never run at once.
cmake_host_system_information(RESULT course_cores QUERY NUMBER_OF_LOGICAL_CORES)
if(course_cores LESS 2)
  set(course_cores 2)
endif()
set(COURSE_TEST_RUNS ${course_cores} CACHE STRING
  "How many times CTest starts each test program, the runs sharing its tests")

# course_test_program(<name> [LABELLED])
# A GoogleTest program, its sources added by the folders of tests/
# (course_test in tests/CMakeLists.txt), compiled as one unit. LABELLED:
# its tests run programs and carry the label "programs".
#
# CTest starts it COURSE_TEST_RUNS times (<name>.run0, <name>.run1, …),
# each run taking tests that no other has taken yet (--claims, in a folder
# that <name>.claims empties first) and writing their results to a file of
# its own; each test is then a CTest test of its own, named by the test and
# its case, that reports its result from there (course_test_result). The
# runs enforce each test's time limit. Starting a test program costs as
# much as most of its tests: it registers all of them.
function(course_test_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "LABELLED" "" "")  # TRUE or FALSE
  add_executable(${name})
  target_link_libraries(${name} PRIVATE course_test_support)
  # In the build's tests/ folder, beside what tests/ builds.
  set(folder ${PROJECT_BINARY_DIR}/tests)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0
    COURSE_TEST_LABELLED ${arg_LABELLED} RUNTIME_OUTPUT_DIRECTORY ${folder})

  set(results_dir ${folder}/${name}_results)
  file(MAKE_DIRECTORY ${results_dir})
  set(results)
  set(label_properties)
  if(arg_LABELLED)
    set(label_properties LABELS programs)
  endif()
  set(claims ${results_dir}/claims)
  add_test(NAME ${name}.claims COMMAND ${CMAKE_COMMAND} -E rm -rf ${claims})
  set_tests_properties(${name}.claims PROPERTIES FIXTURES_SETUP ${name}_claims ${label_properties})
  math(EXPR last "${COURSE_TEST_RUNS} - 1")
  foreach(run RANGE ${last})
    set(file ${results_dir}/run${run}.txt)
    list(APPEND results ${file})
    add_test(NAME ${name}.run${run}
      COMMAND ${name} --results=${file} --claims=${claims} --limit=${course_test_timeout})
    set_tests_properties(${name}.run${run} PROPERTIES
      FIXTURES_REQUIRED ${name}_claims FIXTURES_SETUP ${name}
      TIMEOUT ${course_test_run_timeout} COST 1000 ${label_properties})
    if(arg_LABELLED)
      # tests/CMakeLists.txt: a wine prefix first, where wine runs them.
      set_tests_properties(${name}.run${run} PROPERTIES FIXTURES_REQUIRED "${name}_claims;course_wine")
    endif()
  endforeach()

  # The tests are known once the program is built: it lists them.
  set(tests_file ${folder}/${name}_tests.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DEXECUTABLE=$<TARGET_FILE:${name}> -DOUTPUT=${tests_file}
      -DREPORTER=$<TARGET_FILE:course_test_result> "-DRESULTS=${results}" -DFIXTURE=${name}
      "-DPROPERTIES=TIMEOUT;${course_test_timeout};${label_properties}"
      -P ${course_test_support_dir}/add_tests.cmake
    BYPRODUCTS ${tests_file}
    VERBATIM)
  set(include_file ${folder}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${tests_file}]==])\n"
    "  include([==[${tests_file}]==])\n"
    "else()\n"
    "  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# programs_test runs the course's programs, and its tests can run against
# the programs of another build; native_test tests the input routines and
# how this build's programs are made.
course_test_program(programs_test LABELLED)
target_link_libraries(programs_test PRIVATE course_test_dialogue)
course_test_program(native_test)

# Reports one test from the results of its test program's runs. CTest
# starts it once for every test: C's library only, no sanitizer, and no
# C++ runtime loaded (ELF linkers, as for the programs).
add_executable(course_test_result ${course_test_support_dir}/test_result.cpp)
target_link_libraries(course_test_result PRIVATE course_warnings)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND UNIX AND NOT APPLE)
  target_link_options(course_test_result PRIVATE LINKER:--as-needed)
endif()
