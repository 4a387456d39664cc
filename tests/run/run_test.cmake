# One test of tests/run (see CMakeLists.txt there), chosen by CASE:
#   cmake -DCASE=<case> -DSOURCE=<source tree> -DWORK=<own folder>
#         -DFACTS=<facts file> -DINPUT_SOURCES=<input/ units of every program>
#         [-DPYTHON=...] [-DCOMPILER=...] [-DPLATFORM=... -DTOOLCHAIN=...]
#         -P run_test.cmake
# Every case works in WORK, on a copy of the source tree where it needs
# one, and leaves the source tree and its build folders alone.
cmake_minimum_required(VERSION 3.25)

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

# fail_later(<text>...): a failure shown at once, failing the test at its
# end (CMake's SEND_ERROR), so that one run shows every case that failed.
function(fail_later)
  string(JOIN "" text ${ARGN})
  message(SEND_ERROR "${text}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/../support/copy_tree.cmake)

# run_with(<environment> <command>...): the command with those variables
# set (cmake -E env; "" for none), on the standard input written last;
# sets status, out and err where it is called (it is a macro).
macro(run_with environment)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${ARGN}
    INPUT_FILE ${WORK}/input.txt
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endmacro()

# run_program(<tree> <input> <argument>...): ./run with that standard
# input; sets status, out and err in the caller.
function(run_program tree input)
  file(WRITE ${WORK}/input.txt "${input}")
  run_with("" ${tree}/run ${ARGN})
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

# expect_failure(<what> <status> <text shown> <end>): the run ended with
# that status, wrote nothing on standard output, and showed the text (a
# compiler's or CMake's output) on standard error, which ends with <end>:
# what to type, then, last, what went wrong.
function(expect_failure what status_wanted shown end)
  string(FIND "${err}" "${shown}" at)
  string(LENGTH "${err}" length)
  string(LENGTH "${end}" end_length)
  set(err_end "")
  if(length GREATER_EQUAL end_length)
    math(EXPR from "${length} - ${end_length}")
    string(SUBSTRING "${err}" ${from} -1 err_end)
  endif()
  if(NOT status EQUAL status_wanted OR at EQUAL -1 OR NOT err_end STREQUAL end OR NOT out STREQUAL "")
    fail("${what}: status ${status}, expected ${status_wanted}, with ${shown} "
      "shown and at the end\n${end}standard output:\n${out}\nstandard error:\n${err}")
  endif()
endfunction()

# The faults of tests/check/faults.json, each an edit of a lesson: sets
# <out-var> to their names and fault_<name>_<field> for the fields kind,
# program, file, input, line, status and native ("" where the entry has none).
function(read_faults out)
  file(READ ${SOURCE}/tests/check/faults.json json)
  string(JSON count LENGTH "${json}")
  math(EXPR last "${count} - 1")
  set(names)
  foreach(i RANGE ${last})
    string(JSON name GET "${json}" ${i} name)
    list(APPEND names ${name})
    foreach(field kind program file input line status native)
      string(JSON value ERROR_VARIABLE missing GET "${json}" ${i} ${field})
      if(missing)
        set(value "")
      endif()
      set(fault_${name}_${field} "${value}" PARENT_SCOPE)
    endforeach()
    string(JSON edits GET "${json}" ${i} edits)
    set(fault_${name}_edits "${edits}" PARENT_SCOPE)
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# edit_lesson(<tree> <fault>): the fault's edits, in order, each as typed:
# in the first line that holds its text, the last occurrence of its part
# in that text (where the part is empty, the place after the text)
# becomes what was typed. The first occurrence of a text (a text is one
# line) is in the first line that holds it.
function(edit_lesson tree fault)
  set(path ${tree}/${fault_${fault}_file})
  file(READ ${path} content)
  string(JSON count LENGTH "${fault_${fault}_edits}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    foreach(field text part typed)
      string(JSON ${field} GET "${fault_${fault}_edits}" ${i} ${field})
    endforeach()
    string(FIND "${content}" "${text}" at)
    if(at EQUAL -1)
      fail("${fault}: ${fault_${fault}_file} has no \"${text}\"")
    endif()
    string(LENGTH "${part}" part_length)
    if(part_length EQUAL 0)
      string(LENGTH "${text}" in_text)
    else()
      string(FIND "${text}" "${part}" in_text REVERSE)
    endif()
    math(EXPR from "${at} + ${in_text}")
    math(EXPR rest "${from} + ${part_length}")
    string(SUBSTRING "${content}" 0 ${from} before)
    string(SUBSTRING "${content}" ${rest} -1 after)
    set(content "${before}${typed}${after}")
  endforeach()
  file(WRITE ${path} "${content}")
endfunction()

# What the Czech line says of each kind of fault.
set(checked_kind_index "(cteni|zapis|pristup) (za koncem|pred zacatkem) (pole|bloku)")
set(checked_kind_freed "(cteni|zapis do) uvolnene pameti")
set(checked_kind_doublefree "druhe uvolneni tehoz bloku")
set(checked_kind_badfree "uvolneni ciziho ukazatele")
set(checked_kind_null "(cteni|zapis) pres nulovy ukazatel")
set(checked_kind_wild "(cteni|zapis) pres neplatny ukazatel")
set(checked_kind_divide "celociselne deleni nulou")
set(checked_kind_shift "posun o ")
set(checked_kind_recursion "prilis hluboka rekurze")
set(checked_kind_leak "neuvolnena pamet: [0-9]+ B pridelenych")
set(checked_kind_overflow "preteceni typu int")

# expect_checked_line(<fault>): standard error of the run ends with
# "Kontrola: " and the text of the fault's kind at the fault's line.
function(expect_checked_line fault)
  cmake_path(GET fault_${fault}_file FILENAME file)
  set(kind ${fault_${fault}_kind})
  set(place "na radku ${fault_${fault}_line} souboru ${file}")
  if(NOT err MATCHES "\nKontrola: (${checked_kind_${kind}})[^\n]* ${place}[^\n]*\n$")
    fail_later("${fault}: standard error does not end with the line of a fault of the kind ${kind} ${place}:\n${err}")
  endif()
endfunction()

# What run, run.cmd and run.cmake say, last, when CMake or a compiler is
# not installed.
string(CONCAT missing_cmake
  "Jak nainstalovat CMake a prekladac C++, popisuje cast \"Prvni kroky\" v souboru README.md.\n"
  "Chybi CMake: prikaz cmake se nenasel.\n")
set(missing_help_compiler "Jak nainstalovat prekladac C++, popisuje cast \"Prvni kroky\" v souboru README.md.\n")
set(missing_compiler "CMake nenasel prekladac C++, program greeting nejde prelozit.\n")

# The lines of FACTS: name|folder|files.
file(STRINGS ${FACTS} facts)

set(tree ${WORK}/tree)
set(guard_banner " === C04c ===\n\n scanf() s osetrenim chybnych vstupnich dat\n\n")

if(CASE STREQUAL "fresh")
  # By code, the first run of a fresh clone; then by name, in any case,
  # and other programs, each in the same folder.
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
  run_program(${tree} "0\n0\n" INPUTGUARD)
  expect("./run INPUTGUARD" 0 "${guard_banner}")
  # A name that begins another name is that program, whichever ran before.
  foreach(step "heapreverseout|C06l" "heapreverse|C06k")
    string(REPLACE "|" ";" step "${step}")
    list(GET step 0 program)
    list(GET step 1 code)
    run_program(${tree} "1\n5\n" ${program})
    expect("./run ${program}" 0 " === ${code} ===\n")
  endforeach()

elseif(CASE STREQUAL "unknown")
  # Status 2 and the list of the programs, then what to type, then, last,
  # what was wrong: the line that must stay on the screen.
  copy_tree(${tree})
  set(type_line "Napiste jmeno nebo kod, napriklad: ${tree}/run inputguard nebo ${tree}/run C04c\n")
  # The list ends with the table's last program.
  include(${SOURCE}/cmake/ProgramTable.cmake)
  course_read_programs(${SOURCE}/programs.txt)
  list(GET course_programs -1 final)
  set(final_line "\n  ${course_${final}_code}  ${final}\n")
  foreach(case
      "Neznam program ani priklad \"nosuch\".|nosuch"
      "Neznam program ani priklad \"C04\".|C04"
      "Neznam program ani priklad \"heaprev\".|heaprev"
      "Neznam program ani priklad \"inputguard2\".|inputguard2"
      "Chybi jmeno programu nebo kod prikladu.|"
      "Zadejte jen jeden program\; zadali jste 2.|greeting|C04c")
    string(REPLACE "|" ";" case "${case}")
    list(POP_FRONT case last)
    run_program(${tree} "" ${case})
    if(NOT status EQUAL 2 OR NOT out STREQUAL "")
      fail("./run ${case}: status ${status}, expected 2, and standard output:\n${out}")
    endif()
    foreach(text "Priklady kurzu (kod a program):\n" "\n  C04c  inputguard\n"
        "${final_line}${type_line}${last}\n")
      string(FIND "${err}" "${text}" at)
      if(at EQUAL -1)
        fail("./run ${case}: no \"${text}\" in:\n${err}")
      endif()
    endforeach()
    string(LENGTH "${err}" length)
    string(LENGTH "${last}\n" last_length)
    math(EXPR at "${length} - ${last_length}")
    string(SUBSTRING "${err}" ${at} -1 end)
    if(NOT end STREQUAL "${last}\n")
      fail("./run ${case} does not end with \"${last}\":\n${err}")
    endif()
  endforeach()
  if(EXISTS ${tree}/build-run)
    fail("./run built something for a name it does not know")
  endif()

elseif(CASE STREQUAL "status")
  # The program's own status comes back: inputguard ends with 1 once the
  # input has ended. A lesson that does not compile ends with 1: the
  # compiler's output, then what to type, then, last, what went wrong.
  copy_tree(${tree})
  run_program(${tree} "" inputguard)
  expect("./run inputguard with no input" 1 "Konec vstupnich dat")
  file(APPEND ${tree}/basics/greeting/C01a.cpp "\nthis is no C++\n")
  run_with("" ${tree}/run greeting)
  string(CONCAT end "Opravte chyby a spustte znovu: ${tree}/run greeting\n"
    "Program greeting nejde prelozit; chyby vypsal prekladac vyse.\n")
  expect_failure("./run greeting with an error in C01a.cpp" 1 C01a.cpp "${end}")

elseif(CASE STREQUAL "missing")
  # What is not installed ends with 2 and says what to install and where
  # the README tells how: CMake, with sh started by its full path and a
  # PATH that holds only what run needs but cmake; a compiler, on a PATH
  # of CMake and a build tool only, or where CXX points to none; the
  # build tool, on a PATH of CMake only. A program that is there and is
  # no compiler is any other failure (1). The next run finds all anew.
  copy_tree(${tree})
  find_program(sh sh REQUIRED)
  find_program(dirname dirname REQUIRED)
  find_program(ninja NAMES ninja ninja-build make REQUIRED)
  foreach(tools "dirname" "dirname|cmake" "dirname|cmake|ninja")
    string(REPLACE "|" ";" tools "${tools}")
    list(JOIN tools "-" folder)
    set(folder ${WORK}/path-${folder})
    file(MAKE_DIRECTORY ${folder})
    foreach(tool IN LISTS tools)
      if(tool STREQUAL "cmake")
        file(CREATE_LINK ${CMAKE_COMMAND} ${folder}/cmake SYMBOLIC)
      else()
        cmake_path(GET ${tool} FILENAME name)
        file(CREATE_LINK ${${tool}} ${folder}/${name} SYMBOLIC)
      endif()
    endforeach()
  endforeach()
  set(again "Pak spustte znovu: ${tree}/run greeting\n")
  set(no_compiler "${missing_help_compiler}${again}${missing_compiler}")
  file(WRITE ${WORK}/input.txt "")
  foreach(case
      "PATH=${WORK}/path-dirname|2|${missing_cmake}"
      "PATH=${WORK}/path-dirname-cmake|2|Jak nainstalovat nastroj pro preklad (make nebo Ninja), popisuje cast \"Prvni kroky\" v souboru README.md.\n${again}CMake nenasel nastroj pro preklad (make nebo Ninja), program greeting nejde prelozit.\n"
      "PATH=${WORK}/path-dirname-cmake-ninja|2|${no_compiler}"
      "CXX=${WORK}/no-such-compiler|2|${no_compiler}"
      "CXX=${CMAKE_COMMAND}|1|Opravte chyby a spustte znovu: ${tree}/run greeting\nCMake nepripravil preklad programu greeting\; duvod vypsal vyse.\n")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 environment)
    list(GET case 1 status_wanted)
    list(GET case 2 end)
    run_with("${environment}" ${sh} ${tree}/run greeting)
    expect_failure("./run greeting with ${environment}" ${status_wanted} "" "${end}")
  endforeach()
  if(NOT err MATCHES "CMake Error")
    fail("./run greeting with CXX=${CMAKE_COMMAND} did not show CMake's output:\n${err}")
  endif()
  run_program(${tree} "" greeting)
  expect("./run greeting after what was missing" 0 "Nazdar Svete\n\n")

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

elseif(CASE STREQUAL "crlf")
  # A checkout with core.autocrlf=true, as Git for Windows makes one: the
  # tree as it stands (committed or not) is committed in a copy, which is
  # cloned that way; ./run and sh ./run start a program there, and run.cmd
  # has CR LF line ends.
  if(NOT GIT)
    message("skipped: no git")
    return()
  endif()
  copy_tree(${WORK}/copy)
  set(git ${GIT} -c core.autocrlf=false -c user.name=course -c user.email=course@localhost)
  foreach(step "init -q" "add -A" "commit -q -m tree")
    separate_arguments(step)
    execute_process(COMMAND ${git} ${step} WORKING_DIRECTORY ${WORK}/copy
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
      fail("git ${step} in the copy failed (${status}):\n${out}${err}")
    endif()
  endforeach()
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${GIT} -c core.autocrlf=true clone -q ${WORK}/copy ${tree}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    fail("git clone with core.autocrlf=true failed (${status}):\n${out}${err}")
  endif()
  run_program(${tree} "5\n0\n0\n" C04c)
  expect("./run C04c in a checkout with CR LF" 0 "${guard_banner} Zadejte cele cislo (0=konec) n = \n n = 5 \n\n")
  file(WRITE ${WORK}/input.txt "5\n0\n0\n")
  execute_process(COMMAND sh ./run C04c WORKING_DIRECTORY ${tree} INPUT_FILE ${WORK}/input.txt
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect("sh ./run C04c in a checkout with CR LF" 0 "${guard_banner} Zadejte cele cislo (0=konec) n = \n n = 5 \n\n")
  # Its bytes (file(READ) as text would drop the CRs), one by one.
  file(READ ${tree}/run.cmd starter HEX)
  string(REGEX REPLACE "(..)" "\\1 " bytes "${starter}")
  string(REPLACE "0d 0a " "" bare "${bytes}")
  if(bare MATCHES "(^| )0a " OR bare STREQUAL bytes)
    fail("run.cmd has bare LF line ends in a checkout with core.autocrlf=true")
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
  # CMake writes it), passing its status back; with no CMake at all, it
  # says what to install, as run does.
  if(NOT "$ENV{COURSE_LAUNCHER}" MATCHES "wine" OR "$ENV{COURSE_PROGRAM_DIR}" STREQUAL "")
    message("skipped: run.cmd is tried under wine only")
    return()
  endif()
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK}/stub)
  file(COPY ${SOURCE}/run.cmd DESTINATION ${WORK})
  file(COPY $ENV{COURSE_PROGRAM_DIR}/greeting.exe $ENV{COURSE_PROGRAM_DIR}/inputguard.exe
    DESTINATION ${WORK}/build-run/bin)
  # (The redirection first: in "echo %*> file" a last argument 1 would be
  # taken as the handle to redirect.)
  file(WRITE ${WORK}/stub/cmake.cmd
    "@echo off\r\n> \"%~dp0arguments.txt\" echo %*\r\ntype \"%~dp0answer.txt\"\r\n")
  string(REPLACE "/" "\\" work_native "${WORK}")  # as cmd.exe writes it
  # run_cmd(<PATH> <arguments>): run.cmd with those arguments, that PATH
  # and no input; sets status, out and err (with LF line ends).
  function(run_cmd path arguments)
    file(WRITE ${WORK}/input.txt "")
    execute_process(COMMAND $ENV{COURSE_LAUNCHER} cmd /c
        "set PATH=${path} & Z:${work_native}\\run.cmd ${arguments}"
      # Files, not pipes: a process that wine starts beside the program
      # may hold its output open long after the program has ended.
      INPUT_FILE ${WORK}/input.txt OUTPUT_FILE ${WORK}/out.txt ERROR_FILE ${WORK}/err.txt
      RESULT_VARIABLE status)
    file(READ ${WORK}/out.txt out)
    file(READ ${WORK}/err.txt err)
    string(REPLACE "\r\n" "\n" out "${out}")
    string(REPLACE "\r\n" "\n" err "${err}")
    set(status "${status}" PARENT_SCOPE)
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
  endfunction()
  # A checked run: the program's status is passed on to the second call,
  # which shows the checks' reports, and comes back.
  foreach(step "2|nosuch|2|" "1|greeting|1|" "build-run/bin/greeting.exe|greeting|0|Nazdar Svete"
      "build-run/bin/inputguard.exe|C04c|1|Konec vstupnich dat"
      "build-run/bin/inputguard.exe|--kontrola C04c|1|Konec vstupnich dat")
    string(REPLACE "|" ";" step "${step}")
    list(GET step 0 answer)
    list(GET step 1 argument)
    list(GET step 2 status_wanted)
    list(GET step 3 text)
    file(WRITE ${WORK}/stub/answer.txt "${answer}\r\n")
    run_cmd("Z:${work_native}\\stub;%PATH%" "${argument}")
    expect("run.cmd ${argument} told ${answer}" ${status_wanted} "${text}")
    file(READ ${WORK}/stub/arguments.txt arguments)
    string(STRIP "${arguments}" arguments)
    set(arguments_wanted "-P \"Z:${work_native}\\cmake\\run.cmake\" -- ${argument}")
    if(argument MATCHES "^--kontrola ")
      set(arguments_wanted "-P \"Z:${work_native}\\cmake\\run.cmake\" -- --checked-report ${status_wanted}")
    endif()
    if(NOT arguments STREQUAL arguments_wanted)
      fail("run.cmd ran cmake ${arguments}\nexpected cmake ${arguments_wanted}")
    endif()
  endforeach()
  # With no cmake on the PATH: what run says, and status 2.
  run_cmd("C:\\windows\\system32;C:\\windows" greeting)
  if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT err STREQUAL missing_cmake)
    fail("run.cmd greeting with no cmake: status ${status}, expected 2, standard output:\n"
      "${out}\nstandard error:\n${err}\nexpected:\n${missing_cmake}")
  endif()

elseif(CASE MATCHES "^checked_(gcc|clang)$")
  # ./run --kontrola with COMPILER, on each fault of tests/check/faults.json
  # that can happen natively, in a copy of the tree: the sanitizers' report, then last the
  # Czech line with the kind and the lesson's line; a note (a leak, a wrap)
  # leaves the program's output and status as they are.
  copy_tree(${tree})
  read_faults(names)
  set(ENV{CXX} ${COMPILER})
  foreach(fault IN LISTS names)
    if(NOT fault_${fault}_native STREQUAL "")
      continue()
    endif()
    edit_lesson(${tree} ${fault})
    set(program ${fault_${fault}_program})
    run_program(${tree} "${fault_${fault}_input}" --kontrola ${program})
    expect_checked_line(${fault})
    if(fault_${fault}_status STREQUAL "")
      if(status EQUAL 0 OR NOT err MATCHES "ERROR: AddressSanitizer|runtime error: ")
        fail_later("${fault}: status ${status} and no sanitizer's report before the line:\n${err}")
      endif()
    else()
      # The status of the fault, the same output as the lesson's own build.
      set(checked_status "${status}")
      set(checked_out "${out}")
      run_program(${tree} "${fault_${fault}_input}" ${program})
      if(NOT checked_out STREQUAL out OR NOT checked_status EQUAL fault_${fault}_status)
        fail_later("${fault}: the checked run's status is ${checked_status}, expected "
          "${fault_${fault}_status}, and its output\n${checked_out}\nthe plain build's\n${out}")
      endif()
    endif()
    file(COPY_FILE ${SOURCE}/${fault_${fault}_file} ${tree}/${fault_${fault}_file})
  endforeach()

elseif(CASE STREQUAL "checked_reports")
  # What the line after a checked run says, for reports of other platforms
  # (tests/check/native/reports/<report>.txt: Visual Studio's paths, an
  # error inside input/, the notes: a leak is named only after status 0),
# and for a trap, which leaves no report:
  # standard error is the report, then the lines expected, and nothing else.
  # Each row: report|program|mode|status|lines (\n between them).
  file(REMOVE_RECURSE ${tree})
  file(COPY ${SOURCE}/cmake ${SOURCE}/programs.txt DESTINATION ${tree})
  set(reports ${tree}/build-kontrola/reports)
  foreach(case
      "windows|heapreverse|msvc|1|Kontrola: cteni za koncem bloku pameti z radku 55 (index 3, blok ma 3 prvky) na radku 92 souboru C06k.cpp"
      "windowsnull|reversal|msvc|1|Kontrola: zapis pres nulovy ukazatel na radku 12 souboru 06a.cpp"
      "library|reversal|sanitizers|1|Kontrola: posun o zaporny pocet bitu (-3) na radku 30 souboru 06a.cpp"
      "notes|heapreverse|sanitizers|0|Kontrola: preteceni typu int na radku 80 souboru C06k.cpp: vysledek se zalomil\nKontrola: neuvolnena pamet: 12 B pridelenych na radku 55 souboru C06k.cpp, celkem 16 B v 2 blocich"
      "notes|heapreverse|sanitizers|1|Kontrola: preteceni typu int na radku 80 souboru C06k.cpp: vysledek se zalomil"
      "|reversal|traps|132|Kontrola: program zastavila kontrola nedefinovaneho chovani (napriklad deleni nulou, posun nebo index mimo pole). Kde to bylo, tady kontrola neumi rict."
      "|reversal|traps|1|"
      "|reversal|sanitizers|132|")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 report)
    list(GET case 1 program)
    list(GET case 2 mode)
    list(GET case 3 status)
    list(GET case 4 wanted)
    file(REMOVE_RECURSE ${reports})
    file(MAKE_DIRECTORY ${reports})
    file(WRITE ${tree}/build-kontrola/CMakeCache.txt
      "COURSE_RUN_PROGRAM:UNINITIALIZED=${program}\nCOURSE_CHECKED_MODE:STRING=${mode}\n")
    set(shown "")
    if(report)
      file(READ ${SOURCE}/tests/check/native/reports/${report}.txt shown)
      file(WRITE ${reports}/asan.1 "${shown}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -P ${tree}/cmake/run.cmake -- --checked-report ${status}
      RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    # The report as it was written, less its last line ends, then the lines.
    string(REGEX REPLACE "\n+$" "" shown "${shown}")
    set(expected "")
    foreach(part IN ITEMS "${shown}" "${wanted}")
      if(NOT part STREQUAL "")
        string(APPEND expected "${part}\n")
      endif()
    endforeach()
    if(NOT code EQUAL 0 OR NOT err STREQUAL expected)
      fail_later("after the report ${report} (${program}, ${mode}, status ${status}), "
        "standard error is\n${err}expected\n${expected}")
    endif()
  endforeach()

elseif(CASE MATCHES "^checked_(musl|windows)$")
  # The checked build where the compiler has its checks only as traps
  # (TOOLCHAIN: musl, where PLATFORM is musl, or MinGW-w64 under wine, where
  # PLATFORM is windows), on the faults that a trap catches: the program
  # ends with the trap, and the Czech line says so. For Windows the steps
  # of run.cmd are taken one by one, for sh cannot start the program.
  if(NOT "$ENV{COURSE_PLATFORM}" STREQUAL PLATFORM)
    message("skipped: the checks as traps are tried where the tests run for ${PLATFORM}")
    return()
  endif()
  set(launcher "$ENV{COURSE_LAUNCHER}")
  # Without its debugger, which wine starts on a trap: with it, wine ends
  # now and then with status 0 instead of the trap's.
  set(ENV{WINEDLLOVERRIDES} "winedbg.exe=d")
  copy_tree(${tree})
  read_faults(names)
  set(trap_line "(^|\n)Kontrola: program zastavila kontrola nedefinovaneho chovani[^\n]*\n$")
  set(ENV{CMAKE_TOOLCHAIN_FILE} ${TOOLCHAIN})  # for the first configure of build-kontrola
  foreach(fault stackread staticread negativeindex nullwrite divide shift)
    edit_lesson(${tree} ${fault})
    set(input "${fault_${fault}_input}")
    if(PLATFORM STREQUAL "windows")
      execute_process(COMMAND ${CMAKE_COMMAND} -P ${tree}/cmake/run.cmake -- --kontrola ${fault_${fault}_program}
        RESULT_VARIABLE status OUTPUT_VARIABLE program ERROR_VARIABLE err)
      string(STRIP "${program}" program)
      if(NOT EXISTS ${tree}/${program})
        fail("${fault}: run.cmake --kontrola built no program (${program}):\n${err}")
      endif()
      file(WRITE ${WORK}/input.txt "${input}")
      execute_process(COMMAND ${launcher} ${tree}/${program} INPUT_FILE ${WORK}/input.txt
        OUTPUT_FILE ${WORK}/out.txt ERROR_FILE ${WORK}/err.txt RESULT_VARIABLE status)
      execute_process(COMMAND ${CMAKE_COMMAND} -P ${tree}/cmake/run.cmake -- --checked-report ${status}
        ERROR_VARIABLE err)
    else()
      run_program(${tree} "${input}" --kontrola ${fault_${fault}_program})
    endif()
    if(NOT err MATCHES "${trap_line}")
      fail_later("${fault}: status ${status}, and standard error does not end with the line of a trap:\n${err}")
    endif()
    file(COPY_FILE ${SOURCE}/${fault_${fault}_file} ${tree}/${fault_${fault}_file})
  endforeach()
  file(STRINGS ${tree}/build-kontrola/CMakeCache.txt mode REGEX "^COURSE_CHECKED_MODE:")
  if(NOT mode MATCHES "=traps$")
    fail("the checked build with ${TOOLCHAIN} is not the one with traps: ${mode}")
  endif()

elseif(CASE STREQUAL "table")
  # The README's lists of the programs and .gitignore's are what
  # cmake/readme.cmake writes from the table.
  execute_process(COMMAND ${CMAKE_COMMAND} -DCHECK=ON -P ${SOURCE}/cmake/readme.cmake
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    fail("cmake/readme.cmake finds the README or .gitignore not as the table gives them:\n${out}${err}")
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
      "inputguard|functions/inputguard/C04c.cpp input/konzole.h input/konzole.cpp input/vstup.h input/vstup.cpp input/cislo.h input/cislo.cpp input/platforma.h input/platforma_vstup.cpp input/platforma_vystup.cpp input/zaznam.h"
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
