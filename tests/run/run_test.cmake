# One test of tests/run (see CMakeLists.txt there), chosen by CASE:
#   cmake -DCASE=<case> -DSOURCE=<source tree> -DWORK=<own folder>
#         -DFACTS=<facts file> -DINPUT_SOURCES=<input/ units of every program>
#         [-DPYTHON=...] [-DCOMPILER=...] -P run_test.cmake
# Every case works in WORK, on a copy of the source tree where it needs
# one, and leaves the source tree and its build folders alone.
cmake_minimum_required(VERSION 3.25)

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

# A copy of the source tree as a fresh clone has it: no build folders.
function(copy_tree tree)
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${tree})
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SOURCE} ${SOURCE}/*)
  foreach(entry IN LISTS entries)
    if(NOT entry MATCHES "^(build.*|\\.git)$")
      file(COPY ${SOURCE}/${entry} DESTINATION ${tree})
    endif()
  endforeach()
endfunction()

# run_program(<tree> <input> <argument>...): ./run with that standard
# input; sets status, out and err in the caller.
function(run_program tree input)
  file(WRITE ${WORK}/input.txt "${input}")
  execute_process(COMMAND ${tree}/run ${ARGN}
    INPUT_FILE ${WORK}/input.txt
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status "${status}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect what status_wanted text)
  if(NOT status STREQUAL status_wanted)
    fail("${what}: status ${status}, expected ${status_wanted}\n"
      "standard output:\n${out}\nstandard error:\n${err}")
  endif()
  string(FIND "${out}" "${text}" at)
  if(at EQUAL -1)
    fail("${what}: no \"${text}\" on standard output:\n${out}\nstandard error:\n${err}")
  endif()
endfunction()

# The lines of FACTS: name|folder|files.
file(STRINGS ${FACTS} facts)

set(tree ${WORK}/tree)
set(guard_banner " === C04c ===\n\n scanf() s osetrenim chybnych vstupnich dat\n\n")

if(CASE STREQUAL "fresh")
  # By code, the first run of a fresh clone; then by name and another
  # program, each in the same folder.
  copy_tree(${tree})
  run_program(${tree} "5\n0\n0\n" C04c)
  expect("./run C04c" 0 "${guard_banner} Zadejte cele cislo (0=konec) n = \n n = 5 \n\n")
  if(EXISTS ${tree}/build)
    fail("./run made build/, the maintainers' folder")
  endif()
  run_program(${tree} "" greeting)
  expect("./run greeting after inputguard" 0 "Nazdar Svete\n\n")
  run_program(${tree} "0\n0\n" c04c)
  expect("./run c04c" 0 "${guard_banner}")
  run_program(${tree} "0\n0\n" inputguard)
  expect("./run inputguard" 0 "${guard_banner}")

elseif(CASE STREQUAL "unknown")
  copy_tree(${tree})
  foreach(arguments "nosuch" "C04" "" "greeting;C04c")
    run_program(${tree} "" ${arguments})
    if(NOT status EQUAL 2 OR NOT out STREQUAL "")
      fail("./run ${arguments}: status ${status}, expected 2, and standard output:\n${out}")
    endif()
    foreach(text "Priklady kurzu (kod a program):\n" "\n  C04c  inputguard\n" "\n  C11a  splitreverse\n")
      string(FIND "${err}" "${text}" at)
      if(at EQUAL -1)
        fail("./run ${arguments}: no \"${text}\" in:\n${err}")
      endif()
    endforeach()
  endforeach()
  run_program(${tree} "" nosuch)
  string(FIND "${err}" "Neznam program ani priklad \"nosuch\".\n" at)
  if(NOT at EQUAL 0)
    fail("./run nosuch does not say what it did not know:\n${err}")
  endif()
  if(EXISTS ${tree}/build-run)
    fail("./run built something for a name it does not know")
  endif()

elseif(CASE STREQUAL "status")
  # The program's own status comes back: inputguard ends with 1 once the
  # input has ended. A lesson that does not compile ends with 1 as well,
  # and the compiler's message is shown.
  copy_tree(${tree})
  run_program(${tree} "" inputguard)
  expect("./run inputguard with no input" 1 "Konec vstupnich dat")
  file(APPEND ${tree}/basics/greeting/C01a.cpp "\nthis is no C++\n")
  run_program(${tree} "" greeting)
  string(FIND "${err}" "C01a.cpp" at)
  if(NOT status EQUAL 1 OR at EQUAL -1 OR NOT out STREQUAL "")
    fail("./run greeting that does not compile: status ${status}, expected 1 and the "
      "compiler's message; standard output:\n${out}\nstandard error:\n${err}")
  endif()

elseif(CASE STREQUAL "failed_configure")
  # A maintainer's configure that stopped (GoogleTest missing) leaves the
  # tests switched on in build/; ./run, before and after it, neither minds
  # nor touches it.
  copy_tree(${tree})
  run_program(${tree} "" greeting)
  expect("./run greeting" 0 "Nazdar Svete\n\n")
  execute_process(COMMAND ${CMAKE_COMMAND} --preset default -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
    WORKING_DIRECTORY ${tree} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(status EQUAL 0 OR NOT EXISTS ${tree}/build/CMakeCache.txt)
    fail("the configure without GoogleTest did not fail as it should (status ${status})")
  endif()
  file(SHA256 ${tree}/build/CMakeCache.txt cache_before)
  run_program(${tree} "" greeting)
  expect("./run greeting after a failed configure" 0 "Nazdar Svete\n\n")
  file(SHA256 ${tree}/build/CMakeCache.txt cache_after)
  if(NOT cache_before STREQUAL cache_after)
    fail("./run changed build/CMakeCache.txt")
  endif()

elseif(CASE STREQUAL "terminal")
  copy_tree(${tree})
  execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/terminal.py ${tree} inputguard
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    fail("the dialogue in a terminal failed (above)")
  endif()

elseif(CASE STREQUAL "cmd")
  # run.cmd under wine's cmd.exe, with a stand-in for CMake that answers
  # what the test asks for and records its arguments: the starter passes
  # the name on, ends with the status it is told, and starts the program
  # it is told (a path relative to its folder, with forward slashes, as
  # CMake writes it), passing its status back.
  if(NOT "$ENV{COURSE_LAUNCHER}" MATCHES "wine" OR "$ENV{COURSE_PROGRAM_DIR}" STREQUAL "")
    message("skipped: run.cmd is tried under wine only")
    return()
  endif()
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK}/stub)
  file(COPY ${SOURCE}/run.cmd DESTINATION ${WORK})
  file(COPY $ENV{COURSE_PROGRAM_DIR}/greeting.exe $ENV{COURSE_PROGRAM_DIR}/inputguard.exe
    DESTINATION ${WORK}/build-run/bin)
  file(WRITE ${WORK}/stub/cmake.cmd
    "@echo off\r\necho %*> \"%~dp0arguments.txt\"\r\ntype \"%~dp0answer.txt\"\r\n")
  string(REPLACE "/" "\\" work_native "${WORK}")  # as cmd.exe writes it
  foreach(step "2|nosuch|2|" "1|greeting|1|" "build-run/bin/greeting.exe|greeting|0|Nazdar Svete"
      "build-run/bin/inputguard.exe|C04c|1|Konec vstupnich dat")
    string(REPLACE "|" ";" step "${step}")
    list(GET step 0 answer)
    list(GET step 1 argument)
    list(GET step 2 status_wanted)
    list(GET step 3 text)
    file(WRITE ${WORK}/stub/answer.txt "${answer}\r\n")
    file(WRITE ${WORK}/input.txt "")
    execute_process(COMMAND $ENV{COURSE_LAUNCHER} cmd /c
        "set PATH=Z:${work_native}\\stub;%PATH% & Z:${work_native}\\run.cmd ${argument}"
      # Files, not pipes: a process that wine starts beside the program
      # may hold its output open long after the program has ended.
      INPUT_FILE ${WORK}/input.txt OUTPUT_FILE ${WORK}/out.txt ERROR_FILE ${WORK}/err.txt
      RESULT_VARIABLE status)
    file(READ ${WORK}/out.txt out)
    file(READ ${WORK}/err.txt err)
    string(REPLACE "\r\n" "\n" out "${out}")
    expect("run.cmd ${argument} told ${answer}" ${status_wanted} "${text}")
    file(READ ${WORK}/stub/arguments.txt arguments)
    string(STRIP "${arguments}" arguments)
    set(arguments_wanted "-P \"Z:${work_native}\\cmake\\run.cmake\" -- ${argument}")
    if(NOT arguments STREQUAL arguments_wanted)
      fail("run.cmd ran cmake ${arguments}\nexpected cmake ${arguments_wanted}")
    endif()
  endforeach()

elseif(CASE STREQUAL "table")
  # The README's map lists the programs of the table, in its order, each
  # with its code, main unit and description; .gitignore covers every
  # program built by hand; a description ends with (`vstup`) just where
  # the program reads through vstup.
  include(${SOURCE}/cmake/ProgramTable.cmake)
  course_read_programs(${SOURCE}/programs.txt)
  file(STRINGS ${SOURCE}/README.md map ENCODING UTF-8 REGEX "^\\| `[a-z0-9]+` \\| C[0-9]+[a-z] \\|")
  file(STRINGS ${SOURCE}/.gitignore ignored)
  set(rows)
  foreach(name IN LISTS course_programs)
    set(folder ${course_${name}_folder})
    set(units ${course_${name}_units})
    list(FILTER units INCLUDE REGEX "\\.cpp$")
    list(GET units 0 main)
    set(shows "${course_${name}_shows}")
    set(row "| `${name}` | ${course_${name}_code} | `${folder}/${main}` | ${shows} |")
    string(REPLACE ";" "\\;" row "${row}")  # as file(STRINGS) keeps it in a list
    list(APPEND rows "${row}")
    if(NOT "/${name}" IN_LIST ignored)
      fail(".gitignore does not cover the hand-built /${name}")
    endif()
    set(marked FALSE)
    if(shows MATCHES " \\(`vstup`\\)$")
      set(marked TRUE)
    endif()
    if(course_${name}_vstup AND NOT marked)
      fail("programs.txt: ${name} reads through vstup, and its description does not end with (`vstup`)")
    elseif(NOT course_${name}_vstup AND marked)
      fail("programs.txt: ${name} does not read through vstup, and its description says so")
    endif()
  endforeach()
  if(NOT map STREQUAL rows)
    string(REPLACE ";" "\n" map "${map}")
    string(REPLACE ";" "\n" rows "${rows}")
    fail("the README's map is not the table of programs.txt; it has\n${map}\n"
      "and the table gives\n${rows}")
  endif()
  # Each program's files: its own and, through the headers it includes,
  # those of input/ (two programs, one of each kind).
  foreach(fact IN LISTS facts)
    string(REPLACE "|" ";" fact "${fact}")
    list(GET fact 0 name)
    list(GET fact 2 files)
    set(files_${name} "${files}")
  endforeach()
  foreach(case
      "inputguard|functions/inputguard/C04c.cpp input/konzole.h input/konzole.cpp input/vstup.h input/vstup.cpp input/cislo.h input/cislo.cpp input/platforma.h input/platforma.cpp"
      "splitreverse|modules/splitreverse/C11a.h modules/splitreverse/C11a.cpp modules/splitreverse/C11a_fnc.cpp modules/splitreverse/C11a_io.cpp input/cislo.h input/cislo.cpp")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 wanted)
    if(NOT files_${name} STREQUAL wanted)
      fail("the files of ${name}:\n  ${files_${name}}\nexpected:\n  ${wanted}")
    endif()
  endforeach()
  # The hand-compile lines: one for g++ and one for cl for every program,
  # each the one its sources imply, and no other.
  file(STRINGS ${SOURCE}/README.md written REGEX "^ *(g\\+\\+|cl) [-/]std:?=?c\\+\\+20 ")
  list(TRANSFORM written STRIP)
  string(REPLACE " " ";" input_sources "${INPUT_SOURCES}")
  set(expected)
  foreach(fact IN LISTS facts)
    string(REPLACE "|" ";" fact "${fact}")
    list(GET fact 0 name)
    list(GET fact 2 files)
    # The units it is read from, those every program is built with last.
    string(REPLACE " " ";" sources "${files}")
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(REMOVE_ITEM sources ${input_sources})
    list(APPEND sources ${input_sources})
    list(JOIN sources " " unix)
    string(REPLACE "/" "\\" windows "${unix}")
    list(APPEND expected
      "g++ -std=c++20 -fwrapv -Iinput ${unix} -o ${name}"
      "cl /std:c++20 /EHsc /Iinput ${windows} /Fe${name}.exe")
  endforeach()
  foreach(line IN LISTS expected)
    if(NOT line IN_LIST written)
      fail("the README lacks the line\n    ${line}")
    endif()
  endforeach()
  foreach(line IN LISTS written)
    if(NOT line IN_LIST expected)
      fail("the README has a line no program builds with:\n    ${line}")
    endif()
  endforeach()

elseif(CASE MATCHES "^hand_")
  # Three of the README's g++ lines, one of each kind, as written, with
  # g++ replaced by the compiler under test, in a copy of the tree: a
  # program alone, one with vstup, and the one of several modules.
  copy_tree(${tree})
  file(STRINGS ${SOURCE}/README.md lines REGEX "^ *g\\+\\+ -std=c\\+\\+20 .* -o (greeting|inputguard|splitreverse)$")
  list(TRANSFORM lines STRIP)
  list(REMOVE_DUPLICATES lines)
  list(LENGTH lines count)
  if(NOT count EQUAL 3)
    fail("the README has ${count} of the lines for greeting, inputguard and splitreverse")
  endif()
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    string(REGEX REPLACE "^g\\+\\+" "${COMPILER}" line "${line}")
    separate_arguments(command UNIX_COMMAND "${line}")
    execute_process(COMMAND ${command} WORKING_DIRECTORY ${tree}
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
      fail("${line}\nfailed (${status}):\n${out}${err}")
    endif()
  endforeach()
  if(NOT COMPILER MATCHES "mingw")
    execute_process(COMMAND ${tree}/greeting RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    expect("greeting built by hand" 0 "Nazdar Svete\n\n")
  endif()

else()
  fail("no such case: ${CASE}")
endif()
