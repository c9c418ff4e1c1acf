#include "quiz/missed_practice.h"

#include "bank/answer_key.h"
#include "quiz/question_view.h"
#include "quiz/session.h"
#include "windows/record_windows.h"

namespace quorvex {
namespace {

// The first missed question `step` (+1 or -1) at a time from `from`, coming round at the
// ends of the file, `from` itself last.
std::optional<std::uint16_t> StepToMissed(const Program& program, std::uint16_t from, int step) {
  const int count = program.bank.QuestionCount;
  int k = from;
  for (int seen = 0; seen < count; ++seen) {
    k += step;
    if (k > count) k = 1;
    if (k < 1) k = count;
    if (IsMissed(program, static_cast<std::uint16_t>(k))) return static_cast<std::uint16_t>(k);
  }
  return std::nullopt;
}

}  // namespace

bool IsMissed(const Program& program, std::uint16_t k) {
  return program.session.AnswersGiven[k] != AnswerKey[k];
}

std::optional<std::uint16_t> NextMissed(const Program& program, std::uint16_t from) {
  return StepToMissed(program, from, +1);
}

std::optional<std::uint16_t> PreviousMissed(const Program& program, std::uint16_t from) {
  return StepToMissed(program, from, -1);
}

void MissedPracticeMode::Begin(Program& program) {
  Session& session = program.session;
  if (!IsMissed(program, session.CurrentQuestion)) {
    session.CurrentQuestion = NextMissed(program, session.CurrentQuestion).value_or(session.CurrentQuestion);
  }
  RequestRedraw(session);
}

void MissedPracticeMode::ShowQuestion(Program& program) { quorvex::ShowQuestion(program); }

void MissedPracticeMode::NextQuestion(Program& program) {
  Session& session = program.session;
  session.CurrentQuestion = NextMissed(program, session.CurrentQuestion).value_or(session.CurrentQuestion);
}

void MissedPracticeMode::PreviousQuestion(Program& program) {
  Session& session = program.session;
  session.CurrentQuestion =
      PreviousMissed(program, session.CurrentQuestion).value_or(session.CurrentQuestion);
}

// Judged and counted as in practice; then on to the next missed question, which is this
// one again only when it is the last one missed.
void MissedPracticeMode::Answer(Program& program) {
  JudgeAnswer(program);
  NextQuestion(program);
}

void MissedPracticeMode::Reset(Program& program) {
  ResetScore(program);
  ResetBeep(program);
}

StatsFigures MissedPracticeMode::Stats(const Program& program) const { return StatsFiguresOf(program); }

bool MissedPracticeMode::Quit(Program&) { return true; }

bool MissedPracticeMode::EndTurn(Program& program) { return NoneLeft(program); }

bool MissedPracticeMode::EndsBeforeFirstTurn(Program& program) { return NoneLeft(program); }

bool MissedPracticeMode::NoneLeft(Program& program) {
  if (NextMissed(program, program.session.CurrentQuestion)) return false;
  ShowNoneMissed(program.screen);
  return true;
}

}  // namespace quorvex
