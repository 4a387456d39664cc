// Included first in every unit of the musl build (see musl.cmake): the
// headers of libstdc++ ask for the glibc version, which musl does not have.
#define __GLIBC_PREREQ(major, minor) 0
