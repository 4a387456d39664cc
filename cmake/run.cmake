# Builds one program of the course and tells the starter (run for sh,
# run.cmd for cmd.exe and PowerShell) what to start:
#
#   cmake -P cmake/run.cmake -- [--kontrola] <program or example code>
#   cmake -P cmake/run.cmake -- --checked-report <status>
#
# The program is configured alone, in build-run/ with settings of its own,
# so that nothing configured in build/ can break it; with --kontrola, in
# build-kontrola/ as the checked build (CheckedBuild.cmake), whose
# sanitizers write their reports into build-kontrola/reports/. After a
# checked run the starter calls it again with the program's status
# (--checked-report): it shows the reports and names the error in Czech
# (checked/report.cmake). Standard output gets one line: the path of the
# built program, relative to the project's folder, or the status the
# starter ends with (1: the build failed, 2: no such program, or no
# compiler or build tool installed). cmake -P can end only with 0 or 1,
# and cmd.exe cannot see that status behind for /f, so the status travels
# on that line. The path is relative because cmd.exe would read the
# letters of a whole path outside ASCII (a user's folder named with
# diacritics) in another code page.
# Everything for the student goes to standard error, without diacritics,
# like the programs' own texts, so that every terminal shows it (cmd.exe
# too). The environment variable COURSE_RUN_STARTER is the command the
# student typed to start it (run, cmd.exe's, when it is not set), for the
# messages that say what to type.
cmake_minimum_required(VERSION 3.25)

# The programs, their codes and folders: the table programs.txt.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTable.cmake)
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH root)
course_read_programs(${root}/programs.txt)

include(${CMAKE_CURRENT_LIST_DIR}/checked/report.cmake)

# The one line for the starter.
function(course_run_answer line)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${line}")
endfunction()

# course_run_missing(<configure's output> <out-var>): what CMake's output
# says is not installed, in Czech ("prekladac C++"), or "" for any other
# failure (a compiler that is there and fails, an error in a build file).
# CMake says it in its own words, those of CMake 3.25 here; where another
# version words them otherwise, the failure is told as any other (status
# 1), with CMake's output above.
function(course_run_missing log out)
  set(what "")
  # None on the PATH; none where CXX or CMAKE_CXX_COMPILER points; no
  # Visual Studio for its generator.
  set(no_compiler "No CMAKE_CXX_COMPILER could be found"
    "Could not find compiler set in environment variable CXX"
    "is not a full path (to an existing compiler tool|and was not found in the PATH)"
    "could not find any instance of Visual Studio")
  list(JOIN no_compiler "|" no_compiler)
  if(log MATCHES "${no_compiler}")
    set(what "prekladac C++")
  elseif(log MATCHES "unable to find a build program corresponding to")
    # On Windows the tool comes with the compiler (Visual Studio, MinGW).
    if(CMAKE_HOST_WIN32)
      set(what "prekladac C++")
    else()
      set(what "nastroj pro preklad (make nebo Ninja)")
    endif()
  endif()
  set(${out} "${what}" PARENT_SCOPE)
endfunction()

# The arguments after "--".
set(args)
set(seen_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 1 ${last})
  if(seen_separator)
    list(APPEND args "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(seen_separator TRUE)
  endif()
endforeach()

set(config RelWithDebInfo)
set(checked_binary ${root}/build-kontrola)
set(reports ${checked_binary}/reports)

# After a checked run: what its reports say, for the program asked for.
list(POP_FRONT args option)
if(option STREQUAL "--checked-report")
  file(STRINGS ${checked_binary}/CMakeCache.txt cache
    REGEX "^COURSE_(RUN_PROGRAM|CHECKED_MODE):[A-Z]+=")
  string(REGEX REPLACE ".*COURSE_RUN_PROGRAM:[A-Z]+=([^;]*).*" "\\1" name "${cache}")
  string(REGEX REPLACE ".*COURSE_CHECKED_MODE:[A-Z]+=([^;]*).*" "\\1" mode "${cache}")
  course_checked_report(${reports} ${course_${name}_folder} ${mode} "${args}")
  return()
endif()
set(checked FALSE)
if(option STREQUAL "--kontrola")
  set(checked TRUE)
elseif(DEFINED option)
  list(PREPEND args "${option}")
endif()

# The program asked for, by its name or its example code, in any case.
set(name)
list(LENGTH args count)
if(count EQUAL 1)
  string(TOLOWER "${args}" wanted)
  foreach(entry IN LISTS course_programs)
    string(TOLOWER "${course_${entry}_code}" entry_code)
    if(wanted STREQUAL entry OR wanted STREQUAL entry_code)
      set(name ${entry})
    endif()
  endforeach()
endif()
# What the student types to start a program.
set(starter "$ENV{COURSE_RUN_STARTER}")
if(starter STREQUAL "")
  set(starter run)
endif()
if(checked)
  set(again "${starter} --kontrola ${name}")
else()
  set(again "${starter} ${name}")
endif()

# The messages end with the line that says what went wrong, so that it is
# on the screen even when the lines above it (the list of the programs, a
# compiler's output) are more than a terminal holds; the line above it says
# what to type.
if(NOT name)
  set(text "Priklady kurzu (kod a program):\n")
  foreach(entry IN LISTS course_programs)
    string(APPEND text "  ${course_${entry}_code}  ${entry}\n")
  endforeach()
  string(APPEND text "Napiste jmeno nebo kod, napriklad: "
    "${starter} inputguard nebo ${starter} C04c\n")
  if(count EQUAL 0)
    string(APPEND text "Chybi jmeno programu nebo kod prikladu.")
  elseif(count EQUAL 1)
    string(APPEND text "Neznam program ani priklad \"${args}\".")
  else()
    string(APPEND text "Zadejte jen jeden program; zadali jste ${count}.")
  endif()
  message(NOTICE "${text}")
  course_run_answer(2)
  return()
endif()

set(source ${root}/cmake/run)
set(binary ${root}/build-run)
if(checked)
  set(binary ${checked_binary})
endif()
set(answer_file ${binary}/program-${config}.txt)

# Configured already for this program: the build tool re-runs CMake itself
# when a build file has changed.
set(configured FALSE)
if(EXISTS ${answer_file} AND EXISTS ${binary}/CMakeCache.txt)
  file(STRINGS ${binary}/CMakeCache.txt chosen REGEX "^COURSE_RUN_PROGRAM:[A-Z]+=${name}$")
  if(chosen)
    file(READ ${answer_file} program)
    set(configured TRUE)
  endif()
endif()

if(NOT configured)
  set(configure_args -S ${source} -B ${binary}
    -DCMAKE_BUILD_TYPE=${config} -DCOURSE_RUN_PROGRAM=${name}
    # CMake's test of the compiler's ABI is a whole extra compile and link
    # that a program of one source needs nothing of; skipping it keeps the
    # first run within a second (the build itself shows a broken compiler).
    -DCMAKE_CXX_ABI_COMPILED=TRUE)
  if(checked)
    list(APPEND configure_args -DCOURSE_CHECKED=ON -DCOURSE_CHECKED_LOG=${reports})
  endif()
  # The generator is chosen once, by the first configure of the folder:
  # Ninja where it is, with MinGW its makefiles (in an MSYS shell, such as
  # Git Bash, those for its make), else CMake's default (make elsewhere,
  # Visual Studio on Windows). On Windows, Ninja needs a compiler on the
  # PATH (a developer prompt of Visual Studio, or MinGW).
  if(NOT EXISTS ${binary}/CMakeCache.txt)
    find_program(ninja NAMES ninja ninja-build)
    set(compiler_at_hand TRUE)
    if(CMAKE_HOST_WIN32 AND NOT DEFINED ENV{CXX})
      find_program(compiler NAMES cl g++ clang++ clang-cl c++)
      if(NOT compiler)
        set(compiler_at_hand FALSE)
      endif()
    endif()
    if(ninja AND compiler_at_hand)
      list(APPEND configure_args -G Ninja)
    elseif(CMAKE_HOST_WIN32)
      find_program(mingw_gxx g++)
      find_program(msys_make make)
      find_program(mingw_make mingw32-make)
      if(mingw_gxx AND DEFINED ENV{MSYSTEM} AND msys_make)
        list(APPEND configure_args -G "MSYS Makefiles")
      elseif(mingw_gxx AND mingw_make)
        list(APPEND configure_args -G "MinGW Makefiles")
      endif()
    endif()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} ${configure_args}
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT status EQUAL 0)
    # The next run chooses the generator and the compiler anew.
    file(REMOVE ${binary}/CMakeCache.txt)
    course_run_missing("${log}" missing)
    if(missing)
      message(NOTICE "${log}\n"
        "Jak nainstalovat ${missing}, popisuje cast \"Prvni kroky\" v souboru README.md.\n"
        "Pak spustte znovu: ${again}\n"
        "CMake nenasel ${missing}, program ${name} nejde prelozit.")
      course_run_answer(2)
    else()
      message(NOTICE "${log}\n"
        "Opravte chyby a spustte znovu: ${again}\n"
        "CMake nepripravil preklad programu ${name}; duvod vypsal vyse.")
      course_run_answer(1)
    endif()
    return()
  endif()
  file(READ ${answer_file} program)
endif()

# In parallel: Make builds one step at a time unless told (Ninja does by
# itself), and a first run builds the input library's units too.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${binary} --config ${config} --target ${name} --parallel
  RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0)
  message(NOTICE "${log}\n"
    "Opravte chyby a spustte znovu: ${again}\n"
    "Program ${name} nejde prelozit; chyby vypsal prekladac vyse.")
  course_run_answer(1)
  return()
endif()
if(checked)
  # Only this run's reports; what the build can check, where it is less
  # than the sanitizers find.
  file(REMOVE_RECURSE ${reports})
  file(MAKE_DIRECTORY ${reports})
  file(STRINGS ${binary}/CMakeCache.txt mode REGEX "^COURSE_CHECKED_MODE:")
  if(mode MATCHES "=none$")
    message(NOTICE "Kontrola: tento prekladac kontroly nema, program bezi bez nich.")
  elseif(mode MATCHES "=traps$")
    message(NOTICE "Kontrola: tento prekladac hlida jen nedefinovane chovani, ne pamet z malloc, a neumi rict, kde chyba je.")
  endif()
endif()
cmake_path(RELATIVE_PATH program BASE_DIRECTORY ${root})
course_run_answer("${program}")
