#include "quiz/run_quiz.h"

#include "quiz/practice_modes.h"
#include "quiz/session.h"
#include "windows/info_windows.h"

namespace quorvex {
namespace {

bool IsAnswerLetter(std::uint8_t code) { return code >= 'A' && code <= 'D'; }

// Acts on one key code by the key table; false when the session ends.
bool ActOnKey(Program& program, QuizMode& mode) {
  if (IsQuitCode(program.session.KeyCode)) return !mode.Quit(program);
  switch (program.session.KeyCode) {
    case 13: case 32: case 77:  // Enter, Space / Alt+D, M / Right / Alt+F6
      mode.NextQuestion(program);
      break;
    case 75:  // K / Left / Alt+F4
      mode.PreviousQuestion(program);
      break;
    case 59: case 35:  // ; / F1, # / Alt+H
      ShowHelp(program.screen);
      break;
    case 30:  // Ctrl+6 / Alt+A
      ShowAbout(program.screen, program.aboutSource);
      break;
    case kResetCode:  // Ctrl+S / Alt+R
      mode.Reset(program);
      break;
    case 31:  // Ctrl+minus / Alt+S
      ShowStats(program.screen, mode.Stats(program));
      break;
    default:
      break;
  }
  return true;
}

}  // namespace

void RunQuiz(Program& program) {
  PracticeMode practice;
  practice.Begin(program);
  RunQuiz(program, practice);
}

void RunQuiz(Program& program, QuizMode& mode) {
  Session& session = program.session;
  if (mode.EndsBeforeFirstTurn(program)) return;
  for (;;) {
    program.bank.LoadQuestion(session.CurrentQuestion);
    mode.ShowQuestion(program);
    session.KeyCode = ReadKeyCode(program);
    if (!ActOnKey(program, mode)) return;
    if (IsAnswerLetter(session.KeyCode)) mode.Answer(program);
    if (mode.EndTurn(program)) return;
  }
}

}  // namespace quorvex
