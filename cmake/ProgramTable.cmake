# Reads the table of the programs, programs.txt at the project's root (its
# first lines say what each column holds), and finds the files of a
# program. Used by the build, by cmake/run.cmake (a script) and by the
# tests of tests/run alike, so it declares nothing but the functions.
#
# course_read_programs(<table file> [FOLDERS])
# Sets, in the caller's scope, course_programs to the programs' names in the
# table's order, and for each name course_<name>_code, course_<name>_folder,
# course_<name>_units (a list), course_<name>_from (a program of the table,
# or empty) and course_<name>_shows. A line that is not a row, a name or a
# code given twice, or a program made from one that is not above it stops
# CMake with the line's number; with FOLDERS (the build, which reads each
# folder), also a folder that is not there beside the table.
function(course_read_programs table)
  cmake_parse_arguments(PARSE_ARGV 1 arg "FOLDERS" "" "")
  file(STRINGS ${table} lines ENCODING UTF-8)
  cmake_path(GET table PARENT_PATH root)
  set(course_table_root ${root} PARENT_SCOPE)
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
    set(from ${CMAKE_MATCH_5})
    set(shows "${CMAKE_MATCH_6}")
    string(REGEX REPLACE " +" ";" units "${units}")
    if(NOT name MATCHES "^[a-z][a-z0-9]*$")
      message(FATAL_ERROR "${table}:${number}: a name in small letters and digits, "
        "starting with a letter, expected:\n${line}")
    elseif(NOT code MATCHES "^C[0-9][0-9][a-z]$")
      message(FATAL_ERROR "${table}:${number}: a code such as C04c expected:\n${line}")
    elseif(NOT from STREQUAL "-" AND NOT from IN_LIST names)
      message(FATAL_ERROR "${table}:${number}: ${name} is made from ${from}, "
        "which is not a program above it:\n${line}")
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
    if(from STREQUAL "-")
      set(from "")
    endif()
    set(course_${name}_from "${from}" PARENT_SCOPE)
    set(course_${name}_shows "${shows}" PARENT_SCOPE)
  endforeach()
  set(course_programs ${names} PARENT_SCOPE)
endfunction()

# course_program_files(<name> <out-var>)
# The files a student reads to follow the program <name> of the table read
# last, as paths relative to the table's folder: its own units, then every
# header they include with quotes (found beside the including file or in
# input/), and for a header of input/ its units, followed through their
# includes in turn. The program's own files come first, then those of
# input/. Reads the sources: called where the files are wanted, not for
# every program the table names.
function(course_program_files name out)
  set(root ${course_table_root})
  set(folder ${course_${name}_folder})
  set(files)
  foreach(unit IN LISTS course_${name}_units)
    list(APPEND files ${root}/${folder}/${unit})
  endforeach()
  set(queue ${files})
  while(queue)
    list(POP_FRONT queue file)
    cmake_path(GET file PARENT_PATH here)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
        continue()
      endif()
      set(include ${CMAKE_MATCH_1})
      set(found)
      foreach(candidate ${here}/${include} ${root}/input/${include})
        cmake_path(NORMAL_PATH candidate)
        if(NOT found AND EXISTS ${candidate})
          set(found ${candidate})
        endif()
      endforeach()
      if(NOT found OR found IN_LIST files)
        continue()
      endif()
      set(new ${found})
      cmake_path(GET found PARENT_PATH found_dir)
      if(found_dir STREQUAL "${root}/input")
        # Its units: input/<name>.cpp, or input/<name>_<part>.cpp where
        # one header has several (platforma.h).
        cmake_path(GET found STEM stem)
        file(GLOB units ${found_dir}/${stem}.cpp ${found_dir}/${stem}_*.cpp)
        foreach(unit IN LISTS units)
          if(NOT unit IN_LIST files)
            list(APPEND new ${unit})
          endif()
        endforeach()
      endif()
      list(APPEND files ${new})
      list(APPEND queue ${new})
    endforeach()
  endwhile()
  set(own)
  set(others)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH path ${root} ${file})
    string(FIND "${path}" "${folder}/" at)
    if(at EQUAL 0)
      list(APPEND own ${path})
    else()
      list(APPEND others ${path})
    endif()
  endforeach()
  set(${out} ${own} ${others} PARENT_SCOPE)
endfunction()

# course_program_reads_vstup(<name> <out-var>)
# TRUE where the program includes vstup.h (it reads through the checked
# reads of input/), else FALSE.
function(course_program_reads_vstup name out)
  course_program_files(${name} files)
  if("input/vstup.h" IN_LIST files)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
