#include "quiz/exam.h"

#include <algorithm>

#include "bank/answer_key.h"
#include "quiz/question_view.h"
#include "quiz/run_quiz.h"
#include "quiz/score_line.h"
#include "quiz/seeded_draw.h"
#include "quiz/session.h"
#include "windows/exam_windows.h"

namespace quorvex {
namespace {

// How long an answer's letter stays in view after the prompt before the next question
// replaces it: long enough to see that the key was taken.
constexpr std::uint32_t kEchoHoldMs = 250;

// The statistics window's figures with the exam's answers as the user's: the spread of
// the letters given, and how many questions have one.
StatsFigures ExamStats(const Program& program, const std::vector<ExamAnswer>& answers) {
  StatsFigures figures = StatsFiguresOf(program);
  figures.answerLetters = {};
  figures.answered = 0;
  for (const ExamAnswer& answer : answers) {
    if (answer.given < 'A' || answer.given > 'D') continue;
    ++figures.answerLetters[std::size_t(answer.given - 'A')];
    ++figures.answered;
  }
  return figures;
}

ExamResultFigures ResultFigures(const ExamResult& result) {
  ExamResultFigures figures{result.rightCount,
                            static_cast<std::uint16_t>(result.answers.size()),
                            result.passMark,
                            result.passed,
                            result.timeTakenMs,
                            result.seed,
                            {}};
  for (const ExamAnswer& missed : result.Missed()) {
    figures.missed.push_back(MissedQuestion{missed.question, missed.given, missed.correct});
  }
  return figures;
}

}  // namespace

// --- the result ----------------------------------------------------------------------

std::vector<ExamAnswer> ExamResult::Missed() const {
  std::vector<ExamAnswer> missed;
  std::copy_if(answers.begin(), answers.end(), std::back_inserter(missed),
               [](const ExamAnswer& answer) { return !answer.Right(); });
  return missed;
}

std::uint16_t PassMark(std::size_t questionCount) {
  return static_cast<std::uint16_t>((3 * questionCount + 3) / 4);
}

ExamResult MakeExamResult(std::uint32_t seed, std::vector<ExamAnswer> answers,
                          std::int64_t timeTakenMs,
                          std::chrono::system_clock::time_point handedInAt) {
  ExamResult result;
  result.seed = seed;
  result.rightCount = static_cast<std::uint16_t>(
      std::count_if(answers.begin(), answers.end(), [](const ExamAnswer& a) { return a.Right(); }));
  result.passMark = PassMark(answers.size());
  result.passed = result.rightCount >= result.passMark;
  result.answers = std::move(answers);
  result.timeTakenMs = timeTakenMs;
  result.handedInAt = handedInAt;
  return result;
}

// --- sitting the exam ----------------------------------------------------------------

ExamMode::ExamMode(std::uint32_t seed) : seed_(seed), nextSeeds_(seed) {}

void ExamMode::Begin(Program& program) { Draw(program); }

// The clock starts when the first question shows, after the About window of start-up.
void ExamMode::ShowQuestion(Program& program) {
  if (!startedAtMs_) startedAtMs_ = program.screen.NowMs();
  ShowExamQuestion(program, given_[list_->Position()]);
}

void ExamMode::NextQuestion(Program& program) {
  list_->Next();
  GoTo(program);
}

void ExamMode::PreviousQuestion(Program& program) {
  list_->Previous();
  GoTo(program);
}

// The letter is echoed and taken, the progress rewritten with the cursor put back, and,
// once the echo has been in view a moment, the next question comes; after the last one
// with every question answered, the next key hands the exam in.
void ExamMode::Answer(Program& program) {
  Session& session = program.session;
  TextScreen& screen = program.screen;
  screen.ConsoleWrite(session.KeyCode);
  given_[list_->Position()] = session.KeyCode;
  session.SavedColumn = screen.CursorColumn();
  session.SavedRow = screen.CursorRow();
  ShowProgress(program);
  screen.GotoScreen(static_cast<std::uint8_t>(session.SavedColumn),
                    static_cast<std::uint8_t>(session.SavedRow));
  if (list_->Position() + 1 == list_->size() && Unanswered() == 0) {
    ShowHandInNotice(program);
    HandIn(program);
    return;
  }
  screen.DelayMs(kEchoHoldMs);
  NextQuestion(program);
}

void ExamMode::Reset(Program& program) {
  const std::uint8_t code = AskNewExam(program.screen, [&program] { return ReadKeyCode(program); });
  if (code != kResetCode) return;
  seed_ = static_cast<std::uint32_t>(nextSeeds_() >> 32);
  Draw(program);
  ResetBeep(program);
}

StatsFigures ExamMode::Stats(const Program& program) const { return ExamStats(program, Answers()); }

bool ExamMode::Quit(Program& program) {
  if (const std::size_t unanswered = Unanswered(); unanswered > 0) {
    const std::uint8_t code =
        AskHandIn(program.screen, static_cast<std::uint16_t>(unanswered),
                  static_cast<std::uint16_t>(list_->size()), [&program] { return ReadKeyCode(program); });
    if (!IsQuitCode(code)) return false;
  }
  HandIn(program);
  return true;
}

bool ExamMode::EndTurn(Program&) { return result_.has_value(); }

std::vector<ExamAnswer> ExamMode::Answers() const {
  std::vector<ExamAnswer> answers;
  for (std::size_t i = 0; i < list_->size(); ++i) {
    const std::uint16_t question = list_->questions()[i];
    answers.push_back(ExamAnswer{question, given_[i], AnswerKey[question]});
  }
  return answers;
}

// A fresh exam from seed_: nothing answered, its first question current and drawn at the
// next turn, the clock started again when it shows.
void ExamMode::Draw(Program& program) {
  SeededDraw draw(seed_);
  list_.emplace(DrawExamQuestions(program.bank.QuestionCount, draw));
  given_.assign(list_->size(), 0);
  startedAtMs_.reset();
  GoTo(program);
  RequestRedraw(program.session);
  ShowProgress(program);
}

void ExamMode::GoTo(Program& program) { program.session.CurrentQuestion = list_->Current(); }

std::size_t ExamMode::Unanswered() const {
  return static_cast<std::size_t>(std::count(given_.begin(), given_.end(), std::uint8_t{0}));
}

// "Exam  7/24": the questions answered so far, of all.
void ExamMode::ShowProgress(Program& program) {
  ShowScoreText(program, ProgressText("Exam", list_->size() - Unanswered(), list_->size()));
}

void ExamMode::HandIn(Program& program) {
  const std::int64_t now = program.screen.NowMs();
  result_ = MakeExamResult(seed_, Answers(), now - startedAtMs_.value_or(now),
                           std::chrono::system_clock::now());
}

// --- the review ----------------------------------------------------------------------

namespace {

std::vector<std::uint16_t> QuestionsOf(const std::vector<ExamAnswer>& answers) {
  std::vector<std::uint16_t> questions;
  for (const ExamAnswer& answer : answers) questions.push_back(answer.question);
  return questions;
}

}  // namespace

ReviewMode::ReviewMode(const ExamResult& result)
    : answers_(result.answers), missed_(result.Missed()), list_(QuestionsOf(missed_)) {}

void ReviewMode::Begin(Program& program) {
  program.session.CurrentQuestion = list_.Current();
  RequestRedraw(program.session);
}

// "Review  3/7" beside the question shown: its place among the missed ones.
void ReviewMode::ShowQuestion(Program& program) {
  if (program.session.CurrentQuestion == program.session.DisplayedQuestion) return;
  ShowScoreText(program, ProgressText("Review", list_.Position() + 1, list_.size()));
  const ExamAnswer& missed = missed_[list_.Position()];
  ShowReviewQuestion(program, missed.given, missed.correct);
}

void ReviewMode::NextQuestion(Program& program) {
  list_.Next();
  program.session.CurrentQuestion = list_.Current();
}

void ReviewMode::PreviousQuestion(Program& program) {
  list_.Previous();
  program.session.CurrentQuestion = list_.Current();
}

void ReviewMode::Answer(Program&) {}
void ReviewMode::Reset(Program&) {}

StatsFigures ReviewMode::Stats(const Program& program) const { return ExamStats(program, answers_); }

bool ReviewMode::Quit(Program&) { return true; }
bool ReviewMode::EndTurn(Program&) { return false; }

void ReviewExam(Program& program, const ExamResult& result,
                const std::vector<KeptExamFigures>& lastExams) {
  ExamResultFigures figures = ResultFigures(result);
  figures.lastExams = lastExams;
  ShowExamResult(program.screen, figures);
  if (result.Missed().empty()) return;
  ReviewMode review(result);
  review.Begin(program);
  RunQuiz(program, review);
}

}  // namespace quorvex
