# The test adding.program (see CMakeLists.txt here):
#   cmake -DSOURCE=<source tree> -DWORK=<own folder> -DGENERATOR=<generator>
#         -P adding_test.cmake
# Works in a copy of the source tree as a fresh clone has it and leaves the
# source tree alone.
cmake_minimum_required(VERSION 3.25)

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

# run(<what> <command>...): the command in the copy; fails the test with its
# output where it fails. Its output stays in out.
function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${tree}
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT status EQUAL 0)
    fail("${what} failed (${status}):\n${log}")
  endif()
  set(out "${log}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/../support/copy_tree.cmake)
set(tree ${WORK}/tree)
file(REMOVE_RECURSE ${WORK})
copy_tree(${tree})

# The row, the folder and the dialogue tests: all that adding takes.
file(APPEND ${tree}/programs.txt
  "addvstup | C12a | extra/addvstup | C12a.cpp | - | součet dvou čísel přečtených funkcí `nextInt`\n")
file(WRITE ${tree}/extra/addvstup/C12a.cpp [=[
// Pridany program: soucet dvou cisel prectenych kontrolovanym ctenim

#include <cstdio>

#include "vstup.h"

int main(int argc, char *argv[])
{
    int a = 0;
    int b = 0;
    std::printf("=== C12a ===\n\na = ");
    if (!nextInt(&a))
        return 1;
    std::printf("b = ");
    if (!nextInt(&b))
        return 1;
    std::printf("a + b = %d\n", a + b);
    return 0;
}
]=])
file(WRITE ${tree}/tests/basics/addvstup_test.cpp [=[
// The program added by the test adding.program.

#include "dialogue.h"

namespace addvstup_test {

const course::DialogueCase kCases[] = {
    {"Sum", "addvstup", "2\n3\n", "=== C12a ===\n\na = b = a + b = 5\n", 0},
    {"NotANumber", "addvstup", "x\n", "=== C12a ===\n\na = ", 1},
};

INSTANTIATE_TEST_SUITE_P(Addvstup, Dialogue, testing::ValuesIn(kCases), course::caseName);

}  // namespace addvstup_test
]=])
file(APPEND ${tree}/tests/basics/CMakeLists.txt
  "course_test(programs_test SOURCES addvstup_test.cpp PROGRAMS addvstup)\n")
run("cmake -P cmake/readme.cmake" ${CMAKE_COMMAND} -P cmake/readme.cmake)

# The README and .gitignore list it, with its mark.
file(READ ${tree}/README.md readme)
foreach(line
    "| `addvstup` | C12a | `extra/addvstup/C12a.cpp` | součet dvou čísel přečtených funkcí `nextInt` (`vstup`) |"
    "    g++ -std=c++20 -fwrapv -Iinput extra/addvstup/C12a.cpp input/vstup.cpp ")
  string(FIND "${readme}" "${line}" at)
  if(at EQUAL -1)
    fail("the README does not have\n  ${line}")
  endif()
endforeach()
file(STRINGS ${tree}/.gitignore ignored)
if(NOT "/addvstup" IN_LIST ignored)
  fail(".gitignore does not cover the hand-built /addvstup")
endif()

# ./run builds and starts it.
file(WRITE ${WORK}/input.txt "2\n3\n")
execute_process(COMMAND ${tree}/run C12a WORKING_DIRECTORY ${tree} INPUT_FILE ${WORK}/input.txt
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out STREQUAL "=== C12a ===\n\na = b = a + b = 5\n")
  fail("./run C12a ended with ${status}:\n${out}${err}")
endif()

# The page's table has it (the web page's configure writes it).
run("the web page's configure" ${CMAKE_COMMAND} -S . -B build-web -G ${GENERATOR} -DCOURSE_TESTS=OFF
  -DCOURSE_WEB=ON)
file(READ ${tree}/build-web/web/programs.json programs)
string(FIND "${programs}" "\"program\": \"addvstup\", \"code\": \"C12a\"" at)
if(at EQUAL -1)
  fail("the page's table has no addvstup:\n${programs}")
endif()

# The whole suite of the copy, but for this test, which would start again.
run("the copy's configure" ${CMAKE_COMMAND} --preset default -G ${GENERATOR})
run("the copy's build" ${CMAKE_COMMAND} --build --preset default)
run("the copy's suite" ${CMAKE_COMMAND} -E env ctest --preset default -LE tree)
string(REGEX MATCH "[0-9]+% tests passed[^\n]*" passed "${out}")
string(FIND "${out}" "Addvstup/Dialogue.Run/Sum" at)
if(at EQUAL -1)
  fail("the copy's suite ran no test of addvstup:\n${out}")
endif()
message(STATUS "the copy with addvstup: ${passed}")
