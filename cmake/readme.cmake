# Writes the parts of README.md and .gitignore that follow from the table of
# the programs (programs.txt), the programs' includes and the input
# library's units (InputUnits.cmake):
#
#   cmake -P cmake/readme.cmake              rewrites them
#   cmake -DCHECK=ON -P cmake/readme.cmake   changes nothing; fails, naming
#                                            each part that differs
#
# A part stands between two marker lines, in README.md
#   <!-- begin: <part> (cmake/readme.cmake writes it from programs.txt) -->
#   <!-- end: <part> -->
# and in .gitignore
#   # begin: <part> (cmake/readme.cmake writes it from programs.txt)
#   # end: <part>
# Everything else in both files is written by hand. The parts:
#   map          the list of the examples: program, code, main unit and
#                what it shows, with the mark (`vstup`) where the program
#                includes vstup.h
#   example-gxx  the hand-compile line for g++ of the first program
#   example-cl   the same for cl (Visual Studio)
#   gxx, cl      those lines for every program
#   changes      the git diff of each example made from another (the
#                table's column from)
#   built        .gitignore: every program built by hand in the root
cmake_minimum_required(VERSION 3.25)

cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH root)
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTable.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/InputUnits.cmake)
course_read_programs(${root}/programs.txt FOLDERS)

# The units a line compiled by hand names, in order: the program's own, the
# checked reads where it includes vstup.h, then those of every program.
function(course_hand_units name out)
  set(units)
  foreach(unit IN LISTS course_${name}_units)
    if(unit MATCHES "\\.cpp$")
      list(APPEND units ${course_${name}_folder}/${unit})
    endif()
  endforeach()
  set(input ${course_input_output} ${course_input_stream} ${course_input_rules})
  course_program_files(${name} files)
  if("input/vstup.h" IN_LIST files)
    list(PREPEND input ${course_input_checked})
  endif()
  list(TRANSFORM input PREPEND input/)
  set(${out} ${units} ${input} PARENT_SCOPE)
endfunction()

function(course_gxx_line name out)
  course_hand_units(${name} units)
  list(JOIN units " " units)
  set(${out} "g++ -std=c++20 -fwrapv -Iinput ${units} -o ${name}" PARENT_SCOPE)
endfunction()

function(course_cl_line name out)
  course_hand_units(${name} units)
  list(JOIN units " " units)
  string(REPLACE "/" "\\" units "${units}")
  set(${out} "cl /std:c++20 /EHsc /Iinput ${units} /Fe${name}.exe" PARENT_SCOPE)
endfunction()

# The parts, each a list of lines (";" in a line kept as "\;").
set(map
  "| Program | Příklad | Zdrojový soubor | Co ukazuje |"
  "|---|---|---|---|")
set(gxx)
set(cl)
set(changes)
set(built)

# The path of the program's main unit (its first .cpp) in out.
function(course_main_unit name out)
  set(units ${course_${name}_units})
  list(FILTER units INCLUDE REGEX "\\.cpp$")
  list(GET units 0 main)
  set(${out} ${course_${name}_folder}/${main} PARENT_SCOPE)
endfunction()

foreach(name IN LISTS course_programs)
  course_main_unit(${name} main)
  set(shows "${course_${name}_shows}")
  course_program_files(${name} files)
  if("input/vstup.h" IN_LIST files)
    string(APPEND shows " (`vstup`)")
  endif()
  string(REPLACE ";" "\\;" shows "${shows}")
  list(APPEND map "| `${name}` | ${course_${name}_code} | `${main}` | ${shows} |")
  if(course_${name}_from)
    course_main_unit(${course_${name}_from} before)
    list(APPEND changes "    git diff --no-index ${before} ${main}")
  endif()
  course_gxx_line(${name} line)
  list(APPEND gxx "    ${line}")
  course_cl_line(${name} line)
  list(APPEND cl "    ${line}")
  list(APPEND built "/${name}")
endforeach()
list(GET course_programs 0 first)
course_gxx_line(${first} line)
set(example-gxx "    ${line}")
course_cl_line(${first} line)
set(example-cl "      ${line}")

set(differing)

# course_write_parts(<file> <begin> <end> <part>...): the file with each
# part between its markers made anew; begin and end are the marker lines
# with @PART@ for the part's name and the rest of the begin line matched
# as it stands.
function(course_write_parts file begin end)
  file(READ ${file} text)
  set(written "${text}")
  foreach(part IN LISTS ARGN)
    string(REPLACE "@PART@" "${part}" opening "${begin}")
    string(REPLACE "@PART@" "${part}" closing "${end}")
    string(FIND "${written}" "${opening}\n" from)
    string(FIND "${written}" "${closing}\n" to)
    if(from EQUAL -1 OR to EQUAL -1 OR to LESS from)
      message(FATAL_ERROR "${file}: no part ${part} between \"${opening}\" and \"${closing}\"")
    endif()
    # the closing line's own indentation stays outside the part
    string(SUBSTRING "${written}" 0 ${to} head)
    string(REGEX MATCH " +$" indentation "${head}")
    string(LENGTH "${indentation}" length)
    math(EXPR to "${to} - ${length}")
    string(LENGTH "${opening}\n" length)
    math(EXPR from "${from} + ${length}")
    string(SUBSTRING "${written}" 0 ${from} before)
    string(SUBSTRING "${written}" ${to} -1 after)
    list(JOIN ${part} "\n" lines)
    string(REPLACE "\\;" ";" lines "${lines}")
    set(written "${before}\n${lines}\n\n${after}")
    if(file MATCHES "\\.gitignore$")
      set(written "${before}${lines}\n${after}")
    endif()
  endforeach()
  if(written STREQUAL text)
    return()
  endif()
  if(CHECK)
    set(differing ${differing} ${file} PARENT_SCOPE)
  else()
    file(WRITE ${file} "${written}")
  endif()
endfunction()

course_write_parts(${root}/README.md
  "<!-- begin: @PART@ (cmake/readme.cmake writes it from programs.txt) -->"
  "<!-- end: @PART@ -->"
  map changes example-gxx example-cl gxx cl)
course_write_parts(${root}/.gitignore
  "# begin: @PART@ (cmake/readme.cmake writes it from programs.txt)"
  "# end: @PART@"
  built)
if(differing)
  list(JOIN differing " and " differing)
  message(FATAL_ERROR "${differing}: not what programs.txt gives; "
    "cmake -P cmake/readme.cmake writes them anew (git diff then shows what changed)")
endif()
