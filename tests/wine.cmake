# The fixture course_wine (tests/CMakeLists.txt): with ACTION=start it makes
# the wine prefix ($ENV{WINEPREFIX}) if there is none yet and starts one wine
# server for all the tests; with ACTION=stop it ends that server. It acts
# only where the programs run under wine (COURSE_LAUNCHER), else it passes.
cmake_minimum_required(VERSION 3.25)

if(NOT "$ENV{COURSE_LAUNCHER}" MATCHES "wine")
  return()
endif()
find_program(wineserver NAMES wineserver wineserver64
  PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine /opt/wine-stable/bin)
if(NOT wineserver)
  message(FATAL_ERROR "wineserver is missing: wine is not installed whole")
endif()

if(ACTION STREQUAL "start")
  # Without its preloader, wine cannot keep the addresses Windows needs free
  # before the system maps anything there. Now and then something lands at
  # the address of Windows' shared data: the program then never starts, and
  # wine ends with status 1 and, with WINEDEBUG=-all, no word. The tests
  # would fail at random, so they do not start.
  find_program(wine_preloader NAMES wine64-preloader wine-preloader
    PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine /opt/wine-stable/bin)
  if(NOT wine_preloader)
    message(FATAL_ERROR "wine's preloader is missing: install wine64-preloader (Debian, Ubuntu), without which wine fails to start a program now and then")
  endif()
  # A server left running for this prefix (a run that was stopped before
  # wine.stop) would never end, and --wait below would wait for it.
  execute_process(COMMAND ${wineserver} --kill
    INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
  # wineboot returns before the server has finished setting the prefix up;
  # --wait waits for that. The persistent server then outlives each program,
  # and no test pays for starting one. Its output goes to files: a pipe
  # would hold this test open for as long as the server runs.
  execute_process(COMMAND $ENV{COURSE_LAUNCHER} wineboot --init
    INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "wineboot --init failed (${status}) for $ENV{WINEPREFIX}")
  endif()
  execute_process(COMMAND ${wineserver} --wait)
  execute_process(COMMAND ${wineserver} --persistent
    INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
else()
  execute_process(COMMAND ${wineserver} --kill
    INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
endif()
