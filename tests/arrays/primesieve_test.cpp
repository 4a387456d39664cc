// primesieve: the primes up to a limit from 2 to 100, one a line; a refused
// limit ends the program.

#include <string>

#include "dialogue.h"

namespace primesieve_test {

// Checks the sieve against a fixed list of primes instead of computing them a second way. For an
// accepted limit, listed sends the number as input and listing builds the expected text from the
// same number; refused expects the error right after the prompt and status 1.
const std::string kStart =
    " === C06d ===\n\n Eratosthenovo sito pro hledani provocisel \n\n"
    " Zadejte limit pro hledani prvocisel <2, 100> = ";
const std::string kRefused = "\n Chyba - nespravne zadani \n\n";

// Ends at 97, the last prime below 100, so listing is right for limits up to 100 only.
const int kPrimesTo100[] = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41,
                            43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97};

// Width 4 for the prime, 3 for the limit in the header.
std::string padded(int n, std::size_t width)
{
    // n may not have more than width digits: the subtraction is unsigned and would wrap to a huge
    // length. padded(7, 4) gives three blanks and 7.
    std::string text = std::to_string(n);
    return std::string(width - text.size(), ' ') + text;
}

std::string listing(int limit)
{
    std::string text = kStart + "\n Nalezena prvocisla do " + padded(limit, 3) + " \n\n";
    // The limit itself counts: 3 lists 2 and 3, and 4 lists the same two.
    for (int prime : kPrimesTo100)
        if (prime <= limit)
            text += " " + padded(prime, 4) + " \n";
    return text + "\n";
}

course::DialogueCase listed(std::string name, int limit)
{
    return {std::move(name), "primesieve", std::to_string(limit) + "\n", listing(limit), 0};
}

course::DialogueCase refused(std::string name, std::string input)
{
    return {std::move(name), "primesieve", std::move(input), kStart + kRefused, 1};
}

// 25 and 49 have no prime factor below 5 and 7, so a sieve that stopped one prime too early would
// list them.
const course::DialogueCase kCases[] = {
    listed("LimitTwoListsOnlyTwo", 2),
    listed("LimitThree", 3),
    listed("LimitFourStrikesFour", 4),
    listed("SquareOfFiveIsStruck", 25),
    listed("SquareOfSevenIsStruck", 49),
    listed("PrimeLimitIsListed", 97),
    listed("UpperBoundAccepted", 100),

    refused("One", "1\n"),
    refused("Zero", "0\n"),
    refused("Negative", "-5\n"),
    refused("AboveTheUpperBound", "101\n"),
    refused("TextAfterTheNumber", "10 x\n"),
};

INSTANTIATE_TEST_SUITE_P(Primesieve, Dialogue,
                         testing::ValuesIn(course::withCases(
                             kCases,
                             course::firstReadRefused("primesieve", kStart,
                                                      kRefused, kRefused))),
                         course::caseName);

}  // namespace primesieve_test
