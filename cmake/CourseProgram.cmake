# Build settings shared by every target of the course, and the function
# that declares one program.

option(COURSE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(COURSE_FUZZ "Build the fuzz target of the input routines (Clang)" OFF)

add_library(course_options INTERFACE)
target_compile_features(course_options INTERFACE cxx_std_20)
if(MSVC)
  target_compile_options(course_options INTERFACE /W4 /permissive-)
else()
  target_compile_options(course_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wformat=2 -Wcast-qual -Wold-style-cast)
endif()

# What the lessons' own sources need beyond that: main takes argc and argv
# and uses neither, and a counter that runs past the end of int goes on
# from the other end (it takes 2^31 steps) instead of being undefined.
# cl.exe has no such option; clang-cl (MSVC to CMake as well) has -fwrapv.
# The lessons read with scanf as the course shows it, which Visual Studio's
# library would otherwise warn about on every call.
add_library(course_lesson INTERFACE)
if(MSVC)
  target_compile_options(course_lesson INTERFACE /wd4100)
  target_compile_definitions(course_lesson INTERFACE _CRT_SECURE_NO_WARNINGS)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(course_lesson INTERFACE -fwrapv)
  endif()
else()
  target_compile_options(course_lesson INTERFACE -Wno-unused-parameter -fwrapv)
endif()
if(COURSE_SANITIZE)
  target_compile_options(course_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(course_options INTERFACE -fsanitize=address,undefined)
endif()
if(COURSE_FUZZ)
  target_compile_options(course_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# course_program(<name> <source>...)
# One console program of the course, built into bin/<name>. Every program
# reads standard input through konzole; a program that reads through the
# checked-input routines links vstup as well.
function(course_program name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  target_link_libraries(${name} PRIVATE course_options course_lesson konzole)
  # A program that uses nothing of the C++ runtime does not load it
  # (ELF linkers; elsewhere only what is used is loaded anyway, and
  # emscripten's wasm-ld, which also counts as UNIX, refuses the option).
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND UNIX AND NOT APPLE AND NOT EMSCRIPTEN)
    target_link_options(${name} PRIVATE LINKER:--as-needed)
  endif()
  set_property(GLOBAL APPEND PROPERTY COURSE_PROGRAMS ${name})
endfunction()
