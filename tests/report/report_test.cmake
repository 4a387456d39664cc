# A run of report_probe with --results, then course_test_result for each
# of its tests and for one it does not have, and for a results file cut
# off in a record; a run with a test past its time limit; runs that share
# their tests through a claims folder:
#   cmake -DPROBE=<report_probe> -DREPORTER=<course_test_result> -DWORK=<folder>
#         -P report_test.cmake
cmake_minimum_required(VERSION 3.25)

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

file(MAKE_DIRECTORY ${WORK})
set(results ${WORK}/results.txt)
execute_process(COMMAND ${PROBE} --results=${results}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  fail("the run with a failing test ended with ${status}, not 0 (its tests report for "
    "themselves):\n${out}${err}")
endif()

# report(<test> <file> <status expected> <text expected>...)
function(report test file status_wanted)
  execute_process(COMMAND ${REPORTER} ${test} ${file}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL status_wanted)
    fail("${test}: status ${status}, expected ${status_wanted}, and it printed:\n${out}${err}")
  endif()
  foreach(text IN LISTS ARGN)
    string(FIND "${out}" "${text}" at)
    if(at EQUAL -1)
      fail("${test}: no \"${text}\" in what it printed:\n${out}${err}")
    endif()
  endforeach()
endfunction()

report(Probe.Passes ${results} 0 "[       OK ] Probe.Passes")
report(Probe.Fails ${results} 1 "report_probe.cpp:" "the sum the probe expects"
  "[  FAILED  ] Probe.Fails")
# CTest marks a test skipped by the line "[  SKIPPED ]".
report(Probe.IsSkipped ${results} 0 "the probe skips this one" "[  SKIPPED ] Probe.IsSkipped")
report(Probe.NoSuch ${results} 1 "[  FAILED  ] Probe.NoSuch has no result")

# A file cut off in a record (the run was stopped while it wrote) is said
# to be so, and nothing in it counts.
file(READ ${results} whole)
string(FIND "${whole}" "Probe.Fails\nfailed\n" at)
math(EXPR cut "${at} + 20")
string(SUBSTRING "${whole}" 0 ${cut} part)
file(WRITE ${WORK}/cut.txt "${part}")
report(Probe.Fails ${WORK}/cut.txt 1 "cut.txt: no results file, or one cut off"
  "[  FAILED  ] Probe.Fails has no result")

# A test past its limit fails with its name and the limit, and its run
# stops there, long before the test would end (it sleeps 5 s).
string(TIMESTAMP before "%s")
execute_process(COMMAND ${PROBE} --results=${WORK}/limit.txt --limit=1
    --gtest_also_run_disabled_tests --gtest_filter=Probe.DISABLED_SleepsPastItsLimit
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(TIMESTAMP after "%s")
math(EXPR took "${after} - ${before}")
if(status EQUAL 0 OR took GREATER 3)
  fail("the run of a test past its limit ended with ${status} after ${took} s, "
    "not at once with a failure:\n${out}${err}")
endif()
report(Probe.DISABLED_SleepsPastItsLimit ${WORK}/limit.txt 1
  "the test ran past its limit of 1 s" "[  FAILED  ] Probe.DISABLED_SleepsPastItsLimit")

# Runs that share a claims folder take each test once: a test another run
# has taken (its number, 0, made already) is not run here, and a later run
# finds nothing left.
set(claims ${WORK}/claims)
file(REMOVE_RECURSE ${claims})
file(MAKE_DIRECTORY ${claims}/0)
foreach(run first later)
  execute_process(COMMAND ${PROBE} --results=${WORK}/${run}.txt --claims=${claims}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    fail("the ${run} run with claims ended with ${status}:\n${out}${err}")
  endif()
endforeach()
report(Probe.Passes ${WORK}/first.txt 1 "[  FAILED  ] Probe.Passes has no result")
report(Probe.Fails ${WORK}/first.txt 1 "[  FAILED  ] Probe.Fails")
report(Probe.IsSkipped ${WORK}/first.txt 0 "[  SKIPPED ] Probe.IsSkipped")
file(READ ${WORK}/later.txt later)
if(NOT later STREQUAL "")
  fail("a run after every test was taken ran some:\n${later}")
endif()
