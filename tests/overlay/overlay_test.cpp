// overlaydemo: values written through one member of a union and read
// through the others, down to the single bytes.

#include <string>

#include "dialogue.h"

namespace overlay_test {

const course::DialogueCase kCases[] = {
    {"WholeOutput", "overlaydemo", "",
     "=== C10a ===\n\n union, structure \n\n"
     " == union ab == \n\n a = 1 \n\n b = 1 \n\n\n"
     " == union u1 == \n\n x1 = 12345678h \n\n b4,3,2,1 = 12h 34h  56h 78h \n\n\n"
     " == union u2 == \n\n x1 = 87654321h \n\n bx4,3,2,1 = 87h 65h 43h 21h  \n\n"
     " x2 = 00AB00CDh \n\n by4,3,2,1 = 0h ABh 0h CDh  \n\n\n"
     " == union u3 == \n\n x = 10, *px1 = 10, *px2 = 10, px3 = 10 \n\n\n"
     " == union u4 == \n\n u4.x1 = 55, (*pu4).x2 = 55, pu4->x3 = 55 \n\n\n"
     " Konec programu \n\n",
     0},
};

INSTANTIATE_TEST_SUITE_P(Overlay, Dialogue, testing::ValuesIn(kCases), course::caseName);

}  // namespace overlay_test
