// An independent statement of which lines nextInt and nextDouble accept:
// exactly one number, decimal, octal or hexadecimal for a whole number and
// decimal for a real one, that fits its type, followed by nothing but the
// line feed. Built on strtol and strtod, which follow the C rules.
#pragma once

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

inline std::optional<int> wholeNumber(std::string_view line)
{
    const auto text = textOf(line);
    if (!text)
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text->c_str(), &end, 0);
    if (end == text->c_str() || *end != '\0' || errno == ERANGE || value < INT_MIN
        || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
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
