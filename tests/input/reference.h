// An account of the input routines made from the C library's own
// conversions, independent of input/cislo.cpp: a whole number is what
// strtol with base 0 takes up to the end of the text, a real number what
// strtod takes, both judged by their end pointer and errno. On top of
// that only the rule's stated exceptions: no "0x" without digits, no
// infinity, not-a-number or hexadecimal real, nothing after the number.
// (An 8 or 9 after a leading 0 needs no exception: strtol stops before it.)
//
// Each routine is modelled as a read of the whole standard input from a
// position: what it returns and where the next read begins.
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

// The characters the routines take for white space, in the C locale.
inline bool blank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Where the number's digits begin: after white space and one sign.
inline std::size_t digitsStart(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size() && blank(text[at]))
        ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    return at;
}

inline bool hexPrefix(const std::string& text, std::size_t at)
{
    return text.compare(at, 2, "0x") == 0 || text.compare(at, 2, "0X") == 0;
}

// A whole number in the notation of "%i" that fits int, and nothing after it.
inline std::optional<int> wholeNumber(std::string_view line)
{
    const std::string text(line);
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    const std::size_t digits = digitsStart(text);
    if (hexPrefix(text, digits)
        && !(digits + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[digits + 2]))))
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 0);
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || value < INT_MIN
        || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// A real number in decimal notation that strtod does not round to
// infinity, and nothing after it.
inline std::optional<double> realNumber(std::string_view line)
{
    const std::string text(line);
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    const std::size_t digits = digitsStart(text);
    if (digits == text.size() || hexPrefix(text, digits)
        || !(std::isdigit(static_cast<unsigned char>(text[digits])) || text[digits] == '.'))
        return std::nullopt;  // infinity, not-a-number, hexadecimal
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || std::isinf(value))
        return std::nullopt;
    return value;
}

// What a routine returns and where the next read begins.
template <typename T>
struct Read {
    std::optional<T> value;  // nothing after a refusal
    std::size_t next;
};

// nextInt and nextDouble: the next line with its line feed, or its first
// 79 characters, judged without the line feed.
template <typename T>
Read<T> lineRead(std::optional<T> (*judge)(std::string_view), std::string_view input,
                 std::size_t at)
{
    std::string_view piece = input.substr(at, 79);
    if (const std::size_t lineFeed = piece.find('\n'); lineFeed != std::string_view::npos)
        piece = piece.substr(0, lineFeed + 1);
    const std::size_t next = at + piece.size();
    if (piece.empty())
        return {std::nullopt, next};
    if (piece.back() == '\n')
        piece.remove_suffix(1);
    return {judge(piece), next};
}

// nextInt1 and nextDouble1: white space and empty lines skipped, then the
// rest of the line, at most 79 characters, judged; the line feed is left.
template <typename T>
Read<T> streamRead(std::optional<T> (*judge)(std::string_view), std::string_view input,
                   std::size_t at)
{
    while (at < input.size() && blank(input[at]))
        ++at;
    const std::size_t lineFeed = std::min(input.find('\n', at), input.size());
    const std::string_view rest = input.substr(at, lineFeed - at);
    if (rest.empty() || rest.size() > 79)
        return {std::nullopt, lineFeed};
    return {judge(rest), lineFeed};
}

inline Read<int> nextInt(std::string_view input, std::size_t at)
{
    return lineRead(wholeNumber, input, at);
}

inline Read<double> nextDouble(std::string_view input, std::size_t at)
{
    return lineRead(realNumber, input, at);
}

inline Read<int> nextInt1(std::string_view input, std::size_t at)
{
    return streamRead(wholeNumber, input, at);
}

inline Read<double> nextDouble1(std::string_view input, std::size_t at)
{
    return streamRead(realNumber, input, at);
}

// nextLine into an array of size characters: the next line without its
// line feed, when it fits with its terminating zero and holds no zero
// character; a line refused so is skipped with its line feed.
inline Read<std::string> nextLine(std::string_view input, std::size_t at, std::size_t size)
{
    if (at == input.size())
        return {std::nullopt, at};
    const std::size_t lineFeed = std::min(input.find('\n', at), input.size());
    const std::string_view line = input.substr(at, lineFeed - at);
    const std::size_t next = std::min(lineFeed + 1, input.size());
    if (line.size() >= size || line.find('\0') != std::string_view::npos)
        return {std::nullopt, next};
    return {std::string(line), next};
}

}  // namespace reference
