# Reads the table of the programs, programs.txt at the project's root (its
# first lines say what each column holds). Used by the build, by
# cmake/run.cmake (a script) and by the tests of tests/run alike, so it
# declares nothing but the function.
#
# course_read_programs(<table file> [FOLDERS])
# Sets, in the caller's scope, course_programs to the programs' names in the
# table's order, and for each name course_<name>_code, course_<name>_folder,
# course_<name>_units (a list), course_<name>_vstup (TRUE or FALSE) and
# course_<name>_shows. A line that is not a row, or a name or a code given
# twice, stops CMake with the line's number; with FOLDERS (the build, which
# reads each folder), also a folder that is not there beside the table.
function(course_read_programs table)
  cmake_parse_arguments(PARSE_ARGV 1 arg "FOLDERS" "" "")
  file(STRINGS ${table} lines ENCODING UTF-8)
  cmake_path(GET table PARENT_PATH root)
  set(names)
  set(keys)  # names and codes, in small letters: what the starter matches
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^#" OR line MATCHES "^[ \t]*$")
      continue()
    endif()
    set(field "[ ]*([^ |][^|]*[^ |]|[^ |])[ ]*")
    if(NOT line MATCHES "^${field}\\|${field}\\|${field}\\|${field}\\|${field}\\|${field}$")
      message(FATAL_ERROR "${table}:${number}: not six columns separated by |:\n${line}")
    endif()
    set(name ${CMAKE_MATCH_1})
    set(code ${CMAKE_MATCH_2})
    set(folder ${CMAKE_MATCH_3})
    set(units "${CMAKE_MATCH_4}")
    set(vstup ${CMAKE_MATCH_5})
    set(shows "${CMAKE_MATCH_6}")
    string(REGEX REPLACE " +" ";" units "${units}")
    if(NOT name MATCHES "^[a-z][a-z0-9]*$")
      message(FATAL_ERROR "${table}:${number}: a name in small letters and digits, "
        "starting with a letter, expected:\n${line}")
    elseif(NOT code MATCHES "^C[0-9][0-9][a-z]$")
      message(FATAL_ERROR "${table}:${number}: a code such as C04c expected:\n${line}")
    elseif(NOT vstup MATCHES "^(yes|no)$")
      message(FATAL_ERROR "${table}:${number}: yes or no for vstup expected:\n${line}")
    endif()
    string(TOLOWER ${code} code_lower)
    if(name IN_LIST keys OR code_lower IN_LIST keys)
      message(FATAL_ERROR "${table}:${number}: ${name} or ${code} is in the table already")
    endif()
    if(arg_FOLDERS AND NOT IS_DIRECTORY ${root}/${folder})
      message(FATAL_ERROR "${table}:${number}: no folder ${folder} for ${name}")
    endif()
    list(APPEND names ${name})
    list(APPEND keys ${name} ${code_lower})
    set(course_${name}_code ${code} PARENT_SCOPE)
    set(course_${name}_folder ${folder} PARENT_SCOPE)
    set(course_${name}_units ${units} PARENT_SCOPE)
    if(vstup STREQUAL "yes")
      set(course_${name}_vstup TRUE PARENT_SCOPE)
    else()
      set(course_${name}_vstup FALSE PARENT_SCOPE)
    endif()
    set(course_${name}_shows "${shows}" PARENT_SCOPE)
  endforeach()
  set(course_programs ${names} PARENT_SCOPE)
endfunction()
