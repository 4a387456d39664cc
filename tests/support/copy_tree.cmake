# copy_tree(<tree>): a copy of the source tree ${SOURCE} in <tree> as a
# fresh clone has it: no build folders, no .git. For the cmake -P scripts of
# the tests that work on a copy (tests/run, tests/adding).
function(copy_tree tree)
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${tree})
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SOURCE} ${SOURCE}/*)
  foreach(entry IN LISTS entries)
    if(NOT entry MATCHES "^(build.*|\\.git)$")
      file(COPY ${SOURCE}/${entry} DESTINATION ${tree})
    endif()
  endforeach()
endfunction()
