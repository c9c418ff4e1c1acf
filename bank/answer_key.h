#pragma once
// The correct answers of element 1A, built into the program: entry k answers question k.

#include <cstdint>

#include "base/one_based.h"

namespace quorvex {

extern const OneBased<std::uint8_t, 170> AnswerKey;

// The answer letters, A to D: what the key holds, and what an answer may be.
constexpr bool IsAnswerLetter(std::uint8_t letter) { return letter >= 'A' && letter <= 'D'; }

}  // namespace quorvex
