# The programs against musl, the C library of Alpine and other small Linux
# systems (Debian: musl-tools), with the system's g++. The programs use no
# code of the C++ runtime library, so its headers with musl's C library
# suffice: the headers of libstdc++, then musl's; musl-gcc links, with musl's
# start files and libraries and without the C++ runtime. Those headers ask
# for __GLIBC_PREREQ, which musl does not define: musl-glibc-prereq.h defines
# it as 0, and they take the paths meant for an old C library.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER g++)

set(musl_include /usr/include/x86_64-linux-musl)
execute_process(COMMAND g++ -dumpversion OUTPUT_VARIABLE gxx_version OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND g++ -dumpmachine OUTPUT_VARIABLE gxx_machine OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND g++ -print-file-name=include OUTPUT_VARIABLE gcc_include OUTPUT_STRIP_TRAILING_WHITESPACE)

set(CMAKE_CXX_FLAGS_INIT "-nostdinc -isystem /usr/include/c++/${gxx_version} -isystem /usr/include/${gxx_machine}/c++/${gxx_version} -isystem ${gcc_include} -isystem ${musl_include} -include ${CMAKE_CURRENT_LIST_DIR}/musl-glibc-prereq.h")
set(CMAKE_CXX_LINK_EXECUTABLE
  "musl-gcc <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")
