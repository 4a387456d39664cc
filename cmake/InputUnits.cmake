# The units of the input library (input/), by how a program gets them. The
# build (input/CMakeLists.txt), the README's hand-compile lines
# (cmake/readme.cmake) and the page's compiler (library.json, written by
# web/CMakeLists.txt) all take them from here.
#
#   course_input_output   every program, whole: the check at the end that
#                         standard output was written
#   course_input_stream   the stream of standard input and the checks after
#                         scanf: in a program that uses a name of them (in
#                         splitreverse whole: it reads with fgets)
#   course_input_rules    what a number is: where a program judges one
#   course_input_checked  the checked reads (nextInt, …): where a program
#                         calls them
# A line compiled by hand links every unit it names whole: it names all but
# the checked reads, and those where the program includes vstup.h.
set(course_input_output vystup.cpp platforma_vystup.cpp)
set(course_input_stream konzole.cpp platforma_vstup.cpp)
set(course_input_rules cislo.cpp)
set(course_input_checked vstup.cpp)
