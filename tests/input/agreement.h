// One call of an input routine on standard input, compared with the
// reference: the result, the number or text read (and, after a refusal,
// that the variable is as it was), and where standard input stands after
// the call. Shared by the differential test and the fuzz target.
#pragma once

#include <cstdio>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "reference.h"
#include "vstup.h"

namespace agreement {

enum class Routine { NextInt, NextDouble, NextInt1, NextDouble1, NextLine, NextLineSmall };
constexpr int kRoutines = 6;

inline const char* nameOf(Routine routine)
{
    switch (routine) {
    case Routine::NextInt: return "nextInt";
    case Routine::NextDouble: return "nextDouble";
    case Routine::NextInt1: return "nextInt1";
    case Routine::NextDouble1: return "nextDouble1";
    case Routine::NextLine: return "nextLine";
    case Routine::NextLineSmall: return "nextLine into 4 characters";
    }
    return "?";
}

inline void PrintTo(Routine routine, std::ostream* os)
{
    *os << nameOf(routine);
}

// Doubles are compared bit for bit, so that -0 differs from 0.
template <typename T>
bool same(const T& a, const T& b)
{
    if constexpr (std::is_same_v<T, double>)
        return std::memcmp(&a, &b, sizeof a) == 0;
    else
        return a == b;
}

// Where standard input stands, if not where the reference says.
inline std::string positionDifference(std::size_t expected)
{
    const long position = std::ftell(stdin);
    if (position == static_cast<long>(expected))
        return "";
    return "left standard input at " + std::to_string(position) + " instead of "
           + std::to_string(expected);
}

template <typename T>
std::string callNumber(int (*routine)(T*), const reference::Read<T>& expected,
                       std::size_t* next)
{
    *next = expected.next;
    const T before = static_cast<T>(-12345);
    T value = before;
    const int result = routine(&value);
    std::ostringstream what;
    what.precision(17);
    if ((result != 0) != expected.value.has_value())
        what << "returned " << result << " (its variable " << value << ")";
    else if (expected.value && !same(value, *expected.value))
        what << "read " << value << " instead of " << *expected.value;
    else if (!expected.value && !same(value, before))
        what << "refused, but changed its variable to " << value;
    else
        what << positionDifference(expected.next);
    return what.str();
}

// After a refusal the text is empty.
template <std::size_t N>
std::string callLine(const reference::Read<std::string>& expected, std::size_t* next)
{
    *next = expected.next;
    char text[N];
    std::memset(text, 'x', N);
    const int result = nextLine(text);
    if (std::memchr(text, '\0', N) == nullptr)
        return "stored a text without its terminating zero";
    if ((result != 0) != expected.value.has_value())
        return "returned " + std::to_string(result);
    if (text != expected.value.value_or(""))
        return "stored \"" + std::string(text) + "\"";
    return positionDifference(expected.next);
}

// Calls the routine once on standard input, which stands at position at of
// input; returns what differed from the reference, or "" when nothing did.
// *next is where the reference says the next read begins.
inline std::string disagreement(Routine routine, std::string_view input, std::size_t at,
                                std::size_t* next)
{
    switch (routine) {
    case Routine::NextInt:
        return callNumber(nextInt, reference::nextInt(input, at), next);
    case Routine::NextDouble:
        return callNumber(nextDouble, reference::nextDouble(input, at), next);
    case Routine::NextInt1:
        return callNumber(nextInt1, reference::nextInt1(input, at), next);
    case Routine::NextDouble1:
        return callNumber(nextDouble1, reference::nextDouble1(input, at), next);
    case Routine::NextLine:
        return callLine<80>(reference::nextLine(input, at, 80), next);
    case Routine::NextLineSmall:
        return callLine<4>(reference::nextLine(input, at, 4), next);
    }
    return "unknown routine";
}

}  // namespace agreement
