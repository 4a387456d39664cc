# What a checked run found (./run --kontrola), in Czech: included by
# cmake/run.cmake, which calls
#
#   course_checked_report(<reports folder> <lesson folder> <mode> <status>)
#
# after the program has ended. It shows the sanitizers' reports that the
# program wrote into <reports folder> (CheckedBuild.cmake: log_path), as
# they are, and then names what they found, one line each, on standard
# error: the first signed overflow (a note: the run went on), then the error
# that stopped the program or else, after a normal end (status 0), the
# first leak (a note). Each line names
# the kind and the place: the file and line in the lesson's own folder
# (<lesson folder>, relative to the project), the first frame of the
# report's stack there when the error is inside input/ or the C library.
# In the mode traps a check ends the program with no report: the status
# tells it, and the line says that the place is not known. The texts are
# without diacritics, as everything ./run prints (see run.cmake).

# The wording of each kind: the one table of the texts, as the page words
# them. <access> is "cteni", "zapis" or "pristup", <side> "za koncem" or
# "pred zacatkem", <name> a name in the program, <index> and <count> an
# index and the elements there are (<elements>: "prvek", "prvky" or
# "prvku", as Czech counts them), <line> and <freed> the lines of a block's
# malloc and free, <size> a size in bytes, <type> and <bits> a type and its
# bits; "more" gives <size> and <count> of all the leaks.
set(course_checked_text_array "<access> <side> pole `<name>`")
set(course_checked_text_block "<access> <side> bloku pameti z radku <line>")
set(course_checked_text_bound "pristup <side> pole")
set(course_checked_text_bound_named "pristup <side> pole `<name>`")
set(course_checked_text_elements " (index <index>, <what> ma <count> <elements>)")
set(course_checked_text_freed "<access> uvolnene pameti (blok z radku <line>, uvolneny na radku <freed>)")
set(course_checked_text_freed_zapis "zapis do uvolnene pameti (blok z radku <line>, uvolneny na radku <freed>)")
set(course_checked_text_doublefree "druhe uvolneni tehoz bloku (blok z radku <line>, poprve uvolneny na radku <freed>)")
set(course_checked_text_badfree "uvolneni ciziho ukazatele (nevratil ho malloc)")
set(course_checked_text_null "<access> pres nulovy ukazatel")
set(course_checked_text_wild "<access> pres neplatny ukazatel")
set(course_checked_text_divide "celociselne deleni nulou")
set(course_checked_text_shift "posun o <index> bitu (typ <type> ma <bits> bitu)")
set(course_checked_text_negativeshift "posun o zaporny pocet bitu (<index>)")
set(course_checked_text_recursion "prilis hluboka rekurze: dosel zasobnik ve funkci `<name>`")
set(course_checked_text_leak "neuvolnena pamet: <size> B pridelenych")
set(course_checked_text_overflow "preteceni typu <type>")
set(course_checked_text_undefined "nedefinovane chovani (<type>)")
set(course_checked_text_memory "chybny pristup do pameti (<type>)")
set(course_checked_text_place " na radku <line> souboru <file>")
set(course_checked_text_noplace " (misto v souborech programu kontrola nenasla)")
set(course_checked_text_unknown "?")
set(course_checked_text_wrapped ": vysledek se zalomil")
set(course_checked_text_more ", celkem <size> B v <count> blocich")
set(course_checked_text_trap
  "program zastavila kontrola nedefinovaneho chovani (napriklad deleni nulou, posun nebo index mimo pole). Kde to bylo, tady kontrola neumi rict.")
set(course_checked_prefix "Kontrola: ")

# The statuses of a program ended by a trap: 128 + SIGILL (x86) or SIGTRAP
# (ARM) as sh reports them, and Windows' STATUS_ILLEGAL_INSTRUCTION as
# cmd.exe (signed) and others (unsigned) report it, or its low byte, 29 (as
# wine ends).
set(course_checked_trap_statuses 132 133 -1073741795 3221225501 29)

# course_checked_fill(<text> <out-var> [<field> <value>]...): <text> with
# each <field> replaced by its value.
function(course_checked_fill text out)
  set(fields ${ARGN})
  while(fields)
    list(POP_FRONT fields field value)
    string(REPLACE "<${field}>" "${value}" text "${text}")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# course_checked_folder_pattern(<folder> <out-var>): a regular expression
# for a path inside the lesson's folder (with / or \ between its parts),
# up to the file's name.
function(course_checked_folder_pattern folder out)
  string(REPLACE "/" "[/\\\\]" pattern "${folder}")
  set(${out} "(^|[/\\\\])${pattern}[/\\\\]" PARENT_SCOPE)
endfunction()

# course_checked_frame(<lines> <from> <folder> <skip> <line-var> <file-var>
#                      [<function-var>]):
# the first frame in the lesson's folder in the first stack at or after
# line <from> of the list <lines>, leaving out its first <skip> frames: its
# line, file and function ("" where there is none).
function(course_checked_frame lines from folder skip line_out file_out)
  course_checked_folder_pattern("${folder}" folder_pattern)
  set(frame_pattern "${folder_pattern}([^/\\\\:]+):([0-9]+)")
  set(${line_out} "" PARENT_SCOPE)
  set(${file_out} "" PARENT_SCOPE)
  list(LENGTH lines count)
  if(from GREATER_EQUAL count)
    return()
  endif()
  set(in_stack FALSE)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${from} ${last})
    list(GET lines ${i} line)
    if(line MATCHES "^ *#([0-9]+) ")
      set(in_stack TRUE)
      if(CMAKE_MATCH_1 GREATER_EQUAL skip AND line MATCHES "${frame_pattern}")
        set(${line_out} ${CMAKE_MATCH_3} PARENT_SCOPE)
        set(${file_out} ${CMAKE_MATCH_2} PARENT_SCOPE)
        if(ARGC GREATER 6 AND line MATCHES " in ([A-Za-z_][A-Za-z_0-9:]*)")
          set(${ARGV6} ${CMAKE_MATCH_1} PARENT_SCOPE)
        endif()
        return()
      endif()
    elseif(in_stack)
      return()
    endif()
  endforeach()
endfunction()

# course_checked_place(<lines> <from> <folder> <out-var> [<skip>]): the
# place of course_checked_frame as " na radku ... souboru ...", or the
# text that says there is none.
function(course_checked_place lines from folder out)
  set(skip 0)
  if(ARGC GREATER 4)
    set(skip ${ARGV4})
  endif()
  course_checked_frame("${lines}" ${from} "${folder}" ${skip} line file)
  if(line STREQUAL "")
    set(${out} "${course_checked_text_noplace}" PARENT_SCOPE)
  else()
    course_checked_fill("${course_checked_text_place}" place line ${line} file ${file})
    set(${out} "${place}" PARENT_SCOPE)
  endif()
endfunction()

# course_checked_line_after(<lines> <at> <header> <folder> <out-var>): the
# lesson's line in the stack under the first line after <at> that matches
# <header> (a block's malloc or free), or "?".
function(course_checked_line_after lines at header folder out)
  set(${out} "${course_checked_text_unknown}" PARENT_SCOPE)
  list(LENGTH lines count)
  math(EXPR last "${count} - 1")
  if(at GREATER_EQUAL last)
    return()
  endif()
  math(EXPR from "${at} + 1")
  foreach(i RANGE ${from} ${last})
    list(GET lines ${i} line)
    if(line MATCHES "${header}")
      course_checked_frame("${lines}" ${i} "${folder}" 0 found file)
      if(NOT found STREQUAL "")
        set(${out} ${found} PARENT_SCOPE)
      endif()
      return()
    endif()
  endforeach()
endfunction()

# course_checked_elements(<what> <index> <count> <out-var>): " (index 20,
# pole ma 20 prvku)" for the array or block <what>, with the right form of
# "prvek" for <count>.
function(course_checked_elements what index count out)
  set(elements prvku)
  if(count EQUAL 1)
    set(elements prvek)
  elseif(count GREATER_EQUAL 2 AND count LESS_EQUAL 4)
    set(elements prvky)
  endif()
  course_checked_fill("${course_checked_text_elements}" text
    index ${index} what ${what} count ${count} elements ${elements})
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# course_checked_bytes_to_elements(<begin> <end> <at> <size> <index-var>
#                                  <count-var>): the index of an access of
# <size> bytes at <at> in an array from byte <begin> to <end>, and the
# elements the array has, where the access size divides them ("" else).
function(course_checked_bytes_to_elements begin end at size index_out count_out)
  set(${index_out} "" PARENT_SCOPE)
  set(${count_out} "" PARENT_SCOPE)
  if(NOT size GREATER 0)
    return()
  endif()
  math(EXPR length "${end} - ${begin}")
  math(EXPR offset "${at} - ${begin}")
  math(EXPR length_rest "${length} % ${size}")
  math(EXPR offset_rest "${offset} % ${size}")
  if(NOT length_rest EQUAL 0 OR NOT offset_rest EQUAL 0)
    return()
  endif()
  math(EXPR index "${offset} / ${size}")
  math(EXPR count "${length} / ${size}")
  set(${index_out} ${index} PARENT_SCOPE)
  set(${count_out} ${count} PARENT_SCOPE)
endfunction()

# course_checked_access(<lines> <from> <out-var>): "cteni" or "zapis", as
# the report says of the access after line <from> (AddressSanitizer's
# "READ of size", "WRITE of size" or the cause of a signal).
function(course_checked_access lines from out)
  set(${out} "pristup" PARENT_SCOPE)
  list(SUBLIST lines ${from} 8 near)
  foreach(line IN LISTS near)
    if(line MATCHES "^READ of size|caused by a READ")
      set(${out} "cteni" PARENT_SCOPE)
      return()
    elseif(line MATCHES "^WRITE of size|caused by a WRITE")
      set(${out} "zapis" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# course_checked_overrun(<lines> <at> <details> <access> <folder> <out-var>):
# the text of AddressSanitizer's report of an access before or past an
# array on the stack or a global one, or a block from malloc, with the
# index and the elements where the report's sizes give them.
function(course_checked_overrun lines at details access folder out)
  set(side "za koncem")
  if(details MATCHES "to the left of|underflows this variable")
    set(side "pred zacatkem")
  endif()
  string(REGEX MATCH "(READ|WRITE) of size ([0-9]+)" size "${details}")
  set(size "${CMAKE_MATCH_2}")
  set(index "")
  # A variable on the stack: its bytes in the frame, and the access's.
  set(variable "${open}([0-9]+), ([0-9]+)\\) '([^'\n]+)' \\(line [0-9]+\\) <== Memory access at offset ([0-9]+)")
  # A global variable or a block: how far before or after it.
  set(outside "located ([0-9]+) bytes to the (left|right) of (global variable '([^'\n]+)'.* of size ([0-9]+)|([0-9]+)-byte region)")
  if(details MATCHES "${variable}")
    set(name "${CMAKE_MATCH_3}")
    course_checked_bytes_to_elements(${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} "${size}" index count)
    course_checked_fill("${course_checked_text_array}" text access ${access} side ${side} name "${name}")
    set(what pole)
  elseif(details MATCHES "${outside}")
    set(distance ${CMAKE_MATCH_1})
    set(direction ${CMAKE_MATCH_2})
    set(name "${CMAKE_MATCH_4}")
    set(length "${CMAKE_MATCH_5}${CMAKE_MATCH_6}")
    if(direction STREQUAL "left")
      set(at_byte "-${distance}")
    else()
      math(EXPR at_byte "${length} + ${distance}")
    endif()
    course_checked_bytes_to_elements(0 ${length} ${at_byte} "${size}" index count)
    if(name STREQUAL "")
      course_checked_line_after("${lines}" ${at} "allocated by thread" "${folder}" line)
      course_checked_fill("${course_checked_text_block}" text access ${access} side ${side} line ${line})
      set(what blok)
    else()
      course_checked_fill("${course_checked_text_array}" text access ${access} side ${side} name "${name}")
      set(what pole)
    endif()
  else()
    course_checked_fill("${course_checked_text_block}" text
      access ${access} side ${side} line "${course_checked_text_unknown}")
  endif()
  if(NOT index STREQUAL "")
    course_checked_elements(${what} ${index} ${count} elements)
    string(APPEND text "${elements}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# course_checked_address_error(<lines> <at> <folder> <out-var>): the text
# of AddressSanitizer's error on line <at>.
function(course_checked_address_error lines at folder out)
  list(GET lines ${at} header)
  string(REGEX REPLACE ".*AddressSanitizer: " "" what "${header}")
  course_checked_access("${lines}" ${at} access)
  list(SUBLIST lines ${at} 40 details)
  string(JOIN "\n" details ${details})
  if(what MATCHES "^(stack|global|heap|dynamic-stack)-buffer-(overflow|underflow)")
    course_checked_overrun("${lines}" ${at} "${details}" ${access} "${folder}" text)
  elseif(what MATCHES "^(heap-use-after-free|attempting double-free)")
    set(text "${course_checked_text_freed}")
    if(what MATCHES "^attempting")
      set(text "${course_checked_text_doublefree}")
    elseif(access STREQUAL "zapis")
      set(text "${course_checked_text_freed_zapis}")
    endif()
    course_checked_line_after("${lines}" ${at} "allocated by thread" "${folder}" line)
    course_checked_line_after("${lines}" ${at} "freed by thread" "${folder}" freed)
    course_checked_fill("${text}" text access ${access} line ${line} freed ${freed})
  elseif(what MATCHES "^attempting free on address which was not malloc")
    set(text "${course_checked_text_badfree}")
  elseif(what MATCHES "^(SEGV|access-violation) on unknown address (0x[0-9a-f]+)")
    # The first page is never mapped: an address there came from NULL.
    string(REGEX REPLACE "^0x0*" "" digits "${CMAKE_MATCH_2}")
    string(LENGTH "${digits}" length)
    if(length LESS_EQUAL 3)
      course_checked_fill("${course_checked_text_null}" text access ${access})
    else()
      course_checked_fill("${course_checked_text_wild}" text access ${access})
    endif()
  elseif(what MATCHES "^stack-overflow")
    course_checked_frame("${lines}" ${at} "${folder}" 0 line file function)
    course_checked_fill("${course_checked_text_recursion}" text name "${function}")
  elseif(what MATCHES "^(FPE|int-divide-by-zero)")
    set(text "${course_checked_text_divide}")
  else()
    string(REGEX REPLACE " .*" "" what "${what}")
    course_checked_fill("${course_checked_text_memory}" text type "${what}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# course_checked_source_name(<file> <line> <column> <out-var>): the name of
# the array indexed at <column> of line <line> of <file>, as the compilers
# mark an index: Clang at the name, GCC at the closing bracket ("" where
# the file or the name is not found).
function(course_checked_source_name file line column out)
  set(${out} "" PARENT_SCOPE)
  if(NOT EXISTS "${file}")
    return()
  endif()
  file(READ "${file}" rest)
  foreach(i RANGE 2 ${line})
    string(FIND "${rest}" "\n" end)
    if(end EQUAL -1)
      return()
    endif()
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${rest}" ${end} -1 rest)
  endforeach()
  string(FIND "${rest}" "\n" end)
  string(SUBSTRING "${rest}" 0 ${end} text)
  math(EXPR before "${column} - 1")
  string(SUBSTRING "${text}" ${before} -1 at)
  string(SUBSTRING "${text}" 0 ${before} upto)
  set(name_pattern "[A-Za-z_][A-Za-z_0-9]*")
  if(at MATCHES "^(${name_pattern}) *\\[")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(upto MATCHES "(${name_pattern}) *\\[[^][]*$")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  endif()
endfunction()

# course_checked_undefined(<what> <name> <out-var>): the text of
# UndefinedBehaviorSanitizer's "runtime error: <what>"; <name> is the name
# at its place in the source, where there is one.
function(course_checked_undefined what name out)
  if(what MATCHES "^index (-?[0-9]+) out of bounds for type '[^']*${open}([0-9]+)${close}'")
    set(index ${CMAKE_MATCH_1})
    set(count ${CMAKE_MATCH_2})
    set(side "za koncem")
    if(index LESS 0)
      set(side "pred zacatkem")
    endif()
    set(text "${course_checked_text_bound}")
    if(NOT name STREQUAL "")
      set(text "${course_checked_text_bound_named}")
    endif()
    course_checked_fill("${text}" text side ${side} name "${name}")
    course_checked_elements(pole ${index} ${count} elements)
    string(APPEND text "${elements}")
  elseif(what MATCHES "^(integer )?divi(sion|de) by zero")
    set(text "${course_checked_text_divide}")
  elseif(what MATCHES "^shift exponent (-[0-9]+) is negative")
    course_checked_fill("${course_checked_text_negativeshift}" text index ${CMAKE_MATCH_1})
  elseif(what MATCHES "^shift exponent ([0-9]+) is too large for ([0-9]+)-bit type '([^']+)'")
    course_checked_fill("${course_checked_text_shift}" text
      index ${CMAKE_MATCH_1} bits ${CMAKE_MATCH_2} type "${CMAKE_MATCH_3}")
  elseif(what MATCHES "^(load of|store to|member access within|reference binding to) null pointer")
    set(access pristup)
    if(CMAKE_MATCH_1 STREQUAL "load of")
      set(access cteni)
    elseif(CMAKE_MATCH_1 STREQUAL "store to")
      set(access zapis)
    endif()
    course_checked_fill("${course_checked_text_null}" text access ${access})
  elseif(what MATCHES "cannot be represented in type '([^']+)'")
    course_checked_fill("${course_checked_text_overflow}" text type "${CMAKE_MATCH_1}")
  else()
    string(REGEX REPLACE "[:;].*" "" what "${what}")
    course_checked_fill("${course_checked_text_undefined}" text type "${what}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# course_checked_leak(<lines> <at> <out-var> <more-var>): the text of
# LeakSanitizer's report that begins on line <at>: the first leak, and, where
# there are more, how much in all.
function(course_checked_leak lines at out more_out)
  list(SUBLIST lines ${at} -1 rest)
  string(JOIN "\n" rest ${rest})
  string(REGEX MATCH "leak of ([0-9]+) byte" leak "${rest}")
  set(size ${CMAKE_MATCH_1})
  course_checked_fill("${course_checked_text_leak}" text size ${size})
  set(more "")
  if(rest MATCHES "SUMMARY: [A-Za-z]+: ([0-9]+) byte\\(s\\) leaked in ([0-9]+) allocation"
      AND NOT CMAKE_MATCH_2 EQUAL 1)
    course_checked_fill("${course_checked_text_more}" more
      size ${CMAKE_MATCH_1} count ${CMAKE_MATCH_2})
  endif()
  set(${out} "${text}" PARENT_SCOPE)
  set(${more_out} "${more}" PARENT_SCOPE)
endfunction()

# course_checked_show(<reports folder> <out-var>): the reports, shown on
# standard error as the sanitizers wrote them, and as one text.
function(course_checked_show reports out)
  file(GLOB logs ${reports}/*)
  list(SORT logs)
  set(report "")
  foreach(log IN LISTS logs)
    file(READ ${log} part)
    string(APPEND report "${part}")
  endforeach()
  if(NOT report STREQUAL "")
    string(REGEX REPLACE "\n+$" "" shown "${report}")
    message(NOTICE "${shown}")
  endif()
  set(${out} "${report}" PARENT_SCOPE)
endfunction()

# course_checked_find(<report> <folder>): what the report found, as texts
# without the prefix, in the caller's overflow (the first signed overflow),
# stop (the error that ended the program) and leak (the first leak). The
# report is taken as a list of its lines; what CMake's lists would take
# apart (; [ ]) stands in characters that no report has, and comes back in
# the texts.
function(course_checked_find report folder)
  string(ASCII 1 open)
  string(ASCII 2 close)
  string(ASCII 27 escape)
  string(REGEX REPLACE "${escape}\\[[0-9;]*m" "" plain "${report}")  # colours
  string(REPLACE ";" "," plain "${plain}")
  string(REPLACE "[" "${open}" plain "${plain}")
  string(REPLACE "]" "${close}" plain "${plain}")
  string(REPLACE "\n" ";" lines "${plain}")
  course_checked_folder_pattern("${folder}" folder_pattern)
  foreach(finding overflow stop leak)
    set(${finding} "")
  endforeach()
  set(i 0)
  foreach(line IN LISTS lines)
    math(EXPR next "${i} + 1")
    if(line MATCHES "^(.*):([0-9]+):([0-9]+): runtime error: (.*)$")
      set(file "${CMAKE_MATCH_1}")
      set(at ${CMAKE_MATCH_2})
      set(what "${CMAKE_MATCH_4}")
      course_checked_source_name("${file}" ${at} ${CMAKE_MATCH_3} name)
      course_checked_undefined("${what}" "${name}" text)
      if(file MATCHES "${folder_pattern}[^/\\\\]+$")
        cmake_path(GET file FILENAME name)
        course_checked_fill("${course_checked_text_place}" place line ${at} file "${name}")
      else()
        course_checked_place("${lines}" ${next} "${folder}" place)
      endif()
      if(line MATCHES "runtime error: (signed integer overflow|negation of)")
        if(overflow STREQUAL "")
          set(overflow "${text}${place}${course_checked_text_wrapped}")
        endif()
      elseif(stop STREQUAL "")
        set(stop "${text}${place}")
      endif()
    elseif(line MATCHES "ERROR: LeakSanitizer:" AND leak STREQUAL "")
      course_checked_leak("${lines}" ${i} text more)
      course_checked_place("${lines}" ${next} "${folder}" place)
      set(leak "${text}${place}${more}")
    elseif(line MATCHES "ERROR: AddressSanitizer: " AND stop STREQUAL "")
      course_checked_address_error("${lines}" ${i} "${folder}" text)
      # Where the stack ran out, the deepest frame may be at the line of a
      # call or at a function's first line: its caller's is the call.
      set(skip 0)
      if(line MATCHES "AddressSanitizer: stack-overflow")
        set(skip 1)
      endif()
      course_checked_place("${lines}" ${next} "${folder}" place ${skip})
      set(stop "${text}${place}")
    endif()
    set(i ${next})
  endforeach()
  foreach(finding overflow stop leak)
    string(REPLACE "${open}" "[" text "${${finding}}")
    string(REPLACE "${close}" "]" text "${text}")
    set(${finding} "${text}" PARENT_SCOPE)
  endforeach()
endfunction()

function(course_checked_report reports folder mode status)
  course_checked_show(${reports} report)
  course_checked_find("${report}" "${folder}")
  if(mode STREQUAL "traps" AND stop STREQUAL "" AND status IN_LIST course_checked_trap_statuses)
    set(stop "${course_checked_text_trap}")
  endif()
  # A leak is named only after a normal end: a program that ends with an
  # error status (exit(1) after a wrong input) leaves its blocks to the
  # system, as the page's check has it too.
  if(stop STREQUAL "" AND status STREQUAL "0")
    set(stop "${leak}")
  endif()
  foreach(text IN ITEMS "${overflow}" "${stop}")
    if(NOT text STREQUAL "")
      message(NOTICE "${course_checked_prefix}${text}")
    endif()
  endforeach()
endfunction()
