#pragma once
// Line input: a prompt, then one edited line ended by Enter, converted to a text
// or a number; an unreadable line is asked again with "Redo from start".
#include <optional>

#include "console/real.hpp"
#include "console/text.hpp"

namespace grumwold {

inline constexpr std::size_t kMaxLineLength = 255;

Text InputText(const Text& prompt, bool questionMark);
Real InputNumber(const Text& prompt, bool questionMark);

// The conversions of an accepted line, exposed for tests and fuzzing.
// Both give nothing for a refused line.
std::optional<Text> ConvertTextAnswer(const Text& line);

enum class NumberRefusal { None, Unreadable, Overflow };
struct NumberAnswer {
    Real value = 0;
    NumberRefusal refusal = NumberRefusal::None;
};
NumberAnswer ConvertNumberAnswer(const Text& line);

}  // namespace grumwold
