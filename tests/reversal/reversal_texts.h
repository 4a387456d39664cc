// The texts of the array reversal programs, and the pieces of their
// dialogues that the tests compose expected outputs from.
#pragma once

#include <string>
#include <vector>

namespace reversal {

inline const std::string kAskCount = " Zadejte pocet cisel = ";
inline const std::string kAskNumbers = "\n Zadejte cela cisla (kazde ukoncit ENTER)\n\n";
inline const std::string kNotWhole = "\n Chyba - Zadany udaj neni cele cislo\n\n";
inline const std::string kCountRange = "\n Chyba - pocet cisel = <1,20> \n\n";
inline const std::string kNoMemory = "\n Chyba - neni dostatek volne pameti \n\n";

inline const std::string kHeap =
    " Obrat pole - pomoci funkci \n Dynamicke prideleni (alokace) pameti \n";
inline const std::string kByReference = " Predani ukazatele odkazem (ukazatel na ukazatel) \n";

// A program whose dialogue, from the prompt for the count on, is that of
// the reading, reversing and printing functions.
struct Program {
    std::string name;
    std::string opening;  // banner and texts before the prompt for the count
};

inline const Program kFuncreverse{"funcreverse", " === C06b ===\n\n Obrat pole - pomoci funkci \n\n"};
inline const Program kHeapreverse{"heapreverse", " === C06k ===\n\n" + kHeap + "\n"};
inline const Program kHeapreverseout{"heapreverseout",
                                     " === C06l ===\n\n" + kHeap + kByReference + "\n"};
inline const Program kSplitreverse{
    "splitreverse", " === C11a ===\n\n Projekt z vice modulu \n"
                    " Moduly: C11a.h, C11a.cpp, C11a_fnc.cpp, C11a_io.cpp \n\n"
                        + kHeap + kByReference + "\n"};

// The numbers, one a line.
inline std::string numberLines(const std::vector<int>& numbers)
{
    std::string lines;
    for (int number : numbers)
        lines += std::to_string(number) + "\n";
    return lines;
}

// The count and then the numbers, one a line.
inline std::string answers(const std::vector<int>& numbers)
{
    return std::to_string(numbers.size()) + "\n" + numberLines(numbers);
}

inline std::vector<int> oneTo(int count)
{
    std::vector<int> numbers;
    for (int i = 1; i <= count; ++i)
        numbers.push_back(i);
    return numbers;
}

inline std::string listingLine(std::size_t position, int value)
{
    return "pole[" + std::to_string(position) + "] = " + std::to_string(value) + " \n";
}

inline const std::string kListingHead = "\n Vypis cisel v obracenem poradi \n\n";
inline const std::string kListingEnd = " \n";

// What the printing function shows after the reversal: the positions
// upwards, the numbers in reverse order of typing.
inline std::string reversedListing(const std::vector<int>& typed)
{
    std::string listing = kListingHead;
    for (std::size_t i = 0; i < typed.size(); ++i)
        listing += listingLine(i, typed[typed.size() - 1 - i]);
    return listing + kListingEnd;
}

// The whole dialogue from the prompt for the count on, for a normal run.
inline std::string readAndReversed(const std::vector<int>& typed)
{
    return kAskCount + kAskNumbers + reversedListing(typed);
}

}  // namespace reversal
