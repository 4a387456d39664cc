// An independent account of the lines that nextInt and nextDouble take:
// exactly one number (whole in base 10, 8 or 16, real in decimal notation)
// that fits its type, and nothing after it but the line feed. Both are
// judged character by character from the rules of the conversions "%i"
// and "%lf"; strtod only gives the value of a real number found valid.
#pragma once

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace reference {

// The line without its line feed, or nothing if the line holds a zero byte.
inline std::optional<std::string> textOf(std::string_view line)
{
    if (line.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    return std::string(line);
}

// The value of the digit in base, or -1 when it is none of that base.
inline int digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// Takes the leading white space and a sign off s; true for a minus sign.
inline bool takeBlanksAndSign(std::string_view& s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    const bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '+' || s.front() == '-'))
        s.remove_prefix(1);
    return negative;
}

// White space, a sign, the prefix 0x or 0X for base 16, a leading zero for
// base 8, else base 10; then only digits of that base.
inline std::optional<int> wholeNumber(std::string_view line)
{
    const auto text = textOf(line);
    if (!text)
        return std::nullopt;
    std::string_view s(*text);
    const bool negative = takeBlanksAndSign(s);
    int base = 10;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;  // "0x" alone is the octal 0 and an x: refused either way
        s.remove_prefix(2);
    } else if (!s.empty() && s[0] == '0') {
        base = 8;
    }
    if (s.empty())
        return std::nullopt;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long value = 0;
    for (char c : s) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

// The decimal digits at the start of s, taken off it; how many there were.
inline std::size_t takeDigits(std::string_view& s)
{
    std::size_t count = 0;
    while (count < s.size() && s[count] >= '0' && s[count] <= '9')
        ++count;
    s.remove_prefix(count);
    return count;
}

// White space, a sign, digits with an optional point (a digit on at least
// one side of it), an optional exponent: e or E, a sign, at least one digit.
// Nothing else: no infinity, not-a-number or hexadecimal notation. A value
// beyond the largest double is out of range; one near zero is not.
inline std::optional<double> realNumber(std::string_view line)
{
    const auto text = textOf(line);
    if (!text)
        return std::nullopt;
    std::string_view s(*text);
    takeBlanksAndSign(s);
    std::size_t digits = takeDigits(s);
    if (!s.empty() && s.front() == '.') {
        s.remove_prefix(1);
        digits += takeDigits(s);
    }
    if (digits == 0)
        return std::nullopt;
    if (!s.empty() && (s.front() == 'e' || s.front() == 'E')) {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '+' || s.front() == '-'))
            s.remove_prefix(1);
        if (takeDigits(s) == 0)
            return std::nullopt;
    }
    if (!s.empty())
        return std::nullopt;
    const double value = std::strtod(text->c_str(), nullptr);
    if (std::isinf(value))
        return std::nullopt;
    return value;
}

}  // namespace reference
