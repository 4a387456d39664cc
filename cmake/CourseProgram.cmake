# Build settings shared by every target of the course, and the function
# that declares one program.

option(COURSE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(COURSE_FUZZ "Build the fuzz target of the input routines (Clang)" OFF)
include(${CMAKE_CURRENT_LIST_DIR}/CheckedBuild.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/InputUnits.cmake)

# A static library gets its index from ar itself, not from a ranlib after
# it: one process less in the build a student's first ./run waits for.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT MSVC AND NOT APPLE)
  set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcs <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_CXX_ARCHIVE_FINISH "")
endif()

# The warnings alone, for a tool of the tests that takes no sanitizer.
add_library(course_warnings INTERFACE)
target_compile_features(course_warnings INTERFACE cxx_std_20)
if(MSVC)
  target_compile_options(course_warnings INTERFACE /W4 /permissive-)
else()
  target_compile_options(course_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wformat=2 -Wcast-qual -Wold-style-cast)
endif()
add_library(course_options INTERFACE)
target_link_libraries(course_options INTERFACE course_warnings)

# What the lessons' own sources need beyond that: main takes argc and argv
# and uses neither, and a counter that runs past the end of int goes on
# from the other end (it takes 2^31 steps) instead of being undefined.
# cl.exe has no such option; clang-cl (MSVC to CMake as well) has -fwrapv.
# The checked build keeps the wrap without it (CheckedBuild.cmake).
# The lessons read with scanf as the course shows it, which Visual Studio's
# library would otherwise warn about on every call.
add_library(course_lesson INTERFACE)
if(MSVC)
  target_compile_options(course_lesson INTERFACE /wd4100)
  target_compile_definitions(course_lesson INTERFACE _CRT_SECURE_NO_WARNINGS)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND course_checked_wraps)
    target_compile_options(course_lesson INTERFACE -fwrapv)
  endif()
else()
  target_compile_options(course_lesson INTERFACE -Wno-unused-parameter)
  if(course_checked_wraps)
    target_compile_options(course_lesson INTERFACE -fwrapv)
  endif()
endif()
if(COURSE_SANITIZE)
  target_compile_options(course_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(course_options INTERFACE -fsanitize=address,undefined)
endif()
if(COURSE_FUZZ)
  target_compile_options(course_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
course_checked_options(course_options)

# The table of the programs (programs.txt): see ProgramTable.cmake.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH course_root)
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTable.cmake)
course_read_programs(${course_root}/programs.txt FOLDERS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${course_root}/programs.txt)

# course_program(<name> [LINKS <library>...])
# The program <name> of the table, built into bin/<name> from its units.
# Every program links the input routines (input/: vystup and cteni); LINKS
# are further libraries that the program's own units need. In the web page's
# build (COURSE_WEB) nothing is compiled: the program is the list of its
# units (an INTERFACE library with SOURCES), which the page's compiler
# compiles with the options that the build gives them.
function(course_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS")
  if(NOT DEFINED course_${name}_folder)
    message(FATAL_ERROR "programs.txt has no program ${name}")
  endif()
  set(folder ${course_root}/${course_${name}_folder})
  set(sources)
  foreach(unit IN LISTS course_${name}_units)
    # Relative to the folder that declares the target (the root, or the
    # program's own folder) where the unit lies inside it, so that SOURCES
    # taken with SOURCE_DIR name the file; absolute elsewhere (cmake/run).
    file(RELATIVE_PATH source ${CMAKE_CURRENT_SOURCE_DIR} ${folder}/${unit})
    if(source MATCHES "^\\.\\./")
      set(source ${folder}/${unit})
    endif()
    list(APPEND sources ${source})
  endforeach()
  if(COURSE_WEB)
    add_library(${name} INTERFACE ${sources})
    set_target_properties(${name} PROPERTIES COURSE_FOLDER ${course_${name}_folder})
    set_property(GLOBAL APPEND PROPERTY COURSE_PROGRAMS ${name})
    return()
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin
    COURSE_FOLDER ${course_${name}_folder})
  target_link_libraries(${name} PRIVATE course_options course_lesson vystup cteni ${arg_LINKS})
  course_checked_runtime(${name})
  # A program that uses nothing of the C++ runtime does not load it
  # (ELF linkers; elsewhere only what is used is loaded anyway).
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND UNIX AND NOT APPLE)
    target_link_options(${name} PRIVATE LINKER:--as-needed)
  endif()
  set_property(GLOBAL APPEND PROPERTY COURSE_PROGRAMS ${name})
endfunction()

# course_add_program(<name> [<binary folder>])
# The program <name> of the table: declared here, or by its folder's own
# CMakeLists.txt where it has one (for settings of that program alone).
function(course_add_program name)
  set(folder ${course_root}/${course_${name}_folder})
  if(EXISTS ${folder}/CMakeLists.txt)
    add_subdirectory(${folder} ${ARGN})
  else()
    course_program(${name})
  endif()
  if(NOT TARGET ${name})
    message(FATAL_ERROR "${folder}/CMakeLists.txt does not declare ${name} with course_program(${name})")
  endif()
endfunction()
