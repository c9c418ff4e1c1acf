#include "quiz/recorded_mode.h"

#include "quiz/score_line.h"
#include "quiz/session.h"

namespace quorvex {

void ResumeSession(Program& program, const StudyRecord& record) {
  Session& session = program.session;
  session.AnswersGiven.fill(0);
  for (std::uint16_t k = 1; k <= record.questionCount; ++k) session.AnswersGiven[k] = record.answers[k - 1];
  session.RightCount = record.rightCount;
  session.WrongCount = record.wrongCount;
  session.CurrentQuestion = record.currentQuestion;
  ShowScore(program);
  RequestRedraw(session);
}

StudyRecord RecordOfSession(const Program& program, StudyRecord kept) {
  const Session& session = program.session;
  const std::uint16_t count = program.bank.QuestionCount;
  kept.questionCount = count;
  kept.answers.resize(count);
  for (std::uint16_t k = 1; k <= count; ++k) kept.answers[k - 1] = session.AnswersGiven[k];
  kept.rightCount = session.RightCount;
  kept.wrongCount = session.WrongCount;
  // An answer to the last question leaves it one past the end until the turn's end.
  std::uint16_t current = session.CurrentQuestion;
  if (current == 0) current = count;
  if (current > count) current = 1;
  kept.currentQuestion = current;
  return kept;
}

RecordedMode::RecordedMode(QuizMode& practice, RecordFile& file) : practice_(practice), file_(file) {}

void RecordedMode::Begin(Program& program) {
  ResumeSession(program, file_.kept());
  practice_.Begin(program);
  notice_ = file_.notice();
  ShowNotice(program.screen, program.settings, notice_);
}

void RecordedMode::ShowQuestion(Program& program) { practice_.ShowQuestion(program); }
void RecordedMode::NextQuestion(Program& program) { practice_.NextQuestion(program); }
void RecordedMode::PreviousQuestion(Program& program) { practice_.PreviousQuestion(program); }

void RecordedMode::Answer(Program& program) {
  practice_.Answer(program);
  Save(program);
}

void RecordedMode::Reset(Program& program) {
  practice_.Reset(program);
  Save(program);
}

StatsFigures RecordedMode::Stats(const Program& program) const { return practice_.Stats(program); }

bool RecordedMode::Quit(Program& program) {
  const bool ends = practice_.Quit(program);
  if (ends) Save(program);
  return ends;
}

bool RecordedMode::EndTurn(Program& program) {
  const bool ends = practice_.EndTurn(program);
  if (ends) Save(program);
  return ends;
}

bool RecordedMode::EndsBeforeFirstTurn(Program& program) {
  const bool ends = practice_.EndsBeforeFirstTurn(program);
  if (ends) Save(program);
  return ends;
}

void RecordedMode::SaveQuietly(const Program& program) {
  file_.Save(RecordOfSession(program, file_.kept()));
}

void RecordedMode::Save(Program& program) {
  const std::string error = file_.Save(RecordOfSession(program, file_.kept()));
  const std::string& notice = error.empty() ? file_.notice() : error;
  if (notice == notice_) return;
  notice_ = notice;
  ShowNotice(program.screen, program.settings, notice_);
}

}  // namespace quorvex
