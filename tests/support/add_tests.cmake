# Lists the tests of a test program and writes the file that declares them
# to CTest, one test each, reported by course_test_result from the results
# of the program's runs (see course_test in ../CMakeLists.txt):
#
#   cmake -DEXECUTABLE=<test program> -DOUTPUT=<file> -DREPORTER=<course_test_result>
#         -DRESULTS=<results files> -DFIXTURE=<its runs' fixture>
#         -DPROPERTIES=<more test properties> -P add_tests.cmake
#
# A test is named as GoogleTest lists it, <suite>.<test>, with the
# instantiation's prefix and the parameter's name where it has them
# (Inputguard/Dialogue.Run/ZeroFirst).
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${EXECUTABLE} --gtest_list_tests
  RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors TIMEOUT 30)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()

set(tests)
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # "Suite." or "Prefix/Suite.", then "  Test" or "  Name/Parameter",
  # each perhaps followed by a comment (the type or the value).
  if(line MATCHES "^([^ #]+)\\.( *#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ #]+)( *#.*)?$")
    list(APPEND tests "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT tests)
  message(FATAL_ERROR "${EXECUTABLE} lists no tests:\n${listing}")
endif()

set(script "")
foreach(test IN LISTS tests)
  string(APPEND script "add_test([==[${test}]==] [==[${REPORTER}]==] [==[${test}]==]")
  foreach(file IN LISTS RESULTS)
    string(APPEND script " [==[${file}]==]")
  endforeach()
  string(APPEND script ")\n")
endforeach()
list(JOIN tests "]==] [==[" names)
string(APPEND script "set_tests_properties([==[${names}]==] PROPERTIES\n"
  "  FIXTURES_REQUIRED [==[${FIXTURE}]==] SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
foreach(property IN LISTS PROPERTIES)
  string(APPEND script " [==[${property}]==]")
endforeach()
string(APPEND script ")\n")
file(WRITE ${OUTPUT} "${script}")
