// The conversions of an accepted line into the answer of InputText or InputNumber.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "console/line_input.hpp"

namespace grumwold {

namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Exponents are counted only this far: with at most 255 digits in the line, any
// exponent beyond it is over or under the float range by a wide margin, and the
// count can never overflow.
constexpr long kExponentLimit = 1000000;

struct FloatReading {
    float value = 0;
    std::errc ec{};
    bool whole = false;  // the whole text was read
};

// Reads a decimal text as the nearest float, independent of the locale.
FloatReading ReadFloat(const std::string& decimal) {
    FloatReading reading;
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::from_chars(decimal.data(), decimal.data() + decimal.size(), reading.value);
    reading.ec = ec;
    reading.whole = end == decimal.data() + decimal.size();
#else
    // A standard library without from_chars for floats (the browser build's):
    // its C library knows only the "C" locale, so strtof reads the same text.
    char* end = nullptr;
    errno = 0;
    reading.value = std::strtof(decimal.c_str(), &end);
    if (errno == ERANGE) reading.ec = std::errc::result_out_of_range;
    reading.whole = end == decimal.c_str() + decimal.size();
#endif
    return reading;
}

}  // namespace

std::optional<Text> ConvertTextAnswer(const Text& line) {
    const std::size_t n = line.size();
    std::size_t i = 0;
    while (i < n && IsBlankOrTab(line[i])) ++i;

    Text answer;
    if (i < n && line[i] == '"') {
        const std::size_t close = line.find('"', i + 1);
        if (close == Text::npos) return line.substr(i + 1);  // an unclosed quote runs to the end
        answer = line.substr(i + 1, close - i - 1);
        i = close + 1;
    } else {
        const std::size_t comma = line.find(',', i);
        const std::size_t end = comma == Text::npos ? n : comma;
        answer = line.substr(i, end - i);
        while (!answer.empty() && answer.back() == ' ') answer.pop_back();
        i = end;
    }
    // Only blanks or tabs may follow the one answer: a comma or text behind a
    // closing quote would be a second one.
    while (i < n && IsBlankOrTab(line[i])) ++i;
    if (i < n) return std::nullopt;
    return answer;
}

NumberAnswer ConvertNumberAnswer(const Text& line) {
    constexpr NumberAnswer kUnreadable{0, NumberRefusal::Unreadable};

    Text s;
    for (char c : line) {
        if (!IsBlankOrTab(c)) s.push_back(c);
    }
    if (s.empty()) return {};  // an empty answer is 0

    // Decimal only: [sign] digits [. digits] [E|D [sign] digits]. Hexadecimal and
    // octal forms and type marks are not numbers here, so they refuse the line.
    const std::size_t n = s.size();
    std::size_t i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    const std::size_t intStart = i;
    while (i < n && IsDigit(s[i])) ++i;
    const Text intDigits = s.substr(intStart, i - intStart);
    Text fracDigits;
    if (i < n && s[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < n && IsDigit(s[i])) ++i;
        fracDigits = s.substr(fracStart, i - fracStart);
    }
    if (intDigits.empty() && fracDigits.empty()) return kUnreadable;

    long exponent = 0;
    if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) exponentNegative = s[i++] == '-';
        if (i == n || !IsDigit(s[i])) return kUnreadable;
        for (; i < n && IsDigit(s[i]); ++i) {
            if (exponent < kExponentLimit) exponent = exponent * 10 + (s[i] - '0');
        }
        if (exponent > kExponentLimit) exponent = kExponentLimit;
        if (exponentNegative) exponent = -exponent;
    }
    if (i != n) return kUnreadable;

    // Rounded once, from the decimal text, to the nearest float.
    const std::string decimal = (negative ? "-" : "") + (intDigits.empty() ? "0" : intDigits) + "." +
                                (fracDigits.empty() ? "0" : fracDigits) + "e" + std::to_string(exponent);
    const FloatReading reading = ReadFloat(decimal);
    if (reading.ec == std::errc::result_out_of_range) {
        // Out of range either way: find which by the place of the first significant
        // digit. Too small for a float is 0; too large cannot be held.
        long magnitude = 0;
        const std::size_t firstInt = intDigits.find_first_not_of('0');
        if (firstInt != Text::npos) {
            magnitude = static_cast<long>(intDigits.size() - firstInt) - 1 + exponent;
        } else {
            const std::size_t firstFrac = fracDigits.find_first_not_of('0');
            if (firstFrac == Text::npos) return {};
            magnitude = -static_cast<long>(firstFrac + 1) + exponent;
        }
        if (magnitude > 0) return {0, NumberRefusal::Overflow};
        return {};
    }
    if (reading.ec != std::errc() || !reading.whole) return kUnreadable;
    if (std::isinf(reading.value)) return {0, NumberRefusal::Overflow};
    return {reading.value, NumberRefusal::None};
}

}  // namespace grumwold
