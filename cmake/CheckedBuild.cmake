# The checked build, that ./run --kontrola makes (COURSE_CHECKED): the
# course's programs with the compiler's own checks of memory and of
# undefined behaviour, as far as the compiler and its platform have them.
# Included by CourseProgram.cmake, which it tells through two variables:
#
#   course_checked_mode   what the build checks (also the cache entry
#                         COURSE_CHECKED_MODE, for cmake/run.cmake):
#     sanitizers  AddressSanitizer and UndefinedBehaviorSanitizer with their
#                 runtime (GCC, Clang): each error reported, the first one
#                 ends the program; leaks and signed overflow are notes;
#     msvc        Visual Studio's AddressSanitizer (cl.exe);
#     traps       undefined behaviour only, each check a trap that ends the
#                 program with no report (no runtime: MinGW-w64, musl);
#     none        no check at all: the plain build;
#     off         COURSE_CHECKED is off.
#   course_checked_wraps  TRUE where the lessons keep -fwrapv: everywhere
#                         but in the mode sanitizers, which notes each wrap.
#
# The mode is found by trying: a small program built with the runtime's
# checks, and started where the build can start its programs (GCC's
# runtime links against musl and then does not start); failing that, the
# checks as traps; failing that, none. COURSE_CHECKED_MODE set on the
# command line skips the trial.

option(COURSE_CHECKED "Build the programs as ./run --kontrola does: with the compiler's checks" OFF)
set(COURSE_CHECKED_LOG "" CACHE STRING
  "Where the sanitizers write their reports (log_path; empty: standard error)")

# The checks of each mode, as compile and link options. The checked build is
# unoptimised, so that every access that the source makes is checked. Its
# lessons are built without -fwrapv, for with it signed overflow is no
# error and has no check; the lesson still wraps as with -fwrapv: the
# compiler could assume that signed arithmetic never overflows only where
# it optimises, and at -O0, each signed operation checked, it emits the
# machine's own addition and multiplication, which wrap. Only signed
# overflow goes on after its report.
set(course_checked_sanitizers_compile
  -fsanitize=address,undefined -fno-sanitize-recover=all
  -fsanitize-recover=signed-integer-overflow -fno-omit-frame-pointer -O0 -g)
set(course_checked_sanitizers_link -fsanitize=address,undefined)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(course_checked_trap -fsanitize-undefined-trap-on-error)
else()
  set(course_checked_trap -fsanitize-trap=undefined)
endif()
set(course_checked_traps_compile -fsanitize=undefined ${course_checked_trap} -O0 -g)
set(course_checked_traps_link -fsanitize=undefined ${course_checked_trap})
# Visual Studio's runtime does not work with incremental linking.
set(course_checked_msvc_compile /fsanitize=address)
set(course_checked_msvc_link /INCREMENTAL:NO)

# course_checked_try(<mode> <out-var>): whether a program built with the
# options of <mode> builds and, where this build can start its programs
# (built for this system, or with an emulator), starts and ends with 0.
function(course_checked_try mode out)
  set(dir ${CMAKE_BINARY_DIR}/CMakeFiles/course_checked_${mode})
  set(probe ${dir}/probe${CMAKE_EXECUTABLE_SUFFIX})
  file(WRITE ${dir}/probe.cpp "#include <cstdio>\nint main() { std::puts(\"ok\"); return 0; }\n")
  try_compile(built ${dir}/build ${dir}/probe.cpp
    COMPILE_DEFINITIONS ${course_checked_${mode}_compile}
    LINK_OPTIONS ${course_checked_${mode}_link}
    COPY_FILE ${probe})
  set(${out} ${built} PARENT_SCOPE)
  if(NOT built)
    return()
  endif()
  set(startable FALSE)
  if(CMAKE_CROSSCOMPILING_EMULATOR OR CMAKE_SYSTEM_NAME STREQUAL CMAKE_HOST_SYSTEM_NAME)
    set(startable TRUE)
  endif()
  if(startable AND (CMAKE_SYSTEM_PROCESSOR STREQUAL "" OR CMAKE_SYSTEM_PROCESSOR STREQUAL CMAKE_HOST_SYSTEM_PROCESSOR
      OR CMAKE_CROSSCOMPILING_EMULATOR))
    execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${probe}
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
      set(${out} FALSE PARENT_SCOPE)
    endif()
  endif()
endfunction()

if(NOT COURSE_CHECKED)
  set(course_checked_mode off)
elseif(DEFINED COURSE_CHECKED_MODE)
  set(course_checked_mode ${COURSE_CHECKED_MODE})
elseif(MSVC AND CMAKE_CXX_COMPILER_ID STREQUAL "MSVC")
  set(course_checked_mode msvc)
else()
  set(course_checked_mode none)
  foreach(mode sanitizers traps)
    course_checked_try(${mode} works)
    if(works)
      set(course_checked_mode ${mode})
      break()
    endif()
  endforeach()
endif()
if(COURSE_CHECKED)
  set(COURSE_CHECKED_MODE ${course_checked_mode} CACHE STRING
    "What the checked build checks: sanitizers, msvc, traps or none")
endif()

set(course_checked_wraps TRUE)
if(course_checked_mode STREQUAL "sanitizers")
  set(course_checked_wraps FALSE)
endif()

# course_checked_options(<target>): the checks of the mode, on <target>
# (an interface library that every unit of the course links).
function(course_checked_options target)
  if(course_checked_mode MATCHES "^(sanitizers|msvc|traps)$")
    target_compile_options(${target} INTERFACE ${course_checked_${course_checked_mode}_compile})
    target_link_options(${target} INTERFACE ${course_checked_${course_checked_mode}_link})
  endif()
endfunction()

# course_checked_runtime(<program>): the settings of the sanitizers'
# runtime and the leak check at the end, in a program of the modes with a
# runtime. They are a library of objects that the program links, so that
# a build that takes a program's libraries takes them too.
function(course_checked_runtime program)
  if(NOT course_checked_mode MATCHES "^(sanitizers|msvc)$")
    return()
  endif()
  if(NOT TARGET course_checked_runtime)
    add_library(course_checked_runtime OBJECT ${course_checked_dir}/checked/sanitizer_options.cpp)
    target_link_libraries(course_checked_runtime PRIVATE course_options INTERFACE ${CMAKE_DL_LIBS})
    if(NOT COURSE_CHECKED_LOG STREQUAL "")
      target_compile_definitions(course_checked_runtime PRIVATE
        "COURSE_CHECKED_LOG=\"${COURSE_CHECKED_LOG}\"")
    endif()
  endif()
  target_link_libraries(${program} PRIVATE course_checked_runtime)
endfunction()
set(course_checked_dir ${CMAKE_CURRENT_LIST_DIR})
