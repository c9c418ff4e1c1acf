#pragma once
// Practice of the missed questions: those whose last answer given was wrong, or that have
// no answer yet. The moving keys skip every other question; a question answered right
// leaves the set at the next turn, and when none is left a window says so and the session
// ends.

#include <cstdint>
#include <optional>

#include "quiz/quiz_mode.h"

namespace quorvex {

// True when question k's last answer given is not the key's letter (or there is none).
bool IsMissed(const Program& program, std::uint16_t k);
// The first missed question after `from` in file order, coming round from the last to
// the first and, last of all, to `from` itself; nothing when no question is missed.
std::optional<std::uint16_t> NextMissed(const Program& program, std::uint16_t from);
// The same, going back from `from`.
std::optional<std::uint16_t> PreviousMissed(const Program& program, std::uint16_t from);

// Practice as the PC program's, over the missed questions only. It starts at the current
// question when that is missed, else at the next missed one; Alt+R clears the answers, so
// every question is missed again.
class MissedPracticeMode final : public QuizMode {
 public:
  void Begin(Program& program) override;
  void ShowQuestion(Program& program) override;
  void NextQuestion(Program& program) override;
  void PreviousQuestion(Program& program) override;
  void Answer(Program& program) override;
  void Reset(Program& program) override;
  StatsFigures Stats(const Program& program) const override;
  bool Quit(Program& program) override;
  bool EndTurn(Program& program) override;
  bool EndsBeforeFirstTurn(Program& program) override;

 private:
  // With no question missed: the window that says so, and true; else false.
  bool NoneLeft(Program& program);
};

}  // namespace quorvex
