// matrixtotal and matrixadd: matrices printed cell by cell, their sums.

#include <initializer_list>
#include <string>

#include "dialogue.h"

namespace matrices_test {

// A matrix as the programs print it: an empty line, its rows, an empty line.
std::string matrix(std::initializer_list<std::string> rows)
{
    std::string shown = "\n";
    for (const std::string& row : rows)
        shown += row;
    return shown + "\n";
}

const course::DialogueCase kCases[] = {
    // Three of the four rows are printed and summed.
    {"MatrixTotal", "matrixtotal", "",
     " === C06e ===\n\n Soucet prvku matice \n\n Matice \n"
         + matrix({" m[0,0] =  1    m[0,1] =  2    m[0,2] =  3   \n",
                   " m[1,0] =  3    m[1,1] =  4    m[1,2] =  5   \n",
                   " m[2,0] =  6    m[2,1] =  7    m[2,2] =  8   \n"})
         + " Ma soucet prvku = 39 \n\n",
     0},
    // Each matrix is printed with two of its three rows.
    {"MatrixAdd", "matrixadd", "",
     " === C06f ===\n\n Soucet matic \n\n Matice \n"
         + matrix({" m[0,0] =  1    m[0,1] =  2    m[0,2] =  3   \n",
                   " m[1,0] =  3    m[1,1] =  4    m[1,2] =  5   \n"})
         + " a Matice \n"
         + matrix({" m[0,0] =  1    m[0,1] =  1    m[0,2] =  1   \n",
                   " m[1,0] =  2    m[1,1] =  2    m[1,2] =  2   \n"})
         + " ma soucet \n"
         + matrix({" m[0,0] =  2    m[0,1] =  3    m[0,2] =  4   \n",
                   " m[1,0] =  5    m[1,1] =  6    m[1,2] =  7   \n"}),
     0},
};

INSTANTIATE_TEST_SUITE_P(Matrices, Dialogue, testing::ValuesIn(kCases), course::caseName);

}  // namespace matrices_test
