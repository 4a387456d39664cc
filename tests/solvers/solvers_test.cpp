// rootfinder, rootfinder1 and rootfinder2: three coefficients, one a line,
// and the two roots of a*x*x + b*x + c = 0 as complex numbers. The three
// programs run the same dialogue and differ only in banner, title and the
// text for a = 0, so every case runs in each of them.

#include <string>
#include <vector>

#include "dialogue.h"

namespace solvers_test {

struct Solver {
    std::string program;
    std::string start;      // banner, title and the request for a, b, c
    std::string aIsZero;    // the refusal of a = 0
};

const std::string kAsk = " Zadejte koeficienty a, b, c \n\n";

const Solver kSolvers[] = {
    {"rootfinder", " === C09a ===\n\n Kvadraticka rovnice \n\n" + kAsk,
     " Neplatne zadani (a=0)\n\n"},
    {"rootfinder1", " === C09b ===\n\n Kvadraticka rovnice 1 \n\n" + kAsk,
     " Neplatne zadani (a=0) \n\n"},
    {"rootfinder2", " === C09c ===\n\n Kvadraticka rovnice 2 \n\n" + kAsk,
     " Neplatne zadani (a=0) \n\n"},
};

const std::string kNotANumber = "\n Chyba - zadany udaj neni cislo\n\n";
const std::string kBeyondDouble = " Chyba - vypocet presahuje rozsah typu double\n\n";

// What follows the request; the solver's own texts stand in as markers.
enum class Ends { Roots, AIsZero, NotANumber, BeyondDouble };

struct SolverCase {
    std::string name;
    std::string input;
    Ends end;
    std::string root1;  // as printed, for Ends::Roots
    std::string root2;
};

std::string roots(const std::string& x1, const std::string& x2)
{
    return "\n Koren x1 = " + x1 + "\n\n Koren x2 = " + x2 + "\n\n";
}

course::DialogueCase forSolver(const Solver& solver, const SolverCase& c)
{
    std::string output = solver.start;
    int status = 0;
    switch (c.end) {
    case Ends::Roots:
        output += roots(c.root1, c.root2);
        break;
    case Ends::AIsZero:
        output += "\n" + solver.aIsZero;
        break;
    case Ends::NotANumber:
        output += kNotANumber;
        status = 1;
        break;
    case Ends::BeyondDouble:
        output += "\n" + kBeyondDouble;
        status = 1;
        break;
    }
    return {c.name, solver.program, c.input, output, status};
}

const SolverCase kCases[] = {
    {"TwoRealRoots", "1\n-3\n2\n", Ends::Roots, "2.00 + j0.00", "1.00 + j0.00"},
    {"DoubleRoot", "1\n2\n1\n", Ends::Roots, "-1.00 + j0.00", "-1.00 + j0.00"},
    {"RootsInFormulaOrder", "-1\n2\n3\n", Ends::Roots, "-1.00 + j0.00", "3.00 + j0.00"},
    {"ComplexRoots", "1\n2\n5\n", Ends::Roots, "-1.00 + j2.00", "-1.00 - j2.00"},
    {"ImaginarySignFollowsA", "-1\n0\n-1\n", Ends::Roots, "0.00 - j1.00", "0.00 + j1.00"},
    {"RoundedToTwoDecimals", "1\n1\n1\n", Ends::Roots, "-0.50 + j0.87", "-0.50 - j0.87"},
    // a other than 1 and -1: the quotient is over all of 2*a, not just 2
    {"RealRootsAIsTwo", "2\n-6\n4\n", Ends::Roots, "2.00 + j0.00", "1.00 + j0.00"},
    {"ComplexRootsAIsTwo", "2\n4\n10\n", Ends::Roots, "-1.00 + j2.00", "-1.00 - j2.00"},
    {"LargeRootPrintedInFull", "1\n-1e20\n0\n", Ends::Roots,
     "100000000000000000000.00 + j0.00", "0.00 + j0.00"},

    {"AIsZero", "0\n1\n2\n", Ends::AIsZero, "", ""},
    {"AIsMinusZero", "-0\n1\n2\n", Ends::AIsZero, "", ""},
    {"AIsZeroWithHugeB", "0.0\n1e300\n1\n", Ends::AIsZero, "", ""},

    {"RefusedA", "x\n1\n2\n", Ends::NotANumber, "", ""},
    {"RefusedB", "1\n2 \n3\n", Ends::NotANumber, "", ""},
    {"RefusedCAfterThreeLines", "1\n2\n3,5\n", Ends::NotANumber, "", ""},
    {"InputEndsBeforeC", "1\n2\n", Ends::NotANumber, "", ""},

    // The roots fit, about -1e-200 and -1e200, but b*b does not.
    {"DiscriminantOverflows", "1\n1e200\n1\n", Ends::BeyondDouble, "", ""},
    {"DiscriminantIsNotANumber", "1e300\n1e300\n1e300\n", Ends::BeyondDouble, "", ""},
    // The roots are j1 and -j1, but 4*a*c does not fit.
    {"NegativeDiscriminantOverflows", "1e300\n0\n1e300\n", Ends::BeyondDouble, "", ""},
    // Only one root overflows: root 2 here, root 1 in the next case.
    {"QuotientOverflows", "1e-300\n1e10\n0\n", Ends::BeyondDouble, "", ""},
    {"OnlyRoot1Overflows", "1e-300\n-1e10\n0\n", Ends::BeyondDouble, "", ""},
    {"ImaginaryPartOverflows", "1e-320\n0\n1e300\n", Ends::BeyondDouble, "", ""},
};

std::vector<course::DialogueCase> solverCases()
{
    auto cases = course::forEachProgram(kSolvers, kCases, forSolver);
    for (const Solver& solver : kSolvers)
        cases = course::withCases(cases, course::namedByProgram(course::firstReadRefused(
                                             solver.program, solver.start, kNotANumber,
                                             kNotANumber)));
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Solvers, Dialogue, testing::ValuesIn(solverCases()), course::caseName);

}  // namespace solvers_test
