// Nezavisly popis radku, ktere nextInt a nextDouble prijmou: prave jedno
// cislo (cele v soustave 10, 8 nebo 16, realne v desitkovem zapisu), ktere
// se vejde do sveho typu, a za nim nic nez konec radku. Cele cislo cte
// primo podle pravidel konverze "%i", realne cislo vycisli strtod.
#pragma once

#include <cctype>
#include <cerrno>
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

// Hodnota cislice v soustave base, nebo -1, kdyz k ni nepatri.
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

// Bile znaky, znamenko, predpona 0x nebo 0X pro soustavu 16, nula na
// zacatku pro soustavu 8, jinak desitkova; pak uz jen cislice soustavy.
inline std::optional<int> wholeNumber(std::string_view line)
{
    const auto text = textOf(line);
    if (!text)
        return std::nullopt;
    std::string_view s(*text);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    const bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '+' || s.front() == '-'))
        s.remove_prefix(1);
    int base = 10;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;  // samotne "0x" je osmickova 0 a za ni x: odmitne se i tak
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

inline std::optional<double> realNumber(std::string_view line)
{
    const auto text = textOf(line);
    if (!text)
        return std::nullopt;
    // Decimal notation only: after blanks and a sign, a digit or a point
    // and a digit, and no hexadecimal prefix.
    std::string_view s(*text);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    if (!s.empty() && (s.front() == '+' || s.front() == '-'))
        s.remove_prefix(1);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const bool starts = !s.empty() && (digit(s[0]) || (s[0] == '.' && s.size() > 1 && digit(s[1])));
    if (!starts || (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')))
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text->c_str(), &end);
    if (*end != '\0' || (errno == ERANGE && std::isinf(value)))
        return std::nullopt;
    return value;
}

}  // namespace reference
