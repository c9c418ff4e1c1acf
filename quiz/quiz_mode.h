#pragma once
// The choices the key loop leaves to the mode a session runs in: where the session
// starts, how the current question is shown, which question comes next and which
// before, what an answer and the reset key do, the figures the statistics window shows,
// and what ends the session. The loop (RunQuiz) is one for every mode; the practice mode
// makes each choice as the PC program does.

#include "quiz/program.h"
#include "windows/info_windows.h"

namespace quorvex {

class QuizMode {
 public:
  virtual ~QuizMode() = default;

  // Once, after start-up and before the first About window: the first current question,
  // and the score line the mode shows.
  virtual void Begin(Program& program) = 0;
  // At the start of every turn: redraws the question area when the current question is
  // not the one on screen.
  virtual void ShowQuestion(Program& program) = 0;
  // The moving keys: Right, Space, Enter (next) and Left (previous).
  virtual void NextQuestion(Program& program) = 0;
  virtual void PreviousQuestion(Program& program) = 0;
  // An answer letter, A to D, is in KeyCode.
  virtual void Answer(Program& program) = 0;
  // The reset key, Alt+R.
  virtual void Reset(Program& program) = 0;
  // What the statistics window shows, worked out when it opens.
  virtual StatsFigures Stats(const Program& program) const = 0;
  // A quit key: true when the session ends, false when it goes on.
  virtual bool Quit(Program& program) = 0;
  // Last in every turn that did not quit: true when the session ends.
  virtual bool EndTurn(Program& program) = 0;
  // Once, before the first turn: true when the session ends there, the mode having said
  // why (a practice of missed questions with none missed). A mode that always has a
  // question to show keeps this default.
  virtual bool EndsBeforeFirstTurn(Program&) { return false; }
};

}  // namespace quorvex
