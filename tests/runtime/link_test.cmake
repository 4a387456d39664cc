# greeting linked as a compiler links it that does not drop unused
# libraries by itself (a linker option --no-as-needed first): the program
# must still load no C++ runtime, for the course's own link options say so.
# Debian's GCC and Clang differ here, so the default build alone cannot
# show it.
#   cmake -DSOURCE=<source tree> -DWORK=<own folder> -DCOMPILER=<C++ compiler>
#         -DGENERATOR=<CMake generator> -DLISTER=<ldd> -P link_test.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/cmake/run -B ${WORK} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${COMPILER} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DCOURSE_RUN_PROGRAM=greeting "-DCMAKE_EXE_LINKER_FLAGS=-Wl,--no-as-needed"
  RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(status EQUAL 0)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} --target greeting
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "greeting did not build:\n${log}")
endif()
file(READ ${WORK}/program-RelWithDebInfo.txt program)
execute_process(COMMAND ${LISTER} ${program}
  RESULT_VARIABLE status OUTPUT_VARIABLE libraries ERROR_VARIABLE libraries)
if(NOT status EQUAL 0 OR libraries MATCHES "libstdc\\+\\+|libc\\+\\+")
  message(FATAL_ERROR "greeting, linked with --no-as-needed first, loads the C++ runtime "
    "(${LISTER} ended with ${status}):\n${libraries}")
endif()
