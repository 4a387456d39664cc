# Malformed tables of the programs, each read by course_read_programs in a
# cmake -P of its own (the reader stops CMake on a fault):
#   cmake -DSOURCE=<source tree> -DWORK=<own folder> -P table_test.cmake
# Every table is two good rows and one wrong row, the third line; the
# reader must stop with "programs.txt:3:" and the case's words. A good
# table must be read whole.
cmake_minimum_required(VERSION 3.25)

set(good_rows
  "first  | C01a | lessons/first  | C01a.cpp | -     | první"
  "second | C01b | lessons/second | C01b.cpp | first | druhý")
# name|the wrong third row|what the reader must say
set(cases
  "name given twice|first  | C01c | lessons/third | C01c.cpp | - | třetí|first or C01c is in the table already"
  "code given twice|third  | C01a | lessons/third | C01c.cpp | - | třetí|third or C01a is in the table already"
  "code in other letters|third | c01b | lessons/third | C01c.cpp | - | třetí|a code such as C04c"
  "five columns|third  | C01c | lessons/third | C01c.cpp | třetí|not six columns"
  "an empty column|third  | C01c | lessons/third |  | - | třetí|not six columns"
  "made from a program below it|third | C01c | lessons/third | C01c.cpp | fourth | třetí|third is made from fourth, which is not a program above it"
  "a name in capitals|Third | C01c | lessons/third | C01c.cpp | - | třetí|a name in small letters"
  "a missing folder|third  | C01c | lessons/nothere | C01c.cpp | - | třetí|no folder lessons/nothere for third")

file(REMOVE_RECURSE ${WORK})
foreach(folder first second third)
  file(MAKE_DIRECTORY ${WORK}/lessons/${folder})
endforeach()
file(WRITE ${WORK}/read.cmake
  "cmake_minimum_required(VERSION 3.25)\n"
  "include(${SOURCE}/cmake/ProgramTable.cmake)\n"
  "course_read_programs(\${TABLE} FOLDERS)\n"
  "message(STATUS \"read: \${course_programs}\")\n")

# read_table(<rows>...): the reader's output on a table of those rows, in
# out, its blanks and line breaks made single spaces (CMake wraps a
# message's lines); its status in status.
function(read_table)
  list(JOIN ARGN "\n" text)
  file(WRITE ${WORK}/programs.txt "${text}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DTABLE=${WORK}/programs.txt -P ${WORK}/read.cmake
    RESULT_VARIABLE code OUTPUT_VARIABLE log ERROR_VARIABLE log)
  set(status ${code} PARENT_SCOPE)
  string(REGEX REPLACE "[ \n]+" " " log "${log}")
  set(out "${log}" PARENT_SCOPE)
endfunction()

read_table(${good_rows} "third  | C01c | lessons/third | C01c.cpp | - | třetí")
if(NOT status EQUAL 0 OR NOT out MATCHES "read: first;second;third")
  message(FATAL_ERROR "a good table is not read whole (status ${status}):\n${out}")
endif()

foreach(case IN LISTS cases)
  string(REGEX MATCH "^([^|]*)\\|(.*)\\|([^|]*)$" matched "${case}")
  set(what ${CMAKE_MATCH_1})
  set(row "${CMAKE_MATCH_2}")
  set(words ${CMAKE_MATCH_3})
  read_table(${good_rows} "${row}")
  string(FIND "${out}" "programs.txt:3: ${words}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    message(SEND_ERROR "${what}: the row\n  ${row}\nis not refused with "
      "\"programs.txt:3: ${words}\" (status ${status}):\n${out}")
  endif()
endforeach()
