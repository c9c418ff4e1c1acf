#include "quiz/missed_practice.h"

#include <stdexcept>
#include <utility>

#include "bank/answer_key.h"
#include "quiz/question_view.h"
#include "quiz/session.h"
#include "windows/record_windows.h"

namespace quorvex {

bool IsMissed(const Program& program, std::uint16_t k) {
  return program.session.AnswersGiven[k] != AnswerKey[k];
}

MissedPracticeMode::MissedPracticeMode(std::vector<std::uint16_t> order) : order_(std::move(order)) {}

// The order is made whole here, where the question count is known.
void MissedPracticeMode::Begin(Program& program) {
  const std::uint16_t count = program.bank.QuestionCount;
  if (order_.empty()) {
    for (std::uint16_t k = 1; k <= count; ++k) order_.push_back(k);
  }
  placeOf_.assign(std::size_t{count} + 1, order_.size());
  for (std::size_t place = 0; place < order_.size(); ++place) {
    if (order_[place] < 1 || order_[place] > count || placeOf_[order_[place]] != order_.size()) {
      throw std::invalid_argument("the order must hold every question once");
    }
    placeOf_[order_[place]] = place;
  }
  if (order_.size() != count) throw std::invalid_argument("the order must hold every question once");
  Session& session = program.session;
  if (!IsMissed(program, session.CurrentQuestion)) MoveToMissed(program, +1);
  RequestRedraw(session);
}

std::optional<std::uint16_t> MissedPracticeMode::StepToMissed(const Program& program, int step) const {
  const std::size_t size = order_.size();
  std::size_t place = placeOf_[program.session.CurrentQuestion];
  for (std::size_t seen = 0; seen < size; ++seen) {
    place = step > 0 ? (place + 1) % size : (place + size - 1) % size;
    if (IsMissed(program, order_[place])) return order_[place];
  }
  return std::nullopt;
}

void MissedPracticeMode::MoveToMissed(Program& program, int step) {
  Session& session = program.session;
  session.CurrentQuestion = StepToMissed(program, step).value_or(session.CurrentQuestion);
}

void MissedPracticeMode::ShowQuestion(Program& program) { quorvex::ShowQuestion(program); }

void MissedPracticeMode::NextQuestion(Program& program) { MoveToMissed(program, +1); }

void MissedPracticeMode::PreviousQuestion(Program& program) { MoveToMissed(program, -1); }

// Judged and counted as in practice; then on to the next missed question, which is this
// one again only when it is the last one missed.
void MissedPracticeMode::Answer(Program& program) {
  JudgeAnswer(program);
  MoveToMissed(program, +1);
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
  if (StepToMissed(program, +1)) return false;
  ShowNoneMissed(program.screen);
  return true;
}

}  // namespace quorvex
