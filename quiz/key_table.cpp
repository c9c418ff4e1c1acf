#include "quiz/key_table.h"

#include "bank/answer_key.h"
#include "screen/key_codes.h"

namespace quorvex {
namespace {

struct KeyRow {
  std::uint8_t code;
  KeyAction action;
};

// Every code but the answer letters. A character and an extended key share a code, and so
// each row stands for both; 97..122 are raised to 65..90 before the table is read, so a
// scan code among them counts as its capital letter.
constexpr KeyRow kKeyTable[] = {
    {kEnterCharacter, KeyAction::Next},
    {kSpaceCharacter, KeyAction::Next},    // and Alt+D
    {scan::kRight, KeyAction::Next},       // and "M"; Alt+F6 is "m"
    {scan::kLeft, KeyAction::Previous},    // and "K"; Alt+F4 is "k"
    {scan::kF1, KeyAction::Help},          // and ";"
    {scan::kAltH, KeyAction::Help},        // and "#"
    {scan::kAltA, KeyAction::About},       // and Ctrl+6
    {scan::kAltR, KeyAction::Reset},       // and Ctrl+S
    {scan::kAltS, KeyAction::Stats},       // and Ctrl+minus
    {scan::kAltP, KeyAction::Progress},    // and Ctrl+Y
    {kEscCharacter, KeyAction::Quit},
    {scan::kAltQ, KeyAction::Quit},        // and Ctrl+P
    {scan::kPageDown, KeyAction::Quit},    // and "Q"; Alt+F10 is "q"
    {'N', KeyAction::Note},                // and Gray +; Alt+F7 is "n"
};
static_assert(scan::kAltD == kSpaceCharacter && scan::kRight == 'M' && scan::kLeft == 'K' &&
              scan::kF1 == ';' && scan::kAltH == '#' && scan::kAltA == kCtrl6Character &&
              scan::kAltR == kCtrlSCharacter && scan::kAltS == kCtrlMinusCharacter && scan::kAltP == kCtrlYCharacter &&
              scan::kAltQ == kCtrlPCharacter && scan::kPageDown == 'Q');
// The answer letters A to D are also F7 to F10, and Ctrl+F4 to Ctrl+F7 are "a" to "d".
static_assert(scan::kF7 == 'A' && scan::kF10 == 'D' && scan::kCtrlF1 + 3 == 'a' && scan::kAltF1 + 5 == 'm' &&
              scan::kAltF1 + 3 == 'k' && scan::kAltF1 + 9 == 'q' && scan::kAltF1 + 6 == 'n');

}  // namespace

KeyAction ActionOf(std::uint8_t code) {
  if (IsAnswerLetter(code)) return KeyAction::Answer;
  for (const KeyRow& row : kKeyTable) {
    if (row.code == code) return row.action;
  }
  return KeyAction::None;
}

std::uint8_t ReadKeyCode(TextScreen& screen) {
  std::uint8_t code = screen.ReadKeyByte();
  if (code == 0) code = screen.ReadKeyByte();
  if (code >= 97 && code <= 122) code = static_cast<std::uint8_t>(code - 32);
  return code;
}

}  // namespace quorvex
